#pragma once

#include "data/Database.h"
#include "documents/StockPosting.h"

#include <QString>
#include <optional>

// Why a document's save, delete or read did not go through, as a value: the windows and the
// command line put it into words (trading's DocumentMessages), this floor never does.
namespace documents {

enum class Reason {
    Changed,                  // the stored stamp is no longer the one expected
    NumberTaken,              // a new document's number was stored first by another copy
    Missing,                  // the document is not in the data file
    PartyMissing,             // code: the customer or vendor no longer exists
    ProductMissing,           // line, code: a product removed since it was picked
    WarehouseMissing,         // line, code: the same for a warehouse
    BalanceNotEnough,         // line, code, warehouse: the stock would go below zero
    BalanceNotEnoughToModify, // the same on a re-save
    CannotPost,               // text: a balance row could be neither made nor changed
    PaymentMade,              // code: the stored sequence number of a paid portion
    Refused,                  // fault: the data file refused a statement
};

struct Failure {
    Reason reason = Reason::Refused;
    int line = 0;      // a document line, from 1; 0 when no line is to blame
    QString code;      // the product, warehouse, party, number or portion concerned
    QString warehouse; // the warehouse of a balance refusal
    QString text;      // a technical text of the stock posting
    data::EngineFault fault; // the engine's refusal behind a Refused failure

    static Failure refused(const data::EngineFault& fault) {
        Failure f;
        f.fault = fault;
        return f;
    }
    static Failure of(Reason reason, int line = 0, const QString& code = {}) {
        Failure f;
        f.reason = reason;
        f.line = line;
        f.code = code;
        return f;
    }
    // A refused posting; nothing for one that went through.
    static std::optional<Failure> of(const documents::PostingResult& posting);
    bool isFileFault() const { return reason == Reason::Refused && fault.isFileFault(); }
};

// What a step that writes did: nothing to report, or why not.
struct [[nodiscard]] Done {
    std::optional<Failure> failure;
    bool ok() const { return !failure; }
    Done() = default;
    Done(Failure f) : failure(std::move(f)) {}
};

// What a read found, or why it could not read: a refused read is never an empty value.
template <typename T> struct [[nodiscard]] Read {
    T value{};
    std::optional<Failure> failure;
    bool ok() const { return !failure; }
    Read() = default;
    Read(T v) : value(std::move(v)) {}
    Read(Failure f) : failure(std::move(f)) {}
};

// The refusal of the connection's last statement or of a cursor, for a read that failed.
Failure refusalOf(data::Database* db, const QString& text);

} // namespace documents

#pragma once

#include "data/Money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace data {
class Database;
}

// What a payment does to the schedule portions it lists: its total, and marking the portions paid
// (settling) and open again (releasing). The stored operations run inside the caller's
// transaction and never begin or end one.
namespace settlement {

// One listed portion as values: the payment grid's columns 1, 4 and 7.
struct PaymentLine {
    QString reference;        // "ST000015-2": document code, a hyphen, schedule sequence number
    data::Money amount;       // the portion's amount, in the document's currency
    data::Money documentRate; // the document's currency rate
};

// A line reference taken apart at its first hyphen; invalid without one.
struct LineReference {
    QString documentCode, seqNo;
    bool valid = false;
    static LineReference parse(const QString& reference);
};

struct PaymentTotal {
    enum class Failure { None, NoCurrency, ZeroRate, OutOfRange };
    Failure failure = Failure::None;
    data::Money total;
    bool ok() const { return failure == Failure::None; }
    // "0.00" form when ok, empty otherwise: the total box stays empty and Save must refuse
    // with MsgSaveFailed.
    QString text() const { return ok() ? total.toString() : QString(); }
};

// Sum of amount x document rate (each product rounded to four decimals), divided by the payment
// currency's rate. No currency (nullopt) or a rate of 0 divides by nothing and fails.
PaymentTotal CalcPaymentTotal(const QList<PaymentLine>& lines, std::optional<data::Money> paymentRate);

// The message when `reference` is chosen for row `row` (from 1) while another row of `listed`
// (the grid's column 1, row order) already holds the same portion; empty when it may be chosen.
// In the current language.
QString DuplicateLineMessage(const QStringList& listed, int row, const QString& reference);

struct SettleResult {
    bool ok = true;
    QString messageName; // "MsgSaveFailed" on failure
    int row = 0;         // the failing row (from 1), 0 when no row is to blame
    QString reference;   // that row's reference
    QString detail;      // a line naming the portion and why, in the current language
};

// Opens every portion the payment holds ('N', no payment code or position); the number released.
int ReleasePortions(const QString& paymentCode, data::Database* db = nullptr);

// Marks each listed portion paid by the payment, at its position "001", "002", ... in list order.
// A portion is taken only when it is open or this payment already held it; a portion held by
// another payment, a missing one, an unreadable reference or a second listing of one portion
// fails the whole save (the caller rolls back) with MsgSaveFailed and a detail line.
SettleResult SettlePortions(const QString& paymentCode, const QStringList& references,
                            data::Database* db = nullptr);

// The save's steps after the header is written: an existing payment first releases what it held
// (at least one portion, or the save fails), then the listed portions are settled.
SettleResult SavePaymentLines(const QString& paymentCode, const QStringList& references, bool existing,
                              data::Database* db = nullptr);

} // namespace settlement

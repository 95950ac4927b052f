#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace data {
class Database;
}

// Stock on hand (CURRENT_BALANCE) moved by the documents that are saved or deleted. Every
// operation runs inside the caller's transaction, never begins or ends one itself, and on a failure
// the caller rolls the whole save or delete back (what it wrote before failing is then undone).
namespace documents {

// One line as posting reads it: product, warehouse and the quantity (whole; negative only in
// an adjustment that takes goods out).
struct StockLine {
    QString productCode;
    QString warehouseCode;
    qint64 quantity = 0;
};
using StockLines = QList<StockLine>;

// Why a posting failed, and what to show for it.
struct PostingResult {
    enum class Failure {
        None,
        BalanceNotEnough,         // MsgBalanceNotEnough
        BalanceNotEnoughToModify, // MsgBalanceNotEnoughToModify
        CannotDeduct,             // technicalText: "{description} - Cannot Deduct Current Balance. ..."
        CannotAddUp,              // technicalText: "{description} - Cannot Add Up Current Balance. ..."
    };

    Failure failure = Failure::None;
    int line = 0; // the failing line, counted from 1 in the order given; 0 when no line is to blame
    QString productCode, warehouseCode; // the pair that failed
    QString technicalText;              // the full text for the two technical failures, else empty

    bool ok() const { return failure == Failure::None; }
    // "MsgBalanceNotEnough" or "MsgBalanceNotEnoughToModify", to look up in the shared message
    // texts; empty for success and for the technical failures, whose text is technicalText.
    QString messageName() const;
};

enum class DeductMode { Check, NoCheck }; // "CHECK": no line may take a balance below zero

// Insert first, as saving a document does, or update first, as saving an adjustment does; the
// stock that results is the same.
enum class AddVariant { Document, Adjustment };

// Takes each line's quantity out of its balance row. Fails with BalanceNotEnough on the first line
// whose pair has no row or, with Check, whose balance (as the earlier lines left it) is below its
// quantity.
PostingResult DeductBalance(const StockLines& lines, DeductMode mode, data::Database* db = nullptr);

// Adds each line's quantity to its balance row, making the row when the pair has none. Fails only
// with CannotAddUp, when a row can be neither made nor changed (an unknown product or warehouse).
PostingResult AddBalance(const StockLines& lines, AddVariant variant = AddVariant::Document,
                         data::Database* db = nullptr);

// As AddBalance, but fails with BalanceNotEnoughToModify at the first line that leaves its balance
// below zero. The pairs of `undone` (the old lines just taken back out) that no line touches are
// checked too, after the last line, so a re-save cannot strand a pair below zero unseen.
PostingResult AddBalanceChecked(const StockLines& lines, const StockLines& undone = {},
                                data::Database* db = nullptr);

} // namespace documents

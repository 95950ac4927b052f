#pragma once

#include "data/Money.h"
#include "stock/StockPosting.h"
#include "trading/DocumentLine.h"

#include <QList>
#include <QString>
#include <optional>

namespace data {
class Database;
}

// The stored side of documents and adjustments that the editors' save and delete steps share:
// their lines in TRANS_ITEM, their stamp, and which stock operation each type runs when.
// Everything runs inside the caller's transaction.
namespace trading {

// ST, SR, PT, PR and AD move stock; ST and PR take goods out; ST, SR, PT and PR carry a
// payment schedule; PO, PT and PR are the purchase side, with vendors and unit costs.
bool MovesStock(const QString& type);
bool TakesOut(const QString& type);
bool HasSchedule(const QString& type);
bool IsPurchase(const QString& type);

// The lines the data file holds for a document, in their stored order, with the codes and the
// quantity that posting reads.
DocumentLines StoredLines(const QString& code, data::Database* db = nullptr);
// The stamp the data file holds for a document; nothing when the document is not there.
std::optional<qint64> StoredStamp(const QString& code, data::Database* db = nullptr);

// Writes the lines as TRANS_ITEM rows numbered "001", "002" ... in their order. With amounts
// (one per line) price, discount and amount are stored too; without, codes and quantity only
// (an adjustment). False when the data file refuses them.
bool SaveLines(const QString& code, const DocumentLines& lines, const QList<data::Money>& amounts,
               data::Database* db = nullptr);
// Removes a document's lines; a document without lines is no failure, a refused statement is.
bool DeleteLines(const QString& code, data::Database* db = nullptr);

// A line naming a product or a warehouse the data file no longer has (removed in another copy
// since the product was picked).
struct MissingCode {
    int line = 0; // from 1; 0 when every code is there
    QString code;
    bool warehouse = false;
};
MissingCode FindMissingCode(const DocumentLines& lines, data::Database* db = nullptr);

// Takes back what the stored lines did to the stock: for a save of an existing document (no
// check on the way, the new lines are checked after) or for its delete (a line may not take a
// balance below zero).
enum class UndoFor { Save, Delete };
stock::PostingResult UndoPosting(const QString& type, const DocumentLines& stored, UndoFor purpose,
                                 data::Database* db = nullptr);
// Posts the lines of a save. `undone` is the stored lines just taken back for a document that
// existed before, null for a new one.
stock::PostingResult PostLines(const QString& type, const DocumentLines& lines, const DocumentLines* undone,
                               data::Database* db = nullptr);

} // namespace trading

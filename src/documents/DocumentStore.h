#pragma once

#include "data/Money.h"
#include "documents/DocType.h"
#include "documents/DocumentLine.h"
#include "documents/Failure.h"

#include <QList>
#include <QString>
#include <optional>

namespace data {
class Database;
}

// The stored lines of documents and adjustments (TRANS_ITEM), their stamp, and which stock
// operation each type runs when. Everything runs inside the caller's transaction; db defaults
// to the program's connection.
namespace documents {

// The lines the data file holds for a document, in their stored order, priced as stored.
Read<DocumentLines> storedLines(const QString& code, data::Database* db = nullptr);
// The stamp the data file holds for a document; an empty value when the document is not there.
Read<std::optional<qint64>> storedStamp(const QString& code, data::Database* db = nullptr);

// Writes the lines as TRANS_ITEM rows numbered "001", "002" ... in their order. With amounts
// (one per line) price, discount and amount are stored too; without, codes and quantity only
// (an adjustment).
Done saveLines(const QString& code, const DocumentLines& lines, const QList<data::Money>& amounts,
               data::Database* db = nullptr);
// Removes a document's lines; a document without lines is no failure.
Done deleteLines(const QString& code, data::Database* db = nullptr);

// The first line naming a product or a warehouse the data file no longer has (removed in another
// copy since it was picked): ProductMissing or WarehouseMissing with the line and the code.
Done findMissingCode(const DocumentLines& lines, data::Database* db = nullptr);

// Takes back what the stored lines did to the stock: for a save of an existing document (no
// check on the way, the new lines are checked after) or for its delete (a line may not take a
// balance below zero).
enum class UndoFor { Save, Delete };
Done undoPosting(DocType type, const DocumentLines& stored, UndoFor purpose, data::Database* db = nullptr);
// Posts the lines of a save. `undone` is the stored lines just taken back for a document that
// existed before, null for a new one.
Done postLines(DocType type, const DocumentLines& lines, const DocumentLines* undone,
               data::Database* db = nullptr);

} // namespace documents

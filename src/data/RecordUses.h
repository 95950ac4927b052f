#pragma once

#include "data/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace data {

// Rows of one table that still name a record.
struct RecordUse {
    QString table; // the referring table, upper-cased
    qint64 rows = 0;
};

// What still uses the record of `table` keyed `code`: each table with a declared reference to
// it that has rows naming the code, in the order of ReferencesTo. Tables in `besides` (the
// record's own rows, which go with it) are left out, and so is a table whose count is refused.
// db defaults to the program's connection.
QList<RecordUse> UsesOf(const QString& table, const QString& code, const QStringList& besides = {},
                        Database* db = nullptr);

} // namespace data

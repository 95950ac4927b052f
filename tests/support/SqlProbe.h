#pragma once

#include "data/Database.h"

#include <QString>
#include <QStringList>

namespace testing {

// What the data file holds, read back for assertions. Null fields read "<null>", a query with
// no row reads "<none>"; fields of a row are joined with "|", and a refused query reads as one
// row "refused: " and the reason. db defaults to the program's one.
QString scalar(const QString& sql, data::Database* db = nullptr);
QStringList rows(const QString& sql, data::Database* db = nullptr);

// The plan the engine picks for a select on the program's connection, a line a step. The server
// is told to avoid reading a table whole wherever an index can serve, as a test's few rows would
// make that the cheaper.
QString planOf(const QString& sql);

} // namespace testing

#pragma once

#include "data/Database.h"

#include <QString>
#include <QStringList>

namespace testing {

// What the data file holds, read back for assertions. Null fields read "<null>", a query with
// no row reads "<none>"; fields of a row are joined with "|". db defaults to the program's one.
QString scalar(const QString& sql, data::Database* db = nullptr);
QStringList rows(const QString& sql, data::Database* db = nullptr);

} // namespace testing

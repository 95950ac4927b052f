#pragma once

#include "printing/DataSet.h"

#include <QString>
#include <QStringList>

namespace data {
class Database;
}

namespace reports {

// The work values a report computes into PRODUCT before it reads them. They are written inside
// one transaction that is rolled back once the report's rows are read: another copy running a
// report at the same time neither sees nor overwrites them, and the data file keeps every byte.
class ReportWork {
public:
    explicit ReportWork(data::Database* db = nullptr);
    ~ReportWork(); // rolls back whatever is still open
    ReportWork(const ReportWork&) = delete;
    ReportWork& operator=(const ReportWork&) = delete;

    // Runs the preparing statements in order, then reads the report's rows, then rolls back.
    // False with a message for the user when any step fails (nothing is kept either way).
    bool read(const QStringList& preparation, const QString& query, printing::DataSet* rows, QString* error);

private:
    data::Database* m_db;
    bool m_open = false;
};

} // namespace reports

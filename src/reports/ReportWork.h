#pragma once

#include "printing/DataSet.h"
#include "printing/Report.h"
#include "printing/ReportFailure.h"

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
    // The rows, or why a step failed (nothing is kept either way).
    printing::ReportResult<printing::DataSet> read(const QStringList& preparation, const QString& query);

    // The report with the rows read that way as its data.
    static printing::ReportResult<std::unique_ptr<printing::Report>>
    withRows(std::unique_ptr<printing::Report> report, const QStringList& preparation, const QString& query);

private:
    data::Database* m_db;
    bool m_open = false;
};

} // namespace reports

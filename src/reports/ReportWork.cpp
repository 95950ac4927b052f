/*
 * Runs a report's preparing statements and then its query inside one transaction that is rolled
 * back in every outcome, so no work value written on the way is kept. Only read() opens the
 * transaction. m_open tracks it, so a failing step or the destructor rolls back only while it is
 * still open.
 */
#include "reports/ReportWork.h"

#include "data/Database.h"
#include "data/ProgramValues.h"

namespace reports {

// With no database given, the program's shared one is used; m_db can still be null, which read()
// reports as NotOpen.
ReportWork::ReportWork(data::Database* db) : m_db(db ? db : data::program().Db.get()) {}

ReportWork::~ReportWork() {
    if (m_open && m_db)
        m_db->rollback();
}

printing::ReportResult<printing::DataSet> ReportWork::read(const QStringList& preparation, const QString& query) {
    using Reason = printing::ReportFailure::Reason;
    auto fail = [&](Reason reason, const QString& engine = {}) {
        if (m_open) {
            m_db->rollback();
            m_open = false;
        }
        return printing::ReportFailure{reason, {}, {}, engine};
    };
    if (!m_db)
        return fail(Reason::NotOpen);
    // A transaction the caller left open would be ended by our rollback: refuse instead.
    if (m_db->inTransaction())
        return fail(Reason::SaveInProgress);
    if (!m_db->begin())
        return m_db->lastErrorWasBusy() ? fail(Reason::Busy) : fail(Reason::ReportRefused, m_db->lastError());
    // Set only after begin succeeds, so fail() rolls back only a transaction this object opened.
    m_open = true;
    for (const QString& sql : preparation)
        if (m_db->execute(sql) < 0)
            return m_db->lastErrorWasBusy() ? fail(Reason::Busy)
                                            : fail(Reason::ReportRefused, m_db->lastError());
    printing::DataSet rows;
    QString failure;
    if (!printing::DataSet::fromQuery(query, &rows, &failure, m_db))
        return fail(Reason::ReportRefused, failure);
    // Rolled back on success too: the rows are already copied into the data set.
    m_db->rollback();
    m_open = false;
    return rows;
}

printing::ReportResult<std::unique_ptr<printing::Report>>
ReportWork::withRows(std::unique_ptr<printing::Report> report, const QStringList& preparation,
                     const QString& query) {
    // A temporary ReportWork, so its destructor rolls back if read leaves the transaction open.
    printing::ReportResult<printing::DataSet> rows = ReportWork().read(preparation, query);
    if (!rows)
        return rows.failure();
    report->setData(std::move(*rows));
    return report;
}

} // namespace reports

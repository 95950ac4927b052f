#include "reports/ReportWork.h"

#include "data/Database.h"
#include "data/ProgramValues.h"
#include "reports/ReportParameters.h"
#include "ui/Messages.h"

namespace reports {

ReportWork::ReportWork(data::Database* db) : m_db(db ? db : data::program().Db.get()) {}

ReportWork::~ReportWork() {
    if (m_open && m_db)
        m_db->rollback();
}

bool ReportWork::read(const QStringList& preparation, const QString& query, printing::DataSet* rows,
                      QString* error) {
    auto fail = [&](const QString& reason) {
        if (m_open) {
            m_db->rollback();
            m_open = false;
        }
        if (error)
            *error = reason;
        return false;
    };
    if (!m_db)
        return fail(ReportParameters::text("The data file is not open.", "資料檔未開啟"));
    // A transaction the caller left open would be ended by our rollback: refuse instead.
    if (m_db->inTransaction())
        return fail(ReportParameters::text("The report cannot be prepared while a save is in progress.",
                                           "儲存進行中,無法準備報表"));
    if (!m_db->begin())
        return fail(m_db->lastErrorWasBusy()
                        ? ui::messages().MsgDataFileBusy
                        : ReportParameters::text("The report cannot be prepared: ", "無法準備報表:") +
                              m_db->lastError());
    m_open = true;
    for (const QString& sql : preparation)
        if (m_db->execute(sql) < 0)
            return fail(m_db->lastErrorWasBusy()
                            ? ui::messages().MsgDataFileBusy
                            : ReportParameters::text("The report cannot be prepared: ", "無法準備報表:") +
                                  m_db->lastError());
    QString failure;
    if (!printing::DataSet::fromQuery(query, rows, &failure, m_db))
        return fail(ReportParameters::text("The report cannot be prepared: ", "無法準備報表:") + failure);
    m_db->rollback();
    m_open = false;
    return true;
}

} // namespace reports

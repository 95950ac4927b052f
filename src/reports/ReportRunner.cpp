/*
 * Builds a report document from its parameters, or writes one monthly statement PDF per party with
 * a balance, reporting failures through an optional error string. build adds the report's caption
 * as the subject when the built document has none. buildReport chooses the report's builder from
 * the id, after checking the id against ReportCatalogue. writeStatements checks the id suffix,
 * reads the parties, checks the folder and writes each statement, returning -1 on any failure.
 */
#include "reports/ReportRunner.h"

#include "data/ProgramValues.h"
#include "printing/ReportOutput.h"
#include "reports/ReportCatalogue.h"
#include "reports/rptList1.h"
#include "reports/rptList2.h"
#include "reports/rptList2b.h"
#include "reports/rptList5.h"
#include "reports/rptList8.h"
#include "reports/rpt_Inv1.h"
#include "reports/rpt_Inv2.h"
#include "reports/rpt_Inv3.h"

#include <QDir>
#include <QRegularExpression>

namespace reports {

std::optional<printing::ReportDocument> ReportRunner::build(const ReportParameters& p, QString* error) {
    std::optional<printing::ReportDocument> doc = buildReport(p, error);
    if (doc && doc->subject.isEmpty())
        doc->subject = ReportCatalogue::screenCaption(p.reportId, data::program().Language == "CHINESE");
    return doc;
}

std::optional<printing::ReportDocument> ReportRunner::buildReport(const ReportParameters& p, QString* error) {
    const QString& id = p.reportId;
    if (!ReportCatalogue::find(id)) {
        if (error)
            *error = QStringLiteral("%1 is not a report.").arg(id);
        return std::nullopt;
    }
    // The suffix tests cover both the customer and vendor versions of each report.
    if (id.endsWith(QLatin1String("_MONTHLY_STATEMENT")))
        return rptList1::build(p, error);
    if (id.endsWith(QLatin1String("_PRODUCT_SUMMARY")))
        return p.optL2 == 0 ? rptList2::build(p, error) : rptList2b::build(p, error);
    if (id.endsWith(QLatin1String("_STATISTIC_REPORT")))
        return rptList5::build(p, error);
    if (id == QLatin1String("CUSTOMER_BALANCE_REPORT"))
        return rptList8::build(p, error);
    if (id == QLatin1String("INVENTORY_DETAIL_REPORT"))
        return rpt_Inv1::build(p, error);
    if (id == QLatin1String("REORDER_ALERT_REPORT"))
        return rpt_Inv2::build(p, error);
    // Every other catalogued id ends here, so a new catalogue entry needs its own branch above
    // this one.
    return rpt_Inv3::build(p, error);
}

QString ReportRunner::statementFileName(const ReportParameters& p, const QString& partyCode) {
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_.-]"));
    QString code = partyCode.trimmed();
    code.replace(unsafe, QStringLiteral("_"));
    const QDate first = ReportParameters::monthStart(p.cmbMonthL1, p.txtYearL1);
    return QStringLiteral("Statement-%1-%2.pdf").arg(first.toString(QStringLiteral("yyyy-MM")), code);
}

int ReportRunner::writeStatements(const ReportParameters& p, const QString& folder, const Progress& progress,
                                  QString* error, QStringList* written) {
    // Only the id suffix is checked here, so the parameters are not validated before the parties
    // are read.
    if (!p.reportId.endsWith(QLatin1String("_MONTHLY_STATEMENT"))) {
        if (error)
            *error = QStringLiteral("%1 is not a monthly statement.").arg(p.reportId);
        return -1;
    }
    QString failure;
    const QList<rptList1::Party> parties = rptList1::partiesWithBalance(p, &failure);
    // The read is treated as failed exactly when it leaves a message.
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return -1;
    }
    const QDir dir(folder);
    if (!dir.exists()) {
        if (error)
            *error = ReportParameters::text("The folder %1 does not exist.", "資料夾 %1 不存在").arg(folder);
        return -1;
    }
    int count = 0;
    for (int i = 0; i < parties.size(); ++i) {
        if (progress && !progress(i, int(parties.size())))
            break;
        const std::optional<printing::ReportDocument> doc = rptList1::build(p, &failure, parties[i].code);
        const QString path = dir.filePath(statementFileName(p, parties[i].code));
        // A failed build or write returns -1 at once, leaving the statements already written in
        // place.
        if (!doc || !printing::ReportOutput::writePdf(*doc, path, &failure)) {
            if (error)
                *error = failure;
            return -1;
        }
        if (written)
            *written << path;
        ++count;
    }
    if (progress)
        progress(int(parties.size()), int(parties.size()));
    return count;
}

} // namespace reports

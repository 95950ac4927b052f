/*
 * Lists every report with its group, captions, parameter screen and preparation function, and runs
 * them all the same way. prepare finds the entry, validates the parameters, calls the entry's
 * function and fills in the subject when it is empty. build and writePdf lay out or stream what
 * prepare returns. writeStatements repeats the find and validation steps and then prepares one
 * statement per party with a balance, writing each to its own PDF in the folder. Failures come
 * back as ReportFailure values with a reason instead of being thrown.
 */
#include "reports/ReportRegistry.h"

#include "data/ProgramValues.h"
#include "printing/ReportOutput.h"
#include "printing/ReportParts.h"
#include "reports/frmRpt01.h"
#include "reports/frmRpt03.h"
#include "reports/rptList1.h"
#include "reports/rptList2.h"
#include "reports/rptList2b.h"
#include "reports/rptList5.h"
#include "reports/rptList8.h"
#include "reports/rpt_Inv1.h"
#include "reports/rpt_Inv2.h"
#include "reports/rpt_Inv3.h"
#include "settlement/rptReceipt.h"
#include "trading/rptInvoice.h"
#include "trading/rptQuotation.h"

#include <QDir>
#include <QRegularExpression>

namespace reports {

namespace {

using printing::ReportFailure;
using Reason = printing::ReportFailure::Reason;

// Gives each entry a plain function pointer that makes its screen type with new. The caller owns
// the widget, or its parent does.
template <class Screen> ReportScreen* screen(const QString& id, QWidget* parent) {
    return new Screen(id, parent);
}

// Reports whose definition carries its own query need nothing read beforehand.
template <std::unique_ptr<printing::Report> (*Definition)(const ReportParameters&)>
Prepared defined(const ReportParameters& p) {
    // Wraps a definition that needs no data read first, so it fits the entries' prepare signature.
    return Definition(p);
}

Prepared productSummary(const ReportParameters& p) {
    // Option 0 gives the summary by party and 1 gives it by product, using one definition each.
    return p.optL2 == 0 ? rptList2::definition(p) : rptList2b::definition(p);
}

Prepared statements(const ReportParameters& p) {
    return rptList1::prepare(p);
}

} // namespace

const QList<ReportEntry>& ReportRegistry::entries() {
    // Built once, on the first call. find and findPrintout return pointers into these static
    // lists, which stay valid for the program's lifetime. The order within a group is the button
    // order.
    static const QList<ReportEntry> list = {
        {"CUSTOMER_MONTHLY_STATEMENT", "SALES_REPORTS", "Customer Monthly Statement", "銷售月結單", screen<frmRpt01>,
         "pnlList1", statements, true},
        {"CUSTOMER_PRODUCT_SUMMARY", "SALES_REPORTS", "Customer / Product Summary", "客戶/貨品銷售分析", screen<frmRpt01>,
         "pnlList2", productSummary, false},
        {"CUSTOMER_BALANCE_REPORT", "SALES_REPORTS", "Customer Balance Report", "客戶結餘報表", screen<frmRpt01>,
         "pnlList8", defined<rptList8::definition>, false},
        {"SALES_STATISTIC_REPORT", "SALES_REPORTS", "Sales Statistic Report", "銷售統計", screen<frmRpt01>,
         "pnlList5", rptList5::prepare, false},
        {"VENDOR_MONTHLY_STATEMENT", "PURCHASE_REPORTS", "Venodr Monthly Statement", "採購月結單", screen<frmRpt01>,
         "pnlList1", statements, true},
        {"VENDOR_PRODUCT_SUMMARY", "PURCHASE_REPORTS", "Vendor / Product Summary", "商戶/貨品採購分析", screen<frmRpt01>,
         "pnlList2", productSummary, false},
        {"PURCHASE_STATISTIC_REPORT", "PURCHASE_REPORTS", "Purchase Statistic Report", "採購統計", screen<frmRpt01>,
         "pnlList5", rptList5::prepare, false},
        {"INVENTORY_DETAIL_REPORT", "INVENTORY_REPORTS", "Inventory Detail Report", "倉存詳情", screen<frmRpt03>,
         "pnl_Inv1", rpt_Inv1::prepare, false},
        {"REORDER_ALERT_REPORT", "INVENTORY_REPORTS", "Re-Order Alert Report", "進貨提示", screen<frmRpt03>,
         "pnl_Inv2", rpt_Inv2::prepare, false},
        {"PRODUCT_MOVEMENT_REPORT", "INVENTORY_REPORTS", "Product Movement Report", "貨品流動報表", screen<frmRpt03>,
         "pnl_Inv3", defined<rpt_Inv3::definition>, false},
    };
    return list;
}

const ReportEntry* ReportRegistry::find(const QString& id) {
    for (const ReportEntry& e : entries())
        if (id.trimmed().compare(QLatin1String(e.id), Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

QList<ReportEntry> ReportRegistry::group(const QString& group) {
    QList<ReportEntry> out;
    for (const ReportEntry& e : entries())
        if (group == QLatin1String(e.group))
            out << e;
    return out;
}

QString ReportRegistry::screenCaption(const QString& id, bool chinese) {
    // The screens name a few reports differently from their buttons.
    struct Caption {
        const char* id;
        const char* english;
        const char* chinese;
    };
    // Consulted before the entry itself, so these captions win over the button captions.
    static const Caption captions[] = {
        {"VENDOR_MONTHLY_STATEMENT", "Vendor Monthly Statement", "採購月結單"},
        {"PRODUCT_MOVEMENT_REPORT", "Product Movement Report", "Product Movement Report"},
    };
    for (const Caption& c : captions)
        if (id == QLatin1String(c.id))
            return QString::fromUtf8(chinese ? c.chinese : c.english);
    if (const ReportEntry* e = find(id))
        return QString::fromUtf8(chinese ? e->chinese : e->english);
    // Unknown ids still get a caption.
    return QStringLiteral("Preview Report");
}

ReportScreen* ReportRegistry::openScreen(const QString& id, QWidget* parent) {
    const ReportEntry* entry = find(id);
    // Passes the entry's canonical id, not the caller's spelling, so the screen always sees the
    // stored upper-case id.
    return entry ? entry->screen(QString::fromLatin1(entry->id), parent) : nullptr;
}

const QList<PrintoutEntry>& ReportRegistry::printouts() {
    static const QList<PrintoutEntry> list = {
        {"rptQuotation", {QStringLiteral("CODE")},
         [](const QStringList& a) { return trading::rptQuotation::build(a.value(0)); }},
        {"rptInvoice", {QStringLiteral("CODE"), QStringLiteral("PORTION")},
         [](const QStringList& a) { return trading::rptInvoice::build(a.value(0), a.value(1)); }},
        {"rptReceipt", {QStringLiteral("CODE")},
         [](const QStringList& a) { return settlement::rptReceipt::build(a.value(0)); }},
    };
    return list;
}

const PrintoutEntry* ReportRegistry::findPrintout(const QString& name) {
    for (const PrintoutEntry& e : printouts())
        if (name == QLatin1String(e.name))
            return &e;
    return nullptr;
}

Prepared ReportRegistry::prepare(const ReportParameters& p) {
    const ReportEntry* entry = find(p.reportId);
    // The order matters: an unknown id is reported before validation, and entry->prepare only ever
    // sees parameters that passed validate.
    if (!entry)
        return ReportFailure{Reason::UnknownReport, p.reportId, {}, {}};
    if (auto bad = p.validate())
        return ReportFailure{Reason::Parameter, p.reportId, *bad, {}};
    Prepared report = entry->prepare(p);
    // Fills in the subject only if the preparation left it empty, using the caption in the running
    // language.
    if (report && (*report)->subject.isEmpty())
        (*report)->subject = screenCaption(p.reportId, data::program().isChinese());
    return report;
}

printing::ReportResult<printing::ReportDocument> ReportRegistry::build(const ReportParameters& p) {
    Prepared report = prepare(p);
    if (!report)
        return report.failure();
    return printing::ReportParts::layOut(**report);
}

printing::ReportResult<int> ReportRegistry::writePdf(const ReportParameters& p, const QString& path) {
    Prepared report = prepare(p);
    if (!report)
        return report.failure();
    return printing::ReportOutput::streamPdf(**report, path);
}

QString ReportRegistry::statementFileName(const ReportParameters& p, const QString& partyCode) {
    // Any character outside letters, digits, '_', '.' and '-' becomes '_', so "AB 12/3" becomes
    // "AB_12_3" and cannot leave the folder.
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_.-]"));
    QString code = partyCode.trimmed();
    code.replace(unsafe, QStringLiteral("_"));
    // Assumes validated parameters. An invalid month or year would give an invalid date and an
    // empty month part in the name.
    const QDate first = ReportParameters::monthStart(p.cmbMonthL1, p.txtYearL1);
    return QStringLiteral("Statement-%1-%2.pdf").arg(first.toString(QStringLiteral("yyyy-MM")), code);
}

printing::ReportResult<int> ReportRegistry::writeStatements(const ReportParameters& p, const QString& folder,
                                                            const Progress& progress, QStringList* written) {
    // Checks the entry's statement flag before anything is read, then validates, then reads the
    // parties, and checks the folder last.
    const ReportEntry* entry = find(p.reportId);
    if (!entry || !entry->statement)
        return ReportFailure{Reason::NotAStatement, p.reportId, {}, {}};
    if (auto bad = p.validate())
        return ReportFailure{Reason::Parameter, p.reportId, *bad, {}};
    const printing::ReportResult<QList<rptList1::Party>> parties = rptList1::partiesWithBalance(p);
    if (!parties)
        return parties.failure();
    const QDir dir(folder);
    if (!dir.exists())
        return ReportFailure{Reason::NoFolder, folder, {}, {}};
    const int total = int(parties->size());
    int count = 0;
    for (int i = 0; i < total; ++i) {
        // Stopping through progress is not a failure. The files written so far remain, and their
        // count is returned.
        if (progress && !progress(i, total))
            break;
        const QString& party = parties->at(i).code;
        Prepared report = rptList1::prepare(p, party);
        // Any failure ends the run at once. Statements already written stay in the folder, and
        // written lists them.
        if (!report)
            return report.failure();
        const QString path = dir.filePath(statementFileName(p, party));
        if (printing::ReportResult<int> pages = printing::ReportOutput::streamPdf(**report, path); !pages)
            return pages.failure();
        if (written)
            *written << path;
        ++count;
    }
    if (progress)
        progress(total, total);
    return count;
}

} // namespace reports

/*
 * Defines and runs the printed receipt for a stored payment. definition builds the layout: a
 * letterhead page header, a group whose column headings repeat per page, one detail band per
 * settled line, a totals footer and a signature page footer. It also attaches an onReportStart
 * hook that sets fixed captions and the company profile and installs the data query from query.
 * prepare first checks with its own query that the payment exists and has a matching company, then
 * reads the rows through readRows. build lays out what prepare returns, and each failure comes
 * back as a ReportFailure value.
 */
#include "settlement/rptReceipt.h"

#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "trading/DocumentPrintout.h"

using printing::ReportFont;
using printing::ReportItem;
using trading::DocumentPrintout;

namespace settlement {

namespace {

// Each result row pairs one item row with its payment master and company columns, so the header
// and totals read master fields from the rows.
const char* const Statement =
    "SELECT COMPANY.COM_CODE, COMPANY.COM_DESC_C, COMPANY.COM_DESC_E, COMPANY.COM_ADDR1, COMPANY.COM_ADDR2, "
    "COMPANY.COM_ADDR3, COMPANY.COM_FAX, COMPANY.COM_TEL, PAYMENT_MASTER.PMA_CODE, "
    "PAYMENT_MASTER.PMA_CUR_CODE, "
    "PAYMENT_MASTER.PMA_CHEQUE_NO, PAYMENT_MASTER.PMA_ATTENTION_TO, PAYMENT_MASTER.PMA_DATE, "
    "PAYMENT_MASTER.PMA_REMARK, PAYMENT_MASTER.PMA_TOTAL, PAYMENT_MASTER.PMA_USER, "
    "TRANS_PAYMENT_ITEM.TPA_PORTION_AMOUNT, TRANS_PAYMENT_ITEM.TMA_CODE, TRANS_PAYMENT_ITEM.TPA_SEQ_NO, "
    "TRANS_PAYMENT_ITEM.TPA_REMARK, TRANS_PAYMENT_ITEM.TPA_PORTION_PERCENT, TRANS_PAYMENT_ITEM.PIT_SEQ_NO "
    "FROM PAYMENT_MASTER, TRANS_PAYMENT_ITEM, COMPANY "
    "WHERE PAYMENT_MASTER.PMA_CODE = TRANS_PAYMENT_ITEM.PMA_CODE AND PAYMENT_MASTER.COM_CODE = "
    "COMPANY.COM_CODE";

} // namespace

// The integer cast puts "2" before "10", and the raw text as second key orders values that cast
// equal, such as "1" and "001".
QString rptReceipt::query(const QString& code) {
    // The lines in the payment's own order: "001", "002" ...
    return QString::fromLatin1(Statement) + QStringLiteral(" and PAYMENT_MASTER.PMA_CODE = ") +
           data::SqlText(code) +
           QStringLiteral(
               " order by cast(TRANS_PAYMENT_ITEM.PIT_SEQ_NO as integer), TRANS_PAYMENT_ITEM.PIT_SEQ_NO");
}

// Items are placed by {x, y, width, height}, and Width is the printable width shared by every
// section.
std::unique_ptr<printing::Report> rptReceipt::definition(const QString& code) {
    auto report = std::make_unique<printing::Report>();
    report->icon = windowIcon();

    // Letterhead at the top right.
    printing::ReportSection& header = report->pageHeader;
    header.name = QStringLiteral("PageHeader");
    // The letterhead labels run from x = 180 to the right edge and are right-aligned.
    header.add(
        label("lblCorpName", {180, 0, Width - 180, 22}, QString(), ReportFont::sized(15, true), Right));
    header.add(label("lblCorpAddr1", {180, 24, Width - 180, 12}, QString(), {}, Right));
    header.add(label("lblCorpAddr2", {180, 36, Width - 180, 12}, QString(), {}, Right));
    header.add(label("lblCorpAddr3", {180, 48, Width - 180, 12}, QString(), {}, Right));
    header.add(label("Label8", {283, 60, 24, 12}, QStringLiteral("Tel:")));
    header.add(label("lblCorpTel", {307, 60, 96, 12}, QString()));
    header.add(label("Label9", {407, 60, 24, 12}, QStringLiteral("Fax:")));
    header.add(label("lblCorpFax", {431, 60, 92, 12}, QString()));
    // The title between double rules.
    header.add(label("lbl2Invoice", {186, 78, 151, 24}, QStringLiteral("Receipt"),
                     ReportFont::sized(18, true), Qt::AlignHCenter | Qt::AlignTop));
    // The rules stop at 180 and restart at 343, leaving a gap around the title at 186–337. A 1.5
    // rule with a 0.5 rule four units below it draws the double line on each side.
    header.add(rule("Line1", 0, 87, 180, 87, 1.5));
    header.add(rule("Line3", 0, 91, 180, 91, 0.5));
    header.add(rule("Line2", 343, 87, Width, 87, 1.5));
    header.add(rule("Line4", 343, 91, Width, 91, 0.5));
    // The party box and the document box both start at y = 110. Their captions lbl2Customer and
    // lblTmaNo are set in onReportStart.
    DocumentPrintout::addPartyBox(header, 110, QStringLiteral("lbl2Customer"),
                                  QStringLiteral("PMA_ATTENTION_TO"));
    DocumentPrintout::addDocumentBox(header, 110, QStringLiteral("lblTmaNo"), QStringLiteral("PMA_CODE"),
                                     QStringLiteral("PMA_DATE"), QStringLiteral("Sales Person:"),
                                     QStringLiteral("PMA_USER"));
    // The header height of 238 reserves the room the boxes take below the title.
    header.height = 238;

    // Headings once before the lines (and again on each further page), totals once after them.
    printing::ReportGroup& lines = report->addGroup(QStringLiteral("GroupHeader1"));
    // repeatHeader prints the headings again on each further page.
    lines.repeatHeader = true;
    const ReportFont bold = ReportFont::sized(9, true);
    lines.header.add(label("Label16", {0, 4, 30, 13}, QStringLiteral("No."), bold));
    lines.header.add(label("Label11", {34, 4, 90, 13}, QStringLiteral("Invoice No."), bold));
    lines.header.add(label("Label12", {128, 4, 290, 13}, QStringLiteral("Description"), bold));
    lines.header.add(label("Label13", {423, 4, 100, 13}, QStringLiteral("Amount"), bold, Right));
    lines.header.add(rule("Line5", 0, 19, Width, 19));
    lines.header.height = 22;

    printing::ReportSection& detail = report->detail;
    detail.name = QStringLiteral("Detail");
    detail.add(field("Field25", {0, 1, 30, 12}, "PIT_SEQ_NO", "0"));
    detail.add(label("fdInvoiceNo", {34, 1, 90, 12}, QString()));
    ReportItem remark = field("Field27", {128, 1, 290, 12}, "TPA_REMARK", "");
    // canGrow lets a long remark take extra lines, so the detail height of 15 is only the minimum.
    remark.canGrow = true;
    detail.add(remark);
    detail.add(field("Field28", {423, 1, 100, 12}, "TPA_PORTION_AMOUNT", "#,##0.00", {}, Right));
    detail.height = 15;
    // The line reference, as the payment editor's grid shows it.
    detail.onFormat = [](printing::FormatContext& c) {
        c.setText(QStringLiteral("fdInvoiceNo"),
                  c.value(QStringLiteral("TMA_CODE")).toString().trimmed() + QLatin1Char('-') +
                      c.value(QStringLiteral("TPA_SEQ_NO")).toString().trimmed());
    };

    // The group footer prints once after the last line, and it takes PMA_TOTAL, PMA_REMARK and
    // PMA_CHEQUE_NO from the rows.
    printing::ReportSection& totals = lines.footer;
    totals.add(rule("Line10", 300, 3, Width, 3));
    totals.add(label("Label29", {220, 7, 199, 13}, QStringLiteral("Total Amount Paid:"), bold, Right));
    totals.add(field("Field29", {423, 7, 100, 13}, "PMA_TOTAL", "$#,##0.00", bold, Right));
    addRemarks(totals, "Label24", 90, 28, "PMA_REMARK");
    totals.add(label("Label30", {0, 44, 90, 12}, QStringLiteral("Paid By Cheque:"), bold));
    totals.add(field("Field30", {92, 44, 250, 12}, "PMA_CHEQUE_NO", ""));
    totals.height = 60;

    printing::ReportSection& footer = report->pageFooter;
    footer.name = QStringLiteral("PageFooter");
    footer.add(label("Label31", {0, 20, 200, 18}, QStringLiteral("Thank You!"), ReportFont::sized(13, true)));
    DocumentPrintout::addSignature(footer, QStringLiteral("Label25"), QStringLiteral("lblCorpName2"));

    // code is captured by value, so the hook still holds it after definition returns.
    report->onReportStart = [code](printing::Report& r) {
        r.subject = code;
        r.title = QStringLiteral("Quel Wholesale 3.0 - Print Receipt");
        r.setText(QStringLiteral("lbl2Customer"), QStringLiteral("Customer"));
        r.setText(QStringLiteral("lblTmaNo"), QStringLiteral("Receipt No.:"));
        DocumentPrintout::setCompanyProfile(r);
        r.setText(QStringLiteral("lblCorpName2"), data::program().CorpName);
        // The query is installed only when the report starts, after the captions and profile are
        // set.
        r.setQuery(query(code));
    };
    return report;
}

printing::ReportResult<printing::ReportDocument> rptReceipt::build(const QString& code) {
    return layOut(prepare(code));
}

rptReceipt::Prepared rptReceipt::prepare(const QString& code) {
    using printing::ReportFailure;
    using Reason = ReportFailure::Reason;
    // One row answers both checks: the payment's COM_CODE and how many COMPANY rows carry that
    // code.
    data::Cursor c = data::RunQuery(
        QStringLiteral("select p.COM_CODE, (select count(*) from COMPANY d where d.COM_CODE = p.COM_CODE) "
                       "from PAYMENT_MASTER p where p.PMA_CODE = %1")
            .arg(data::SqlText(code)));
    // A statement error reports ReceiptRefused with the cursor's error text.
    if (!c.ok())
        return ReportFailure{Reason::ReceiptRefused, code, {}, c.error()};
    if (c.eof())
        return ReportFailure{Reason::PaymentMissing, code, {}, {}};
    // A null company code, or one with no COMPANY row, is refused before any lines are read.
    if (c.field(0).isNull() || c.field(1).toInteger() == 0)
        return ReportFailure{Reason::PaymentNoParty, code, {}, {}};
    // The check cursor is closed before readRows runs the report's own query.
    c.close();

    // Only the NoLines failure is renamed to NothingSettled, and every other result passes through
    // unchanged.
    Prepared report = readRows(definition(code), code, Reason::ReceiptRefused);
    // Without a settled line the receipt has nothing to say.
    if (!report && report.failure().reason == Reason::NoLines)
        return ReportFailure{Reason::NothingSettled, code, {}, {}};
    return report;
}

} // namespace settlement

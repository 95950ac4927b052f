/*
 * Defines and prepares the printed invoice for one payment-schedule portion of a document whose
 * type has a schedule. definition() starts from the shared document layout and adds a totals
 * footer and a page-footer signature. The totals footer holds the net total, the portion's remark,
 * percentage and amount, the remarks and the payment instructions. The type-dependent texts, the
 * company profile and the query are filled in at report start. prepare() checks the document and
 * the portion before reading rows, and build() lays the prepared rows out.
 */
#include "trading/rptInvoice.h"

#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "trading/DocumentPrintout.h"

using printing::ReportFont;
using printing::ReportItem;

namespace trading {

namespace {

// The texts that differ by type.
struct InvoiceTexts {
    // The document type this row of texts applies to, matched at report start.
    documents::DocType type;
    const char* title;
    const char* numberLabel;
    const char* party;
    const char* price;
    const char* total;
    // Whether the payment instruction block prints; only the sales transaction row sets it.
    bool payment;
};

const InvoiceTexts Texts[] = {
    {documents::DocType::ST, "Sales Invoice", "Invoice No.:", "Customer", "Unit Price", "Sales Total:", true},
    {documents::DocType::SR, "Credit Note", "Sales Return No:", "Customer", "Unit Price", "Sales Return Total", false},
    {documents::DocType::PT, "Purchase Transaction", "Purchase Trans. No:", "Vendor", "Unit Cost", "Purchase Transaction Total",
     false},
    {documents::DocType::PR, "Debit Note", "Purchase Return. No:", "Vendor", "Unit Cost", "Purchase Return Total", false},
};

// Names of the footer items that are shown or hidden together by the payment flag.
const char* const PaymentInstructions[] = {"lbl2PayMethod", "lblPayMethod",  "lblCorp2Name",  "lblPayMethod2",
                                           "lblCorp2Addr1", "lblCorp2Addr2", "lblCorp2Addr3", "lbl2PayNote"};

} // namespace

QString rptInvoice::query(const QString& code, const QString& portion) {
    // The shared document query, with the payment-item remark, percentage and amount columns added
    // and the join restricted to the one sequence number given, escaped as text.
    return documentQuery(code, "TMA_CUR_DESC",
                         QStringLiteral(", e.TPA_REMARK, e.TPA_PORTION_PERCENT, e.TPA_PORTION_AMOUNT"),
                         QStringLiteral(", TRANS_PAYMENT_ITEM e"),
                         QStringLiteral(" and a.TMA_CODE = e.TMA_CODE and e.TPA_SEQ_NO = ") + data::SqlText(portion));
}

std::unique_ptr<printing::Report> rptInvoice::definition(documents::DocType type, const QString& code,
                                                         const QString& portion) {
    // The label names passed here are the ones report start fills by type, such as lbl2Invoice,
    // which gets the title.
    auto report = DocumentPrintout::layout(QStringLiteral("lbl2Invoice"), QStringLiteral("lbl2InvoiceNo"),
                                           QStringLiteral("lbl2Customer"), QStringLiteral("lbl2UnitPrice"));

    printing::ReportSection& totals = report->groups.first().footer;
    const ReportFont bold = ReportFont::sized(9, true);
    // The footer stacks the total at 7, the portion line at 23, its amount at 37 and the payment
    // block from 76 down to the note at 156, which ends at 168, inside the section height of 170.
    totals.add(ReportItem::line(QStringLiteral("Line10"), QLineF(300, 3, Width, 3)));
    totals.add(label("lbl2SalesTotal", {220, 7, 214, 13}, QString(), bold, Right));
    totals.add(field("Field18", {438, 7, 85, 13}, "TMA_NET_TOTAL", "$#,##0.00", bold, Right));
    totals.add(field("Field25", {90, 23, 280, 13}, "TPA_REMARK", "", {}, Right));
    totals.add(field("Field26", {372, 23, 40, 13}, "TPA_PORTION_PERCENT", "0", {}, Right));
    totals.add(label("Label31", {414, 23, 24, 13}, QStringLiteral("(%)")));
    totals.add(label("Label30", {300, 37, 134, 13}, QStringLiteral("Amount:"), bold, Right));
    totals.add(field("Field27", {438, 37, 85, 13}, "TPA_PORTION_AMOUNT", "#,##0.00", bold, Right));
    addRemarks(totals, "Label28", 60, 56, "TMA_REMARK");
    totals.add(label("lbl2PayMethod", {0, 76, 96, 12}, QStringLiteral("Payment Method:"), bold));
    totals.add(label("lblPayMethod", {98, 76, Width - 98, 12}, QString()));
    totals.add(label("lblCorp2Name", {98, 89, Width - 98, 12}, QString(), bold));
    totals.add(label("lblPayMethod2", {98, 102, Width - 98, 12}, QString()));
    totals.add(label("lblCorp2Addr1", {98, 115, Width - 98, 12}, QString()));
    totals.add(label("lblCorp2Addr2", {98, 127, Width - 98, 12}, QString()));
    totals.add(label("lblCorp2Addr3", {98, 139, Width - 98, 12}, QString()));
    ReportFont note = ReportFont::sized(8.5);
    note.italic = true;
    totals.add(label("lbl2PayNote", {0, 156, Width, 12},
                     QStringLiteral("(Payment should be made within 5 working days of the Invoice Date.)"),
                     note));
    totals.height = 170;

    DocumentPrintout::addSignature(report->pageFooter, QStringLiteral("Label32"),
                                   QStringLiteral("lblBehalfOf"));

    // Type, code and portion are captured by value, so the returned report keeps them after this
    // call ends.
    report->onReportStart = [type, code, portion](printing::Report& r) {
        const data::ProgramValues& p = data::program();
        r.subject = code;
        r.title = p.DataFileName;
        // Starts at the sales transaction row and replaces it with the row whose type matches, so
        // an unlisted type prints as a sales invoice.
        const InvoiceTexts* texts = &Texts[0];
        for (const InvoiceTexts& t : Texts)
            if (type == t.type)
                texts = &t;
        r.setText(QStringLiteral("lbl2Invoice"), QString::fromLatin1(texts->title));
        r.setText(QStringLiteral("lbl2InvoiceNo"), QString::fromLatin1(texts->numberLabel));
        r.setText(QStringLiteral("lbl2Customer"), QString::fromLatin1(texts->party));
        r.setText(QStringLiteral("lbl2UnitPrice"), QString::fromLatin1(texts->price));
        r.setText(QStringLiteral("lbl2SalesTotal"), QString::fromLatin1(texts->total));
        // All eight instruction items share one visibility; their texts below are set even when
        // they are hidden.
        for (const char* name : PaymentInstructions)
            r.setVisible(QString::fromLatin1(name), texts->payment);
        r.setText(QStringLiteral("Label3"), QStringLiteral("Staff:"));
        DocumentPrintout::setCompanyProfile(r);
        r.setText(QStringLiteral("lblPayMethod"),
                  QStringLiteral("By Cheque - Crossed Cheque should be made payable to:"));
        r.setText(QStringLiteral("lblPayMethod2"), QStringLiteral("and sent to the address:"));
        r.setText(QStringLiteral("lblCorp2Name"), p.CorpName);
        r.setText(QStringLiteral("lblCorp2Addr1"), p.CorpAddr1);
        r.setText(QStringLiteral("lblCorp2Addr2"), p.CorpAddr2);
        r.setText(QStringLiteral("lblCorp2Addr3"), p.CorpAddr3);
        r.setText(QStringLiteral("lblBehalfOf"), p.CorpName);
        // The query is set last, after every text, from the same code and portion.
        r.setQuery(query(code, portion));
    };
    return report;
}

printing::ReportResult<printing::ReportDocument> rptInvoice::build(const QString& code, const QString& portion) {
    // build is prepare followed by layOut, so both paths apply the same checks.
    return layOut(prepare(code, portion));
}

rptInvoice::Prepared rptInvoice::prepare(const QString& code, const QString& portion) {
    using documents::DocType;
    // Only document types with a payment schedule pass; a failure is passed out unchanged.
    const printing::ReportResult<DocType> type =
        checkDocument(code, documents::docTypes([](DocType t) { return documents::hasSchedule(t); }));
    if (!type)
        return type.failure();
    // The print button works on any schedule row, also one not saved yet.
    const QString stored =
        data::RunQuery(QStringLiteral("select count(*) from TRANS_PAYMENT_ITEM where TMA_CODE = %1 "
                                      "and TPA_SEQ_NO = %2")
                           .arg(data::SqlText(code), data::SqlText(portion)))
            .field(0)
            .toString();
    // A count of 0 means no payment item has this sequence number, reported as PortionMissing with
    // the code and portion.
    if (stored == QLatin1String("0"))
        return printing::ReportFailure{printing::ReportFailure::Reason::PortionMissing, code, portion, {}};
    // The definition gets the type that checkDocument returned, so its texts match the stored
    // document.
    return readRows(definition(*type, code, portion), code);
}

} // namespace trading

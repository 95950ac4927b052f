/*
 * Defines and prepares the printout of a whole trading document that does not move stock. It uses
 * the shared document layout, a totals footer with gross total, percent off, net total, terms and
 * remarks, and a page footer with an acceptance block and a signature. The title, labels and terms
 * depend on the type and are set when the report starts, together with the company profile and the
 * query. prepare() checks the document's type before reading rows, and build() lays them out.
 */
#include "trading/rptQuotation.h"

#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "trading/DocumentPrintout.h"

using printing::ReportFont;
using printing::ReportItem;

namespace trading {

QString rptQuotation::query(const QString& code) {
    // The shared document query with the currency code column; the invoice asks for the currency
    // description instead.
    return documentQuery(code, "TMA_CUR_CODE");
}

std::unique_ptr<printing::Report> rptQuotation::definition(documents::DocType type, const QString& code) {
    auto report = DocumentPrintout::layout(QStringLiteral("lbl2Quotation"), QStringLiteral("lblTmaNo"),
                                           QStringLiteral("lbl2Company"), QStringLiteral("Label14"));

    printing::ReportSection& totals = report->groups.first().footer;
    const ReportFont bold = ReportFont::sized(9, true);
    // Rows at 7, 21 and 35 hold gross total, percent off and net total; a rule at 54 separates
    // them from the terms at 60 and the remarks at 78, inside the section height of 96.
    totals.add(ReportItem::line(QStringLiteral("Line7"), QLineF(300, 3, Width, 3)));
    totals.add(label("Label22", {300, 7, 134, 13}, QStringLiteral("Gross Total:"), {}, Right));
    totals.add(field("Field23", {438, 7, 85, 13}, "TMA_GROSS_TOTAL", "#,##0.00", {}, Right));
    totals.add(label("Label21", {300, 21, 134, 13}, QStringLiteral("%OFF"), {}, Right));
    totals.add(field("Field22", {438, 21, 85, 13}, "TMA_PERCENT_OFF", "#,##0", {}, Right));
    totals.add(label("Label18", {300, 35, 134, 13}, QStringLiteral("Net Total:"), bold, Right));
    totals.add(field("Field18", {438, 35, 85, 13}, "TMA_NET_TOTAL", "$#,##0.00", bold, Right));
    totals.add(ReportItem::line(QStringLiteral("Line10"), QLineF(0, 54, Width, 54)));
    totals.add(label("lbl2Terms", {0, 60, 60, 12}, QStringLiteral("Terms:"), bold));
    // The terms item can grow, so a long terms text wraps instead of being cut off.
    ReportItem terms = label("lblTerms", {62, 60, Width - 62, 12}, QString());
    terms.canGrow = true;
    totals.add(terms);
    addRemarks(totals, "Label28", 60, 78, "TMA_REMARK");
    totals.height = 96;

    printing::ReportSection& footer = report->pageFooter;
    footer.add(label("lbl2AcceptedBy", {0, 4, 220, 12}, QStringLiteral("Accepted By:")));
    footer.add(ReportItem::line(QStringLiteral("Line8"), QLineF(0, 50, 220, 50)));
    footer.add(
        label("lbl2Signature", {0, 53, 220, 12}, QStringLiteral("Authorized Signature & Company Chop")));
    DocumentPrintout::addSignature(footer, QStringLiteral("Label25"), QStringLiteral("lblCorpName2"));

    // Type and code are captured by value for use when the report starts.
    report->onReportStart = [type, code](printing::Report& r) {
        const data::ProgramValues& p = data::program();
        r.subject = code;
        r.title = p.DataFileName;
        // Quotations and purchase lists get their own window title; the remaining branch keeps the
        // data file name set just above.
        if (type == documents::DocType::QT) {
            r.title = QStringLiteral("Quel Wholesale 3.0 - Print Quotation");
            r.setText(QStringLiteral("lbl2Quotation"), QStringLiteral("Quotation"));
            r.setText(QStringLiteral("lbl2Company"), QStringLiteral("Customer"));
            r.setText(QStringLiteral("lbl2Terms"), QStringLiteral("Terms"));
            r.setText(QStringLiteral("lblTerms"),
                      QStringLiteral("We reserve the right to charge customers for the outstanding amount") +
                          QStringLiteral(" overdue interest 2% per month on pro-rata basis."));
        } else if (type == documents::DocType::PO) {
            r.title = QStringLiteral("Quel Wholesale 3.0 - Print Purchase Order");
            r.setText(QStringLiteral("lbl2Quotation"), QStringLiteral("Purchase Order"));
            r.setText(QStringLiteral("lbl2Company"), QStringLiteral("Vendor"));
            r.setText(QStringLiteral("lbl2Terms"), QString());
            r.setText(QStringLiteral("lblTerms"), QString());
        } else { // SC
            r.setText(QStringLiteral("lbl2Quotation"), QStringLiteral("Quotation"));
            r.setText(QStringLiteral("lbl2Company"), QStringLiteral("Customer"));
            r.setText(QStringLiteral("lbl2Terms"), QStringLiteral("Terms:"));
            r.setText(QStringLiteral("lblTerms"), QString());
        }
        // These two labels read the same for every type.
        r.setText(QStringLiteral("lblTmaNo"), QStringLiteral("Quot. No.:"));
        r.setText(QStringLiteral("Label3"), QStringLiteral("Sales Person:"));
        DocumentPrintout::setCompanyProfile(r);
        r.setText(QStringLiteral("lblCorpName2"), p.CorpName);
        r.setQuery(query(code));
    };
    return report;
}

printing::ReportResult<printing::ReportDocument> rptQuotation::build(const QString& code) {
    return layOut(prepare(code));
}

rptQuotation::Prepared rptQuotation::prepare(const QString& code) {
    using documents::DocType;
    // The documents that print whole: those without a schedule that do not move stock.
    const printing::ReportResult<DocType> type = checkDocument(code, documents::docTypes([](DocType t) {
        // The filter is evaluated once per type; a document of any type outside it returns
        // checkDocument's failure unchanged.
        return documents::kind(t) == documents::Kind::Trading && !documents::movesStock(t);
    }));
    if (!type)
        return type.failure();
    return readRows(definition(*type, code), code);
}

} // namespace trading

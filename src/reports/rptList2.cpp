/*
 * Builds the party/product summaries: the by-party layout here and the parts shared with the
 * by-product layout in rptList2b. query sums quantity and exact sub-total per party and product
 * for one document type over the period. start sets the title and the page header; the caller then
 * adds its group and detail fields, and finish appends the quantity and amount columns and the
 * no-rows line. definition is the by-party layout, with one group per com_code headed by the
 * party's name and the product in each detail line.
 */
#include "reports/rptList2.h"

#include "data/Convert.h"
#include "data/SqlDialect.h"
#include "printing/ReportParts.h"

using printing::ReportFont;
using printing::ReportItem;

namespace reports {

using printing::ReportParts;

// Only VENDOR_PRODUCT_SUMMARY gives PT; every other id gives ST.
documents::DocType rptList2::documentType(const QString& reportId) {
    return reportId == QLatin1String("VENDOR_PRODUCT_SUMMARY") ? documents::DocType::PT : documents::DocType::ST;
}

QString rptList2::partyCaption(const QString& reportId) {
    return reportId == QLatin1String("VENDOR_PRODUCT_SUMMARY") ? QStringLiteral("Vendor")
                                                               : QStringLiteral("Customer");
}

// Expr1007 is the summed quantity and Expr1008 the exact sum of sub-totals, one row per party and
// product. Both orderings follow the name columns with the code, so rows with the same name but
// different codes never interleave under the caller's group key.
QString rptList2::query(const QString& reportId, const QDate& from, const QDate& to, bool byProduct) {
    return QStringLiteral(
               "select distinct a.com_code, a.com_desc_e, a.com_desc_c, b.pro_code, b.pro_desc, "
               "b.pro_brand, b.pro_model, sum(c.tit_qty) as Expr1007, %1 as Expr1008 "
               "from company a, product b, trans_item c, trans_master d where a.com_code = d.com_code "
               "and b.pro_code = c.pro_code and c.tma_code = d.tma_code and d.tma_type = %2 "
               "and d.tma_date between %3 and %4 group by a.com_code, a.com_desc_e, a.com_desc_c, "
               "b.pro_code, b.pro_desc, b.pro_brand, b.pro_model order by %5")
        .arg(ReportParts::exactSum(QStringLiteral("c.tit_sub_total")), data::SqlText(documents::code(documentType(reportId))),
             ReportParts::sqlDate(from), ReportParts::sqlDate(to),
             (byProduct ? QStringLiteral("b.pro_brand%1, b.pro_model%1, b.pro_code, a.com_desc_e%1, a.com_code")
                        : QStringLiteral("a.com_desc_e%1, a.com_code, b.pro_brand%1, b.pro_model%1, b.pro_code"))
                 .arg(data::dialect::nullsFirst()));
}

std::unique_ptr<printing::Report> rptList2::start(const ReportParameters& p, bool byProduct,
                                                  const QStringList& headings) {
    const QString party = partyCaption(p.reportId);
    // A customer id by product gives "Customer / Product Summary (By Product)"; the by-party form
    // repeats the party caption.
    const QString heading = QStringLiteral("%1 / Product Summary (By %2)")
                                .arg(party, byProduct ? QStringLiteral("Product") : party);
    auto report = ReportParts::newReport();
    report->title = heading;
    report->setQuery(query(p.reportId, ReportParameters::typedDate(p.txtDateFromL2),
                           ReportParameters::typedDate(p.txtDateToL2), byProduct));
    constexpr qreal W = ReportParts::Width;
    const ReportFont bold = ReportFont::sized(9, true);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    printing::ReportSection& h = report->pageHeader;
    h.name = QStringLiteral("PageHeader");
    ReportParts::addHeading(h, 0, heading);
    h.add(ReportItem::box(QStringLiteral("Shape1"), {0, 30, W, 22}));
    h.add(ReportParts::label("Label1", {8, 35, 34, 12}, QStringLiteral("From:")));
    h.add(ReportParts::label("lblFrom", {42, 35, 120, 12},
                             ReportParts::longDate(ReportParameters::typedDate(p.txtDateFromL2)), bold));
    h.add(ReportParts::label("Label2", {170, 35, 24, 12}, QStringLiteral("To:")));
    h.add(ReportParts::label("lblTo", {194, 35, 120, 12},
                             ReportParts::longDate(ReportParameters::typedDate(p.txtDateToL2)), bold));
    h.add(ReportParts::label("Label3", {330, 35, 60, 12}, QStringLiteral("Print Date:")));
    h.add(ReportParts::label("lblPrintDate", {390, 35, 130, 12}, ReportParts::printDate()));
    // headings.value returns an empty string for a missing entry, so a list shorter than four
    // leaves the remaining labels blank.
    h.add(ReportParts::label("Label4", {0, 60, 88, 13}, headings.value(0), bold));
    h.add(ReportParts::label("Label5", {90, 60, 268, 13}, headings.value(1), bold));
    h.add(ReportParts::label("Label6", {360, 60, 60, 13}, headings.value(2), bold, right));
    h.add(ReportParts::label("Label7", {423, 60, 100, 13}, headings.value(3), bold, right));
    h.add(ReportParts::rule("Line5", 0, 75, W, 75));
    h.height = 80;
    return report;
}

std::unique_ptr<printing::Report> rptList2::definition(const ReportParameters& p) {
    auto report = start(p, false,
                        {QStringLiteral("Company"), QStringLiteral("Product"), QStringLiteral("Qty"),
                         QStringLiteral("Total Amount")});

    // Groups on com_code, which the by-party order keeps contiguous even between parties that
    // share a name.
    printing::ReportGroup& g = report->addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("com_code"));
    g.header.add(ReportParts::field("Field1", {0, 3, 360, 13}, "com_desc_e", "", ReportFont::sized(9, true)));
    g.header.height = 17;

    printing::ReportSection& d = report->detail;
    d.add(ReportParts::field("Field2", {90, 1, 70, 12}, "pro_brand"));
    d.add(ReportParts::field("Field3", {162, 1, 70, 12}, "pro_model"));
    d.add(ReportParts::field("Field4", {234, 1, 124, 12}, "pro_desc"));
    // finish must run after the caller's detail fields, because it adds the last two columns and
    // sets the detail height.
    finish(*report);
    return report;
}

// Sets the detail height to 14 for every detail field, including the caller's 12-high ones, names
// the section and adds the report's no-rows line.
void rptList2::finish(printing::Report& report) {
    const Qt::Alignment right = ReportParts::Right;
    printing::ReportSection& d = report.detail;
    d.name = QStringLiteral("Detail");
    d.add(ReportParts::field("Field5", {360, 1, 60, 12}, "Expr1007", "#,##0", {}, right));
    d.add(ReportParts::field("Field6", {423, 1, 100, 12}, "Expr1008", "#,##0.00", {}, right));
    d.height = 14;
    ReportParts::addNoRows(report);
}

} // namespace reports

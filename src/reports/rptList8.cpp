/*
 * Builds the customer balance report. It makes a query that sums, per company, the open payment
 * portions of sales transactions dated before the first day of the month after the chosen one, and
 * a layout that prints one line per company. The definition works out that month boundary, sets
 * the query on the report, and fills the page header, detail and footer. For each row, the
 * detail's format handler joins the two hidden description fields into the visible company name.
 */
#include "reports/rptList8.h"

#include "data/Convert.h"
#include "data/OpenPortion.h"
#include "data/SqlDialect.h"
#include "documents/DocType.h"
#include "printing/FormatContext.h"
#include "printing/ReportParts.h"

using printing::ReportFont;
using printing::ReportItem;

namespace reports {

using printing::ReportParts;

// The placeholders are filled in argument order, not text order: %1 the exactSum of the portion
// amounts, %2 the next month's first day, %3 the open-portion condition on alias c, %4 the sales
// type code and %5 the dialect's null ordering. The date test is strict, so with month 3 chosen
// the bound is the first of month 4 and every day of month 3 counts. COM_CODE after the
// description keeps companies with equal names in a fixed order.
QString rptList8::query(const QDate& nextMonth) {
    return QStringLiteral(
               "select a.COM_CODE, a.COM_DESC_E, a.COM_DESC_C, %1 as Expr1003 "
               "from COMPANY a, TRANS_MASTER b, TRANS_PAYMENT_ITEM c where a.COM_CODE = b.COM_CODE "
               "and b.TMA_CODE = c.TMA_CODE and %3 "
               "and b.TMA_TYPE = %4 and b.TMA_DATE < %2 "
               "group by a.COM_CODE, a.COM_DESC_E, a.COM_DESC_C order by a.COM_DESC_E%5, a.COM_CODE")
        .arg(ReportParts::exactSum(QStringLiteral("c.TPA_PORTION_AMOUNT")), ReportParts::sqlDate(nextMonth),
             data::OpenPortion(QStringLiteral("c")), data::SqlText(documents::code(documents::DocType::ST)),
             data::dialect::nullsFirst());
}

std::unique_ptr<printing::Report> rptList8::definition(const ReportParameters& p) {
    // monthStart gives the chosen month's first day; adding one month gives the exclusive bound
    // the query compares against.
    const QDate first = ReportParameters::monthStart(p.cmbMonthL8, p.txtYearL8);
    auto report = ReportParts::newReport();
    report->title = QStringLiteral("Customer Balance Report");
    report->setQuery(query(first.addMonths(1)));

    const ReportFont bold = ReportFont::sized(9, true);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    constexpr qreal W = ReportParts::Width;
    printing::ReportSection& h = report->pageHeader;
    h.name = QStringLiteral("PageHeader");
    ReportParts::addHeading(h, 0, QStringLiteral("Customer Balance Report"));
    h.add(ReportItem::box(QStringLiteral("Shape1"), {0, 30, W, 36}));
    h.add(ReportParts::label("Label1", {8, 36, 160, 12}, QStringLiteral("Balance Up To (Month/Year):")));
    // The heading shows the year, a slash, then the month's name.
    h.add(ReportParts::label("lblMonthYear", {170, 36, 180, 12},
                             p.txtYearL8 + u'/' + ReportParameters::monthName(p.cmbMonthL8), bold));
    h.add(ReportParts::label("Label2", {8, 50, 160, 12}, QStringLiteral("Print Date:")));
    h.add(ReportParts::label("lblPrintDate", {170, 50, 180, 12}, ReportParts::printDate()));
    h.add(ReportParts::label("Label3", {0, 76, 300, 13}, QStringLiteral("Company:"), bold));
    h.add(
        ReportParts::label("Label4", {373, 76, 150, 13}, QStringLiteral("Outstanding Balance"), bold, right));
    h.add(ReportParts::rule("Line5", 0, 91, W, 91));
    h.height = 96;

    printing::ReportSection& d = report->detail;
    d.name = QStringLiteral("Detail");
    // Both description fields are hidden and bound to their columns; the format handler below
    // reads those two values to build the shown name.
    d.add(ReportParts::field("fdComDescE", {0, 0, 10, 10}, "COM_DESC_E"));
    d.items.last().visible = false;
    d.add(ReportParts::field("fdComDescC", {0, 0, 10, 10}, "COM_DESC_C"));
    d.items.last().visible = false;
    // Left empty here; the format handler sets its text for each row.
    d.add(ReportParts::label("txtCompanyName", {0, 2, 370, 13}, QString()));
    d.add(ReportParts::field("Field1", {373, 2, 150, 13}, "Expr1003", "$#,##0.00", {}, right));
    d.height = 17;
    // Runs for every detail row: the English description, one space, then the other description.
    d.onFormat = [](printing::FormatContext& c) {
        c.setText(QStringLiteral("txtCompanyName"), c.value(QStringLiteral("COM_DESC_E")).toString() + u' ' +
                                                        c.value(QStringLiteral("COM_DESC_C")).toString());
    };

    report->pageFooter.name = QStringLiteral("PageFooter");
    report->pageFooter.add(ReportParts::rule("Line6", 0, 4, W, 4));
    report->pageFooter.height = 10;
    // The text shown when the query returns no rows.
    ReportParts::addNoRows(*report,
                           QStringLiteral("No customer has an outstanding balance up to this month."));
    return report;
}

} // namespace reports

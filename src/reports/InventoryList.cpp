/*
 * Builds the Report shared by both inventory lists from the struct's fields: a report header with
 * the heading, print date, optional warehouse and category; a page header of column captions; a
 * group that breaks on cat_code; and a detail row with product text and two configurable figure
 * columns. It ends with page numbering and a no-rows line. query produces the matching SQL, whose
 * column names and ordering the group and detail bands rely on.
 */
#include "reports/InventoryList.h"

#include "data/SqlDialect.h"
#include "printing/ReportParts.h"

using printing::ReportFont;
using printing::ReportItem;
using printing::ReportParts;

namespace reports {

std::unique_ptr<printing::Report> InventoryList::definition() const {
    auto report = ReportParts::newReport();
    constexpr qreal W = ReportParts::Width;
    const ReportFont bold = ReportFont::sized(9, true);
    const Qt::Alignment right = ReportParts::Right;
    // The captions are numbered in the order they stand: one fewer without the warehouse.
    int number = 1;
    auto caption = [&number](const QRectF& rect, const QString& text, const ReportFont& font = {},
                             Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop) {
        // Post-increment numbers the captions Label1, Label2 and so on in call order. With a
        // warehouse, the page header's captions run from Label4 to Label9; without one, from
        // Label3 to Label8.
        return ReportItem::label(QStringLiteral("Label%1").arg(number++), rect, text, font, alignment);
    };

    printing::ReportSection& rh = report->reportHeader;
    rh.name = QStringLiteral("ReportHeader");
    ReportParts::addHeading(rh, 0, heading);
    rh.add(ReportItem::box(QStringLiteral("Shape1"), {0, 30, W, 36}));
    rh.add(caption({8, 35, 60, 12}, QStringLiteral("Print Date:")));
    rh.add(ReportParts::label("lblPrintDate", {68, 35, 150, 12}, ReportParts::printDate()));
    if (hasWarehouse) {
        rh.add(caption({260, 35, 60, 12}, QStringLiteral("Warehouse:")));
        rh.add(ReportParts::label("lblWarehouse", {320, 35, 200, 12}, warehouse, bold));
    }
    rh.add(caption({8, 50, 60, 12}, QStringLiteral("Category:")));
    rh.add(ReportParts::label("lblCategory", {68, 50, 250, 12}, category, bold));
    // The box spans y 30 to 66, so 74 leaves a small gap beneath it.
    rh.height = 74;

    printing::ReportSection& h = report->pageHeader;
    h.name = QStringLiteral("PageHeader");
    h.add(caption({0, 2, 80, 13}, QStringLiteral("Category:"), bold));
    h.add(caption({20, 17, 180, 13}, QStringLiteral("Product"), bold));
    h.add(caption({202, 17, 90, 13}, QStringLiteral("Brand"), bold));
    h.add(caption({294, 17, 90, 13}, QStringLiteral("Model"), bold));
    h.add(caption({386, 17, 62, 13}, firstCaption, bold, right));
    h.add(caption({450, 17, 73, 13}, secondCaption, bold, right));
    h.add(ReportParts::rule("Line5", 0, 32, W, 32));
    h.height = 36;

    // The query orders by cat_desc and then cat_code, so each category's rows are consecutive,
    // even when two categories share a description, and each header prints once per category.
    printing::ReportGroup& g = report->addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("cat_code"));
    g.header.add(ReportParts::field("Field1", {0, 3, 300, 13}, "cat_desc", "", bold));
    g.header.height = 17;

    printing::ReportSection& d = report->detail;
    d.name = QStringLiteral("Detail");
    d.add(ReportParts::field("Field2", {20, 1, 180, 12}, "pro_desc"));
    d.add(ReportParts::field("Field3", {202, 1, 90, 12}, "pro_brand"));
    d.add(ReportParts::field("Field4", {294, 1, 90, 12}, "pro_model"));
    // The first figure always uses the "#,##0" format; only the second figure's format comes from
    // the struct.
    d.add(ReportParts::field("Field5", {386, 1, 62, 12}, firstColumn, "#,##0", {}, right));
    d.add(ReportParts::field("Field6", {450, 1, 73, 12}, secondColumn, secondFormat, {}, right));
    d.height = 14;
    ReportParts::addPageNumbering(report->pageFooter);
    ReportParts::addNoRows(*report, noRows);
    return report;
}

// The column names are inserted into the SQL text as given. The condition is ANDed after the
// category match. The dialect's nulls-first suffix is added to both description sort keys, so the
// order matches the group break.
QString InventoryList::query(const QString& categoryCode, const char* firstColumn, const char* secondColumn,
                             const QString& condition) {
    return QStringLiteral("select a.cat_code, a.cat_desc, b.pro_code, b.pro_desc, b.pro_brand, b.pro_model, "
                          "b.%1, b.%2 from category a, product b where a.cat_code = b.cat_code and %3%4 "
                          "order by a.cat_desc%5, a.cat_code, b.pro_desc%5, b.pro_code")
        .arg(QLatin1String(firstColumn), QLatin1String(secondColumn),
             ReportParts::codeLike(QStringLiteral("a.cat_code"), categoryCode),
             condition.isEmpty() ? QString() : QStringLiteral(" and ") + condition, data::dialect::nullsFirst());
}

} // namespace reports

#include "reports/rpt_Inv2.h"

#include "reports/ReportParts.h"
#include "reports/ReportWork.h"

using printing::ReportFont;
using printing::ReportItem;

namespace reports {

QStringList rpt_Inv2::preparation(const QString& categoryCode) {
    // A product without stock rows has nothing on hand.
    return {QStringLiteral(
                "update product set pro_temp_qty = coalesce((select cast(round(sum(b.cba_qty)) as integer) "
                "from current_balance b where b.pro_code = product.pro_code), 0) where %1")
                .arg(ReportParts::codeLike(QStringLiteral("cat_code"), categoryCode))};
}

QString rpt_Inv2::query(const QString& categoryCode) {
    return QStringLiteral(
               "select a.cat_code, a.cat_desc, b.pro_code, b.pro_desc, b.pro_brand, b.pro_model, "
               "b.pro_safe_qty, b.pro_temp_qty from category a, product b where a.cat_code = b.cat_code "
               "and %1 and b.pro_safe_qty > b.pro_temp_qty order by a.cat_desc, a.cat_code, b.pro_desc, "
               "b.pro_code")
        .arg(ReportParts::codeLike(QStringLiteral("a.cat_code"), categoryCode));
}

std::unique_ptr<printing::Report> rpt_Inv2::definition(const ReportParameters& p) {
    auto report = ReportParts::newReport();
    constexpr qreal W = ReportParts::Width;
    const ReportFont bold = ReportFont::sized(9, true);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;

    printing::ReportSection& rh = report->reportHeader;
    rh.name = QStringLiteral("ReportHeader");
    ReportParts::addHeading(rh, 0, QStringLiteral("Re-Order Alert Report"));
    rh.add(ReportItem::box(QStringLiteral("Shape1"), {0, 30, W, 36}));
    rh.add(ReportParts::label("Label1", {8, 35, 60, 12}, QStringLiteral("Print Date:")));
    rh.add(ReportParts::label("lblPrintDate", {68, 35, 150, 12}, ReportParts::printDate()));
    rh.add(ReportParts::label("Label2", {8, 50, 60, 12}, QStringLiteral("Category:")));
    rh.add(ReportParts::label("lblCategory", {68, 50, 250, 12}, p.cmbCatDesc_Inv2.item(), bold));
    rh.height = 74;

    printing::ReportSection& h = report->pageHeader;
    h.name = QStringLiteral("PageHeader");
    h.add(ReportParts::label("Label3", {0, 2, 80, 13}, QStringLiteral("Category:"), bold));
    h.add(ReportParts::label("Label4", {20, 17, 180, 13}, QStringLiteral("Product"), bold));
    h.add(ReportParts::label("Label5", {202, 17, 90, 13}, QStringLiteral("Brand"), bold));
    h.add(ReportParts::label("Label6", {294, 17, 90, 13}, QStringLiteral("Model"), bold));
    h.add(ReportParts::label("Label7", {386, 17, 62, 13}, QStringLiteral("Safty Qty"), bold, right));
    h.add(ReportParts::label("Label8", {450, 17, 73, 13}, QStringLiteral("Current Qty"), bold, right));
    h.add(ReportParts::rule("Line5", 0, 32, W, 32));
    h.height = 36;

    printing::ReportGroup& g = report->addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("cat_code"));
    g.header.add(ReportParts::field("Field1", {0, 3, 300, 13}, "cat_desc", "", bold));
    g.header.height = 17;

    printing::ReportSection& d = report->detail;
    d.name = QStringLiteral("Detail");
    d.add(ReportParts::field("Field2", {20, 1, 180, 12}, "pro_desc"));
    d.add(ReportParts::field("Field3", {202, 1, 90, 12}, "pro_brand"));
    d.add(ReportParts::field("Field4", {294, 1, 90, 12}, "pro_model"));
    d.add(ReportParts::field("Field5", {386, 1, 62, 12}, "pro_safe_qty", "#,##0", {}, right));
    d.add(ReportParts::field("Field6", {450, 1, 73, 12}, "pro_temp_qty", "#,##0", {}, right));
    d.height = 14;
    ReportParts::addPageNumbering(report->pageFooter);
    ReportParts::addNoRows(*report,
                           QStringLiteral("Nothing to report: no product is below its safety quantity."));
    return report;
}

std::optional<printing::ReportDocument> rpt_Inv2::build(const ReportParameters& p, QString* error) {
    printing::DataSet rows;
    if (!ReportWork().read(preparation(p.cmbCatDesc_Inv2.code()), query(p.cmbCatDesc_Inv2.code()), &rows,
                           error))
        return std::nullopt;
    auto report = definition(p);
    report->setData(std::move(rows));
    return ReportParts::run(*report, error);
}

} // namespace reports

#include "reports/rpt_Inv1.h"

#include "reports/ReportParts.h"
#include "reports/ReportWork.h"

using printing::ReportFont;
using printing::ReportItem;

namespace reports {

QStringList rpt_Inv1::preparation(const ReportParameters& p) {
    const QString category = ReportParts::codeLike(QStringLiteral("CAT_CODE"), p.cmbCatDesc_Inv1.code());
    // Every stock row has a warehouse: all warehouses need no condition.
    const QString warehouse =
        p.cmbWarDesc_Inv1.index <= 0
            ? QString()
            : QStringLiteral(" and ") +
                  ReportParts::codeLike(QStringLiteral("b.WAR_CODE"), p.cmbWarDesc_Inv1.code());
    const QString onHand = QStringLiteral("coalesce((select cast(round(sum(b.CBA_QTY)) as integer) from "
                                          "CURRENT_BALANCE b where b.PRO_CODE = PRODUCT.PRO_CODE%1), 0)")
                               .arg(warehouse);
    // Total cost = net amount x on hand / net quantity, in whole cents rounded half away from
    // zero; the amount is counted in ten-thousandths, so the figure is exact.
    const QString n = QStringLiteral("(u.UNITS * PRODUCT.PRO_TEMP_QTY)"), d = QStringLiteral("(u.QTY * 100)");
    const QString cents = QStringLiteral("(case when %1 >= 0 then (2 * %1 + %2) / (2 * %2) "
                                         "else -((-2 * %1 + %2) / (2 * %2)) end)")
                              .arg(n, d);
    return {
        // Net purchases per product, read once from the purchase documents.
        QStringLiteral("drop table if exists temp.REPORT_PURCHASES"),
        QStringLiteral("create temp table REPORT_PURCHASES (PRO_CODE TEXT COLLATE NOCASE PRIMARY KEY, "
                       "QTY INTEGER, UNITS INTEGER)"),
        QStringLiteral(
            "insert into temp.REPORT_PURCHASES select i.PRO_CODE, "
            "cast(round(sum(case when m.TMA_TYPE = 'PT' then i.TIT_QTY else -i.TIT_QTY end)) as integer), "
            "sum(case when m.TMA_TYPE = 'PT' then 1 else -1 end * "
            "cast(round(i.TIT_SUB_TOTAL * 10000) as integer)) from TRANS_MASTER m, TRANS_ITEM i "
            "where i.TMA_CODE = m.TMA_CODE and (m.TMA_TYPE = 'PT' or m.TMA_TYPE = 'PR') "
            "and i.PRO_CODE is not null group by i.PRO_CODE"),
        // On hand, then the total cost it is worth, of every product of the categories; no cost
        // for a product never bought (or returned as much as it bought).
        QStringLiteral("update PRODUCT set PRO_TEMP_QTY = %1 where %2").arg(onHand, category),
        QStringLiteral("update PRODUCT set PRO_AVG_COST = (select case when u.QTY > 0 then %1 / 100.0 end "
                       "from temp.REPORT_PURCHASES u where u.PRO_CODE = PRODUCT.PRO_CODE) where %2")
            .arg(cents, category),
    };
}

QString rpt_Inv1::query(const QString& categoryCode) {
    return QStringLiteral(
               "select a.cat_code, a.cat_desc, b.pro_code, b.pro_desc, b.pro_brand, b.pro_model, "
               "b.pro_temp_qty, b.pro_avg_cost from category a, product b where a.cat_code = b.cat_code "
               "and %1 order by a.cat_desc, a.cat_code, b.pro_desc, b.pro_code")
        .arg(ReportParts::codeLike(QStringLiteral("a.cat_code"), categoryCode));
}

std::unique_ptr<printing::Report> rpt_Inv1::definition(const ReportParameters& p) {
    auto report = ReportParts::newReport();
    constexpr qreal W = ReportParts::Width;
    const ReportFont bold = ReportFont::sized(9, true);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;

    printing::ReportSection& rh = report->reportHeader;
    rh.name = QStringLiteral("ReportHeader");
    ReportParts::addHeading(rh, 0, QStringLiteral("Inventory Detail Report"));
    rh.add(ReportItem::box(QStringLiteral("Shape1"), {0, 30, W, 36}));
    rh.add(ReportParts::label("Label1", {8, 35, 60, 12}, QStringLiteral("Print Date:")));
    rh.add(ReportParts::label("lblPrintDate", {68, 35, 150, 12}, ReportParts::printDate()));
    rh.add(ReportParts::label("Label2", {260, 35, 60, 12}, QStringLiteral("Warehouse:")));
    rh.add(ReportParts::label("lblWarehouse", {320, 35, 200, 12}, p.cmbWarDesc_Inv1.item(), bold));
    rh.add(ReportParts::label("Label3", {8, 50, 60, 12}, QStringLiteral("Category:")));
    rh.add(ReportParts::label("lblCategory", {68, 50, 250, 12}, p.cmbCatDesc_Inv1.item(), bold));
    rh.height = 74;

    printing::ReportSection& h = report->pageHeader;
    h.name = QStringLiteral("PageHeader");
    h.add(ReportParts::label("Label4", {0, 2, 80, 13}, QStringLiteral("Category:"), bold));
    h.add(ReportParts::label("Label5", {20, 17, 180, 13}, QStringLiteral("Product"), bold));
    h.add(ReportParts::label("Label6", {202, 17, 90, 13}, QStringLiteral("Brand"), bold));
    h.add(ReportParts::label("Label7", {294, 17, 90, 13}, QStringLiteral("Model"), bold));
    h.add(ReportParts::label("Label8", {386, 17, 62, 13}, QStringLiteral("Current Qty"), bold, right));
    h.add(ReportParts::label("Label9", {450, 17, 73, 13}, QStringLiteral("Total Cost"), bold, right));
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
    d.add(ReportParts::field("Field5", {386, 1, 62, 12}, "pro_temp_qty", "#,##0", {}, right));
    d.add(ReportParts::field("Field6", {450, 1, 73, 12}, "pro_avg_cost", "#,##0.00", {}, right));
    d.height = 14;
    ReportParts::addPageNumbering(report->pageFooter);
    ReportParts::addNoRows(*report,
                           QStringLiteral("Nothing to report: the chosen categories hold no products."));
    return report;
}

std::optional<printing::ReportDocument> rpt_Inv1::build(const ReportParameters& p, QString* error) {
    if (auto bad = p.validate()) {
        if (error)
            *error = *bad;
        return std::nullopt;
    }
    printing::DataSet rows;
    if (!ReportWork().read(preparation(p), query(p.cmbCatDesc_Inv1.code()), &rows, error))
        return std::nullopt;
    auto report = definition(p);
    report->setData(std::move(rows));
    return ReportParts::run(*report, error);
}

} // namespace reports

#include "reports/rpt_Inv1.h"

#include "data/Convert.h"
#include "data/SqlDialect.h"
#include "documents/DocType.h"
#include "printing/ReportParts.h"
#include "reports/InventoryList.h"
#include "reports/ReportWork.h"

namespace reports {

using printing::ReportParts;

namespace {

// Total cost = net amount x on hand / net quantity, in whole cents rounded half away from zero;
// the amount is counted in ten-thousandths, so the figure is exact. Every term is a whole
// number, so the division is a whole-number one on either engine.
QString totalCost() {
    const QString n = QStringLiteral("(u.UNITS * u.ON_HAND)"), d = QStringLiteral("(u.QTY * 100)");
    const QString cents = QStringLiteral("(case when %1 >= 0 then (2 * %1 + %2) / (2 * %2) "
                                         "else -((-2 * %1 + %2) / (2 * %2)) end)")
                              .arg(n, d);
    // No cost for a product never bought (or returned as much as it bought).
    return QStringLiteral("(case when u.QTY > 0 then %1 / 100.0 end)").arg(cents);
}

// The quantity on hand of the product whose code is productCode, in the chosen warehouse or all:
// one look into the stock rows of that product.
QString onHand(const QString& productCode, const ReportParameters& p) {
    // Every stock row has a warehouse: all warehouses need no condition.
    const QString warehouse =
        p.cmbWarDesc_Inv1.index <= 0
            ? QString()
            : QStringLiteral(" and ") +
                  ReportParts::codeLike(QStringLiteral("h.WAR_CODE"), p.cmbWarDesc_Inv1.code());
    return QStringLiteral("coalesce((select cast(round(sum(h.CBA_QTY)) as bigint) from CURRENT_BALANCE h "
                          "where h.PRO_CODE = %1%2), 0)")
        .arg(productCode, warehouse);
}

} // namespace

QStringList rpt_Inv1::preparation(const ReportParameters& p) {
    // Nothing is written into the products, and nothing is kept per product: the report's query
    // reads the products category by category, in the order of a small table of the chosen
    // categories, so only one category's products are ever sorted at once, whatever the number
    // of products.
    return {
        QStringLiteral("drop table if exists %1").arg(data::dialect::temporaryTable(QStringLiteral("REPORT_CATEGORY"))),
        QStringLiteral("create temp table REPORT_CATEGORY (CAT_CODE %1, CAT_DESC %1)")
            .arg(data::dialect::caseInsensitiveText()),
        QStringLiteral("create index REPORT_CATEGORY_ORDER on REPORT_CATEGORY (CAT_DESC, CAT_CODE)"),
        QStringLiteral("insert into REPORT_CATEGORY select cat_code, cat_desc from category where %1")
            .arg(ReportParts::codeLike(QStringLiteral("cat_code"), p.cmbCatDesc_Inv1.code())),
        // Told how small it is, the planner walks it in order instead of indexing every product.
        QStringLiteral("analyze REPORT_CATEGORY"),
        // Net purchases and the quantity on hand of each product ever bought or returned, read
        // once from the purchase documents.
        QStringLiteral("drop table if exists %1").arg(data::dialect::temporaryTable(QStringLiteral("REPORT_PURCHASES"))),
        QStringLiteral("create temp table REPORT_PURCHASES (PRO_CODE %1 PRIMARY KEY, QTY BIGINT, UNITS BIGINT, "
                       "ON_HAND BIGINT)")
            .arg(data::dialect::caseInsensitiveText()),
        QStringLiteral(
            "insert into REPORT_PURCHASES select i.PRO_CODE, "
            "cast(round(sum(case when m.TMA_TYPE = %1 then i.TIT_QTY else -i.TIT_QTY end)) as bigint), "
            "sum(case when m.TMA_TYPE = %1 then 1 else -1 end * "
            "cast(round(i.TIT_SUB_TOTAL * 10000) as bigint)), %3 from TRANS_MASTER m, TRANS_ITEM i "
            "where i.TMA_CODE = m.TMA_CODE and (m.TMA_TYPE = %1 or m.TMA_TYPE = %2) "
            "and i.PRO_CODE is not null group by i.PRO_CODE")
            .arg(data::SqlText(documents::code(documents::DocType::PT)),
                 data::SqlText(documents::code(documents::DocType::PR)), onHand(QStringLiteral("i.PRO_CODE"), p)),
    };
}

QString rpt_Inv1::query(const ReportParameters& p) {
    // The two figures under the names of the work columns they stand for.
    // A product bought has its quantity on hand summed already; only the others look it up.
    return QStringLiteral("select a.cat_code, a.cat_desc, b.pro_code, b.pro_desc, b.pro_brand, b.pro_model, "
                          "coalesce(u.ON_HAND, %1) as pro_temp_qty, %2 as pro_avg_cost "
                          "from REPORT_CATEGORY a, product b left join REPORT_PURCHASES u on u.PRO_CODE = b.pro_code "
                          "where a.cat_code = b.cat_code "
                          "order by a.cat_desc%3, a.cat_code, b.pro_desc%3, b.pro_code")
        .arg(onHand(QStringLiteral("b.pro_code"), p), totalCost(), data::dialect::nullsFirst());
}

std::unique_ptr<printing::Report> rpt_Inv1::definition(const ReportParameters& p) {
    return InventoryList{QStringLiteral("Inventory Detail Report"),
                         true,
                         p.cmbWarDesc_Inv1.item(),
                         p.cmbCatDesc_Inv1.item(),
                         QStringLiteral("Current Qty"),
                         QStringLiteral("Total Cost"),
                         "pro_temp_qty",
                         "pro_avg_cost",
                         "#,##0.00",
                         QStringLiteral("Nothing to report: the chosen categories hold no products.")}
        .definition();
}

Prepared rpt_Inv1::prepare(const ReportParameters& p) {
    return ReportWork::withRows(definition(p), preparation(p), query(p));
}

} // namespace reports

#include "reports/rpt_Inv1.h"

#include "data/Convert.h"
#include "data/SqlDialect.h"
#include "documents/DocType.h"
#include "printing/ReportParts.h"
#include "reports/InventoryList.h"
#include "reports/ReportWork.h"

namespace reports {

using printing::ReportParts;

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
    // zero; the amount is counted in ten-thousandths, so the figure is exact. Every term is a
    // whole number, so the division is a whole-number one on either engine.
    const QString n = QStringLiteral("(u.UNITS * cast(PRODUCT.PRO_TEMP_QTY as bigint))"), d = QStringLiteral("(u.QTY * 100)");
    const QString cents = QStringLiteral("(case when %1 >= 0 then (2 * %1 + %2) / (2 * %2) "
                                         "else -((-2 * %1 + %2) / (2 * %2)) end)")
                              .arg(n, d);
    return {
        // Net purchases per product, read once from the purchase documents.
        QStringLiteral("drop table if exists %1").arg(data::dialect::temporaryTable(QStringLiteral("REPORT_PURCHASES"))),
        QStringLiteral("create temp table REPORT_PURCHASES (PRO_CODE %1 PRIMARY KEY, QTY BIGINT, UNITS BIGINT)")
            .arg(data::dialect::caseInsensitiveText()),
        QStringLiteral(
            "insert into REPORT_PURCHASES select i.PRO_CODE, "
            "cast(round(sum(case when m.TMA_TYPE = %1 then i.TIT_QTY else -i.TIT_QTY end)) as bigint), "
            "sum(case when m.TMA_TYPE = %1 then 1 else -1 end * "
            "cast(round(i.TIT_SUB_TOTAL * 10000) as bigint)) from TRANS_MASTER m, TRANS_ITEM i "
            "where i.TMA_CODE = m.TMA_CODE and (m.TMA_TYPE = %1 or m.TMA_TYPE = %2) "
            "and i.PRO_CODE is not null group by i.PRO_CODE")
            .arg(data::SqlText(documents::code(documents::DocType::PT)),
                 data::SqlText(documents::code(documents::DocType::PR))),
        // On hand, then the total cost it is worth, of every product of the categories; no cost
        // for a product never bought (or returned as much as it bought).
        QStringLiteral("update PRODUCT set PRO_TEMP_QTY = %1 where %2").arg(onHand, category),
        QStringLiteral("update PRODUCT set PRO_AVG_COST = (select case when u.QTY > 0 then %1 / 100.0 end "
                       "from REPORT_PURCHASES u where u.PRO_CODE = PRODUCT.PRO_CODE) where %2")
            .arg(cents, category),
    };
}

QString rpt_Inv1::query(const QString& categoryCode) {
    return InventoryList::query(categoryCode, "pro_temp_qty", "pro_avg_cost");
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
    return ReportWork::withRows(definition(p), preparation(p), query(p.cmbCatDesc_Inv1.code()));
}

} // namespace reports

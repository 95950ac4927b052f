/*
 * Builds the re-order alert. A preparation statement writes each product's summed stock into its
 * pro_temp_qty column, and the shared InventoryList query then selects the products whose
 * pro_safe_qty exceeds that figure. The preparation must run before the query, since the query
 * compares against the column the preparation fills; prepare hands both, with the definition, to
 * ReportWork::withRows.
 */
#include "reports/rpt_Inv2.h"

#include "printing/ReportParts.h"
#include "reports/InventoryList.h"
#include "reports/ReportWork.h"

namespace reports {

using printing::ReportParts;

// The summed stock is rounded and cast to integer. Only products matching the category pattern are
// updated; the others keep whatever pro_temp_qty they already held.
QStringList rpt_Inv2::preparation(const QString& categoryCode) {
    // A product without stock rows has nothing on hand.
    return {QStringLiteral(
                "update product set pro_temp_qty = coalesce((select cast(round(sum(b.cba_qty)) as integer) "
                "from current_balance b where b.pro_code = product.pro_code), 0) where %1")
                .arg(ReportParts::codeLike(QStringLiteral("cat_code"), categoryCode))};
}

QString rpt_Inv2::query(const QString& categoryCode) {
    return InventoryList::query(categoryCode, "pro_safe_qty", "pro_temp_qty",
                                QStringLiteral("b.pro_safe_qty > b.pro_temp_qty"));
}

std::unique_ptr<printing::Report> rpt_Inv2::definition(const ReportParameters& p) {
    return InventoryList{QStringLiteral("Re-Order Alert Report"),
                         false,
                         QString(),
                         p.cmbCatDesc_Inv2.item(),
                         QStringLiteral("Safty Qty"),
                         QStringLiteral("Current Qty"),
                         "pro_safe_qty",
                         "pro_temp_qty",
                         "#,##0",
                         QStringLiteral("Nothing to report: no product is below its safety quantity.")}
        .definition();
}

Prepared rpt_Inv2::prepare(const ReportParameters& p) {
    const QString category = p.cmbCatDesc_Inv2.code();
    // The category code is read once and passed to both the update and the query, so they cover
    // the same products.
    return ReportWork::withRows(definition(p), preparation(category), query(category));
}

} // namespace reports

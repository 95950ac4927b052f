#include "reports/rpt_Inv2.h"

#include "printing/ReportParts.h"
#include "reports/InventoryList.h"
#include "reports/ReportWork.h"

namespace reports {

using printing::ReportParts;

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
    return ReportWork::withRows(definition(p), preparation(category), query(category));
}

} // namespace reports

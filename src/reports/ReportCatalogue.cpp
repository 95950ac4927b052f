/*
 * Holds the fixed table of reports and lookups over it. find matches the trimmed id without regard
 * to case. group keeps entries whose group matches exactly, in table order. screenCaption prefers
 * its override table, then the entry's own caption, then a default.
 */
#include "reports/ReportCatalogue.h"

namespace reports {

const QList<ReportEntry>& ReportCatalogue::entries() {
    // Built once; the pointers returned by find point into this list and stay valid for the whole
    // run. Table order is the button order within each group.
    static const QList<ReportEntry> list = {
        {"CUSTOMER_MONTHLY_STATEMENT", "SALES_REPORTS", "Customer Monthly Statement", "銷售月結單", 1,
         "pnlList1"},
        {"CUSTOMER_PRODUCT_SUMMARY", "SALES_REPORTS", "Customer / Product Summary", "客戶/貨品銷售分析", 1,
         "pnlList2"},
        {"CUSTOMER_BALANCE_REPORT", "SALES_REPORTS", "Customer Balance Report", "客戶結餘報表", 1,
         "pnlList8"},
        {"SALES_STATISTIC_REPORT", "SALES_REPORTS", "Sales Statistic Report", "銷售統計", 1, "pnlList5"},
        {"VENDOR_MONTHLY_STATEMENT", "PURCHASE_REPORTS", "Venodr Monthly Statement", "採購月結單", 1,
         "pnlList1"},
        {"VENDOR_PRODUCT_SUMMARY", "PURCHASE_REPORTS", "Vendor / Product Summary", "商戶/貨品採購分析", 1,
         "pnlList2"},
        {"PURCHASE_STATISTIC_REPORT", "PURCHASE_REPORTS", "Purchase Statistic Report", "採購統計", 1,
         "pnlList5"},
        {"INVENTORY_DETAIL_REPORT", "INVENTORY_REPORTS", "Inventory Detail Report", "倉存詳情", 3,
         "pnl_Inv1"},
        {"REORDER_ALERT_REPORT", "INVENTORY_REPORTS", "Re-Order Alert Report", "進貨提示", 3, "pnl_Inv2"},
        {"PRODUCT_MOVEMENT_REPORT", "INVENTORY_REPORTS", "Product Movement Report", "貨品流動報表", 3,
         "pnl_Inv3"},
    };
    return list;
}

const ReportEntry* ReportCatalogue::find(const QString& id) {
    for (const ReportEntry& e : entries())
        if (id.trimmed().compare(QLatin1String(e.id), Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

QList<ReportEntry> ReportCatalogue::group(const QString& group) {
    QList<ReportEntry> out;
    for (const ReportEntry& e : entries())
        if (group == QLatin1String(e.group))
            out << e;
    return out;
}

QString ReportCatalogue::screenCaption(const QString& id, bool chinese) {
    // The screens name a few reports differently from their buttons.
    struct Caption {
        const char* id;
        const char* english;
        const char* chinese;
    };
    static const Caption captions[] = {
        {"VENDOR_MONTHLY_STATEMENT", "Vendor Monthly Statement", "採購月結單"},
        {"PRODUCT_MOVEMENT_REPORT", "Product Movement Report", "Product Movement Report"},
    };
    for (const Caption& c : captions)
        if (id == QLatin1String(c.id))
            return QString::fromUtf8(chinese ? c.chinese : c.english);
    if (const ReportEntry* e = find(id))
        return QString::fromUtf8(chinese ? e->chinese : e->english);
    // An unknown id gives this English caption in either language.
    return QStringLiteral("Preview Report");
}

} // namespace reports

/*
 * Holds the main-menu captions as a table built once. Each menu comes with its items, and each row
 * gives an objectName and three captions: the one shown at start-up, the English one and the
 * Chinese one. An item's position in its list is its index. A "-" caption in all three columns
 * marks a separator line. captionOf picks one of the three by column, so a language switch reads
 * the same rows again with another column.
 */
#include "shell/MenuCaptions.h"

namespace shell {

// The function-local static is built on the first call and lives for the rest of the program. The
// returned reference therefore stays valid, and every call returns the same vector.
const std::vector<MenuDefinition>& mainMenuDefinitions() {
    static const std::vector<MenuDefinition> definitions = {
        {{"mnu_file", "&File", "&File", "檔案(&F)"},
         {{"itm_file_0", "Change Password", "Change Password", "更改密碼"},
          {"itm_file_1", "-", "-", "-"},
          {"itm_file_2", "Exit", "Exit", "結束"}}},
        {{"mnu_sales", "&Sales", "&Sales", "銷售(&S)"},
         {{"itm_sales_0", "Quotation", "Quotation/Contract", "報價單/訂貨合同"},
          {"itm_sales_1", "Sales Transaction", "Sales Transaction", "銷售交易"},
          {"itm_sales_2", "Sales Return", "Sales Return", "銷售退貨"},
          {"itm_sales_3", "Sales Payment", "Sales Payment", "銷售帳目"}}},
        {{"mnu_purchase", "&Purchase", "&Purchase", "採購(&P)"},
         {{"itm_purchase_0", "Purchase List", "Purchase List", "採購單"},
          {"itm_purchase_1", "Purchase Transaction", "Purchase Transaction", "採購進貨"},
          {"itm_purchase_2", "Purchase Return", "Purchase Return", "採購退貨"},
          {"itm_purchase_3", "Purchase Payment", "Purchase Payment", "採購帳目"}}},
        {{"mnu_inv", "&Inventory", "&Inventory", "倉務(&I)"},
         {{"itm_inv_0", "Warehouse", "Warehouse", "貨倉"},
          {"itm_inv_1", "Category", "Catagory", "類別"},
          {"itm_inv_2", "Product", "Product", "貨品"},
          {"itm_inv_3", "Adjustment", "Adjustment", "存量調整"}}},
        {{"mnu_rpt", "&Reports", "&Report", "報表(&Y)"},
         {{"itm_rpt_0", "Sales Reports", "Sales Reports", "銷售報表"},
          {"itm_rpt_1", "Purchase Reports", "Purchase Reports", "採購報表"},
          {"itm_rpt_2", "Inventory Reports", "Inventory Reports", "倉存報表"}}},
        {{"mnu_master", "&Master Data", "&Master", "基本資料(&M)"},
         {{"itm_master_0", "Customer", "Customer", "客戶"},
          {"itm_master_1", "Vendor", "Vendor", "商戶"},
          {"itm_master_2", "Origin", "Origin", "來源地"},
          {"itm_master_3", "Currency", "Currency", "匯率"},
          {"itm_master_4", "Pay Method", "Payment Method", "付款方式"},
          {"itm_master_5", "Payment Term", "Payment Term", "付帳條款"},
          {"itm_master_6", "V.I.P.", "V.I.P.", "貴賓會員"}}},
        {{"mnu_system", "S&ystem", "S&ystem", "系統(&Y)"},
         {{"itm_system_0", "User Profile", "User Profile", "使用者"},
          {"itm_system_1", "System Configuration", "System Configuration", "系統設定"}}},
        {{"mnu_help", "&About", "&About", "說明(&A)"}, {{"itm_help_0", "About", "About", "關於"}}},
    };
    return definitions;
}

QString captionOf(const MenuCaption& caption, int column) {
    // Any column other than English or Chinese falls back to the start-up caption. That includes
    // StartUpCaptions (0) and out-of-range values such as 5. The literals are UTF-8, which is why
    // the Chinese captions decode through fromUtf8.
    switch (column) {
    case EnglishCaptions:
        return QString::fromUtf8(caption.english);
    case ChineseCaptions:
        return QString::fromUtf8(caption.chinese);
    default:
        return QString::fromUtf8(caption.startUp);
    }
}

} // namespace shell

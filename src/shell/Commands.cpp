/*
 * Holds the static tables behind the main menu and command panel. There is one MenuRow per main
 * menu and one Command per menu item, listed in menu order. Each item carries its panel group and
 * button name, required right, what it opens, a document type or key, and its captions. The
 * functions here expose the tables. commandAt finds an item by its position within its menu,
 * contextOf gives the text a window opens with, captionOf picks one of three captions and allowed
 * checks the user's rights.
 */
#include "shell/Commands.h"

#include "data/ProgramValues.h"

#include <array>

namespace shell {

using documents::DocType;

namespace {

// One row for each of the eight main menus, each with the right that gates it and three captions.
constexpr std::array<MenuRow, 8> Menus{{
    {MainMenu::File, "mnu_file", Unrestricted, "&File", "&File", "檔案(&F)"},
    {MainMenu::Sales, "mnu_sales", SalesRight, "&Sales", "&Sales", "銷售(&S)"},
    {MainMenu::Purchase, "mnu_purchase", PurchaseRight, "&Purchase", "&Purchase", "採購(&P)"},
    {MainMenu::Inventory, "mnu_inv", InventoryRight, "&Inventory", "&Inventory", "倉務(&I)"},
    {MainMenu::Reports, "mnu_rpt", ReportsRight, "&Reports", "&Report", "報表(&Y)"},
    {MainMenu::Master, "mnu_master", MasterRight, "&Master Data", "&Master", "基本資料(&M)"},
    {MainMenu::System, "mnu_system", SystemRight, "S&ystem", "S&ystem", "系統(&Y)"},
    {MainMenu::Help, "mnu_help", Unrestricted, "&About", "&About", "說明(&A)"},
}};

// Gives rows without a document type a short uniform entry.
constexpr std::optional<DocType> None = std::nullopt;
using G = PanelGroup;
using M = MainMenu;
using O = Opens;

// Row order is menu order: commandAt counts a menu's rows, separators included, so inserting a row
// shifts the index of every later row in that menu. Rows without a type carry the key contextOf
// returns, such as "WAREHOUSE" or "CU".
constexpr Command Commands[] = {
    {M::File, "itm_file_0", G::None, nullptr, SignedIn, O::Password, None, nullptr, "Change Password",
     "Change Password", "更改密碼", nullptr},
    {M::File, "itm_file_1", G::None, nullptr, Unrestricted, O::Separator, None, nullptr, "", "", "", nullptr},
    {M::File, "itm_file_2", G::None, nullptr, Unrestricted, O::Exit, None, nullptr, "Exit", "Exit", "結束", nullptr},
    // Import / Export, Backup and Restore come after Exit, so the designed items keep their places.
    {M::File, nullptr, G::None, nullptr, Unrestricted, O::Separator, None, nullptr, "", "", "", nullptr},
    {M::File, "itm_file_transfer", G::None, nullptr, InventoryOrMaster, O::Transfer, None, nullptr,
     "Import / Export...", "Import / Export...", "匯入 / 匯出...", nullptr},
    {M::File, "itm_file_backup", G::None, nullptr, SystemRight, O::Backup, None, nullptr, "Backup...", "Backup...",
     "備份...", nullptr},
    {M::File, "itm_file_restore", G::None, nullptr, SystemRight, O::Restore, None, nullptr, "Restore...",
     "Restore...", "還原...", nullptr},

    {M::Sales, "itm_sales_0", G::Sales, "cmd_sales_0", SalesRight, O::Document, DocType::QT, nullptr, "Quotation",
     "Quotation/Contract", "報價單/訂貨合同", nullptr},
    {M::Sales, "itm_sales_1", G::Sales, "cmd_sales_1", SalesRight, O::Document, DocType::ST, nullptr,
     "Sales Transaction", "Sales Transaction", "銷售交易", nullptr},
    {M::Sales, "itm_sales_2", G::Sales, "cmd_sales_2", SalesRight, O::Document, DocType::SR, nullptr, "Sales Return",
     "Sales Return", "銷售退貨", nullptr},
    {M::Sales, "itm_sales_3", G::Sales, "cmd_sales_3", SalesRight, O::Payment, DocType::SP, nullptr, "Sales Payment",
     "Sales Payment", "銷售帳目", nullptr},

    {M::Purchase, "itm_purchase_0", G::Purchase, "cmd_purchase_0", PurchaseRight, O::Document, DocType::PO, nullptr,
     "Purchase List", "Purchase List", "採購單", "Purchase Order"},
    {M::Purchase, "itm_purchase_1", G::Purchase, "cmd_purchase_1", PurchaseRight, O::Document, DocType::PT, nullptr,
     "Purchase Transaction", "Purchase Transaction", "採購進貨", nullptr},
    {M::Purchase, "itm_purchase_2", G::Purchase, "cmd_purchase_2", PurchaseRight, O::Document, DocType::PR, nullptr,
     "Purchase Return", "Purchase Return", "採購退貨", nullptr},
    {M::Purchase, "itm_purchase_3", G::Purchase, "cmd_purchase_3", PurchaseRight, O::Payment, DocType::PP, nullptr,
     "Purchase Payment", "Purchase Payment", "採購帳目", nullptr},

    {M::Inventory, "itm_inv_0", G::Inventory, "cmd_inv_0", InventoryRight, O::CodeTable, None, "WAREHOUSE",
     "Warehouse", "Warehouse", "貨倉", nullptr},
    {M::Inventory, "itm_inv_1", G::Inventory, "cmd_inv_1", InventoryRight, O::CodeTable, None, "CATEGORY",
     "Category", "Catagory", "類別", nullptr},
    {M::Inventory, "itm_inv_2", G::Inventory, "cmd_inv_2", InventoryRight, O::Product, None, nullptr, "Product",
     "Product", "貨品", nullptr},
    {M::Inventory, "itm_inv_3", G::Inventory, "cmd_inv_3", InventoryRight, O::Adjustment, DocType::AD, nullptr,
     "Adjustment", "Adjustment", "存量調整", nullptr},

    {M::Reports, "itm_rpt_0", G::Reports, "cmd_report_0", ReportsRight, O::ReportMenu, None, "SALES_REPORTS",
     "Sales Reports", "Sales Reports", "銷售報表", nullptr},
    {M::Reports, "itm_rpt_1", G::Reports, "cmd_report_1", ReportsRight, O::ReportMenu, None, "PURCHASE_REPORTS",
     "Purchase Reports", "Purchase Reports", "採購報表", nullptr},
    {M::Reports, "itm_rpt_2", G::Reports, "cmd_report_2", ReportsRight, O::ReportMenu, None, "INVENTORY_REPORTS",
     "Inventory Reports", "Inventory Reports", "倉存報表", nullptr},

    {M::Master, "itm_master_0", G::Master, "cmd_master_0", MasterRight, O::Company, None, "CU", "Customer",
     "Customer", "客戶", nullptr},
    {M::Master, "itm_master_1", G::Master, "cmd_master_1", MasterRight, O::Company, None, "VE", "Vendor", "Vendor",
     "商戶", nullptr},
    {M::Master, "itm_master_2", G::Master, "cmd_master_2", MasterRight, O::CodeTable, None, "COUNTRY", "Origin",
     "Origin", "來源地", nullptr},
    {M::Master, "itm_master_3", G::Master, "cmd_master_3", MasterRight, O::Currency, None, "CURRENCY_RATE",
     "Currency", "Currency", "匯率", "Currency Rate"},
    {M::Master, "itm_master_4", G::Master, "cmd_master_4", MasterRight, O::CodeTable, None, "PAY_METHOD",
     "Pay Method", "Payment Method", "付款方式", "Payment Method"},
    {M::Master, "itm_master_5", G::Master, "cmd_master_5", MasterRight, O::CodeTable, None, "PAY_TERM",
     "Payment Term", "Payment Term", "付帳條款", nullptr},
    {M::Master, "itm_master_6", G::None, nullptr, MasterRight, O::Nothing, None, nullptr, "V.I.P.", "V.I.P.",
     "貴賓會員", nullptr},

    {M::System, "itm_system_0", G::None, nullptr, SystemRight, O::Users, None, nullptr, "User Profile",
     "User Profile", "使用者", nullptr},
    {M::System, "itm_system_1", G::None, nullptr, SystemRight, O::Config, None, nullptr, "System Configuration",
     "System Configuration", "系統設定", nullptr},

    {M::Help, "itm_help_0", G::None, nullptr, Unrestricted, O::About, None, nullptr, "About", "About", "關於",
     nullptr},
};

} // namespace

std::span<const MenuRow> mainMenus() {
    return Menus;
}

std::span<const Command> commands() {
    return Commands;
}

const Command* commandAt(MainMenu menu, int index) {
    int n = 0;
    // n counts only rows of the given menu, and the post-increment compares before counting, so
    // index 0 is the first. For example, File index 3 is the unnamed separator after Exit. A
    // negative or too-large index returns nullptr.
    for (const Command& c : Commands)
        if (c.menu == menu && n++ == index)
            return &c;
    return nullptr;
}

QString captionOf(const char* startUp, const char* english, const char* chinese, int column) {
    // Any column other than English or Chinese gets the startUp caption.
    switch (column) {
    case EnglishCaptions:
        return QString::fromUtf8(english);
    case ChineseCaptions:
        return QString::fromUtf8(chinese);
    default:
        return QString::fromUtf8(startUp);
    }
}

QString contextOf(const Command& command) {
    // A document type wins over the key: the Sales Payment row gives the code of SP. A code-table
    // row gives its key, and a row with neither gives an empty string.
    if (command.type)
        return documents::code(*command.type);
    return command.key ? QString::fromLatin1(command.key) : QString();
}

bool allowed(int right) {
    const data::ProgramValues& p = data::program();
    // Unrestricted and SignedIn pass without checking, and InventoryOrMaster passes with either
    // right. Any other value is checked as a right itself.
    switch (right) {
    case Unrestricted:
    case SignedIn:
        return true;
    case InventoryOrMaster:
        return p.hasRight(InventoryRight) || p.hasRight(MasterRight);
    default:
        return p.hasRight(right);
    }
}

} // namespace shell

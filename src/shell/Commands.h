#pragma once

#include "documents/DocType.h"

#include <QString>
#include <optional>
#include <span>

namespace shell {

// The main menus, in menu-bar order.
enum class MainMenu { File, Sales, Purchase, Inventory, Reports, Master, System, Help };

// The groups of the main-menu panel; a command without a button is in none.
enum class PanelGroup { None, Sales, Purchase, Inventory, Reports, Master };

// What a command does when it runs.
enum class Opens {
    Separator, // a plain line between items
    Nothing,   // the hidden V.I.P. item
    Password,
    Exit,
    Document, // a trading document editor of the command's type
    Payment,  // a payment editor of the command's type
    Adjustment,
    Product,
    CodeTable, // a code table editor of the command's key
    Company,   // the customer or vendor editor, by the command's key
    Currency,
    ReportMenu, // the report panel of the command's key (report group)
    Users,
    Config,
    About,
    Transfer,
    Backup,
    Restore,
};

// Rights beyond the UserRights indices 1 to 6.
enum SpecialRight {
    Unrestricted = 0,       // on before and after the log-in (Exit, About)
    SignedIn = -1,          // off until the user's rights are applied, then on (Change Password)
    InventoryOrMaster = -2, // either right will do (Import / Export)
};
enum Right { SalesRight = 1, PurchaseRight, InventoryRight, ReportsRight, MasterRight, SystemRight };

enum CaptionColumn { StartUpCaptions = 0, EnglishCaptions = 1, ChineseCaptions = 2 };

// A main menu: its objectName, the right that enables it (Unrestricted: always on) and its
// captions as designed, as fsb_English sets them and as fsb_Chinese sets them.
struct MenuRow {
    MainMenu menu;
    const char* name;
    int right;
    const char* startUp;
    const char* english;
    const char* chinese;
};

// One command of the main menu and, where it has one, of the panel. The menu item and the
// panel's button share one action built from this row: caption, right and what it runs.
struct Command {
    MainMenu menu;
    const char* item; // objectName of the menu item; nullptr for an unnamed line
    PanelGroup group;
    const char* button; // objectName of the panel's button; nullptr where it has none
    int right;          // a UserRights index or a SpecialRight
    Opens opens;
    std::optional<documents::DocType> type; // the document or payment type it opens
    const char* key;                        // party type, code table or report group; nullptr
    const char* startUp;
    const char* english;
    const char* chinese;
    const char* buttonStartUp; // the panel's designed caption where it differs from the item's
};

std::span<const MenuRow> mainMenus();
// Every command, grouped by menu in item order.
std::span<const Command> commands();
// The command at an item index of a menu; nullptr past its end.
const Command* commandAt(MainMenu menu, int index);
QString captionOf(const char* startUp, const char* english, const char* chinese, int column);
// What the command hands to the window it opens: its type's code, or its key.
QString contextOf(const Command& command);
// Whether the rights the user holds now allow the command.
bool allowed(int right);

} // namespace shell

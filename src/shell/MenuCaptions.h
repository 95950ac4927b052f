#pragma once

#include <QString>
#include <array>
#include <vector>

namespace shell {

// Captions of the main menu: as designed (shown at start-up in English), as fsb_English sets
// them, and as fsb_Chinese sets them.
struct MenuCaption {
    const char* name; // objectName of the QMenu or QAction
    const char* startUp;
    const char* english;
    const char* chinese;
};

enum CaptionColumn { StartUpCaptions = 0, EnglishCaptions = 1, ChineseCaptions = 2 };

struct MenuDefinition {
    MenuCaption menu;
    std::vector<MenuCaption> items; // index i is itm_<menu>(i); "-" is a separator
};

const std::vector<MenuDefinition>& mainMenuDefinitions();
QString captionOf(const MenuCaption& caption, int column);

} // namespace shell

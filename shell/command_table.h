#pragma once
// The vocabulary of the main window: the two main menus with their items,
// the two toolbars and the accelerator keys. Texts are 1254 bytes.
#include <string>
#include <utility>
#include <vector>

namespace tarvo::shell {

enum class EntryKind { Popup, Item, Separator };

// One line of a menu template: a popup opens a new top-level menu, the items
// and separators that follow belong to it.
struct MenuEntry {
    EntryKind kind;
    int id = 0;              // command number
    std::string caption;     // with its '&' mnemonic
    std::string shortcut;    // shortcut text shown in the item ("" for none)
    std::string name;        // method run (item) or name of the popup
    std::string statusText;  // status-bar text ("" for none)
    bool enabledAtStart = true;
    std::string helpContext;  // help topic of the item ("" for none)
};

// One toolbar slot: a button (image number, command number, tooltip) or a
// separator (id 0).
struct ToolbarEntry {
    int image = 0;
    int id = 0;
    std::string tooltip;
};

// One accelerator: key text and command number. Keys that stand twice are
// listed twice, as in the template; the first entry takes the key.
struct AcceleratorEntry {
    std::string key;
    int id = 0;
};

const std::vector<MenuEntry>& formulationMenu();
const std::vector<ToolbarEntry>& formulationToolbar();
const std::vector<AcceleratorEntry>& formulationAccelerators();

const std::vector<MenuEntry>& maintenanceMenu();
const std::vector<ToolbarEntry>& maintenanceToolbar();
const std::vector<AcceleratorEntry>& maintenanceAccelerators();

// The items the formulation menu disables when it is built, in that order.
const std::vector<int>& formulationDisabledAtStart();

// The reference-matrix editor's menu STANDARDSHELLMENU (editor_menu_table.cpp).
const std::vector<MenuEntry>& editorMenu();
const std::vector<ToolbarEntry>& editorToolbar();
const std::vector<AcceleratorEntry>& editorAccelerators();
// Help topics of the editor's items and popups: {command number, key}.
const std::vector<std::pair<int, std::string>>& editorHelpKeys();

}  // namespace tarvo::shell

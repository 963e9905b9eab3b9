#include "panes/two_pane_menu.h"
#include "shell/menu_rows.h"

namespace tarvo::panes {

namespace {

using shell::MenuEntry;

using namespace shell::rows;

}  // namespace

const std::vector<MenuEntry>& ymBmBirMenuTable() {
    static const std::vector<MenuEntry> menu = {
        popup(333, "&Window", "WINDOW", "Sub window treatments"),
        item(kCloseItem, "&Close...", "", "CLOSE", "Close Feed Ingredient - Nutrient sub windows"),
        popup(335, "&Tools", "_TOOLS", "Tools"),
        item(kSolutionItem, "&Solution", "", "PBCOZUM", "Request solution"),
        separator(),
        item(kCalculatorItem, "&Calculator", "", "WIN_HESMAK", "Call windows calculator"),
        popup(339, "&Help", "HELP", "Help sub menu"),
        item(kHelpIndexItem, "&Index", "F1", "HELPINDEX", "Help index"),
        item(341, "&Help Contents", "", "HELPCONTENTS", "Help content list"),
        item(kContextHelpItem, "&Context Help", "", "CONTEXTHELP", "Related help"),
        separator(),
        item(kAboutItem, "&About...", "", "OHAKKINDA", "About TARVO_Lun 2.7E program..."),
    };
    return menu;
}

const std::vector<shell::AcceleratorEntry>& ymBmBirMenuKeys() {
    static const std::vector<shell::AcceleratorEntry> keys = {{"F1", kHelpIndexItem}};
    return keys;
}

const std::vector<shell::ToolbarEntry>& ymBmBirMenuToolbar() {
    static const std::vector<shell::ToolbarEntry> bar = {
        {43, kCloseItem, "Close"},       {},
        {90, kSolutionItem, "Solution"}, {48, kCalculatorItem, "Calculator"},
        {},                              {120, kHelpIndexItem, "Help index"},
    };
    return bar;
}

}  // namespace tarvo::panes

/*
 * Holds the menu, keys and toolbar of the matrix entry window plus a short edit context menu,
 * built with the shared row helpers and returned as references to function-local statics. The
 * matrix window offers record navigation and nutrient interpolation but has no solution item.
 */
#include "entry/matrix_menus.h"
#include "shell/menu_rows.h"

namespace tarvo::entry {

namespace {

using shell::MenuEntry;

using namespace shell::rows;

}  // namespace

// The navigation items GOTOP, GOPREVIOUS, GONEXT and GOBOTTOM run from 29121 to 29124; only the
// first and the last have shortcuts (Ctrl+Home, Ctrl+End).
const std::vector<MenuEntry>& amatGirMenuTable() {
    static const std::vector<MenuEntry> menu = {
        popup(29114, "&Window", "WINDOW", "", ""),
        item(29115, "&Close", "", "CLOSE", "Close the window", ""),
        popup(29116, "&Edit", "EDIT", "Writing operations", "Edit"),
        item(29117, "&Cut...", "Ctrl+X", "CUT", "Panoya kopyala ve sil", "Cut"),
        item(29118, "Co&py", "Ctrl+C", "COPY", "Copy to clipboard", "Copy"),
        item(29119, "&Paste", "Ctrl+V", "PASTE", "Past from the clipboard", "Paste"),
        separator(),
        item(29121, "Go &Top", "Ctrl+Home", "GOTOP", "Go to the first record", "GoTop"),
        item(29122, "&Previous", "", "GOPREVIOUS", "Go to the previous record", "SkipPrevious"),
        item(29123, "&Next", "", "GONEXT", "Soraki kayda git", "SkipNext"),
        item(29124, "Go &Bottom", "Ctrl+End", "GOBOTTOM", "Go to the last record", "GoBottom"),
        popup(29125, "&Tools", "TOOLS", "", ""),
        item(29126, "&Calculator", "", "WIN_HESMAK", "Call the windows calculator", ""),
        separator(),
        item(29128, "&Nutrient Interpolation", "", "BMBAGLA", "Nutrient interpolation", ""),
        popup(29129, "&Help", "HELP", "Help", ""),
        item(29130, "&Index", "F1", "HELPINDEX", "Help index", ""),
        item(29131, "&Help Contents", "F2", "HELPCONTENTS", "Help content list", ""),
        item(29132, "&Context Help", "F3", "CONTEXTHELP", "Related help", ""),
        separator(),
        item(29134, "&About...", "F4", "OHAKKINDA", "About TARVO_Lun 2.7E program", ""),
    };
    return menu;
}

// Nine keys: the clipboard items, the two record jumps that have shortcuts, and F1 to F4.
const std::vector<shell::AcceleratorEntry>& amatGirMenuKeys() {
    static const std::vector<shell::AcceleratorEntry> keys = {
        {"Ctrl+X", 29117},    {"Ctrl+C", 29118}, {"Ctrl+V", 29119}, {"Ctrl+Home", 29121},
        {"Ctrl+End", 29124}, {"F1", 29130},     {"F2", 29131},     {"F3", 29132},
        {"F4", 29134}};
    return keys;
}

// The four navigation buttons come in menu order, then Calculator and interpolation on 29126 and
// 29128.
const std::vector<shell::ToolbarEntry>& amatGirMenuToolbar() {
    static const std::vector<shell::ToolbarEntry> bar = {
        {43, 29115, "Close"},
        {},
        {101, 29117, "Cut"},
        {31, 29118, "Copy"},
        {102, 29119, "Paste"},
        {},
        {129, 29121, "Go top"},
        {127, 29122, "Go to the previous record"},
        {128, 29123, "Go to the next record"},
        {130, 29124, "Go to the last record"},
        {},
        {48, 29126, "Calculator"},
        {41, 29128, "Nutrient Interpolation"},
        {},
        {120, 29130, "Help \xfdndex"},
    };
    return bar;
}

// The context menu reuses the window menu's numbers 29116 to 29119 for its edit popup and
// clipboard items, so they share numbers with the menu bar's; its items show no shortcut, and no
// key or toolbar table goes with it.
const std::vector<MenuEntry>& amConMenuTable() {
    static const std::vector<MenuEntry> menu = {
        popup(29116, "&Edit", "EDIT", "Active matrix writing operations", "Edit"),
        item(29117, "&Cut...", "", "CUT", "Copy to clipboard and delete", ""),
        item(29118, "Co&py", "", "COPY", "Copy to clipboard", ""),
        item(29119, "&Paste", "", "PASTE", "Past from the clipboard", ""),
        separator(),
        item(29121, "&Nutrient Interpolation", "", "BMBAGLA", "Nutrient interpolation", ""),
    };
    return menu;
}

}  // namespace tarvo::entry

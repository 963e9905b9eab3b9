/*
 * Holds the combination windows' menu, toolbar and accelerator tables as function-local statics,
 * built on first call and returned by reference, and builds the two menu classes on them. Both
 * menus use command numbers 752, 753 and 754 for Cut, Copy and Paste, so those commands match
 * across them. The context menu's keys are bound only when attachAccelerators is called, and they
 * run the window's method through a guarded pointer. The window menu hands all its tables to
 * TableWindowMenu, which builds the popups, keys and toolbar at construction.
 */
#include "panes/combination_menus.h"

#include "shell/menu_tables.h"
#include "shell/menu_rows.h"

namespace tarvo {

namespace {

using shell::MenuEntry;

using namespace shell::rows;

}  // namespace

const std::vector<MenuEntry>& ymkContMenuTable() {
    static const std::vector<MenuEntry> menu = {
        popup(751, "&Edit", "EDIT", "Edit information", "Edit"),
        item(752, "&Cut...", "Ctrl+X", "CUT", "Copy to clipboard and delete", "Cut"),
        // "clpboard" as the program has it.
        item(753, "Co&py", "Ctrl+C", "COPY", "Copy to clpboard", "Copy"),
        // "Panodan yapistir" with the Turkish dotless i and s-cedilla.
        item(754, "&Paste", "Ctrl+V", "PASTE", "Panodan yap\xFD\xFEt\xFDr", "Paste"),
        separator(),
        item(756, "&Add New Combination", "", "PBEKLE", "Add new combination", "Append"),
        item(757, "&Identify Comb. Ingredients", "", "KMBBELIRLE", "Identify selected combination feed ingredients", ""),
        item(758, "&Delete Combination", "", "PBSIL", "Delete selected combination", "Delete"),
    };
    // A function-local static is built once, on the first call, so the returned reference stays
    // valid for the rest of the program.
    return menu;
}

const std::vector<MenuEntry>& ymKombMenuTable() {
    static const std::vector<MenuEntry> menu = {
        popup(749, "&Window", "WINDOW", "Arrange child window", ""),
        item(750, "&Close", "Alt+F4", "CLOSE", "Close child window", ""),
        popup(751, "&Edit", "EDIT", "Edit process", "Edit"),
        item(752, "&Cut...", "Ctrl+X", "CUT", "Copy to clipboard and delete", "Cut"),
        item(753, "&Copy", "Ctrl+C", "COPY", "Copy to clipboard", "Copy"),
        item(754, "&Paste", "Ctrl+V", "PASTE", "Copy from clipboard", "Paste"),
        separator(),
        item(756, "Add New &Combination", "", "PBEKLE", "Add new combination", "Append"),
        item(757, "&Identify Comb. Ingredients", "", "KMBBELIRLE", "Identify selected combination's feed ingredients",
             ""),
        item(758, "&Delete Combination", "Delete", "PBSIL", "Delete selected combination", "Delete"),
        popup(759, "&Tools", "_TOOLS", "", ""),
        item(760, "&Solution", "", "PBCOZUM", "Query solution", ""),
        separator(),
        item(762, "&Calculator", "", "PB_HMAK", "Call windows calculator", ""),
        popup(763, "&Help", "HELP", "", ""),
        item(764, "&Index", "F1", "HELPINDEX", "&Help index", ""),
        item(765, "&Help Contents", "", "HELPCONTENTS", "Content list", ""),
        item(766, "&Context Help", "", "CONTEXTHELP", "Related help", ""),
        separator(),
        item(768, "&About...", "", "OHAKKINDA", "About TARVO_Lun 2.7E program", ""),
    };
    return menu;
}

// The second number of each entry is a command number of ymKombMenuTable (750 Close through 764
// Help index); the bare {} entries fall between the groups of buttons.
const std::vector<shell::ToolbarEntry>& ymKombToolbarTable() {
    static const std::vector<shell::ToolbarEntry> bar = {
        {43, 750, "Close"},
        {},
        {101, 752, "Cut"},
        {31, 753, "Copy"},
        {102, 754, "Paste"},
        {},
        {69, 756, "Add new combination"},
        {121, 758, "Delete"},
        {},
        {90, 760, "Solution"},
        {48, 762, "Calculator"},
        {},
        {120, 764, "Help index"},
    };
    return bar;
}

const std::vector<shell::AcceleratorEntry>& YMK_CONT_MENU_ACCELERATOR::table() {
    // Only the three clipboard keys, on the Edit items 752-754 of ymkContMenuTable.
    static const std::vector<shell::AcceleratorEntry> keys = {{"Ctrl+X", 752}, {"Ctrl+C", 753}, {"Ctrl+V", 754}};
    return keys;
}

const std::vector<shell::AcceleratorEntry>& YM_KOMB_MENU_ACCELERATOR::table() {
    // Each key repeats the shortcut of its item in ymKombMenuTable (Alt+F4 on 750, Delete on 758,
    // F1 on 764), and every item with a shortcut there has its key here.
    static const std::vector<shell::AcceleratorEntry> keys = {{"Alt+F4", 750}, {"Ctrl+X", 752}, {"Ctrl+C", 753},
                                                              {"Ctrl+V", 754}, {"Delete", 758}, {"F1", 764}};
    return keys;
}

// ---------------------------------------------------------------- context menu

YMK_CONT_MENU::YMK_CONT_MENU(QWidget* window) : panes::TableContextMenu(window, ymkContMenuTable()), window_(window) {}

std::vector<QShortcut*> YMK_CONT_MENU::attachAccelerators(QWidget* on) {
    // A null `on` falls back to the window from construction; when that window is gone as well, no
    // shortcuts are made and the caller gets an empty list.
    if (!on) on = window_;
    if (!on) return {};
    // The lambda holds its own QPointer to the window rather than `this`, so a shortcut neither
    // needs this menu to outlive it nor runs a method on a destroyed window.
    QPointer<QWidget> window = window_;
    return shell::attachAccelerators(on, YMK_CONT_MENU_ACCELERATOR::table(), ymkContMenuTable(),
                                     [window](const QString& method) {
                                         if (window) shell::runOnWindow(window, method);
                                     });
}

// ---------------------------------------------------------------- window menu

YM_KOMB_MENU::YM_KOMB_MENU(QWidget* window)
    : panes::TableWindowMenu(window, ymKombMenuTable(), YM_KOMB_MENU_ACCELERATOR::table(), ymKombToolbarTable(),
                             "YM_KOMB_MENU_TOOLBAR") {}

}  // namespace tarvo

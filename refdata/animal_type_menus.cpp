#include "refdata/animal_type_menus.h"
#include "shell/menu_rows.h"

namespace tarvo::refdata {

using shell::MenuEntry;

namespace {

using namespace shell::rows;

}  // namespace

const std::vector<MenuEntry>& htBmsMenuTable() {
    static const std::vector<MenuEntry> menu = {
        popup(2550, "&File", "FILE"),
        item(2551, "&Save", "", "KAYDET", "Save the changed data"),
        separator(),
        item(2553, "&Exit...", "", "CIKIS", "Go back to the main maintenance menu"),
        popup(2554, "&Edit", "EDIT", "Edit information"),
        item(2555, "Go &Top", "Ctrl+Home", "GOTOP", "Go to first record"),
        item(2556, "&Previous", "", "GOPREVIOUS", "Go to the previous record"),
        item(2557, "&Next ", "", "GONEXT", "Go to the next record"),
        item(2558, "Go &Bottom", "Ctrl+End", "GOBOTTOM", "Go to the last record"),
        // The main window runs these two; the popup also lists its windows.
        popup(2559, "&Window", "WINDOW", "Arrange child windows"),
        item(2560, "&Cascade", "", "WINDOWCASCADE", "Arrange sub window cascaded"),
        item(2561, "&Tile...", "", "WINDOWTILE", "Arrange sub windows tiled"),
        popup(2562, "&Help", "HELP"),
        item(2563, "&Index", "F1", "HELPINDEX", "Help index"),
        item(2564, "&Help Content", "", "HELPCONTENTS", "Help content list"),
        item(2565, "Context &Help", "", "CONTEXTHELP", "Related help"),
        separator(),
        item(2567, "&About...", "", "HAKKINDA", "About application"),
    };
    return menu;
}

const std::vector<shell::AcceleratorEntry>& htBmsMenuKeys() {
    static const std::vector<shell::AcceleratorEntry> keys = {{"Ctrl+Home", 2555}, {"Ctrl+End", 2558}, {"F1", 2563}};
    return keys;
}

const std::vector<shell::ToolbarEntry>& htBmsMenuToolbar() {
    // Pictures as on the reference-matrix editor's toolbar.
    static const std::vector<shell::ToolbarEntry> bar = {
        {43, 2553, "Exit..."},
        {},
        {4, 2551, "Kaydet"},
        {},
        {129, 2555, "Go top"},
        {127, 2556, "Go to the previous record"},
        {128, 2557, "Go to the next record"},
        {130, 2558, "Go to the last record"},
        {},
        {120, 2563, "Help index"},
    };
    return bar;
}

const std::vector<MenuEntry>& htBmSpecContMenuTable() {
    static const std::vector<MenuEntry> menu = {
        popup(2590, "&Edit", "EDIT"),
        item(2591, "&Save", "", "KAYDET", "Save the changes"),
        separator(),
        item(2593, "&Exit...", "", "CIKIS", "Go back to the maintenance main menu"),
    };
    return menu;
}

const std::vector<MenuEntry>& htKodAdMenuTable() {
    static const std::vector<MenuEntry> menu = {
        popup(2679, "&Edit", "EDIT"),
        item(2680, "Add &New Animal Type", "", "PBYENI", "Add new animal type"),
        item(2681, "Insert &Betwean Aninal Type", "", "PBINS", "Insert betwean an empty record for animal type"),
        item(2682, "&Delete Animal Type", "", "PBSIL", "Delete selected animal type"),
    };
    return menu;
}

}  // namespace tarvo::refdata

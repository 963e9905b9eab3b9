// The reference-matrix editor's menu, toolbar and keys as data, beside the
// main menus of command_table.cpp. Texts are 1254 bytes and kept as the
// program has them.
#include "shell/command_table.h"
#include "shell/menu_rows.h"

namespace tarvo::shell {

namespace {

using namespace rows;

}  // namespace

// STANDARDSHELLMENU looks popups up by number: 2009 must stay the Window popup, and 1978 and 1982
// carry help keys from editorHelpKeys. Items take the numbers after their popup, with one skipped
// at each separator up to the Help popup; 32031 About stands apart from that run.
const std::vector<MenuEntry>& editorMenu() {
    // Static local built on the first call; each STANDARDSHELLMENU reads it once, in its
    // constructor.
    static const std::vector<MenuEntry> menu = {
        popup(1978, "&File", "FILE"),
        item(1979, "&Save", "", "KAYDET", "Save the changed data to disk"),
        separator(),
        item(1981, "&Exit...", "Alt+F4", "CLOSE", "Exit..."),
        // "Yazim islemleri" with the dotless i and s-cedilla (1254).
        popup(1982, "&Edit", "EDIT", "Yaz\xFDm i\xFElemleri"),
        item(1983, "&Cut...", "", "CUT", "Copy to clipboard and delete"),
        item(1984, "Co&py", "", "COPY", "Copy to clipboard"),
        item(1985, "&Paste", "", "PASTE", "Past from clipboard"),
        separator(),
        item(1987, "Price-Stock &Status", "", "FISTOEDIT", "Write price-stock data at same dialog"),
        item(1988, "Write in &Form/Save As...", "", "RMEDIT", "Write the selected feed ingredient in the form"),
        separator(),
        item(1990, "&Add New Feed Ingredient", "", "YM_EKLE", "Add new feed ingrediend "),
        item(1991, "Insert &New Feed Ingredient", "", "YM_INS",
             "Insert  empty record before the selected ingredient"),
        item(1992, "&Delete Feed Ingredient", "", "YMDELETE", "Delete selected feed ingredient"),
        separator(),
        item(1994, "Selec&t...", "", "YMSEC", "Feed ingredient selection to shift to desired location"),
        // Greyed until a row has been selected to move.
        item(1995, "Shi&ft", "", "YMKAYDIR", "Shift selected feed ingredient to new location", false),
        separator(),
        item(1997, "&Go Top", "Ctrl+Home", "GOTOP", "First record"),
        item(1998, "Previous &Record", "", "GOPREVIOUS", "Go to previous record"),
        item(1999, "&Next Record", "", "GONEXT", "Skip next record"),
        item(2000, "Go &Bottom", "Ctrl+End", "GOBOTTOM", "Go to last record"),
        popup(2001, "&Tools", "_TOOLS"),
        item(2002, "&Calculator", "", "WIN_HESMAK", "Call windows calculator"),
        item(2003, "&Column Aritmetic", "", "COLMATHBM", "Appy desired aritmetic to the selected column "),
        separator(),
        item(2005, "&Nutrient Interpolation", "", "BMBAGLA", "Get new nutrient contents as to a macro nutrient."),
        separator(),
        item(2007, "Calculate &Anion-Cation Diference", "", "DCAD_CALC",
             "Calkulate Anion-Kation deference and save to the database"),
        item(2008, "Calculate &Elektrolit Balance Data", "", "ED_CALC",
             "Calculate electrolit balance data and save to the batabase"),
        popup(2009, "&Window", "WINDOW", "Arrange child windows"),
        item(2010, "&Cascade", "", "WINDOWCASCADE", "Arrange child windows in a cascade"),
        separator(),
        item(2012, "&Tile...", "", "WINDOWTILE", "Arrange child windows tiled"),
        popup(2013, "&Help", "HELP"),
        item(2014, "&Index", "", "HELPINDEX", "Help index"),
        item(2015, "&Help Contents", "Ctrl+F1", "HELPCONTENTS", "Help contents list"),
        item(2016, "&Context Help", "", "CONTEXTHELP", "Context help"),
        separator(),
        item(32031, "&About...", "", "HAKKINDA", "About TARVO_Bak 1.0"),
    };
    return menu;
}

// Every slot names an item of editorMenu, so in STANDARDSHELLMENU each button shares that item's
// action, enabled state and key. Buttons do not follow menu order: Exit 1981 leads, and
// Price-Stock 1987 follows 1988. Item 1995 has no button, so its greyed state shows only in the
// menu.
const std::vector<ToolbarEntry>& editorToolbar() {
    static const std::vector<ToolbarEntry> bar = {
        {43, 1981, "Exit"},
        {},
        {4, 1979, "Save"},
        {},
        {129, 1997, "Go to first record"},
        {127, 1998, "Previous record"},
        {128, 1999, "Next record"},
        {130, 2000, "Go to last record"},
        {},
        {101, 1983, "Cut"},
        {31, 1984, "Copy"},
        {102, 1985, "Paste"},
        {},
        {108, 1988, "Write the feed ingredient on the form"},
        {32, 1987, "Write Price-Stock data"},
        {},
        {69, 1990, "Add new feed ingredient "},
        {106, 1991, "Insert  empty record before the selected feed ingredient"},
        {121, 1992, "&Delete feed ingredient"},
        {},
        {48, 2002, "Calculator"},
        {89, 2003, "Column aritmetic"},
        {41, 2005, "&Nutrient interpolation"},
        {},
        {120, 2014, "Help"},
    };
    return bar;
}

// The four keys match the shortcut texts of items 1981, 1997, 2000 and 2015. STANDARDSHELLMENU
// binds keys from these entries, not from the menu texts, so a key added to an item's text also
// needs a line here.
const std::vector<AcceleratorEntry>& editorAccelerators() {
    static const std::vector<AcceleratorEntry> keys = {
        {"Alt+F4", 1981}, {"Ctrl+Home", 1997}, {"Ctrl+End", 2000}, {"Ctrl+F1", 2015},
    };
    return keys;
}

// Pairs a command number with a help topic name, which becomes the What's This text of the
// matching popup or item; numbers without a pair get none. Both popups (1978, 1982) and items
// appear, since STANDARDSHELLMENU checks both kinds against this list.
const std::vector<std::pair<int, std::string>>& editorHelpKeys() {
    static const std::vector<std::pair<int, std::string>> keys = {
        {1978, "File"},       {1981, "File_Exit"},     {1982, "Edit"},       {1997, "GoTop"},
        {1998, "SkipPrevious"}, {1999, "SkipNext"},    {2000, "GoBottom"},   {2010, "WindowCascade"},
        {2012, "WindowTile"}, {2015, "Help_ContextHelp"},
    };
    return keys;
}

}  // namespace tarvo::shell

/*
 * Holds the window menu, accelerator keys and toolbar of four entry windows (feed ingredients,
 * nutrients, ratios, groups) as constant tables, with three getters per window. Each getter fills
 * a function-local static vector on its first call and returns a reference to it, so the pointers
 * that EntryMenus keeps stay valid for the rest of the program. Within a window the three tables
 * are tied by command number: every key and every non-empty toolbar entry names an id from that
 * window's menu table, and each key repeats the shortcut text of the item it names.
 */
#include "entry/entry_menus.h"

namespace tarvo::entry {

namespace {

using shell::EntryKind;
using shell::MenuEntry;

// The braces follow MenuEntry's field order (kind, id, caption, shortcut, name, status, enabled,
// help), so the enabled flag sits between status and help; a popup gets no shortcut and is always
// enabled.
MenuEntry popup(int id, const char* caption, const char* name, const char* status, const char* help) {
    return {EntryKind::Popup, id, caption, "", name, status, true, help};
}
// Items are enabled unless the table passes false, which some solution items and the save-price
// item use to start greyed; EntryWindow::POSTINIT enables a window's solution item once
// GLDATAREADY holds. The name is the command word, the same words EntryWindow::runCommand
// compares, such as CLOSE or PBCOZUM.
MenuEntry item(int id, const char* caption, const char* shortcut, const char* name, const char* status,
               const char* help, bool enabled = true) {
    return {EntryKind::Item, id, caption, shortcut, name, status, enabled, help};
}
// A separator carries id 0 and no text, yet the tables still leave a number free for it: the
// feed-ingredient menu goes Paste 29055, separator, Add Feed Ingredient 29057, so 29056 appears
// nowhere in that window's tables.
MenuEntry separator() { return {EntryKind::Separator, 0, "", "", "", "", true, ""}; }

}  // namespace

// Feed-ingredient window: its Add, Delete, In Stock and Nutrient Content items carry the command
// words YEMMADEKLE, PBSIL, YMSTOKKONT and YMBMMUHTGOR that BYM_GIR_WIN declares as methods; the
// save-price item starts greyed while the solution item starts enabled.
const std::vector<MenuEntry>& ymGirMenuTable() {
    static const std::vector<MenuEntry> menu = {
        popup(29050, "&Window", "WINDOW", "", ""),
        item(29051, "&Close...", "", "CLOSE", "Close feed ingredient data entry window", ""),
        popup(29052, "&Edit", "EDIT", "Writing process", "Edit"),
        item(29053, "&Cut...", "Ctrl+X", "CUT", "Copy to clipboard and delete", "Cut"),
        item(29054, "Co&py", "Ctrl+C", "COPY", "Copy to clipboard", "Copy"),
        item(29055, "&Paste", "Ctrl+V", "PASTE", "Paste from clipboard", "Paste"),
        separator(),
        item(29057, "&Add Feed Ingredient", "", "YEMMADEKLE", "Add feed ingredient(s) from reference matrix", ""),
        item(29058, "&Delete Feed Ingredients", "", "PBSIL", "Delete selected feed ingredients", "Delete"),
        separator(),
        item(29060, "&In Stock (Yes/No)", "", "YMSTOKKONT",
             "Put an out of stock/in stock lock on the selected feed item", ""),
        separator(),
        item(kSavePricesItem, "&Save Price Changes", "", "YMFIAKAYDISOR", "", "", false),
        separator(),
        item(29064, "&Nutrient Content", "", "YMBMMUHTGOR", "See the nutrient content of the selected feedstuff", ""),
        popup(29065, "&Tools", "TOOLS", "", ""),
        item(kSolutionItem, "&Solution", "", "PBCOZUM", "Request solution", ""),
        separator(),
        item(29068, "&Calculator", "", "WIN_HESMAK", "Call the windows calculator", ""),
        popup(29069, "&Help", "HELP", "", ""),
        item(29070, "&Index", "F1", "HELPINDEX", "Help index", ""),
        item(29071, "&Help Contents", "F2", "HELPCONTENTS", "Help content list", ""),
        item(29072, "Context Help", "F3", "CONTEXTHELP", "Related help", ""),
        separator(),
        item(29074, "&About...", "F4", "OHAKKINDA", "About TARVO_Lun 2.7E program", ""),
    };
    return menu;
}

// Seven keys: the three clipboard items and F1 to F4 for help and About; items with an empty
// shortcut, such as Close, get no key here.
const std::vector<shell::AcceleratorEntry>& ymGirMenuKeys() {
    static const std::vector<shell::AcceleratorEntry> keys = {{"Ctrl+X", 29053}, {"Ctrl+C", 29054},
                                                              {"Ctrl+V", 29055}, {"F1", 29070},
                                                              {"F2", 29071},     {"F3", 29072},
                                                              {"F4", 29074}};
    return keys;
}

// The second value of each filled entry is a command number from ymGirMenuTable, with Solution
// given by its constant so the button and the menu item share one number.
const std::vector<shell::ToolbarEntry>& ymGirMenuToolbar() {
    static const std::vector<shell::ToolbarEntry> bar = {
        {43, 29051, "Close open window"},
        {},
        {101, 29053, "Cut"},
        {31, 29054, "Copy"},
        {102, 29055, "Paste"},
        {},
        {65, 29057, "Add feed ingredients"},
        {121, 29058, "Delete selected feed ingredients"},
        {},
        {90, kSolutionItem, "Solution"},
        {48, 29068, "Calculator"},
        {},
        {120, 29070, "Index"},
    };
    return bar;
}

// ---------------------------------------------------------------- nutrients

const std::vector<MenuEntry>& bmGirMenuTable() {
    // Nutrient window: its solution item kNutrientSolutionItem starts greyed, and its delete item
    // shares the command word PBSIL with the other windows' delete items while its number, 29254,
    // is its own.
    static const std::vector<MenuEntry> menu = {
        popup(29246, "&Window", "WINDOW", "", ""),
        item(29247, "&Close...", "", "CLOSE", "Close the window", ""),
        popup(29248, "&Edit", "EDIT", "Writing process", "Edit"),
        item(29249, "&Cut...", "Ctrl+X", "CUT", "Copy to clipboard and delete", "Cut"),
        item(29250, "Co&py", "Ctrl+C", "COPY", "Copy to clipboard", "Copy"),
        item(29251, "&Paste", "Ctrl+V", "PASTE", "Paste from clipboard", "Paste"),
        separator(),
        item(29253, "&Add Nutrient", "", "BESMADEKLE", "Add nutrients from reference matrix", ""),
        item(29254, "&Delete Nutrient", "", "PBSIL", "Delete the selected nutrient", "Delete"),
        separator(),
        item(29256, "Feed Ing. Contribution &Rates", "", "HYMADKATILIYOR",
             "See the relative (%) contribution of feed ingredients to the selected nutrient", ""),
        popup(29257, "&Tools", "TOOLS", "", ""),
        item(kNutrientSolutionItem, "&Solution...", "", "PBCOZUM", "Request solution...", "", false),
        separator(),
        item(29260, "&Calculator", "", "WIN_HESMAK", "Call windows calculator", ""),
        popup(29261, "&Help", "HELP", "Yard\xfdm", ""),
        item(29262, "&Index", "F1", "HELPINDEX", "Help index", ""),
        item(29263, "&Help Contents", "F2", "HELPCONTENTS", "Contents list", ""),
        item(29264, "&Context Help", "F3", "CONTEXTHELP", "Call relevant help", ""),
        separator(),
        item(29266, "&About...", "F4", "OHAKKINDA", "About TARVO_Lun 2.7E", ""),
    };
    return menu;
}

// Same seven keys as the ingredient window, pointed at this window's own numbers between 29249 and
// 29266.
const std::vector<shell::AcceleratorEntry>& bmGirMenuKeys() {
    static const std::vector<shell::AcceleratorEntry> keys = {{"Ctrl+X", 29249}, {"Ctrl+C", 29250},
                                                              {"Ctrl+V", 29251}, {"F1", 29262},
                                                              {"F2", 29263},     {"F3", 29264},
                                                              {"F4", 29266}};
    return keys;
}

// Same layout as the ingredient toolbar, with the add button on this menu's 29253 and Solution on
// kNutrientSolutionItem.
const std::vector<shell::ToolbarEntry>& bmGirMenuToolbar() {
    static const std::vector<shell::ToolbarEntry> bar = {
        {43, 29247, "Kapat"},
        {},
        {101, 29249, "Cut"},
        {31, 29250, "Copy"},
        {102, 29251, "Paste"},
        {},
        {67, 29253, "Nutrient add"},
        {121, 29254, "Delete selected nutrient item"},
        {},
        {90, kNutrientSolutionItem, "Solution"},
        {48, 29260, "Calculator"},
        {},
        {120, 29262, "Help index"},
    };
    return bar;
}

// ---------------------------------------------------------------- ratios

const std::vector<MenuEntry>& bmoGirMenuTable() {
    // Ratio window: its add item uses PBEKLE, the same word the group menu uses for adding a
    // group, and its Delete item is followed directly by the Tools popup, so no number is skipped
    // between 29190 and 29191. Its solution item starts enabled.
    static const std::vector<MenuEntry> menu = {
        popup(29182, "&Window", "WINDOW", "Alt pencereyi d\xfczenle", ""),
        item(29183, "&Close...", "", "CLOSE", "Close the nutrient ratio data input sub window", ""),
        popup(29184, "&Edit", "EDIT", "Editing process", "Edit"),
        item(29185, "&Cut...", "Ctrl+X", "CUT", "Copy to clipboard and delete", "Cut"),
        item(29186, "Co&py", "Ctrl+C", "COPY", "Copt o clipboard", "Copy"),
        item(29187, "&Paste", "Ctrl+V", "PASTE", "Paste from clipboard", "Paste"),
        separator(),
        item(29189, "&Add Ratio", "", "PBEKLE", "Add new ratio", "Append"),
        item(29190, "&Delete Ratio", "", "PBSIL", "Delete selected ratio", " "),
        popup(29191, "&Tools", "TOOLS", "", ""),
        item(kRatioSolutionItem, "&Solution", "", "PBCOZUM", "Query solution", ""),
        separator(),
        item(29194, "&Calculator", "", "WIN_HESMAK", "Call the windows calculator", ""),
        popup(29195, "&Help", "HELP", "Help", ""),
        item(29196, "&Index", "F1", "HELPINDEX", "Help index", ""),
        item(29197, "&Help Contents", "F2", "HELPCONTENTS", "Help content list", ""),
        item(29198, "&Context Help", "F3", "CONTEXTHELP", "Related help", ""),
        separator(),
        item(29200, "&About...", "F4", "OHAKKINDA", "About TARVO_Lun 2.7E program", ""),
    };
    return menu;
}

// Keys for the clipboard items and F1 to F4, on numbers 29185 to 29200.
const std::vector<shell::AcceleratorEntry>& bmoGirMenuKeys() {
    static const std::vector<shell::AcceleratorEntry> keys = {{"Ctrl+X", 29185}, {"Ctrl+C", 29186},
                                                              {"Ctrl+V", 29187}, {"F1", 29196},
                                                              {"F2", 29197},     {"F3", 29198},
                                                              {"F4", 29200}};
    return keys;
}

// Buttons named by this menu's numbers, with Solution on kRatioSolutionItem.
const std::vector<shell::ToolbarEntry>& bmoGirMenuToolbar() {
    static const std::vector<shell::ToolbarEntry> bar = {
        {43, 29183, "Kapat"},
        {},
        {101, 29185, "Kes"},
        {31, 29186, "Copy"},
        {102, 29187, "Paste"},
        {},
        {69, 29189, "Add Ratio"},
        {121, 29190, "Delete selected ratio"},
        {},
        {90, kRatioSolutionItem, "Solution"},
        {48, 29194, "Calculator"},
        {},
        {120, 29196, "Help index"},
    };
    return bar;
}

// ---------------------------------------------------------------- groups

const std::vector<MenuEntry>& ymGrubuMenuTable() {
    // Group window: kGroupSolutionItem starts greyed, and groupMenus hands it to EntryWindow as
    // solutionItem, so POSTINIT enables it only when GLDATAREADY holds. Its Calculator item is
    // named PB_HMAK, which BYM_GRUBU_WIN::runCommand turns into WIN_HESMAK; GRPBELIRLE defines a
    // group's ingredients.
    static const std::vector<MenuEntry> menu = {
        popup(30567, "&Window", "WINDOW", "Arrange child windows", ""),
        item(30568, "&Close", "Alt+F4", "CLOSE", "Close active sub window", "File_Exit"),
        popup(30569, "&Edit", "EDIT", "Edit information", "Edit"),
        item(30570, "&Cut...", "Ctrl+X", "CUT", "Copy to clipboard and delete", "Cut"),
        item(30571, "Co&py", "Ctrl+C", "COPY", "Copy to clipboard", "Copy"),
        item(30572, "&Paste", "Ctrl+V", "PASTE", "Paste from clipboard", "Paste"),
        separator(),
        item(30574, "&Add New Group", "", "PBEKLE", "Add new group", " "),
        item(30575, "&Define Group Ingredients", "", "GRPBELIRLE", "Identify group feed stuffs", ""),
        item(30576, "Delete &Group", "", "PBSIL", "Delete selected group", "Delete"),
        popup(30577, "&Tools", "TOOLS", "", ""),
        item(kGroupSolutionItem, "&Solution", "", "PBCOZUM", "Query solution", "", false),
        separator(),
        item(30580, "&Calculator", "", "PB_HMAK", "Call Windows calculator", ""),
        popup(30581, "&Help", "HELP", "", ""),
        item(30582, "&Index", "F1", "HELPINDEX", "Help index", ""),
        item(30583, "&Help Contents", "F2", "HELPCONTENTS", "Help content list", ""),
        item(30584, "Context &Help", "F3", "CONTEXTHELP", "Related help", ""),
        separator(),
        item(30586, "&About...", "F4", "OHAKKINDA", "About TARVO_Lun 2.7E program", ""),
    };
    return menu;
}

// The only key table with Close: Alt+F4 on 30568, matching that item's shortcut, which makes eight
// keys instead of seven.
const std::vector<shell::AcceleratorEntry>& ymGrubuMenuKeys() {
    static const std::vector<shell::AcceleratorEntry> keys = {
        {"Alt+F4", 30568}, {"Ctrl+X", 30570}, {"Ctrl+C", 30571}, {"Ctrl+V", 30572},
        {"F1", 30582},     {"F2", 30583},     {"F3", 30584},     {"F4", 30586}};
    return keys;
}

// The three group buttons (add, set, delete) sit between the clipboard group and the solution
// group, each on its menu number.
const std::vector<shell::ToolbarEntry>& ymGrubuMenuToolbar() {
    static const std::vector<shell::ToolbarEntry> bar = {
        {43, 30568, "Close"},
        {},
        {101, 30570, "Kes"},
        {31, 30571, "Copy"},
        {102, 30572, "Paste"},
        {},
        {69, 30574, "Add new group"},
        {81, 30575, "Set group"},
        {121, 30576, "Delete Group"},
        {},
        {90, kGroupSolutionItem, "Solution"},
        {48, 30580, "Calculator"},
        {},
        {120, 30582, "Index"},
    };
    return bar;
}

}  // namespace tarvo::entry

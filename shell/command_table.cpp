/*
 * Holds the main window's two command sets as static tables: the formulation set (menu, toolbar,
 * accelerators and the list of items greyed at start) and the maintenance set (menu, toolbar,
 * accelerators). Each accessor builds its vector once, on its first call, and returns a reference
 * to that same object afterwards, so callers may keep the reference for the life of the program.
 * The tables are tied together only by command numbers. A toolbar slot or accelerator names the
 * number of a menu item, and each item's shortcut text reappears as a separate accelerator entry,
 * so changing one table means checking the others.
 */
#include "shell/command_table.h"
#include "shell/menu_rows.h"

namespace tarvo::shell {

namespace {

using namespace rows;

}  // namespace

// A popup is followed by the items of its top-level menu until the next popup. Command numbers run
// upward from 21744 in menu order and leave gaps where separators stand (21745, separator, 21747).
// A new item needs a number not used here or in the toolbar and accelerator tables. The items
// given false here are exactly the sixteen listed in formulationDisabledAtStart.
const std::vector<MenuEntry>& formulationMenu() {
    // This is a function-local static: it is initialised once, on the first call (thread-safe
    // since C++11), and never rebuilt.
    static const std::vector<MenuEntry> menu = {
        // "Dosya islemleri" with the Turkish s-cedilla (0xFE in 1254).
        popup(21744, "&File", "FILE", "Dosya i\xFE" "lemleri"),
        item(21745, "&New...", "Ctrl+Y", "YENIDOSYAGIR", "Create new data file and open for use"),
        separator(),
        item(21747, "&Open", "Ctrl+A", "FILEOPEN", "Open an existing data file for use"),
        item(21748, "&Close", "Ctrl+P", "FILECLOSE", "Close open data file", false),
        separator(),
        item(21750, "&Save...", "Ctrl+K", "KAYDET", "Save changed data to disk", false),
        item(21751, "&Save As", "Ctrl+F", "FKAYDET", "Save open data file to any directory or media", false),
        separator(),
        item(21753, "&Exit...", "Ctrl+X", "FILEEXIT", "End of program"),
        popup(21754, "Active Problem &Inputs", "_ACTIVE_PROBLEM_INPUTS", "Active problem data inputs"),
        item(21755, "&Feed Ingredient", "Ctrl+V", "YM_GIRIS", "Feed ingredient data input", false),
        item(21756, "&Nutrient Requirement", "Ctrl+B", "BM_GIRIS", "Nutrient requirements data input", false),
        separator(),
        item(21758, "Active &Matrix Editing", "Ctrl+M", "AMAT_GIRIS", "Active matrix writing window", false),
        separator(),
        item(21760, "Feed Ing. + Nutrient &Req.", "Ctrl+D", "YM_BM_BIR_GIRIS",
             "Input Feed Ingredient and Nutrient Requirement data together", false),
        item(21761, "Feed Ing. + Feed Ing. &Groups", "Ctrl+E", "YM_YMG_GIR",
             "Input Feed ingredient and Feed Inredient Groups data together", false),
        item(21762, "Feed Ing. + Feed Ing. &Combinations", "Ctrl+S", "YM_YMK_GIR",
             "Input Feed Ingredient-Ingredient Combination data together", false),
        item(21763, "Nutrient Req. + Nutrient Ra&tios", "Ctrl+I", "BM_BMO_GIR",
             "Input Nutrient requrement and Nutrient Ratios data together", false),
        separator(),
        item(21765, "Nutrient Ra&tios", "Ctrl+O", "BMO_GIRIS", "Nutrient requiremens ratios defining window", false),
        item(21766, "Feed &Ingredient Groups", "Ctrl+G", "YMGRUBU", "Set feed ingredient groups", false),
        item(21767, "Feed Ingredient Co&mbinations", "Ctrl+K", "YMK_GIRIS", "Feed inredient combination window", false),
        separator(),
        item(21769, "Input All &Data in Five Sub Windows", "Ctrl+P", "KMPKTPENCERE",
             "Data input in all sub windows togetther", false),
        popup(21770, "&Reports", "_REPORTS", "Program reports preparing"),
        item(21771, "Feed &Formula", "Alt+F", "VQ_COZUM", "Start solution iteration for feed formulations (LP)", false),
        separator(),
        item(21773, "&Active Matrix", "", "AMATREPORT", "Prepare active matrix raport", false),
        separator(),
        item(21775, "&Ingredient Prices", "", "HMFIATLIST", "Ingredient price report"),
        popup(21776, "&Results", "_RESULTS", "View results in text editor"),
        item(21777, "In Editor/Viewer", "Ctrl+T", "CURRENTVIEWER", "View result in text editor/viewer and print"),
        popup(21778, "&Formulas", "_FORMULAS"),
        item(21779, "Add &Formula Codes", "", "EXDOKODEKLE",
             " Code input for data files that added from outside the program"),
        separator(),
        item(21781, "View &Registered Formulas", "", "EXDOKODFILESHOW", ""),
        popup(21782, "&Help", "HELP"),
        item(21783, "&Index", "F1", "HELPINDEX", "Help index"),
        item(21784, "&Contents Help", "F2", "HELPCONTENTS", "Help Contents"),
        separator(),
        item(21788, "&About...", "F4", "OHAKKINDA", "Get kredits about TARVO_Lun 2.7E program"),
    };
    return menu;
}

// Each slot names a menu command number, so a button runs the same command as its menu item. An
// empty brace pair is a value-initialised entry with id 0, which the header defines as a
// separator. Every button id here appears in formulationMenu, with 21753 Exit placed ahead of the
// file commands.
const std::vector<ToolbarEntry>& formulationToolbar() {
    static const std::vector<ToolbarEntry> bar = {
        {43, 21753, "Exit..."},
        {},
        {1, 21745, "Open new datafle"},
        {2, 21747, "Open a data file exist"},
        {3, 21748, "Close open data file"},
        {4, 21750, "Save changed data"},
        {35, 21751, "Save As"},
        {},
        {65, 21755, "Feed ingredients data"},
        {67, 21756, "Nutrient Requirement Data"},
        {27, 21758, "Active matrix riting window"},
        {},
        {64, 21760, "Feed ingredient and nutrient requirement data input together"},
        {66, 21761, "Feed ingredient and FI groups together"},
        {80, 21762, "Feed Ingredient- Feed Ing. combination data input together"},
        {110, 21763, "Nutrient Req. + Nutrient  Ratio Together"},
        {},
        {41, 21765, "Nutrient ratios"},
        {81, 21766, "Feed ingredient groups"},
        {84, 21767, "Feed ingredient combinations"},
        {},
        {59, 21769, "Dat input in all windows together"},
        {},
        {91, 21771, "Solution report"},
        {6, 21777, "Editor/Viewer"},
        {},
        {120, 21783, "Help Index"},
    };
    return bar;
}

// Lists the 22 key and command pairs shown as shortcut texts in formulationMenu, in menu order.
// Ctrl+K is given to both 21750 and 21767, and Ctrl+P to both 21748 and 21769, as their menu items
// show; the header's rule on repeated keys decides which command gets each.
const std::vector<AcceleratorEntry>& formulationAccelerators() {
    static const std::vector<AcceleratorEntry> keys = {
        {"Ctrl+Y", 21745}, {"Ctrl+A", 21747}, {"Ctrl+P", 21748}, {"Ctrl+K", 21750},
        {"Ctrl+F", 21751}, {"Ctrl+X", 21753}, {"Ctrl+V", 21755}, {"Ctrl+B", 21756},
        {"Ctrl+M", 21758}, {"Ctrl+D", 21760}, {"Ctrl+E", 21761}, {"Ctrl+S", 21762},
        {"Ctrl+I", 21763}, {"Ctrl+O", 21765}, {"Ctrl+G", 21766}, {"Ctrl+K", 21767},
        {"Ctrl+P", 21769}, {"Alt+F", 21771},  {"Ctrl+T", 21777}, {"F1", 21783},
        {"F2", 21784},     {"F4", 21788},
    };
    return keys;
}

// Holds the same sixteen numbers that formulationMenu marks as disabled at start: 21748 first,
// then the rest in descending order. Because the header states they are disabled in this order,
// keep the two lists in step when an item's start state changes.
const std::vector<int>& formulationDisabledAtStart() {
    static const std::vector<int> ids = {21748, 21773, 21771, 21769, 21767, 21766, 21765, 21763,
                                         21762, 21761, 21760, 21758, 21756, 21755, 21751, 21750};
    return ids;
}

// Maintenance command numbers start at 28367, with gaps where separators stand and larger gaps
// before 28390 and 28398. No item here starts disabled, so this set has no disabled-at-start list.
const std::vector<MenuEntry>& maintenanceMenu() {
    static const std::vector<MenuEntry> menu = {
        popup(28367, "&File", "FILE", "Referans matris dosya i\xFE" "lemleri"),
        item(28368, "&Exit...", "Alt+F4", "FILEEXIT2", "End of Application"),
        popup(28369, "Data &Inputs", "_DATA_INPUTS"),
        // "... alan tanimlari" with the dotless i (0xFD in 1254).
        item(28370, "Nutrient &Definations", "Alt+B", "BMEDITWIN",
             "Referans matris besin maddesi alan tan\xFDmlar\xFD"),
        item(28371, "&Referance Matrix Edit", "Alt+M", "RM_YAZIM",
             "Referans matrix nutrient content edit and related tasks"),
        separator(),
        item(28373, "Animal &Code-Name Edit", "Alt+K", "HTKODEDITWIN", "Animal  type code-name writing"),
        item(28374, "Nutrient Specs &Definations", "Alt+O", "HTBMSSELWIN",
             "Animal type nutrient specification defination"),
        separator(),
        item(28376, "&General Equations", "Alt+G", "GLOBAL_FORMULAS", ""),
        item(28377, "&Feed Ingredient Equations", "Alt+F", "YMS_FORMULAS", ""),
        popup(28378, "&Databases", "_DATABASES"),
        item(28379, "&Backup...", "", "TUMDBF_YEDEKLE", "Backup all KRV_Lun 2.7E DBF files"),
        separator(),
        item(28381, "&Get From The Backup", "", "VQ_27DONUS",
             "Get all KRV_Lun 2.7E database files from the backup location"),
        popup(28382, "&Settings", "_SETTINGS"),
        item(28383, "&Do Settings", "", "OAYARYAP", ""),
        popup(28384, "&Tools", "_TOOLS"),
        item(28385, "Program &Update", "Ctrl+G", "KRVFTP", "Call the program update wizard"),
        separator(),
        item(28390, "Append &New User", "", "ADDNEWUSER", "New  TARVO_Lun user add"),
        item(28391, "Change User Name-&Pasword", "", "CHANGEUANDP", "Change aktive user name and pasword "),
        popup(28392, "&Help", "HELP"),
        item(28393, "&Index", "F1", "HELPINDEX", "Help index"),
        item(28394, "Help &Contents", "F2", "HELPCONTENTS", "Help contents list"),
        separator(),
        item(28398, "&About...", "F4", "HAKKINDA", "About TARVO_Bak 1.0 application"),
    };
    return menu;
}

// Every button id appears in maintenanceMenu. Slot order follows this list, not command numbers:
// the settings button 28383 comes after the update button 28385.
const std::vector<ToolbarEntry>& maintenanceToolbar() {
    static const std::vector<ToolbarEntry> bar = {
        {43, 28368, "Exit"},
        {},
        {67, 28370, "Writing nutrient definitions"},
        {27, 28371, "Referans matrix writing"},
        {83, 28373, "Animal  type code-name writing"},
        {80, 28374, "Animal type nutrient specification defination"},
        {},
        {88, 28376, "General equations"},
        {87, 28377, "Feed ingredient equations"},
        {},
        {35, 28379, "Backup"},
        {},
        {63, 28385, "Program update"},
        {},
        {84, 28383, "Do settings"},
        {},
        {120, 28393, "Help"},
    };
    return bar;
}

// Eleven entries, one for each item with shortcut text in maintenanceMenu. Exit 28368 is bound to
// Alt+F4 here, while the formulation set uses Ctrl+X for its Exit.
const std::vector<AcceleratorEntry>& maintenanceAccelerators() {
    static const std::vector<AcceleratorEntry> keys = {
        {"Alt+F4", 28368}, {"Alt+B", 28370}, {"Alt+M", 28371}, {"Alt+K", 28373},
        {"Alt+O", 28374},  {"Alt+G", 28376}, {"Alt+F", 28377}, {"Ctrl+G", 28385},
        {"F1", 28393},     {"F2", 28394},    {"F4", 28398},
    };
    return keys;
}

}  // namespace tarvo::shell

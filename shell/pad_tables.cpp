#include "shell/pad_tables.h"

namespace tarvo::shell {

namespace {

PadMenuEntry popup(int level, int id, const char* caption, const char* name, const char* status = "",
                   const char* help = "") {
    return {EntryKind::Popup, level, id, caption, name, status, help};
}
PadMenuEntry item(int level, int id, const char* caption, const char* name, const char* status,
                  const char* help = "") {
    return {EntryKind::Item, level, id, caption, name, status, help};
}
PadMenuEntry separator(int level = 1) { return {EntryKind::Separator, level, 0, "", "", "", ""}; }

}  // namespace

const std::vector<PadMenuEntry>& standardPadMenu() {
    static const std::vector<PadMenuEntry> menu = {
        popup(0, 28920, "&File", "FILE", "", "File"),
        item(1, 28921, "&New...", "RE_FILENEW", "Create a new file", "File_New"),
        separator(),
        item(1, 28923, "&Open", "RE_FILEOPEN", "Open an existing file", "File_Open"),
        item(1, 28924, "&Close", "CLOSE", "Close open file"),
        separator(),
        item(1, 28926, "&Save...", "RTFSAVE", "Save changes in open file", "File_Save"),
        item(1, 28927, "&Save As", "RTFSAVEAS", "Invoke the save as dialog", "File_Save_As"),
        separator(),
        item(1, 28929, "&Print", "FILEPRINT", "Print existing text", "File_Print"),
        item(1, 28930, "Printer Setup", "FILEPRINTERSETUP", "Invoke printer settings dialog",
             "File_Printer_Setup"),
        separator(),
        item(1, 28932, "Exit...", "CLOSEALL", "Close all windows and return to main menu"),
        popup(0, 28933, "&Edit", "EDIT", "Edit process", "Edit"),
        item(1, 28934, "&Cut...\tCtrl+X", "CUT", "Copy to clipboard and delete", "Cut"),
        item(1, 28935, "Co&py\tCtrl+C", "COPY", "Copy to clipboard", "Copy"),
        item(1, 28936, "&Paste\tCtrl+V", "PASTE", "Paste from clipboard", "Paste"),
        separator(),
        item(1, 28938, "&Font", "SETFONT", "Invoke font dialog", "SetFont"),
        separator(),
        item(1, 28940, "&Margins", "SETMARGINS", "Call up the page margin setting dialog"),
        popup(1, 28941, "&Arrange", "EDIT_ARRANGE"),
        item(2, 28942, "&Left", "EDIT_ARRANGE_LEFT", "Lean left"),
        item(2, 28943, "&Center", "EDIT_ARRANGE_CENTER", "Center"),
        item(2, 28944, "&Right", "EDIT_ARRANGE_RIGHT", "Lean right"),
        separator(),
        item(1, 28946, "&Select All", "SELECTALL", "Select the entire text in the report editor..."),
        popup(0, 28947, "&Tools", "_TOOLS"),
        item(1, 28948, "&Calculator", "WIN_HESMAK", "Call windows calculator"),
        popup(0, 28949, "&Help", "HELP"),
        item(1, 28950, "&Index\tF1", "HELPINDEX", "Help index"),
        item(1, 28951, "&Help Contents\tF2", "HELPCONTENTS", "Help content list"),
        item(1, 28952, "&Context Help\tF3", "RE_CONTEXTHELP", "Related help"),
        separator(),
        item(1, 28954, "&About...\tF4", "OHAKKINDA", "About TARVO_Lun 2.7E program"),
    };
    return menu;
}

const std::vector<ToolbarEntry>& standardPadToolbar() {
    static const std::vector<ToolbarEntry> bar = {
        {43, 28932, "Exit"},
        {},
        {100, 28921, "Create a new file and open"},
        {2, 28923, "Open an existing file"},
        {3, 28924, "Close"},
        {},
        {4, 28926, "Save"},
        {35, 28927, "Save as"},
        {},
        {5, 28929, "Print"},
        {12, 28938, "Font setings"},
        {101, 28934, "Cut"},
        {31, 28935, "Copy"},
        {102, 28936, "Paste"},
        {21, 28942, "Lean left"},
        {22, 28943, "Center"},
        {23, 28944, "Lean right"},
        {},
        {48, 28948, "Calculator"},
        {},
        {120, 28950, "Help index"},
    };
    return bar;
}

const std::vector<AcceleratorEntry>& standardPadAccelerators() {
    static const std::vector<AcceleratorEntry> keys = {
        {"Ctrl+X", 28934}, {"Ctrl+C", 28935}, {"Ctrl+V", 28936}, {"F1", 28950},
        {"F2", 28951},     {"F3", 28952},     {"F4", 28954},
    };
    return keys;
}

const std::vector<PadMenuEntry>& editContextMenu() {
    static const std::vector<PadMenuEntry> menu = {
        popup(0, 28925, "&Edit", "EDIT", "", "Edit"),
        item(1, 28926, "&Cut...\tCtrl+X", "CUT", "Copy to clipboard and delete", "Cut"),
        item(1, 28927, "Co&py\tCtrl+C", "COPY", "Copy to clpboard", "Copy"),
        item(1, 28928, "&Paste\tCtrl+V", "PASTE", "Paste from clipboard", "Paste"),
        separator(),
        item(1, 28930, "&Font...", "SETFONT", "Invoke font dialog", "Undo"),
        separator(),
        item(1, 28932, "&Margins", "SETMARGINS", "Call up the page margin setting dialog"),
        popup(1, 28933, "&Arrange", "EDIT_ARRANGE"),
        item(2, 28934, "&Left", "EDIT_ARRANGE_LEFT", "Lean left"),
        item(2, 28935, "&Center", "EDIT_ARRANGE_CENTER", "Center"),
        item(2, 28936, "&Right", "EDIT_ARRANGE_RIGHT", "Lean right"),
        separator(),
        item(1, 28938, "&Select All", "SELECTALL", "Select the entire text in the report editor...", "Append"),
    };
    return menu;
}

const std::vector<AcceleratorEntry>& editContextAccelerators() {
    static const std::vector<AcceleratorEntry> keys = {{"Ctrl+X", 28926}, {"Ctrl+C", 28927}, {"Ctrl+V", 28928}};
    return keys;
}

}  // namespace tarvo::shell

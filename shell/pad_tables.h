#pragma once
// The report editor's vocabulary as data: its window menu STANDARDPADMENU
// with the toolbar and accelerators, and the text control's context menu
// ED_CONT_MENU. The two menus number their items independently (28926 is
// Save in one and Cut in the other). Texts are 1254 bytes.
#include <string>
#include <vector>

#include "shell/command_table.h"

namespace tarvo::shell {

// One line of a menu that may hold submenus: `level` 0 is a top-level popup,
// 1 an entry of it, 2 an entry of a submenu that a level-1 popup opened.
struct PadMenuEntry {
    EntryKind kind;
    int level = 1;
    int id = 0;
    std::string caption;     // with '&' and, after a tab, the key shown
    std::string name;        // operation run (item) or name of the popup
    std::string statusText;  // "" for none
    std::string helpKey;     // "" for none
};

const std::vector<PadMenuEntry>& standardPadMenu();
const std::vector<ToolbarEntry>& standardPadToolbar();
const std::vector<AcceleratorEntry>& standardPadAccelerators();

const std::vector<PadMenuEntry>& editContextMenu();
const std::vector<AcceleratorEntry>& editContextAccelerators();

}  // namespace tarvo::shell

#pragma once
// The matrix window's menu bar, toolbar, keys and context menu, as data.
// Neither menu serves any other window.
//
// The context menu gives "&Nutrient Interpolation" the number that "Go
// &Top" has in the window menu; each menu runs its own item, so a right
// click interpolates while Ctrl+Home still goes to the first row.
#include <vector>

#include "shell/command_table.h"

namespace tarvo::entry {

const std::vector<shell::MenuEntry>& amatGirMenuTable();        // AMAT_GIRMENU
const std::vector<shell::AcceleratorEntry>& amatGirMenuKeys();  // AMAT_GIRMENU_ACCELERATOR
const std::vector<shell::ToolbarEntry>& amatGirMenuToolbar();
const std::vector<shell::MenuEntry>& amConMenuTable();          // AM_CON_MENU

}  // namespace tarvo::entry

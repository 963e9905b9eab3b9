#pragma once
// The menus of the two animal-type editors, as data: the nutrient lists
// window's menu bar HT_BMS_MENU with its keys and toolbar, its context menu
// HT_BM_SPEC_CONT_MENU, and the types editor's context menu HT_KODAD_MENU.
#include <vector>

#include "shell/command_table.h"

namespace tarvo::refdata {

const std::vector<shell::MenuEntry>& htBmsMenuTable();          // HT_BMS_MENU
const std::vector<shell::AcceleratorEntry>& htBmsMenuKeys();    // HT_BMS_MENU_ACCELERATOR
const std::vector<shell::ToolbarEntry>& htBmsMenuToolbar();
const std::vector<shell::MenuEntry>& htBmSpecContMenuTable();   // HT_BM_SPEC_CONT_MENU
const std::vector<shell::MenuEntry>& htKodAdMenuTable();        // HT_KODAD_MENU

}  // namespace tarvo::refdata

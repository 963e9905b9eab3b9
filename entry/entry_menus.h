#pragma once
// The feed-ingredient entry window's menu bar, toolbar and keys, as data
// (its context menu, shared with the ingredient panes, is in panes/).
#include <vector>

#include "shell/command_table.h"

namespace tarvo::entry {

const std::vector<shell::MenuEntry>& ymGirMenuTable();            // YM_GIRMENU
const std::vector<shell::AcceleratorEntry>& ymGirMenuKeys();      // YM_GIRMENU_ACCELERATOR
const std::vector<shell::ToolbarEntry>& ymGirMenuToolbar();

const std::vector<shell::MenuEntry>& bmGirMenuTable();            // BM_GIRMENU
const std::vector<shell::AcceleratorEntry>& bmGirMenuKeys();      // BM_GIRMENU_ACCELERATOR
const std::vector<shell::ToolbarEntry>& bmGirMenuToolbar();
inline constexpr int kNutrientSolutionItem = 29258;

const std::vector<shell::MenuEntry>& bmoGirMenuTable();           // BMO_GIRMENU
const std::vector<shell::AcceleratorEntry>& bmoGirMenuKeys();     // BMO_GIRMENU_ACCELERATOR
const std::vector<shell::ToolbarEntry>& bmoGirMenuToolbar();
inline constexpr int kRatioSolutionItem = 29192;

const std::vector<shell::MenuEntry>& ymGrubuMenuTable();          // YM_GRUBU_MENU
const std::vector<shell::AcceleratorEntry>& ymGrubuMenuKeys();    // YM_GRUBU_MENU_ACCELERATOR
const std::vector<shell::ToolbarEntry>& ymGrubuMenuToolbar();
inline constexpr int kGroupSolutionItem = 30578;

// Command numbers the window enables and greys.
inline constexpr int kSolutionItem = 29066;
inline constexpr int kSavePricesItem = 29062;

}  // namespace tarvo::entry

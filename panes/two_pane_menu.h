#pragma once
// YM_BM_BIR_MENU: the menu, toolbar and key of the two-pane windows and
// of the compact window, which shows the same (so it lives below both
// window folders). An item runs its method on the active window when it
// has one, else on the main window, which serves the help index and
// contents for every host.
#include <vector>

#include "shell/command_table.h"

namespace tarvo::panes {

inline constexpr int kCloseItem = 334;
inline constexpr int kSolutionItem = 336;
inline constexpr int kCalculatorItem = 338;
inline constexpr int kHelpIndexItem = 340;
inline constexpr int kContextHelpItem = 342;
inline constexpr int kAboutItem = 344;

const std::vector<shell::MenuEntry>& ymBmBirMenuTable();
const std::vector<shell::AcceleratorEntry>& ymBmBirMenuKeys();
const std::vector<shell::ToolbarEntry>& ymBmBirMenuToolbar();

}  // namespace tarvo::panes

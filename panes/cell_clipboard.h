#pragma once
// The one-cell clipboard of the program's grids, on the system clipboard:
// the copy of Copy and Cut, and what Paste takes (rules::pasteSource), for
// every window with those commands. A window's Paste command is its one
// paste road: its grid's paste keys run it too (gui::Grid::paste).
#include <optional>
#include <string>

#include "foundation/section_rules.h"

namespace tarvo::panes {

// Copy and Cut: `value` (a cell's 1254 text) becomes the program's copy
// and the system clipboard's text.
void copyCell(const std::string& value);
// Paste: the value copied last, here or in another program; nothing when
// there is nothing to paste.
std::optional<rules::PasteText> textToPaste();

}  // namespace tarvo::panes

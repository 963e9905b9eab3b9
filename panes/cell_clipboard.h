#pragma once
// The one-cell clipboard of the program's grids, on the system clipboard:
// the copy of Copy and Cut, and what Paste takes (rules::pasteSource), for
// every window with those commands. A window's Paste command is its one
// paste road: its grid's paste keys run it too (gui::Grid::paste).
//
// A copy lasts until the next copy, here or in another program: closing
// the window it was made in leaves it on the system clipboard, and a paste
// in any window takes it, and no paste uses it up, taken or refused.
// Whatever its source, a pasted text is read as a typed one is, with the
// target cell's decimals and width.
#include <optional>
#include <string>

#include "foundation/section_rules.h"

class QWidget;

namespace tarvo::panes {

// The status-line word of a paste that finds no value to paste.
inline constexpr const char* kNothingToPasteText = "Nothing to paste: the clipboard holds no value.";

// Copy and Cut: `value` (a cell's 1254 text) becomes the program's copy
// and the system clipboard's text.
void copyCell(const std::string& value);
// Paste: the text of the value copied last, here or in another program;
// nothing when there is nothing to paste.
std::optional<std::string> textToPaste();
// A paste that found nothing to paste says so, not with a box the user must
// close but as the program marks an entry it does not take: the error tone,
// and kNothingToPasteText on the status line of the main window `from`
// (a data window or a widget inside one) belongs to.
void sayNothingToPaste(QWidget* from);

}  // namespace tarvo::panes

#pragma once
// The system clipboard as the program's grids use it for one cell.
//
// The user knows one clipboard: the system's. A cell the program copies or
// cuts goes there as its text, so a spreadsheet or an e-mail takes it, and
// a paste reads it, so what was copied last, in this program or another,
// is what is pasted, read as typed text is. A paste never changes it: the
// copy lasts until the next copy, however many pastes took or refused it.
#include <string>

namespace tarvo::gui {

// Puts `cell` (1254 bytes, a cell's value) on the system clipboard: its
// text without the blanks around it.
void putCellOnClipboard(const std::string& cell);
// The system clipboard's text, 1254 bytes.
std::string clipboardText();

}  // namespace tarvo::gui

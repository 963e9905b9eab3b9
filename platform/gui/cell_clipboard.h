#pragma once
// The system clipboard as the program's grids use it for one cell.
//
// The user knows one clipboard: the system's. A cell the program copies or
// cuts goes there as its text, so a spreadsheet or an e-mail takes it, and
// a paste reads it, so what was copied last, in this program or another,
// is what is pasted, read as typed text is. Beside the text the program
// puts a mark of its own (a private format carrying this process's id):
// while the clipboard still bears it, nothing was copied since, so the
// program can tell when a paste has used its own copy up (the rule is
// rules::pasteSource). Whether the mark is still there or not, the text is
// what a paste takes.
#include <string>

namespace tarvo::gui {

// What the system clipboard holds now.
struct ClipboardContent {
    bool ownCopy = false;  // the program's mark of this run is on it
    std::string text;      // its text, 1254 bytes
};

// Puts `cell` (1254 bytes, a cell's value) on the system clipboard as the
// program's own copy: its text without the blanks around it, and the mark.
void putCellOnClipboard(const std::string& cell);
ClipboardContent clipboardContent();

}  // namespace tarvo::gui

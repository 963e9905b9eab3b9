#pragma once
// DW_CONT_MENU: the reference-matrix editor's right-click menu, as data.
// Each item carries the name of the editor operation it runs; the editor
// routes it like its menu bar's items.
#include <vector>

#include "shell/command_table.h"

class QMenu;
class QWidget;

namespace tarvo {

const std::vector<shell::MenuEntry>& rmContextMenu();

// The menu built from the table (the popup's items, flat), owned by `owner`.
QMenu* buildRmContextMenu(QWidget* owner);

}  // namespace tarvo

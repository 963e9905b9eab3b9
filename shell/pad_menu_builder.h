#pragma once
// Builds the report editor's menus from their tables (pad_tables.h). Every
// item's action carries its operation name as objectName and its number as
// data; what runs is decided by whoever listens to the menus' triggered().
#include <QString>
#include <map>
#include <vector>

#include "shell/pad_tables.h"

class QAction;
class QMenu;
class QWidget;

namespace tarvo::shell {

struct PadMenus {
    std::vector<QMenu*> menus;          // the top-level popups in order
    std::map<int, QAction*> byId;       // every item by its number
};

PadMenus buildPadMenuSet(const std::vector<PadMenuEntry>& entries, QWidget* parent);
inline std::vector<QMenu*> buildPadMenus(const std::vector<PadMenuEntry>& entries, QWidget* parent) {
    return buildPadMenuSet(entries, parent).menus;
}

}  // namespace tarvo::shell

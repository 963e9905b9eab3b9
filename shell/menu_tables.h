#pragma once
// Menus, toolbars and accelerators of child windows, built from tables
// (shell/command_table.h) as the main window builds its own.
//
// Every item becomes a QAction whose objectName is the method it runs and
// whose data is its command number; the text is the caption and, where the
// table shows a shortcut, a tab and the shortcut text; the status text is
// the action's status tip and the help context its "helpContext" property.
// Nothing is greyed unless the table says so. The actions only carry the
// command: who runs it is the business of whoever shows the menu (the main
// window routes a child's menus; a context menu routes its own).
#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "shell/command_table.h"

class QAction;
class QMenu;
class QObject;
class QShortcut;
class QToolBar;
class QWidget;

namespace tarvo::shell {

struct BuiltMenus {
    std::vector<QMenu*> popups;         // in table order
    std::map<int, QAction*> byId;       // items by command number
};

// The popups of `entries` as menus owned by `parent`. With `keys`, an item
// whose command owns a key (the first entry of a key owns it) gets it as
// its shortcut, active while the window that shows the menu is active.
BuiltMenus buildMenus(const std::vector<MenuEntry>& entries, const std::vector<AcceleratorEntry>& keys,
                      QWidget* parent);

// The items of a table that has one popup, added straight to `menu` (a
// context menu shows its only popup's items).
std::map<int, QAction*> fillMenu(QMenu* menu, const std::vector<MenuEntry>& entries);

// A flat toolbar of the given buttons, each the action of its command.
QToolBar* buildToolBar(const std::vector<ToolbarEntry>& buttons, const std::map<int, QAction*>& actions,
                       QWidget* parent);

// An accelerator table on `window`: each key, while the focus is inside the
// window, runs `run` with the method name of its command (looked up in
// `entries`). The first entry of a key owns it.
std::vector<QShortcut*> attachAccelerators(QWidget* window, const std::vector<AcceleratorEntry>& keys,
                                           const std::vector<MenuEntry>& entries,
                                           const std::function<void(const QString&)>& run);

// The method name of a command number in a table ("" when absent).
QString methodOf(const std::vector<MenuEntry>& entries, int id);

// Runs a command of a menu that `window` shows: on that window when it has
// the command (a CommandTarget), otherwise on the main window. False when
// neither has it.
bool runOnWindow(QWidget* window, const QString& method);

}  // namespace tarvo::shell

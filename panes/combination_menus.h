#pragma once
// The menus of the windows that edit combinations.
//
// - YMK_CONT_MENU: the context menu of every combination grid (the compact
//   window's combination pane, the combination window, the two-pane
//   ingredient and combination window). It shows the items of its one popup
//   "&Edit"; an item runs its method on the window given at construction,
//   or on the main window when that window lacks it. Its accelerator table
//   (Ctrl+X, Ctrl+C, Ctrl+V) acts once the window attaches it, so that a
//   window whose own menu binds the same keys does not claim them twice.
// - YM_KOMB_MENU: the combination window's menu bar and flat toolbar, shown
//   through MenuProvider; the main window routes its items (the window
//   first, then the main window). "&Window" lists the main window's open
//   child windows. Its keys are the items' shortcuts.
// Both use the same command numbers and methods for the same edit commands,
// so Cut, Copy and Paste act alike from either menu, the toolbar and the
// keyboard. No item starts greyed; a window greys what it must itself.
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <map>
#include <vector>

#include "panes/context_menus.h"
#include "shell/command_table.h"

class QShortcut;

namespace tarvo {

// The tables, as data.
const std::vector<shell::MenuEntry>& ymkContMenuTable();
const std::vector<shell::MenuEntry>& ymKombMenuTable();
const std::vector<shell::ToolbarEntry>& ymKombToolbarTable();

struct YMK_CONT_MENU_ACCELERATOR {
    static const std::vector<shell::AcceleratorEntry>& table();
};
struct YM_KOMB_MENU_ACCELERATOR {
    static const std::vector<shell::AcceleratorEntry>& table();
};

class YMK_CONT_MENU : public panes::TableContextMenu {
    Q_OBJECT
public:
    // `window`: the window that shows the menu and runs its commands first.
    explicit YMK_CONT_MENU(QWidget* window);

    // Makes the accelerator keys act while the focus is inside `on` (the
    // window itself when null).
    std::vector<QShortcut*> attachAccelerators(QWidget* on = nullptr);

private:
    QPointer<QWidget> window_;
};

class YM_KOMB_MENU : public panes::TableWindowMenu {
    Q_OBJECT
public:
    // `window`: the combination window; it owns the menus and the toolbar.
    explicit YM_KOMB_MENU(QWidget* window);

    // For MenuProvider::childMenus and childToolBar.
    const std::vector<QMenu*>& menus() const { return popups(); }
    // Position 0, "&Window": its items and, below them, the open children.
    QMenu* windowMenu() const { return popups().empty() ? nullptr : popups().front(); }
};

}  // namespace tarvo

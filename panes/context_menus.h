#pragma once
// Section context menus and the menu classes every section window builds
// from its tables.
//
// - TableContextMenu: a context menu of one popup; an item runs its method
//   on the window (or pane) given at construction, else on the main window.
// - TableWindowMenu: a window's menu bar popups, flat toolbar and
//   accelerator keys, built from its tables; "&Window" (the popup named
//   WINDOW, else popup 0) lists the
//   main window's child windows when it opens. The main window shows the
//   popups and toolbar while the window is active (MenuProvider) and routes
//   their items; the accelerators are the items' shortcuts.
// Both enable and grey items by command number.
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <map>
#include <vector>

#include "shell/command_table.h"

#include <QToolBar>

namespace tarvo::panes {

// YM_CONT_MENU: the feed-ingredient context menu of the entry window and of
// the ingredient panes of the two-pane and compact windows.
const std::vector<shell::MenuEntry>& ymContMenuTable();
// BM_CONT_MENU: the nutrient-requirement context menu of the entry window
// and of the nutrient panes.
const std::vector<shell::MenuEntry>& bmContMenuTable();
// YMG_CON_MENU: the ingredient-group context menu of the group entry window
// and of the group panes.
const std::vector<shell::MenuEntry>& ymgConMenuTable();
// BMO_CON_MENU: the nutrient-ratio context menu of the entry window and of
// the ratio panes.
const std::vector<shell::MenuEntry>& bmoConMenuTable();

// The keys of a section context menu whose table brings none: Ctrl+X,
// Ctrl+C and Ctrl+V on its Cut, Copy and Paste items, the keys the
// single-list windows give the same commands. A pane binds them on its grid,
// where they win over the main window's items of the same keys.
std::vector<shell::AcceleratorEntry> clipboardKeysOf(const std::vector<shell::MenuEntry>& menu);

class TableContextMenu : public QMenu {
    Q_OBJECT
public:
    TableContextMenu(QWidget* window, const std::vector<shell::MenuEntry>& table);
    QAction* action(int id) const;
    void setItemEnabled(int id, bool on);

private:
    QPointer<QWidget> window_;
    std::map<int, QAction*> actions_;
};

class TableWindowMenu : public QObject {
    Q_OBJECT
public:
    TableWindowMenu(QWidget* window, const std::vector<shell::MenuEntry>& menu,
                    const std::vector<shell::AcceleratorEntry>& keys, const std::vector<shell::ToolbarEntry>& bar,
                    const QString& toolbarName);
    ~TableWindowMenu() override;

    const std::vector<QMenu*>& popups() const { return menus_; }
    QToolBar* toolBar() const { return toolBar_; }
    QAction* action(int id) const;
    void setItemEnabled(int id, bool on);

private:
    void listChildWindows();

    std::vector<QMenu*> menus_;
    std::map<int, QAction*> actions_;
    QPointer<QToolBar> toolBar_;
    std::vector<QAction*> childEntries_;
    QMenu* windowPopup_ = nullptr;
};

}  // namespace tarvo::panes

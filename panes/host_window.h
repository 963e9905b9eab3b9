#pragma once
// The window side every pane host shares: an MDI data window that solves
// from its panes, tells the main window's status bar what happens and lends
// its menu table's popups and toolbar to the main window while active.
//
// The entry, two-pane and compact windows are this window with their own
// panes; each builds its TableWindowMenu into `menu_` (owned by the window
// as a QObject child).
#include <QString>
#include <string>
#include <vector>

#include "panes/pane_host.h"
#include "shell/shell_child.h"

namespace tarvo::panes {

class TableWindowMenu;

class HostWindow : public DataWindow, public PaneHost, public MenuProvider {
    Q_OBJECT
public:
    HostWindow(SSHELLWINDOW* owner, const QString& name);

    TableWindowMenu* windowMenu() const { return menu_; }

    // PaneHost
    QWidget* hostWidget() override { return this; }
    void statusMessage(const std::string& text) override;

    // MenuProvider: the menu table's popups and toolbar (none before it is built).
    std::vector<QMenu*> childMenus() override;
    QToolBar* childToolBar() override;

    // The calculator, beside the window.
    void WIN_HESMAK();

protected:
    // The close of every pane host (closePanes): the panes go back and the
    // typed prices are offered; a price write-back asked for and failed
    // keeps the window. A value refused on the way out keeps it too, before
    // anything is written back.
    bool canClose(bool settled) override { return settled && closePanes(); }
    // On each show: the main window's caption becomes `title`; the first
    // show keeps the caption to go back to (a later show, the window brought
    // back, must not keep our own caption instead).
    void showMainTitle(const std::string& title);

    TableWindowMenu* menu_ = nullptr;

private:
    bool shown_ = false;
};

}  // namespace tarvo::panes

/*
 * Routes the pane host's window duties to the owning main window. Status text goes to the main
 * window's status bar, and menu_ supplies the popups and the toolbar, giving none before menu_
 * exists. Caption changes also pass to the main window.
 */
#include "panes/host_window.h"

#include <QStatusBar>

#include "foundation/files.h"
#include "foundation/problem_model.h"
#include "panes/context_menus.h"
#include "platform/gui/qtext.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"

namespace tarvo::panes {

HostWindow::HostWindow(SSHELLWINDOW* owner, const QString& name) : DataWindow(owner, name) {}

void HostWindow::statusMessage(const std::string& text) {
    if (SSHELLWINDOW* main = owner()) main->statusBar()->showMessage(gui::toQ(text));
}

std::vector<QMenu*> HostWindow::childMenus() { return menu_ ? menu_->popups() : std::vector<QMenu*>{}; }

QToolBar* HostWindow::childToolBar() { return menu_ ? menu_->toolBar() : nullptr; }

void HostWindow::WIN_HESMAK() {
    startCalculator(static_cast<QWidget*>(this));
}

void HostWindow::showMainTitle(const std::string& title) {
    SSHELLWINDOW* main = owner();
    if (!main) return;
    // Only the first call saves the main caption into shell state; shown_ then stays true, so
    // later calls only overwrite the title.
    if (!shown_) {
        shellState().GCSHELLCAPTION = main->windowTitle();
        shown_ = true;
    }
    main->setWindowTitle(gui::toQ(title));
}

}  // namespace tarvo::panes

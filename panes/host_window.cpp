#include "panes/host_window.h"

#include <QStatusBar>

#include "panes/context_menus.h"
#include "platform/gui/qtext.h"
#include "shell/shell_window.h"

namespace tarvo::panes {

HostWindow::HostWindow(SSHELLWINDOW* owner, const QString& name) : DataWindow(owner, name) {}

void HostWindow::statusMessage(const std::string& text) {
    if (SSHELLWINDOW* main = owner()) main->statusBar()->showMessage(gui::toQ(text));
}

std::vector<QMenu*> HostWindow::childMenus() { return menu_ ? menu_->popups() : std::vector<QMenu*>{}; }

QToolBar* HostWindow::childToolBar() { return menu_ ? menu_->toolBar() : nullptr; }

}  // namespace tarvo::panes

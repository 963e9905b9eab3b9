/*
 * Provides an MDI child that ends itself through CLOSE, not through Qt's delete-on-close. CLOSE
 * settles every grid's edit, asks canClose, runs SONKONT, unregisters from the owner, hides,
 * leaves the MDI area and is deleted later. closing_ makes any later CLOSE succeed at once.
 */
#include "shell/shell_child.h"

#include <QCloseEvent>
#include <QMdiArea>

#include "platform/gui/grid/grid.h"
#include "shell/shell_window.h"

namespace tarvo {

DataWindow::DataWindow(SSHELLWINDOW* owner, const QString& name)
    : gui::MdiChild(nullptr), owner_(owner), name_(name) {
    setObjectName(name);
    // Qt must not delete the window on close, since CLOSE schedules the deletion itself with
    // deleteLater.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

SSHELLWINDOW* DataWindow::owner() const { return owner_.data(); }

DataWindow::~DataWindow() {
    if (owner_) owner_->DELETECHILD(this);
}

bool DataWindow::settleEdits() {
    // Stops at the first grid that will not finish its edit, which leaves the window open.
    for (gui::Grid* g : findChildren<gui::Grid*>())
        if (!g->finishEdit()) return false;
    return true;
}

bool DataWindow::CLOSE() {
    if (closing_) return true;
    return CLOSE(settleEdits());
}

bool DataWindow::CLOSE(bool settled) {
    if (closing_) return true;
    if (!canClose(settled)) return false;
    closing_ = true;
    SONKONT();
    if (owner_) owner_->DELETECHILD(this);
    hide();
    if (mdiArea()) mdiArea()->removeSubWindow(this);
    deleteLater();
    return true;
}

void DataWindow::closeEvent(QCloseEvent* event) {
    if (CLOSE()) event->accept();
    else event->ignore();
}

}  // namespace tarvo

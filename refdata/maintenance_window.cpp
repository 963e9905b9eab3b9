#include "refdata/maintenance_window.h"

#include <QContextMenuEvent>
#include <QMenu>

#include "foundation/messages.h"
#include "platform/gui/grid/array_server.h"
#include "platform/gui/qtext.h"
#include "platform/gui/window_helpers.h"
#include "refdata/refdata_look.h"
#include "shell/help_about.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"

namespace tarvo {

namespace {

constexpr const char* kProgramCaption = "TARVO_Lun 2.7E - ";

}  // namespace

MaintenanceWindow::MaintenanceWindow(SSHELLWINDOW* owner, const QString& name, std::string contextTopic)
    : DataWindow(owner, name), contextTopic_(std::move(contextTopic)) {}

QWidget* MaintenanceWindow::makeBody() {
    auto* body = new QWidget(this);
    refdata::paintBackground(*body);
    return body;
}

bool MaintenanceWindow::hasRows() {
    if (!server_ || server_->recCount() == 0) return false;
    // A value still in the cell editor is stored before the row changes or
    // a column is computed; one the cell refuses is said, and the command
    // stops rather than go on with the old value.
    return grid_->finishEdit();
}

std::vector<std::vector<std::string>> MaintenanceWindow::liveRows() const {
    std::vector<std::vector<std::string>> rows;
    for (int rec = 1; rec <= server_->recCount(); ++rec)
        if (!server_->isDeleted(rec)) rows.push_back(server_->data()[static_cast<std::size_t>(rec - 1)]);
    return rows;
}

void MaintenanceWindow::GOTOP() {
    if (hasRows()) server_->goTop();
}
void MaintenanceWindow::GOPREVIOUS() {
    if (hasRows()) server_->skip(-1);
}
void MaintenanceWindow::GONEXT() {
    // Never onto the end position: the last row stays current.
    if (hasRows() && server_->recNo() < server_->lastRec()) server_->skip(1);
}
void MaintenanceWindow::GOBOTTOM() {
    if (hasRows()) server_->goBottom();
}

bool MaintenanceWindow::canClose(bool settled) {
    if (!checked_) checked_ = closeCheck(settled);
    return checked_;
}

void MaintenanceWindow::SONKONT() {
    if (captionGiven_) return;
    captionGiven_ = true;
    if (captionTaken_ && owner()) owner()->setWindowTitle(shellState().GCSHELLCAPTION);
}

void MaintenanceWindow::showEvent(QShowEvent* e) {
    DataWindow::showEvent(e);
    // Only the first show takes the main window's caption: showing the open
    // editor again must not keep the editor's own caption as the old one.
    if (!captionTaken_ && owner()) {
        captionTaken_ = true;
        shellState().GCSHELLCAPTION = owner()->windowTitle();
        owner()->setWindowTitle(gui::toQ(kProgramCaption + gui::fromQ(windowTitle())));
    }
}

void MaintenanceWindow::contextMenuEvent(QContextMenuEvent* e) {
    context_->popup(e->globalPos());
    e->accept();
}

void MaintenanceWindow::showHelp(const std::string& topic) {
    helpTopic_ = topic;
    MESS("Help \"" + topic + "\": the help display is not available yet.");
}

void MaintenanceWindow::HELPINDEX() { showHelp("HelpIndex"); }
void MaintenanceWindow::HELPCONTENTS() { showHelp("HelpContents"); }
void MaintenanceWindow::CONTEXTHELP() { showHelp(contextTopic_); }

void MaintenanceWindow::HAKKINDA() {
    HELPABOUT about(this);
    QOMOVEWINDOW(&about, 3);
    about.exec();
}

}  // namespace tarvo

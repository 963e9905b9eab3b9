/*
 * Implements the entry-window template shared by the window kinds: the constructor builds the body
 * (an optional solution strip, the section pane, the window menu), POSTINIT readies the window's
 * state and the group window calls it at the end of its own constructor, and runCommand routes
 * command words first to the pane and then to the template's own handlers. A problem opener
 * installed from outside lets formula-code choices open files.
 */
#include "entry/entry_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QMdiArea>
#include <QStatusBar>
#include <QVBoxLayout>

#include "dialogs/about_box.h"
#include "entry/formula_code_choice.h"
#include "foundation/tables.h"
#include "platform/paths/paths.h"
#include "foundation/files.h"
#include "foundation/messages.h"
#include "foundation/problem_model.h"
#include "panes/context_menus.h"
#include "platform/gui/images.h"
#include "platform/gui/qtext.h"
#include "platform/launcher/tktask.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"

namespace tarvo::entry {

namespace {
const char* const kCaptionPrefix = "TARVO_Lun 2.7E - ";

// Empty until setProblemOpener installs one; LISTBOXSELECT tests it before calling, so with none
// installed an OpenFile choice does nothing.
EntryWindow::ProblemOpener& problemOpener() {
    static EntryWindow::ProblemOpener opener;
    return opener;
}
}  // namespace

void EntryWindow::setProblemOpener(ProblemOpener opener) { problemOpener() = std::move(opener); }

// The three menu pointers are dereferenced together, so a kind that gives a menu must also give
// keys and a toolbar; without a menu the window gets none. Only a solving window gets the strip on
// the tinted background, and the pane's stretch of 1 gives it all the height the strip leaves.
EntryWindow::EntryWindow(SSHELLWINDOW* owner, const QString& name, const std::string& caption,
                         const panes::PaneDescriptor& descriptor, const EntryMenus& menus, Solving solving)
    : HostWindow(owner, name), caption_(caption), menus_(menus) {
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    setWindowTitle(gui::toQ(caption));
    setWindowIcon(gui::loadIcon("ICON_DEPENSE"));
    auto* body = new QWidget(this);
    body->setObjectName(name + "_BODY");
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(12, 8, 12, 8);
    if (solving == Solving::Yes) {
        body->setAutoFillBackground(true);
        QPalette p = body->palette();
        p.setColor(QPalette::Window, QColor(202, 202, 255));
        body->setPalette(p);
        auto* strip = new panes::SolutionStrip(body, panes::fiveCostFields());
        layout->addWidget(strip);
        setStrip(strip);
    }
    pane_ = new panes::SectionPane(descriptor, this, body, this);
    layout->addWidget(pane_, 1);
    setWidget(body);
    if (menus_.menu)
        menu_ = new panes::TableWindowMenu(this, *menus_.menu, *menus_.keys, *menus_.toolbar, menus_.toolbarName);
    resize(1000, 520);
}

EntryWindow::~EntryWindow() {
    // The pane outlives this part of the window (the widget tree goes last);
    // it must not call back into a host that is gone.
    if (pane_) pane_->detachHost();
}

// The solution item is enabled only for a window that names one and only when the data are ready;
// the solution state is shown only after at least one solution; the costs come before the pane's
// own set-up and the grid focus.
void EntryWindow::POSTINIT() {
    ProblemModel& m = model();
    if (menu_ && menus_.solutionItem != 0 && m.GLDATAREADY) menu_->setItemEnabled(menus_.solutionItem, true);
    if (m.GNSOLCOUNT >= 1) COZDURUM();
    MALIYETVEFARKLARI();
    pane_->POSTINIT(false);
    pane_->BROWSER()->setFocus();
}

// The pane answers first, so a pane command overrides a template command of the same name; the
// solve runs only where a strip exists (Solving::Yes), and false tells the caller the word was not
// taken.
bool EntryWindow::runCommand(const QString& name) {
    const QString n = name.toUpper();
    // While its solve runs the window takes neither Close nor Solve.
    if (solving() && (n == "CLOSE" || n == "PBCOZUM" || n == "PBDURUM")) return true;
    if (pane_->runCommand(n)) return true;
    if (n == "CLOSE") return CLOSE();
    if ((n == "PBCOZUM" || n == "PBDURUM") && strip()) {
        PBCOZUM();
        return true;
    }
    if (n == "CONTEXTHELP") {
        CONTEXTHELP();
        return true;
    }
    if (n == "OHAKKINDA") {
        OHAKKINDA();
        return true;
    }
    if (n == "WIN_HESMAK") {
        WIN_HESMAK();
        return true;
    }
    return false;
}

void EntryWindow::SONKONT2() { writeBackPanes(); }

// Puts back the main caption from shell state, and leaves the title alone when that caption is
// empty.
void EntryWindow::SONKONT() {
    if (SSHELLWINDOW* main = owner(); main && !shellState().GCSHELLCAPTION.isEmpty())
        main->setWindowTitle(shellState().GCSHELLCAPTION);
}

// Reads the chosen item's value, not its text, from the main window's code box; with no main
// window or no box nothing happens.
void EntryWindow::LISTBOXSELECT(int index) {
    SSHELLWINDOW* main = owner();
    if (!main || !main->OCB()) return;
    const std::string value = gui::fromQ(main->OCB()->itemData(index).toString());
    const FormulaCodeChoice c =
        formulaCodeChoice(value, paths::folders().GCDATADIR, tableServers().GOPROBSERVER != nullptr);
    switch (c.kind) {
        case FormulaCodeChoice::Kind::OpenFile:
            if (problemOpener()) problemOpener()(*main, c.path, "H");
            break;
        case FormulaCodeChoice::Kind::BackToOpenCode:
            if (shell::ShellCommand back = shell::shellCommand("SETFCODETOCB")) back(*main);
            pane_->BROWSER()->setFocus();
            break;
        case FormulaCodeChoice::Kind::Nothing: break;
    }
}

void EntryWindow::CONTEXTHELP() {
    helpTopic_ = pane_->descriptor().helpTopic;
    // The help file is not shipped yet; the help items say so alike.
    MESS("Context Help: this window is not available yet.");
}

void EntryWindow::OHAKKINDA() {
    KRVHAKKINDA about(this);
    about.exec();
}

// Without an MDI area the geometry is left as it is.
void EntryWindow::fillClientArea() {
    if (QMdiArea* area = mdiArea()) setGeometry(area->viewport()->rect());
}

void EntryWindow::showEvent(QShowEvent* e) {
    DataWindow::showEvent(e);
    showMainTitle(kCaptionPrefix + caption_);
    fillClientArea();
}

void EntryWindow::closeEvent(QCloseEvent* e) {
    // The system close (Ctrl+F4, the frame) is swallowed: the window closes
    // by its Close command or when the main window closes its children.
    e->ignore();
}

}  // namespace tarvo::entry

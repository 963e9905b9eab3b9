/*
 * Hosts two section panes described by one HostSpec row, stacked one above the other beside a cost
 * strip, under one menu. Commands go first to the active pane, then to the row-command helper of
 * that pane's section, then to the window's own handlers. The constructor builds the layout and
 * the panes, runs POSTINIT, and only then attaches the ingredient and nutrient command helpers.
 * The solve hooks note which grid had the focus before a solve, give it back afterwards, and show
 * any missing-"DM" texts. installTwoPaneWindows registers a maker for each complete table row.
 */
#include "twopane/two_pane_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QStatusBar>
#include <QVBoxLayout>

#include "dialogs/about_box.h"
#include "foundation/files.h"
#include "foundation/messages.h"
#include "foundation/numbers.h"
#include "foundation/section_rules.h"
#include "panes/context_menus.h"
#include "panes/ingredient_commands.h"
#include "panes/member_flow.h"
#include "panes/nutrient_commands.h"
#include "panes/ratio_flow.h"
#include "platform/gui/dialog_units.h"
#include "platform/gui/images.h"
#include "platform/gui/qtext.h"
#include "platform/launcher/tktask.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"
#include "twopane/pane_descriptors.h"
#include "panes/two_pane_menu.h"

namespace tarvo::twopane {

namespace {

// True when the focus is on the pane's grid or on any widget inside it; a null pane or no focus
// widget gives false.
bool hasFocusIn(const panes::SectionPane* pane) {
    const QWidget* focus = QApplication::focusWidget();
    if (!pane || !focus) return false;
    const QWidget* grid = pane->BROWSER();
    return focus == grid || grid->isAncestorOf(focus);
}

}  // namespace

TwoPaneWindow::TwoPaneWindow(SSHELLWINDOW* owner, const HostSpec& spec)
    : HostWindow(owner, QString::fromStdString(spec.className)), spec_(spec) {
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    setWindowTitle(gui::toQ(spec_.caption));
    setWindowIcon(gui::loadIcon("KRVLU27"));
    auto* body = new QWidget(this);
    body->setObjectName(QString::fromStdString(spec_.className) + "_BODY");
    body->setAutoFillBackground(true);
    QPalette p = body->palette();
    p.setColor(QPalette::Window, QColor(202, 202, 255));
    body->setPalette(p);

    // The strip in a column at the left, the panes one above the other at
    // the right, sized as the window's dialog-unit places say.
    auto* layout = new QHBoxLayout(body);
    // One rectangle serves two purposes: its position becomes the body margins and its size
    // becomes each strip field's fixed size.
    const QRect field = gui::dluRect(spec_.costField.x, spec_.costField.y, spec_.costField.w, spec_.costField.h);
    layout->setContentsMargins(field.x(), field.y(), field.x(), field.y());
    auto* strip = new panes::SolutionStrip(body, panes::fiveCostFields(), true);
    // Every line edit in the strip gets the same fixed size.
    for (QLineEdit* e : strip->findChildren<QLineEdit*>()) e->setFixedSize(field.size());
    using F = panes::SolutionStrip::Field;
    strip->field(F::PreviousDifference)->setToolTip(gui::toQ(spec_.previousDifferenceTip));
    strip->field(F::SavedDifference)->setToolTip(gui::toQ(spec_.savedDifferenceTip));
    layout->addWidget(strip, 0, Qt::AlignTop);
    setStrip(strip);

    auto* stack = new QVBoxLayout;
    stack->setContentsMargins(0, 0, 0, 0);
    const DluPlace& a = spec_.firstPlace;
    const DluPlace& b = spec_.secondPlace;
    first_ = new panes::SectionPane(*spec_.firstPane(), this, body, this);
    // The minimum is half the place's size, so the layout can shrink a pane to half its designed
    // size but no further.
    first_->setMinimumSize(gui::dluSize(a.w, a.h) / 2);
    // The stretch is the place's height, so extra height is shared in that ratio: heights 100 and
    // 60 split it 5:3.
    stack->addWidget(first_, a.h);
    second_ = new panes::SectionPane(*spec_.secondPane(), this, body, this);
    second_->setMinimumSize(gui::dluSize(b.w, b.h) / 2);
    stack->addWidget(second_, b.h);
    layout->addLayout(stack, 1);
    setWidget(body);
    menu_ = new panes::TableWindowMenu(this, panes::ymBmBirMenuTable(), panes::ymBmBirMenuKeys(),
                                       panes::ymBmBirMenuToolbar(), "YM_BM_BIR_MENU_TOOLBAR");
    resize(gui::dluSize(spec_.size.w, spec_.size.h));
    // Runs before the command helpers exist; it needs only the two panes.
    POSTINIT();
    // Only the first pane of each section gets a helper; a second pane of the same section gets
    // none.
    for (panes::SectionPane* p : {first_, second_}) {
        if (p->descriptor().section == rules::Section::Ingredients && !ingredients_)
            ingredients_ = std::make_unique<panes::IngredientCommands>(p, this, this);
        if (p->descriptor().section == rules::Section::Nutrients && !nutrients_)
            nutrients_ = std::make_unique<panes::NutrientCommands>(p, this, this);
    }
}

TwoPaneWindow::~TwoPaneWindow() {
    // The helpers were made with pane pointers, so they go before the panes are detached.
    ingredients_.reset();
    nutrients_.reset();
    // The panes outlive this part of the window (the widget tree goes last);
    // they must not call back into a host that is gone.
    if (first_) first_->detachHost();
    if (second_) second_->detachHost();
}

void TwoPaneWindow::POSTINIT() {
    COZDURUM();
    MALIYETVEFARKLARI();
    first_->POSTINIT(false);
    second_->POSTINIT(false);
    first_->BROWSER()->setFocus();
}

panes::SectionPane* TwoPaneWindow::paneOfFlag(const std::string& name) const {
    // The first flag is checked first, so if both names are equal the first pane is chosen.
    if (name == spec_.firstFlag) return first_;
    if (name == spec_.secondFlag) return second_;
    return nullptr;
}

bool TwoPaneWindow::paneFlag(const std::string& name) const {
    const panes::SectionPane* p = paneOfFlag(name);
    return p && p->GIRDEG();
}

bool TwoPaneWindow::setPaneFlag(const std::string& name, bool value) {
    panes::SectionPane* p = paneOfFlag(name);
    // An unknown name stores nothing and returns false.
    return p ? p->GIRDEG(value) : false;
}

int TwoPaneWindow::activePaneNumber() const {
    // The first pane is tested first; 0 means the focus is outside both grids.
    if (hasFocusIn(first_)) return 1;
    if (hasFocusIn(second_)) return 2;
    return 0;
}

std::string TwoPaneWindow::notEnoughDataText() const {
    return "There is not enough data input for the solution...";
}

bool TwoPaneWindow::runCommand(const QString& name) {
    const QString n = name.toUpper();
    // While its solve runs the window takes neither Close nor Solve.
    if (solving() && (n == "CLOSE" || n == "PBCOZUM" || n == "PBDURUM")) return true;
    if (panes::SectionPane* p = activePane(); p && p->runCommand(n)) return true;
    // The row commands of the pane whose menu sent them (the active one).
    if (!solving()) {
        panes::SectionPane* p = activePane();
        if (ingredients_ && p == ingredients_->pane() && ingredients_->runCommand(n)) return true;
        if (nutrients_ && p == nutrients_->pane() && nutrients_->runCommand(n)) return true;
    }
    if (n == "CLOSE") return CLOSE();
    // The comma operator runs PBCOZUM and then returns true; PBDURUM is treated the same way.
    if (n == "PBCOZUM" || n == "PBDURUM") return PBCOZUM(), true;
    if (n == "CONTEXTHELP") return CONTEXTHELP(), true;
    // When aboutByMainWindow is set, OHAKKINDA falls through to false and is left to the main
    // window.
    if (n == "OHAKKINDA" && !spec_.aboutByMainWindow) return OHAKKINDA(), true;
    if (n == "WIN_HESMAK") return WIN_HESMAK(), true;
    // HELPINDEX, HELPCONTENTS (and OHAKKINDA where the table says so) are
    // the main window's.
    return false;
}

void TwoPaneWindow::SONKONT2() { writeBackPanes(); }

void TwoPaneWindow::DELYMKRECS() {
    // Acts only for the host whose paneLink is DELYMKRECS, and always on the second pane.
    if (spec_.paneLink == "DELYMKRECS" && second_) panes::DELKMBRECS(*second_);
}

void TwoPaneWindow::DELBMO(const std::string& nutrient) {
    // Every ratio pane drops the ratios that name the nutrient; null entries are skipped.
    for (panes::SectionPane* p : hostPanes())
        if (p && p->descriptor().section == rules::Section::Ratios) panes::dropRatiosNaming(*p, nutrient);
}

void TwoPaneWindow::SONKONT() {
    // An empty shell caption leaves the main window's title as it is.
    if (SSHELLWINDOW* main = owner(); main && !shellState().GCSHELLCAPTION.isEmpty())
        main->setWindowTitle(shellState().GCSHELLCAPTION);
}

// Stores 1, 2 or 0, as activePaneNumber gives it, for afterSolve.
void TwoPaneWindow::beforeSolve() { solveStartPane_ = activePaneNumber(); }

void TwoPaneWindow::afterSolve() {
    // noDryMatterText is empty for panes that have no such text, so only the nutrient panes can
    // post a message.
    for (panes::SectionPane* p : hostPanes())
        if (const std::string text = noDryMatterText(p->descriptor()); !text.empty()) statusMessage(text);
    // The grid the user solved from keeps the focus; a rebuilt ingredient
    // pane takes it when it was that grid or when no grid had it.
    panes::SectionPane* focus = solveStartPane_ == 1 ? first_ : solveStartPane_ == 2 ? second_ : nullptr;
    // Example: with solveStartPane_ 0 and a first pane marked Rebuild, the first grid takes the
    // focus; with 0 and no Rebuild, no grid takes it.
    if (!focus && first_->descriptor().afterSolve == panes::AfterSolve::Rebuild) focus = first_;
    if (focus) focus->BROWSER()->setFocus();
}

void TwoPaneWindow::CONTEXTHELP() {
    switch (activePaneNumber()) {
        // The topic is chosen by the focused pane: 1 and 2 give the spec's first and second
        // topics, and no focus gives the third.
        case 1: helpTopic_ = spec_.helpFirst; break;
        case 2: helpTopic_ = spec_.helpSecond; break;
        default: helpTopic_ = spec_.helpNeither; break;
    }
    // The help file is not shipped yet; the help items say so alike.
    MESS("Context Help: this window is not available yet.");
}

void TwoPaneWindow::OHAKKINDA() {
    KRVHAKKINDA about(this);
    about.exec();
}

void TwoPaneWindow::showEvent(QShowEvent* e) {
    DataWindow::showEvent(e);
    showMainTitle(spec_.captionPrefix + spec_.caption);
    // Fills the whole MDI viewport each time the window is shown.
    if (QMdiArea* area = mdiArea()) setGeometry(area->viewport()->rect());
}

void TwoPaneWindow::closeEvent(QCloseEvent* e) {
    // The system close (Ctrl+F4, the frame) is swallowed: the window closes
    // by its Close command or when the main window closes its children.
    e->ignore();
}

void installTwoPaneWindows() {
    for (const HostSpec& spec : hostTable()) {
        // A row that lacks either pane maker is skipped and gets no command.
        if (!spec.firstPane || !spec.secondPane) continue;
        // The maker keeps a pointer to the row, and the window keeps a reference to it, so the
        // table's rows must outlive every window.
        const HostSpec* row = &spec;
        shell::registerDataWindow(QString::fromStdString(spec.command),
                                  [row](SSHELLWINDOW* owner) -> DataWindow* { return new TwoPaneWindow(owner, *row); });
    }
}

}  // namespace tarvo::twopane

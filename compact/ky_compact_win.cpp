#include "compact/ky_compact_win.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QStatusBar>
#include <QVBoxLayout>

#include "compact/compact_panes.h"
#include "foundation/files.h"
#include "foundation/messages.h"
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
#include "panes/two_pane_menu.h"

namespace tarvo::compact {

namespace {

// The holder of one pane: its place in the window and the target of the
// pane's context menu, which names the command only; the holder adds which
// pane asked.
class PaneHolder : public QWidget, public CommandTarget {
public:
    PaneHolder(KY_COMPACT_WIN* host, int number, QWidget* parent) : QWidget(parent), host_(host), number_(number) {}
    bool runCommand(const QString& name) override { return host_ && host_->runPaneCommand(number_, name); }

private:
    QPointer<KY_COMPACT_WIN> host_;
    int number_;
};

bool hasFocusIn(const panes::SectionPane* pane) {
    const QWidget* focus = QApplication::focusWidget();
    if (!pane || !focus) return false;
    const QWidget* grid = pane->BROWSER();
    return focus == grid || grid->isAncestorOf(focus);
}

}  // namespace

const std::array<CompactPaneRow, 5>& compactPaneTable() {
    static const std::array<CompactPaneRow, 5> table = {{
        {1, CW_SUB_FORM_YM, 101, 4, 3, 476, 207, "YMGDEG", "Feed Ingredient Data Entry"},
        {2, CW_SUB_FORM_BM, 102, 484, 3, 416, 207, "BMGDEG", "Nutrient Data Entry"},
        {3, CW_SUB_FORM3, 104, 28, 214, 408, 85, "YMGGDEG", "Feed Ingredient Groups"},
        {4, CW_SUB_FORM4, 103, 440, 214, 432, 85, "BMOGDEG", "Nutrient Ratios"},
        {5, CW_SUB_FORM5, 108, 28, 302, 408, 78, "YMKGDEG", "Feed Ingredient Combinations"},
    }};
    return table;
}

const std::array<int, 5>& compactBuildOrder() {
    static const std::array<int, 5> order = {1, 2, 4, 3, 5};
    return order;
}

const std::array<int, 5>& compactWriteBackOrder() {
    static const std::array<int, 5> order = {1, 2, 4, 3, 5};
    return order;
}

KY_COMPACT_WIN::KY_COMPACT_WIN(SSHELLWINDOW* owner) : HostWindow(owner, "KY_COMPACT_WIN") {
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    setWindowTitle(kCompactCaption);
    setWindowIcon(gui::loadIcon("KRVLU27"));
    // Five panes side by side need the main window's whole work area on a
    // small screen; the layout shrinks with the units to fit it.
    const gui::FitTemplateToScreen fit(QSize(907, 392), gui::FitTemplateToScreen::kMainWindowFrame);
    auto* body = new QWidget(this);
    body->setObjectName("KY_COMPACT_WIN_BODY");
    body->setAutoFillBackground(true);
    QPalette palette = body->palette();
    palette.setColor(QPalette::Window, QColor(202, 202, 255));
    body->setPalette(palette);
    body->setMinimumSize(gui::dluSize(907, 392));

    // The state button at 440,302 and the three cost fields beside it.
    using F = panes::SolutionStrip::Field;
    auto* strip = new panes::SolutionStrip(body, {F::Cost, F::PreviousCost, F::PreviousDifference});
    strip->PBDURUM()->setAutoFillBackground(true);
    QPalette yellow = strip->PBDURUM()->palette();
    yellow.setColor(QPalette::Button, gui::predefinedColour(6));
    yellow.setColor(QPalette::Window, gui::predefinedColour(6));
    strip->PBDURUM()->setPalette(yellow);
    strip->field(F::PreviousDifference)->setToolTip("Solution- previous solution cost difference");
    const QRect button = gui::dluRect(440, 302, 28, 24);
    strip->move(button.topLeft());
    strip->adjustSize();
    setStrip(strip);

    for (int number : compactBuildOrder()) {
        const CompactPaneRow& row = compactPaneTable()[static_cast<std::size_t>(number - 1)];
        auto* holder = new PaneHolder(this, number, body);
        holder->setObjectName(QString::fromStdString(row.descriptor().name));
        holder->setGeometry(gui::dluRect(row.x, row.y, row.w, row.h));
        auto* pane = new panes::SectionPane(row.descriptor(), this, holder, holder);
        auto* fill = new QVBoxLayout(holder);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(pane);
        panes_[static_cast<std::size_t>(number - 1)] = pane;
    }
    setWidget(body);
    menu_ = new panes::TableWindowMenu(this, panes::ymBmBirMenuTable(), panes::ymBmBirMenuKeys(),
                                       panes::ymBmBirMenuToolbar(), "YM_BM_BIR_MENU_TOOLBAR");
    resize(gui::dluSize(907, 392));

    // POSTINIT: a solve made earlier in this problem shows at once.
    COZDURUM();
    MALIYETVEFARKLARI();
    for (int number : compactBuildOrder()) pane(number)->POSTINIT(false);
    pane(1)->BROWSER()->setFocus();
    ingredients_ = std::make_unique<panes::IngredientCommands>(pane(1), this, this);
    nutrients_ = std::make_unique<panes::NutrientCommands>(pane(2), this, this);
}

KY_COMPACT_WIN::~KY_COMPACT_WIN() {
    ingredients_.reset();
    nutrients_.reset();
    // The panes outlive this part of the window (the widget tree goes last);
    // they must not call back into a host that is gone.
    for (panes::SectionPane* p : panes_)
        if (p) p->detachHost();
}

panes::SectionPane* KY_COMPACT_WIN::pane(int number) const {
    return number >= 1 && number <= 5 ? panes_[static_cast<std::size_t>(number - 1)] : nullptr;
}

std::vector<panes::SectionPane*> KY_COMPACT_WIN::hostPanes() const {
    std::vector<panes::SectionPane*> out;
    for (int number : compactWriteBackOrder()) out.push_back(pane(number));
    return out;
}

int KY_COMPACT_WIN::activePaneNumber() const {
    for (const CompactPaneRow& row : compactPaneTable())
        if (hasFocusIn(pane(row.number))) return row.number;
    return 0;
}

bool KY_COMPACT_WIN::paneFlag(const std::string& name) const {
    for (const CompactPaneRow& row : compactPaneTable())
        if (name == row.flag) return pane(row.number)->GIRDEG();
    return false;
}

bool KY_COMPACT_WIN::setPaneFlag(const std::string& name, bool value) {
    for (const CompactPaneRow& row : compactPaneTable())
        if (name == row.flag) return pane(row.number)->GIRDEG(value);
    return false;
}

std::string KY_COMPACT_WIN::notEnoughDataText() const {
    return "There is not enough data input for the solution...";
}

bool KY_COMPACT_WIN::runCommand(const QString& name) {
    const QString n = name.toUpper();
    // While its solve runs the window takes neither Close nor Solve.
    if (solving() && (n == "CLOSE" || n == "PBCOZUM" || n == "PBDURUM")) return true;
    if (n == "CLOSE") return CLOSE();
    if (n == "PBCOZUM" || n == "PBDURUM") return PBCOZUM(), true;
    if (n == "CONTEXTHELP") return CONTEXTHELP(), true;
    if (n == "WIN_HESMAK") return WIN_HESMAK(), true;
    // HELPINDEX, HELPCONTENTS and OHAKKINDA are the main window's.
    return false;
}

bool KY_COMPACT_WIN::runPaneCommand(int number, const QString& name) {
    panes::SectionPane* p = pane(number);
    if (!p || solving()) return p != nullptr;
    const QString n = name.toUpper();
    if (p->runCommand(n)) return true;
    if (number == 1) return ingredients_->runCommand(n);
    if (number == 2) return nutrients_->runCommand(n);
    return false;
}

void KY_COMPACT_WIN::SONKONT2() { writeBackPanes(); }

void KY_COMPACT_WIN::SONKONT() {
    if (SSHELLWINDOW* main = owner()) {
        if (!shellState().GCSHELLCAPTION.isEmpty()) main->setWindowTitle(shellState().GCSHELLCAPTION);
        main->SHOWLEFTPANE(true);
    }
}

void KY_COMPACT_WIN::afterSolve() {
    // The rebuilt ingredient grid takes the focus after every solve.
    pane(1)->BROWSER()->setFocus();
}

void KY_COMPACT_WIN::DELYMKRECS() { panes::DELKMBRECS(*pane(5)); }

void KY_COMPACT_WIN::DELBMO(const std::string& nutrient) { panes::dropRatiosNaming(*pane(4), nutrient); }

void KY_COMPACT_WIN::CONTEXTHELP() {
    const int number = activePaneNumber();
    helpTopic_ = number == 0 ? "HelpIndex" : compactPaneTable()[static_cast<std::size_t>(number - 1)].helpTopic;
    // The help file is not shipped yet; the help items say so alike.
    MESS("Context Help: this window is not available yet.");
}

void KY_COMPACT_WIN::showEvent(QShowEvent* e) {
    DataWindow::showEvent(e);
    showMainTitle(std::string(kCompactCaptionPrefix) + kCompactCaption);
}

void KY_COMPACT_WIN::closeEvent(QCloseEvent* e) {
    // The system close (Ctrl+F4, the frame) is swallowed: the window closes
    // by its Close command or when the main window closes its children.
    e->ignore();
}

void installCompactWindow() {
    shell::registerDataWindow("KMPKTPENCERE",
                              [](SSHELLWINDOW* owner) -> DataWindow* { return new KY_COMPACT_WIN(owner); });
}

}  // namespace tarvo::compact

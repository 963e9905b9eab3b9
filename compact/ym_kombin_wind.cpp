#include "compact/ym_kombin_wind.h"

#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>

#include "panes/combination_menus.h"
#include "dialogs/grids.h"
#include "dialogs/image_classes.h"
#include "foundation/problem_model.h"
#include "foundation/section_rules.h"
#include "panes/context_menus.h"
#include "panes/member_flow.h"
#include "platform/gui/qtext.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"

namespace tarvo {

namespace {

// The shared add, define and delete flow, with this window's words.
const panes::MemberFlow& windowFlow() {
    static const panes::MemberFlow f = [] {
        panes::MemberFlow c = panes::combinationFlow();
        c.emptyRowCommand = "DOBOSKGIR";
        c.deleteQuestion = "The selected combination is deleted!";
        c.addFailedText = "Add record failed...\r\n\r\nTry again later!";
        return c;
    }();
    return f;
}

entry::EntryMenus combinationMenus() {
    entry::EntryMenus m;
    m.menu = &ymKombMenuTable();
    m.keys = &YM_KOMB_MENU_ACCELERATOR::table();
    m.toolbar = &ymKombToolbarTable();
    m.toolbarName = "YM_KOMB_MENU_TOOLBAR";
    return m;
}

// The strip's tooltips as this window words them.
struct StripTip {
    panes::SolutionStrip::Field field;
    const char* tooltip;
};
const StripTip kStripTips[] = {
    {panes::SolutionStrip::Field::Cost, "Solution cost"},
    {panes::SolutionStrip::Field::PreviousCost, "Previous solution cost"},
    {panes::SolutionStrip::Field::PreviousDifference, "Solution-previous solution cost diference"},
    {panes::SolutionStrip::Field::SavedCost, "Saved solution"},
    {panes::SolutionStrip::Field::SavedDifference, "Solution-saved soution cost diference"},
};

}  // namespace

const panes::PaneDescriptor& combinationWindowPane() {
    using panes::ColumnRole;
    using panes::FooterKind;
    static const panes::PaneDescriptor d = [] {
        panes::PaneDescriptor p;
        p.name = "YM_KOMBIN_WIND";
        p.section = rules::Section::Combinations;
        p.columns = {
            {1, "YMK_KOD", 'N', 3, "\r\nCod", "Combination code", ColumnRole::Code, FooterKind::None},
            {2, "YMK_NAME", 'C', 25, "Combination\r\nName", "Combination name", ColumnRole::Name, FooterKind::None},
            {3, "YMK_FIX", 'C', 11, "Fixed,\r\n %", "Fixed limit entrace", ColumnRole::Fixed, FooterKind::None},
            {4, "YMK_LLIMIT", 'C', 11, "Lower\r\nLimit, %", "Lower limit", ColumnRole::Lower, FooterKind::None},
            {5, "YMK_ULIMIT", 'C', 11, "Upper\r\nLimit, %", "Upper limit", ColumnRole::Upper, FooterKind::None},
            {6, "YMK_ACOZUM", 'C', 11, "Solution,\r\n %", "Active solution", ColumnRole::Result, FooterKind::None},
            {7, "YMK_GFIAT", 'C', 11, "Shadow\r\nPrice", "Shadow price", ColumnRole::OtherResult, FooterKind::None},
            {8, "YMK_OCOZUM", 'C', 11, "P. Solution,\r\n%", "Previous solution", ColumnRole::Result,
             FooterKind::None},
            {9, "YMK_CFARKI", 'C', 11, "Diff-I,\r\n %", "Solution-previous solution difference",
             ColumnRole::OtherResult, FooterKind::None},
            {10, "YMK_KCOZUM", 'C', 11, "S. Solution,\r\n%", "Saved solution", ColumnRole::Result, FooterKind::None},
            {11, "YMK_KCFARKI", 'C', 11, "Diff-II,\r\n%", "Solution-saved solution difference",
             ColumnRole::OtherResult, FooterKind::None},
        };
        p.limits = {rules::Normaliser::Share3, false, true};
        p.iconLabel = "YMICON";
        p.iconColumnAt = 6;
        p.writeBack = panes::WriteBack::Replace;
        p.afterSolve = panes::AfterSolve::CopyResults;
        p.memberFlow = &windowFlow();
        p.footers = false;
        p.frozenColumns = 2;
        p.startColumn = 2;
        p.helpTopic = "Feed Ingredient Combinations";
        p.contextMenu = &ymkContMenuTable();
        p.makeGrid = [](QWidget* owner) -> ProgramGrid* { return new YMK_BBROWSER(owner); };
        return p;
    }();
    return d;
}

YM_KOMBIN_WIND::YM_KOMBIN_WIND(SSHELLWINDOW* owner)
    : EntryWindow(owner, "YM_KOMBIN_WIND", kCombinationWindowCaption, combinationWindowPane(), combinationMenus()) {
    setWindowIcon(KRVLU27());
    for (const StripTip& t : kStripTips)
        if (QLineEdit* e = strip()->field(t.field)) e->setToolTip(t.tooltip);
    POSTINIT();
    ProgramGrid* grid = pane()->BROWSER();
    // The grid keeps the Delete key for its cell; the tooltips of the
    // columns show over the cells of both the frozen and the moving part.
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    if (QTableView* frozen = grid->frozenView()) {
        frozen->installEventFilter(this);
        frozen->viewport()->installEventFilter(this);
    }
}

YM_KOMBIN_WIND::~YM_KOMBIN_WIND() = default;

bool YM_KOMBIN_WIND::runCommand(const QString& name) {
    const QString n = name.toUpper();
    if (n == "PB_HMAK") return PB_HMAK(), true;
    return EntryWindow::runCommand(n);
}

std::string YM_KOMBIN_WIND::notEnoughDataText() const { return kCombinationNotEnoughData; }

bool YM_KOMBIN_WIND::refusedAfterWriteBack() {
    // A row still without a stored combination has no members: the solver
    // would pair the names and matrix rows with the wrong rows.
    if (static_cast<int>(model().GAYMKNAMES.size()) >= pane()->rowCount()) return false;
    statusMessage(kCombinationNotDetermined);
    return true;
}

std::string YM_KOMBIN_WIND::CELLTOOLTIP(const QPoint& viewportPos) const {
    const ProgramGrid* grid = pane()->BROWSER();
    const gui::Grid::Cell c = grid->cellAt(viewportPos);
    const gui::GridColumn* col = c.column > 0 ? grid->column(c.column) : nullptr;
    return col ? col->tooltip : std::string();
}

bool YM_KOMBIN_WIND::eventFilter(QObject* watched, QEvent* event) {
    ProgramGrid* grid = pane() ? pane()->BROWSER() : nullptr;
    if (!grid) return EntryWindow::eventFilter(watched, event);
    // The base class watches the window's body too, where key events of
    // other controls arrive: only the grid's own parts keep Delete.
    QTableView* frozen = grid->frozenView();
    const bool inGrid = watched == grid || watched == grid->viewport() ||
                        (frozen && (watched == frozen || watched == frozen->viewport()));
    if (inGrid && event->type() == QEvent::ShortcutOverride) {
        // Delete in the grid clears the cell (the grid's own key), so the
        // window's Delete accelerator must not take it there.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            event->accept();
            return true;
        }
    }
    if (inGrid && event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QPoint at = grid->viewport()->mapFromGlobal(help->globalPos());
        const std::string tip = CELLTOOLTIP(at);
        if (tip.empty()) QToolTip::hideText();
        else QToolTip::showText(help->globalPos(), gui::toQ(tip), static_cast<QWidget*>(watched));
        return true;
    }
    return EntryWindow::eventFilter(watched, event);
}

void installCombinationWindow() {
    shell::registerDataWindow("YMK_GIRIS",
                              [](SSHELLWINDOW* owner) -> DataWindow* { return new YM_KOMBIN_WIND(owner); });
}

}  // namespace tarvo

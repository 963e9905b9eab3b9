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
#include "panes/member_descriptors.h"
#include "platform/gui/qtext.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"

namespace tarvo {

namespace {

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

YM_KOMBIN_WIND::YM_KOMBIN_WIND(SSHELLWINDOW* owner)
    : EntryWindow(owner, "YM_KOMBIN_WIND", kCombinationWindowCaption, panes::combinationWindowPane(), combinationMenus()) {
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

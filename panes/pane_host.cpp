/*
 * Builds the solution strip, which is a state button plus read-only cost fields laid out in a
 * two-row grid or in one column. It also implements the PaneHost side of solving. PaneHost reads
 * the shared model through model(), pushes what it finds into the strip handed over by setStrip,
 * and walks hostPanes() for write-back, list refresh and the rebuild after a solve. PBCOZUM
 * refuses re-entry through solving_, settles open cell edits, and writes the panes back. It then
 * constructs a KY_OPTIMIZER, and only on a non-zero RESULT() updates state, costs and panes, in
 * that order.
 */
#include "panes/pane_host.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QGridLayout>

#include "engine/optimizer.h"
#include "foundation/numbers.h"
#include "foundation/problem_model.h"
#include "panes/ingredient_commands.h"
#include "panes/section_pane.h"
#include "platform/gui/grid/grid.h"
#include "platform/gui/images.h"
#include "platform/gui/qtext.h"

namespace tarvo::panes {

namespace {

// One strip field: its kind, object name, tooltip, and its row and column in the two-row layout.
// Row and column are ignored when the strip is a column.
struct FieldInfo {
    SolutionStrip::Field field;
    const char* name;
    const char* tooltip;
    int row, column;
};
// The order of this table, not the order of the requested vector, fixes the column-mode order. For
// example, a request of {SavedCost, Cost} still puts Cost in row 0 and SavedCost in row 1.
const FieldInfo kFields[] = {
    {SolutionStrip::Field::Cost, "SLE_COZUM_MAL", "Solution cost", 0, 0},
    {SolutionStrip::Field::PreviousCost, "SLE_OCOZUM_MAL", "Previous solution cost", 0, 1},
    {SolutionStrip::Field::PreviousDifference, "SLE_COZUM_FARKI", "Solution-previous solution cost difference", 0, 2},
    {SolutionStrip::Field::SavedCost, "SLE_KCOZUM_MAL", "Saved solution cost", 1, 0},
    {SolutionStrip::Field::SavedDifference, "SLE_KCOZUM_FARKI", "Solution-saved solution cost difference", 1, 1},
};

// Every cost field and every difference goes through this one formatting, with 3 as its argument.
std::string costText(double v) { return fittedNumberText(v, 3); }

}  // namespace

// ---------------------------------------------------------------- strip

SolutionStrip::SolutionStrip(QWidget* parent, const std::vector<Field>& fields, bool column) : QWidget(parent) {
    setObjectName("SOLUTIONSTRIP");
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    state_ = new QToolButton(this);
    state_->setObjectName("PBDURUM");
    state_->setAutoRaise(true);
    state_->setIconSize(QSize(32, 32));
    state_->setFixedSize(44, 40);
    state_->setIcon(gui::loadIcon("SPOROLOG"));
    state_->setToolTip(kNoSolutionMade);
    // In row mode the button sits left of the grid. In column mode it is added below the fields,
    // after the loop.
    if (!column) outer->addWidget(state_);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    QFont font("Microsoft Sans Serif", 10);
    for (const FieldInfo& info : kFields) {
        // A field that was not requested gets no widget, so field() returns nullptr for it, and
        // MALIYETVEFARKLARI skips it.
        if (std::find(fields.begin(), fields.end(), info.field) == fields.end()) continue;
        auto* e = new QLineEdit(this);
        e->setObjectName(info.name);
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignCenter);
        e->setToolTip(info.tooltip);
        e->setFont(font);
        e->setFixedWidth(96);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, gui::predefinedColour(3));
        e->setPalette(p);
        // In column mode the row is the count of fields already placed, so the rows stay dense
        // even when some kinds are skipped.
        if (column)
            grid->addWidget(e, static_cast<int>(fields_.size()), 0);
        else
            grid->addWidget(e, info.row, info.column);
        fields_.emplace_back(info.field, e);
    }
    if (column) {
        // rowCount() here is one past the last field row, so the button lands directly below the
        // fields. The stretch then goes on the row after the button, which keeps everything packed
        // at the top.
        grid->addWidget(state_, grid->rowCount(), 0, Qt::AlignHCenter);
        grid->setRowStretch(grid->rowCount(), 1);
    }
    outer->addLayout(grid);
    // The trailing stretch keeps the row-mode strip packed to the left.
    if (!column) outer->addStretch(1);
}

// Linear search over at most five pairs; the first pair of the kind wins.
QLineEdit* SolutionStrip::field(Field f) const {
    for (const auto& [kind, e] : fields_)
        if (kind == f) return e;
    return nullptr;
}

// ---------------------------------------------------------------- host

void PaneHost::statusMessage(const std::string& text) { (void)text; }

// With no pane set active (none focused yet, or the active one cleared itself on destruction), the
// first listed pane stands in. The result is nullptr when the host lists no panes.
SectionPane* PaneHost::activePane() const {
    if (active_) return active_;
    const auto panes = hostPanes();
    return panes.empty() ? nullptr : panes.front();
}

void PaneHost::setActivePane(SectionPane* pane) { active_ = pane; }

void PaneHost::setStrip(SolutionStrip* strip) {
    strip_ = strip;
    // The click goes through the virtual stateButtonClicked, so a window can route it through its
    // own command. The strip is the connection's context, so the connection ends with the strip.
    if (strip_) QObject::connect(strip_->PBDURUM(), &QToolButton::clicked, strip_, [this] { stateButtonClicked(); });
}

std::string PaneHost::stateText() const {
    // With no strip there is nothing shown, so the result is an empty string.
    return strip_ ? gui::fromQ(strip_->PBDURUM()->toolTip()) : std::string();
}

// The out-of-date check comes first, so a stale "E" never shows as optimum. Any GCSOLSTATE other
// than "E" or "H" leaves the button as it was.
void PaneHost::COZDURUM() {
    const ProblemModel& m = model();
    // A solve whose data was changed since is no current state to show.
    if (m.solutionOutOfDate) showState("SPOROLOG", kNoSolutionMade);
    else if (m.GCSOLSTATE == "E") showState("VQCVAR", optimumText_.empty() ? std::string(kSolutionOptimum) : optimumText_);
    else if (m.GCSOLSTATE == "H") showState("EXIS", noSolutionText());
}

void PaneHost::BASDURUM() {
    // Said to the model first: a window without a strip changes the data as
    // well, and the windows opened later must know it.
    noteSolveDataChanged();
    showState("SPOROLOG", kNoSolutionMade);
}

// This only changes the strip; it is a no-op when there is none, and the model is not touched
// here.
void PaneHost::showState(const char* icon, const std::string& text) {
    if (!strip_) return;
    strip_->PBDURUM()->setIcon(gui::loadIcon(icon));
    strip_->PBDURUM()->setToolTip(gui::toQ(text));
    strip_->PBDURUM()->update();
}

// Zero means "no value". A zero cost never overwrites its field, and a difference is set only when
// both operands are non-zero. For example, GFCOST 120.5 with GFPREVCOST 0 sets only Cost; the
// previous-cost field and its difference keep their old text.
void PaneHost::MALIYETVEFARKLARI() {
    if (!strip_) return;
    const ProblemModel& m = model();
    using F = SolutionStrip::Field;
    auto set = [this](F f, double v) {
        if (QLineEdit* e = strip_->field(f)) e->setText(gui::toQ(costText(v)));
    };
    if (m.GFPREVCOST != 0.0) set(F::PreviousCost, m.GFPREVCOST);
    if (m.GFCOST != 0.0) set(F::Cost, m.GFCOST);
    if (m.GFCOST != 0.0 && m.GFPREVCOST != 0.0) set(F::PreviousDifference, m.GFCOST - m.GFPREVCOST);
    if (m.GFSAVEDCOST != 0.0) set(F::SavedCost, m.GFSAVEDCOST);
    if (m.GFCOST != 0.0 && m.GFSAVEDCOST != 0.0) set(F::SavedDifference, m.GFCOST - m.GFSAVEDCOST);
}

// There is no early exit, so SONKONT2 runs on every non-null pane even after one has already
// written.
bool PaneHost::writeBackPanes() {
    bool wrote = false;
    for (SectionPane* p : hostPanes())
        if (p && p->SONKONT2()) wrote = true;
    return wrote;
}

// Every pane's close-time write-back always runs. The result depends only on the price save: it is
// true when there are no ingredient commands or the save did not report Failed.
bool PaneHost::closePanes() {
    for (SectionPane* p : hostPanes())
        if (p) p->SONKONT();
    IngredientCommands* prices = ingredientCommands();
    return !prices || prices->YMFIAKAYDISOR() != PriceSave::Failed;
}

void PaneHost::beforeListChange() { writeBackPanes(); }

// The acting pane already holds the new list, so it is skipped. A pane whose codes and names still
// match the model keeps its copy; any other pane is rebuilt from the model.
void PaneHost::afterListChange(const SectionPane* acting) {
    for (SectionPane* p : hostPanes())
        if (p && p != acting && !p->namesFollowModel()) p->retakeFromModel();
}

void PaneHost::PBCOZUM() {
    // solving_ is set before the optimizer runs and cleared on each later return path, so a click
    // delivered while it is true is ignored.
    if (solving_) return;
    // A value refused in a pane's cell (typed and the solve asked for before
    // Enter) is said, and nothing is solved with the value before it.
    for (SectionPane* p : hostPanes())
        if (p && !p->BROWSER()->finishEdit()) return;
    // beforeSolve runs after cell edits settle but before the readiness check, so it sees the
    // panes as the user left them.
    beforeSolve();
    ProblemModel& m = model();
    // This check comes before solving_ is set, so the early return needs no reset.
    if (!m.GLDATAREADY) {
        statusMessage(notEnoughDataText());
        return;
    }
    // Set before write-back, so SectionPane::runCommand refuses non-clipboard commands through the
    // write-back and the solve as well.
    solving_ = true;
    writeBackPanes();
    if (refusedAfterWriteBack()) {
        solving_ = false;
        return;
    }
    int result = 0;
    bool optimum = false;
    {
        // The solver is scoped so that it is gone before the state, the costs and the panes are
        // updated.
        KY_OPTIMIZER solver(hostWidget(), true);
        result = solver.RESULT();
        optimum = solver._LOPTI;
    }
    // A zero RESULT leaves state, costs and panes as they were, while the written-back data stays
    // in the model.
    if (result == 0) {
        solving_ = false;
        return;
    }
    // The outcome is recorded before COZDURUM and MALIYETVEFARKLARI read the model.
    noteSolveState(optimum);
    COZDURUM();
    MALIYETVEFARKLARI();
    DOCOZAKTAR();
    for (SectionPane* p : hostPanes())
        if (p) p->afterSolve();
    afterSolve();
    // Pending events, such as the rebuilt grids' repaints, run while solving_ is still true, so a
    // click among them is ignored.
    QApplication::processEvents();
    solving_ = false;
}

}  // namespace tarvo::panes

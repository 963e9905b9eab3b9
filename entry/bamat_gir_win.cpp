/*
 * Builds and drives the ingredient x nutrient matrix window. matrixEntryPane describes a grid with
 * a code column, a name column and one content column per GAYMNAMES entry, filled by
 * matrix::matrixRows and written back whole by matrix::writeBackMatrix. The window's commands move
 * between records and run the interpolation. The interpolation takes the current column's
 * ingredient, asks for a macro nutrient and its new value, scales the chosen affiliated nutrients
 * in the same column with matrix::scaleAffiliated, and writes them with grid updates and server
 * notifications suspended. installMatrixWindow registers the window's factory under AMAT_GIRIS.
 */
#include "entry/bamat_gir_win.h"

#include <QLayout>
#include <algorithm>

#include "dialogs/choice_lists.h"
#include "dialogs/grids.h"
#include "dialogs/small_dialogs.h"
#include "entry/matrix_menus.h"
#include "foundation/matrix_entry.h"
#include "foundation/messages.h"
#include "foundation/numbers.h"
#include "foundation/section_rules.h"
#include "platform/gui/grid/array_server.h"
#include "platform/gui/images.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"

namespace tarvo::entry {

namespace {

// Unlike the menus of the other entry windows here, no solution item is set.
EntryMenus matrixMenus() {
    EntryMenus m;
    m.menu = &amatGirMenuTable();
    m.keys = &amatGirMenuKeys();
    m.toolbar = &amatGirMenuToolbar();
    m.toolbarName = "AMAT_GIRMENU_TOOLBAR";
    return m;
}

// The position (from 1) of a name in GABMNAMES by exact comparison, 0 when
// it is not there.
int nutrientRow(const std::string& name) {
    const auto& names = model().GABMNAMES.get();
    const auto it = std::find(names.begin(), names.end(), name);
    // With duplicate names the first match wins; a name at index 2 gives 3.
    return it == names.end() ? 0 : static_cast<int>(it - names.begin()) + 1;
}

// The matrix's cells take values below zero; typed, pasted and computed
// values alike keep this rule.
constexpr rules::Normaliser kMatrixNormaliser = rules::Normaliser::Signed;

// Shown by BMBAGLA when the macro's current cell is blank or reads as 0.
const char* const kZeroMacroText =
    "The macro nutrient's present value is 0 or empty: there is no proportion to scale the affiliated "
    "nutrients by.\r\n\r\nEnter the value in its cell instead.";

}  // namespace

panes::PaneDescriptor matrixEntryPane() {
    using panes::ColumnRole;
    using panes::FooterKind;
    panes::PaneDescriptor p;
    p.name = "BAMAT_GIR_WIN";
    p.section = rules::Section::Nutrients;
    p.columns = {
        {1, "MFLDKOD", 'N', 3, "\r\nCod", "", ColumnRole::Code, FooterKind::None},
        {2, "MFLDUNIT", 'C', 20, "\r\nNutrients", "", ColumnRole::Name, FooterKind::None},
    };
    const auto& ingredients = model().GAYMNAMES.get();
    // Ingredient k (from 0) takes field k + 3, named MFLDNAME<k+1>: three ingredients give fields
    // 3, 4, 5 named MFLDNAME1 to MFLDNAME3. currentIngredient reverses this as field - 2.
    for (std::size_t k = 0; k < ingredients.size(); ++k)
        p.columns.push_back({static_cast<int>(k) + 3, "MFLDNAME" + std::to_string(k + 1), 'C', 11,
                             matrix::ingredientCaption(ingredients[k]), "", ColumnRole::Content, FooterKind::None});
    p.limits = {kMatrixNormaliser};
    p.rowsFromModel = matrix::matrixRows;
    p.writeBack = panes::WriteBack::Custom;
    p.writeBackRows = matrix::writeBackMatrix;
    // Record n (from 1) takes entry n of rowDecimals, which is computed anew on each call; records
    // outside that range get 4.
    p.recordDecimals = [](int recNo) {
        const std::vector<int> d = matrix::rowDecimals();
        return recNo >= 1 && static_cast<std::size_t>(recNo) <= d.size() ? d[static_cast<std::size_t>(recNo - 1)] : 4;
    };
    p.stripeColour = 6;
    p.leadColumnsSelectable = false;
    p.footers = false;
    // The two lead columns stay frozen and cannot be selected, so the cursor starts on column 3,
    // the first ingredient.
    p.frozenColumns = 2;
    p.startColumn = 3;
    p.helpTopic = "Active Matrix Writing";
    p.contextMenu = &amConMenuTable();
    p.makeGrid = [](QWidget* owner) -> ProgramGrid* { return new AMAT_BBROWSER(owner); };
    return p;
}

BAMAT_GIR_WIN::BAMAT_GIR_WIN(SSHELLWINDOW* owner)
    : EntryWindow(owner, "BAMAT_GIR_WIN", "Feed Ingredient X Nutrient Matrix Writing Window", matrixEntryPane(),
                  matrixMenus(), Solving::No) {
    setWindowIcon(gui::loadIcon("HALICO"));
    RESIZE();
    POSTINIT();
    GETAOFDECS();
}

BAMAT_GIR_WIN::~BAMAT_GIR_WIN() = default;

bool BAMAT_GIR_WIN::runCommand(const QString& name) {
    const QString n = name.toUpper();
    if (n == "GOTOP") return GOTOP(), true;
    if (n == "GOPREVIOUS") return GOPREVIOUS(), true;
    if (n == "GONEXT") return GONEXT(), true;
    if (n == "GOBOTTOM") return GOBOTTOM(), true;
    if (n == "BMBAGLA") return BMBAGLA(), true;
    return EntryWindow::runCommand(n);
}

// Caches the row decimals in decimals_; BMBAGLA and recordDecimals call matrix::rowDecimals
// themselves instead of reading this cache.
void BAMAT_GIR_WIN::GETAOFDECS() { decimals_ = matrix::rowDecimals(); }

void BAMAT_GIR_WIN::RESIZE() {
    // Margins are left 0, top 0, right 4, bottom 120. Without a parent widget or a layout nothing
    // changes.
    if (QWidget* body = pane()->parentWidget(); body && body->layout())
        body->layout()->setContentsMargins(0, 0, 4, 120);
}

// ---------------------------------------------------------------- navigation

void BAMAT_GIR_WIN::GOTOP() {
    if (pane()->rowCount() > 0) pane()->BROWSER()->gotoRecord(1);
}

// Record 1 is the first, so on it nothing moves.
void BAMAT_GIR_WIN::GOPREVIOUS() {
    const int rec = pane()->BROWSER()->currentRecNo();
    if (rec > 1) pane()->BROWSER()->gotoRecord(rec - 1);
}

void BAMAT_GIR_WIN::GONEXT() {
    const int rec = pane()->BROWSER()->currentRecNo();
    // Nothing moves when there is no current record (below 1) or it is already the last.
    if (rec >= 1 && rec < pane()->rowCount()) pane()->BROWSER()->gotoRecord(rec + 1);
}

void BAMAT_GIR_WIN::GOBOTTOM() {
    if (pane()->rowCount() > 0) pane()->BROWSER()->gotoRecord(pane()->rowCount());
}

// ---------------------------------------------------------------- interpolation

int BAMAT_GIR_WIN::currentIngredient() const {
    // Field 3 gives ingredient 1 and field 5 gives 3. Lead fields 1 and 2, non-field columns and
    // fields past the last ingredient give 0.
    const gui::GridColumn* col = pane()->BROWSER()->column(pane()->BROWSER()->currentColumn());
    if (!col || col->kind != gui::GridColumn::Kind::Field || col->field < 3) return 0;
    const int k = col->field - 2;
    return static_cast<std::size_t>(k) <= model().GAYMNAMES.size() ? k : 0;
}

void BAMAT_GIR_WIN::BMBAGLA() {
    ProgramGrid* grid = pane()->BROWSER();
    gui::ArrayServer* server = pane()->server();
    const int k = currentIngredient();
    // Needs the ArrayServer for suspending notifications later, at least one row, and an
    // ingredient column.
    if (!server || pane()->rowCount() == 0 || k == 0) return;
    // Turns the ingredient number back into its field, the inverse of currentIngredient.
    const int cellNo = k + 2;
    // The interpolation reads the macro's value from the grid: a refused
    // entry is said and nothing is computed from the value before it.
    if (!grid->finishEdit()) return;

    std::vector<std::string> choices = matrix::macroChoices();
    BCHOICE pick(this, "Select Macro Nut.", choices);
    pick.exec();
    // NSELECTED counts from 1; 0 or anything past the list ends the command.
    if (pick.NSELECTED == 0 || pick.NSELECTED > choices.size()) return;
    const std::string macro = choices[pick.NSELECTED - 1];
    // A choice whose name is not in GABMNAMES gives 0 and ends the command.
    const int r = nutrientRow(macro);
    if (r == 0) return;
    // The old value comes from the pane's grid copy, not the model, so unsaved edits count.
    const std::string oldText = pane()->cell(r, cellNo);
    // Without an old value there is no proportion: the interpolation would
    // set every affiliated nutrient to 0.
    if (isBlankNumberText(oldText) || numberTextValue(oldText) == 0.0) {
        UYARI(this, std::string("Warning..."), kZeroMacroText);
        return;
    }

    // The new value is read as the macro's cell reads a typed one: with its
    // nutrient's decimals.
    const std::vector<int> rowDecimals = matrix::rowDecimals();
    // Rows beyond the decimals list fall back to 4 decimals, as recordDecimals does.
    const int macroDecimals = static_cast<std::size_t>(r) <= rowDecimals.size() ? rowDecimals[r - 1] : 4;
    MBM_WIND entry(this, matrix::interpolationPrompt(model().GAYMNAMES.get()[static_cast<std::size_t>(k - 1)], macro),
                   oldText, keptDecimals(macroDecimals, 4));
    entry.exec();
    const std::string newText = entry.CTXTVAL;
    // A blank entry or unchanged text leaves the matrix as it was.
    if (isBlankNumberText(newText) || newText == oldText) return;

    // The macro leaves the list so it cannot be its own affiliate; the marks count from 1 in this
    // shortened list.
    choices.erase(choices.begin() + (pick.NSELECTED - 1));
    BMARKTOPBOT marks(this, "Select Affiliated Nut.", choices);
    marks.exec();
    std::vector<int> rows, decimals;
    std::vector<std::string> values;
    // Out-of-range marks and unknown names are skipped. rows, values and decimals stay parallel,
    // entry i of each belonging to the same nutrient.
    for (unsigned m : marks.ANSELECTED) {
        if (m == 0 || m > choices.size()) continue;
        if (const int a = nutrientRow(choices[m - 1]); a != 0) {
            rows.push_back(a);
            values.push_back(pane()->cell(a, cellNo));
            decimals.push_back(static_cast<std::size_t>(a) <= rowDecimals.size() ? rowDecimals[a - 1] : 4);
        }
    }
    if (rows.empty()) return;
    // Scales each affiliate's value by the macro's change, under the sign rule of content cells.
    // An empty result writes nothing.
    const auto scaled = matrix::scaleAffiliated(oldText, newText, values, decimals,
                                                rules::signOf(rules::CellRole::Content, kMatrixNormaliser));
    if (!scaled) return;

    // Repaints and notifications stay off during the many setCell calls. They resume in reverse
    // order, followed by one refresh.
    grid->suspendUpdate();
    server->suspendNotification();
    ComputedCells cells;
    const auto& names = model().GABMNAMES.get();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::size_t row = static_cast<std::size_t>(rows[i] - 1);
        // cells.take gives the text to store for a scaled value, or none, in which case that cell
        // is left unchanged. cells gathers what it reports later.
        if (auto text = cells.take((*scaled)[i], row < names.size() ? names[row] : std::string()))
            pane()->setCell(rows[i], cellNo, *text);
    }
    // The macro cell is written after its affiliates.
    pane()->setCell(r, cellNo, newText);
    server->resetNotification();
    grid->restoreUpdate();
    grid->refresh();
    // Marks the matrix and the pane as changed before the state is refreshed.
    model().GLAMATCHANGED = true;
    pane()->GIRDEG(true);
    BASDURUM();
    // Shows the notice only if cells recorded something during the loop.
    if (!cells.empty()) UYARI(this, std::string("Warning..."), cells.notice());
}

// ---------------------------------------------------------------- registration

void installMatrixWindow() {
    shell::registerDataWindow("AMAT_GIRIS",
                              [](SSHELLWINDOW* owner) -> DataWindow* { return new BAMAT_GIR_WIN(owner); });
}

}  // namespace tarvo::entry

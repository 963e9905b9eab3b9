/*
 * Holds the one ProblemModel of the program, made on first use in instance() and reached by every
 * function here through model(). Each edit of a matrix or section list sets the changed flag of
 * the part it touched, and only when something changed for the delete helpers, so the save code
 * can tell the model from the open file. MI_ENADISABLE puts the model back in its closed state
 * when no problem is open. noteSolveState and noteSolveDataChanged keep solutionOutOfDate in step
 * and call the single listener set by setProblemChangeListener. Deleting an ingredient's
 * combinations runs in three steps: find the rows holding it, ask, then remove them from the last
 * to the first.
 */
#include "foundation/problem_model.h"

#include <algorithm>

#include "foundation/messages.h"
#include "foundation/numbers.h"

namespace tarvo {
namespace {

ProblemModel& instance() {
    // A function-local static, built on the first call; resetProblemModel assigns over it, so
    // references taken from model() stay valid across a reset.
    static ProblemModel m;
    return m;
}

const std::string kZeroCell = "0.0000";
const std::string kMemberCell = "1.0000";

// A combination cell names a member ingredient when it holds a level other
// than zero ("-3.0000" for the first of a pair); a blank or "0" cell of an
// older file is no member.
bool isCombinationMember(const std::string& cell) {
    // The cell is trimmed before it is read: "-3.0000" gives -3, so it is a member; "0" gives 0,
    // and eleven blanks are blank, so neither is.
    return !isBlankNumberText(cell) && numberTextValue(trimBlanks(cell)) != 0.0;
}

// Removes cell j (1-based) from every row when the first row has it.
bool removeColumn(TextMatrix& m, int j) {
    // Only the first row's width is checked; a later row shorter than j is skipped by the test
    // below, not padded or treated as an error.
    if (m.empty() || j < 1 || static_cast<std::size_t>(j) > m[0].size()) return false;
    for (auto& row : m) {
        if (static_cast<std::size_t>(j) <= row.size()) row.erase(row.begin() + (j - 1));
    }
    return true;
}

// Removes row i (1-based) when the matrix has it.
bool removeRow(TextMatrix& m, int i) {
    if (m.empty() || i < 1 || static_cast<std::size_t>(i) > m.size()) return false;
    m.make().erase(m.make().begin() + (i - 1));
    return true;
}

}  // namespace

// Cell 1 is the code, so a row of kYmCells (12) cells holds 11 texts; zero or negative counts give
// no text cells at all.
ModelRow::ModelRow(int cells) : texts(static_cast<std::size_t>(std::max(cells - 1, 0)), blankNumberText()) {}

ProblemModel& model() { return instance(); }

void resetProblemModel() { instance() = ProblemModel{}; }

namespace {

// This order fixes what each index of ChangedFlags means; changedFlagsNow and setChangedFlags both
// read it, so a saved set of flags is put back onto the same members.
std::array<bool*, 10> changedFlagsOf(ProblemModel& m) {
    return {&m.GLYMCHANGED,   &m.GLSTOKCHANGED,   &m.GLBMCHANGED,     &m.GLBMOCHANGED,
            &m.GLYMGCHANGED,  &m.GLYMKCHANGED,    &m.GLAMATCHANGED,   &m.GLYMGMATCHANGED,
            &m.GLYMKMATCHANGED, &m.GLPRMCHANGED};
}

}  // namespace

ChangedFlags changedFlagsNow() {
    ChangedFlags now{};
    const auto flags = changedFlagsOf(model());
    for (std::size_t i = 0; i < flags.size(); ++i) now[i] = *flags[i];
    return now;
}

void setChangedFlags(const ChangedFlags& values) {
    const auto flags = changedFlagsOf(model());
    for (std::size_t i = 0; i < flags.size(); ++i) *flags[i] = values[i];
}

bool rowsFollowNames(const std::vector<ModelRow>& rows, const std::vector<std::string>& names) {
    if (rows.size() != names.size()) return false;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].cellCount() < 2 || trimBlanks(rows[i].cell(2)) != trimBlanks(names[i])) return false;
    return true;
}

std::string listsOutOfStep(const ProblemModel& m) {
    if (!rowsFollowNames(m.GAYM.get(), m.GAYMNAMES.get()))
        return "The feed ingredient list does not match the feed ingredient names.";
    if (!rowsFollowNames(m.GABM.get(), m.GABMNAMES.get()))
        return "The nutrient list does not match the nutrient names.";
    // An empty or absent GAAMAT passes; only a matrix that holds rows must have one row per GABM
    // row and one cell per GAYM row in each.
    if (m.GAAMAT.empty()) return {};
    if (m.GAAMAT.size() != m.GABM.size())
        return "The nutrient matrix has " + std::to_string(m.GAAMAT.size()) + " rows for " +
               std::to_string(m.GABM.size()) + " nutrients.";
    for (const TextRow& row : m.GAAMAT.get())
        if (row.size() != m.GAYM.size())
            return "A row of the nutrient matrix has " + std::to_string(row.size()) + " values for " +
                   std::to_string(m.GAYM.size()) + " feed ingredients.";
    return {};
}

bool isBlankText(const std::string& text) {
    // Only the space character counts as blank; an empty string is blank too.
    return text.find_first_not_of(' ') == std::string::npos;
}

std::string trimBlanks(const std::string& text) {
    const auto b = text.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    const auto e = text.find_last_not_of(' ');
    // For "  ab " b is 2 and e is 3, giving "ab".
    return text.substr(b, e - b + 1);
}

// ---------------------------------------------------------------------------

void MI_ENADISABLE(bool problemOpen) {
    ProblemModel& m = model();
    if (problemOpen) {
        // Needs at least two nutrient rows and at least two cells in the first row; later rows are
        // not checked.
        m.GLDATAREADY = m.GAAMAT.size() > 1 && m.GAAMAT[0].size() > 1;
        return;
    }
    // Closing clears every changed, saved and pending flag and makes all lists absent; the solver
    // result lists and the three total values are left as they were.
    m.GLYMCHANGED = m.GLSTOKCHANGED = m.GLBMCHANGED = m.GLBMOCHANGED = m.GLYMGCHANGED = false;
    m.GLYMKCHANGED = m.GLAMATCHANGED = m.GLYMGMATCHANGED = m.GLYMKMATCHANGED = m.GLPRMCHANGED = false;
    m.GLDATAREADY = false;
    m.GLYMSAVED = m.GLBMSAVED = m.GLBMOSAVED = m.GLYMGSAVED = m.GLYMKSAVED = false;
    m.GLYMRESPEND = m.GLBMRESPEND = m.GLBMORESPEND = m.GLYMGRESPEND = m.GLYMKRESPEND = false;
    m.GNSOLCOUNT = 0;
    m.GAPRM.setAbsent();
    m.GAYM.setAbsent();
    m.GAYMNAMES.setAbsent();
    m.GABMO.setAbsent();
    m.GAAMAT.setAbsent();
    m.GABMNAMES.setAbsent();
    m.GABM.setAbsent();
    m.GABMUNITS.setAbsent();
    m.GAYMGNAMES.setAbsent();
    m.GAYMG.setAbsent();
    m.GAYMGMAT.setAbsent();
    m.GAYMK.setAbsent();
    m.GAYMKNAMES.setAbsent();
    m.GAYMKMAT.setAbsent();
    m.GAYMSTOKVIEW.setAbsent();
    m.GAYMSTOK.setAbsent();
    m.GCSOLSTATE.clear();
    m.solutionOutOfDate = false;
    m.GFCOST = m.GFPREVCOST = m.GFSAVEDCOST = 0.0;
}

namespace {

std::function<void()>& changeListener() {
    // One listener only: setting a new one replaces the old, and an empty function means none,
    // which tellChange checks before calling.
    static std::function<void()> listener;
    return listener;
}

void tellChange() {
    if (changeListener()) changeListener()();
}

}  // namespace

void noteSolveState(bool optimum) {
    ProblemModel& m = model();
    m.GCSOLSTATE.assign(1, optimum ? 'E' : 'H');
    m.solutionOutOfDate = false;
    tellChange();
}

void noteSolveDataChanged() {
    model().solutionOutOfDate = true;
    tellChange();
}

void setProblemChangeListener(std::function<void()> listener) { changeListener() = std::move(listener); }

void STOKARRAY() {
    ProblemModel& m = model();
    auto& stock = m.GAYMSTOK.make();
    // make() leaves the list present even when there are no names; flags already there are kept,
    // whatever their count.
    if (stock.empty()) stock.assign(m.GAYMNAMES.size(), true);
}

void KAYITLICOZUM() {
    ProblemModel& m = model();
    // A row shorter than the cell counts as holding nothing; the cell numbers differ per section
    // (11, 12, 11, 10, 10).
    auto anySaved = [](const ModelList<ModelRow>& rows, int cell) {
        return std::any_of(rows.begin(), rows.end(), [cell](const ModelRow& r) {
            return r.cellCount() >= cell && !isBlankText(r.cell(cell));
        });
    };
    m.GLYMSAVED = anySaved(m.GAYM, 11);
    m.GLBMSAVED = anySaved(m.GABM, 12);
    m.GLBMOSAVED = anySaved(m.GABMO, 11);
    m.GLYMGSAVED = anySaved(m.GAYMG, 10);
    m.GLYMKSAVED = anySaved(m.GAYMK, 10);
    if (m.GLYMSAVED) {
        double total = 0.0;
        for (const ModelRow& r : m.GAYM) {
            // A share saved with its broken limit's "*" counts too.
            if (r.cellCount() >= 11 && !isBlankText(r.cell(11))) total += resultTextValue(r.cell(11)).value_or(0.0);
        }
        m.GFSAVEDTOTAL = MROUND(total, 3);
    }
}

void YKKAYDET(int row, const std::string& ingredient1, const std::string& ingredient2,
              const std::string& level1, const std::string& level2) {
    ProblemModel& m = model();
    if (row < 1) return;
    const std::size_t n = m.GAYMNAMES.size();
    auto& mat = m.GAYMKMAT.make();
    while (mat.size() < static_cast<std::size_t>(row)) mat.emplace_back(n, kZeroCell);
    TextRow& cells = mat[static_cast<std::size_t>(row - 1)];
    cells.assign(n, kZeroCell);
    const auto& names = m.GAYMNAMES.get();
    // An unknown name gives n, which the bounds tests below skip; only the argument is trimmed,
    // GAYMNAMES being held trimmed.
    const auto find = [&](const std::string& name) {
        return std::find(names.begin(), names.end(), trimBlanks(name)) - names.begin();
    };
    const auto first = static_cast<std::size_t>(find(ingredient1));
    const auto second = static_cast<std::size_t>(find(ingredient2));
    // With A first, B third and levels "2" and "3", the row reads "-3", "0.0000", "2", ...; if
    // both names are the same, the second write wins.
    if (first < n) cells[first] = "-" + trimBlanks(level2);
    if (second < n) cells[second] = trimBlanks(level1);
    m.GLYMKMATCHANGED = true;
}

// ---------------------------------------------------------------------------

bool ingredientRoomFor(ui::Owner owner, std::size_t adding) {
    const std::size_t have = model().GAYMNAMES.size();
    // With 80 ingredients held, adding 6 makes 86, which is over 85 and refused.
    if (have + adding <= static_cast<std::size_t>(kMaxIngredients)) return true;
    ERRBEEP();
    UYARI(owner, std::nullopt,
          "A problem can hold at most 85 feed ingredients...\n\n"
          "Remove feed ingredients from this problem before adding others.");
    return false;
}

bool ADDMATCOL(int n) {
    ProblemModel& m = model();
    // Checked before anything is touched, so a refused call leaves GAAMAT and its flag as they
    // were.
    if (n > kMaxIngredients) {
        // Only called after the rows were appended; the matrix is left as it
        // was and the caller is told, so nothing is ever cut on save.
        ERRBEEP();
        UYARI(nullptr, std::nullopt,
              "A problem can hold at most 85 feed ingredients...\n\n"
              "Remove feed ingredients from this problem before adding others.");
        return false;
    }
    auto& mat = m.GAAMAT.make();
    if (mat.empty()) {
        // An empty matrix starts with one row per nutrient name, and at least one row.
        const std::size_t rows = std::max<std::size_t>(m.GABMNAMES.size(), 1);
        mat.assign(rows, TextRow{});
    }
    // Adds at most one cell per call, and only when the first row is narrower than n: n 5 with 4
    // cells adds one blank per row, n 5 with 5 adds none, though the flag is set either way.
    if (mat[0].size() < static_cast<std::size_t>(std::max(n, 0))) {
        for (auto& row : mat) row.push_back(blankNumberText());
    }
    m.GLAMATCHANGED = true;
    return true;
}

void ADDMATROW(int n) {
    ProblemModel& m = model();
    auto& mat = m.GAAMAT.make();
    // An empty matrix gets one row as wide as the ingredient list; otherwise a row as wide as the
    // first is added only while there are fewer than n rows.
    if (mat.empty()) {
        mat.emplace_back(m.GAYMNAMES.size(), blankNumberText());
    } else if (mat.size() < static_cast<std::size_t>(std::max(n, 0))) {
        mat.emplace_back(mat[0].size(), blankNumberText());
    }
    m.GLAMATCHANGED = true;
}

void DELMATCOL(int j) {
    if (removeColumn(model().GAAMAT, j)) model().GLAMATCHANGED = true;
}

void DELGMATCOL(int j) {
    if (removeColumn(model().GAYMGMAT, j)) model().GLYMGMATCHANGED = true;
}

void DELKMATCOL(int j) {
    if (removeColumn(model().GAYMKMAT, j)) model().GLYMKMATCHANGED = true;
}

void DELMATROW(int i) {
    if (removeRow(model().GAAMAT, i)) model().GLAMATCHANGED = true;
}

void DELKMATROW(int i) {
    if (removeRow(model().GAYMKMAT, i)) model().GLYMKMATCHANGED = true;
}

void KOMBMATDENGE() {
    ProblemModel& m = model();
    if (m.GAYMKMAT.empty()) return;
    const std::size_t c = m.GAYMKMAT[0].size();
    const std::size_t n = m.GAYMNAMES.size();
    // The width comes from the first row; each row is padded with zero cells up to the ingredient
    // count.
    if (n <= c) return;  // never shortened
    for (auto& row : m.GAYMKMAT) row.resize(n, kZeroCell);
}

void ASKGRUPNAME(ui::Owner owner) {
    ProblemModel& m = model();
    if (m.GAYMGMAT.empty()) return;
    auto& mat = m.GAYMGMAT.make();
    // Ingredients at positions from the first row's width on have no group cell yet, and each of
    // them is asked about in turn.
    const std::size_t first = mat[0].size();  // ingredients before it have a cell
    for (std::size_t d = first; d < m.GAYMNAMES.size(); ++d) {
        const ui::Choice c = ui::current().groupAssignment(owner, m.GAYMNAMES[d], m.GAYMGNAMES.get());
        // Only a confirmed choice of an existing group makes a member; anything else puts a zero
        // cell in every group.
        const bool chosen = c.endValue == 1 && c.selected >= 1 && static_cast<std::size_t>(c.selected) <= mat.size();
        for (std::size_t g = 0; g < mat.size(); ++g) {
            const bool member = chosen && g + 1 == static_cast<std::size_t>(c.selected);
            mat[g].push_back(member ? kMemberCell : kZeroCell);
        }
    }
    m.GLYMGCHANGED = true;
}

std::vector<std::pair<int, std::string>> combinationsWith(int j) {
    const ProblemModel& m = model();
    std::vector<std::pair<int, std::string>> affected;
    // No combination rows or a j below 1 give an empty list, which the question treats as nothing
    // to ask.
    if (m.GAYMK.empty() || j < 1) return affected;
    for (std::size_t i = 0; i < m.GAYMKMAT.size(); ++i) {
        const TextRow& row = m.GAYMKMAT[i];
        if (static_cast<std::size_t>(j) > row.size() || !isCombinationMember(row[j - 1])) continue;
        // The name is blank when GAYMK has fewer rows than the matrix.
        const std::string name = i < m.GAYMK.size() ? trimBlanks(m.GAYMK[i].cell(2)) : std::string();
        affected.emplace_back(static_cast<int>(i + 1), name);
    }
    return affected;
}

bool askDeleteWithCombinations(ui::Owner owner, const std::vector<std::pair<int, std::string>>& affected) {
    if (affected.empty()) return true;
    std::string text = "When the Selected Feed Item is Deleted;\r\n";
    for (const auto& a : affected) text += a.second + "\r\n";
    text += affected.size() == 1 ? "Combination" : "Combinations";
    text += " will also be deleted.\r\n\r\nShould the Feed Ingredient be Deleted?";
    return askBeforeLoss(owner, "Attention...", text, ui::Icon::Question);
}

void deleteCombinations(const std::vector<std::pair<int, std::string>>& affected) {
    ProblemModel& m = model();
    // Recorded even when empty, so a delete without combinations clears the previous record.
    m.GAYMKDELETED = affected;
    if (affected.empty()) return;
    // The list is ascending by row, so removing from the end keeps the earlier row numbers valid:
    // for rows 2 and 5, row 5 goes first and row 2 is still row 2.
    for (auto it = affected.rbegin(); it != affected.rend(); ++it) {
        const auto pos = static_cast<std::size_t>(it->first - 1);
        if (pos < m.GAYMK.size()) m.GAYMK.make().erase(m.GAYMK.make().begin() + static_cast<long>(pos));
        if (pos < m.GAYMKNAMES.size()) m.GAYMKNAMES.make().erase(m.GAYMKNAMES.make().begin() + static_cast<long>(pos));
        DELKMATROW(it->first);
    }
    m.GLYMKCHANGED = true;
}

bool KDATADUZENLE(ui::Owner owner, int j) {
    const auto affected = combinationsWith(j);
    // A No leaves every list and matrix unchanged and returns false.
    if (!askDeleteWithCombinations(owner, affected)) return false;
    deleteCombinations(affected);
    return true;
}

}  // namespace tarvo

/*
 * Holds the rules the formulation grids apply to their cells: how a typed or pasted number becomes
 * the stored text of a limit, fixed, price or content cell, which result icon a row shows after a
 * solve, how ingredient rows are ordered by result, and how grid rows are written back into the
 * program-wide problem model. Typed and pasted entries share typedEntry, which parses the entry,
 * checks its width and decimals, normalises it, and then checks it against the row's other limits.
 * resultCells locates each section's result cells, and copyResultCells moves them from the model
 * into grid rows. The write-back functions either keep the model's result cells or, for new rows,
 * take them from the grid. They return the SectionFlag of the section they changed, whose model
 * flag flagOf gives, or Refused.
 */
#include "foundation/section_rules.h"

#include <algorithm>
#include <cmath>

#include "foundation/messages.h"
#include "foundation/numbers.h"
#include "platform/text/number_entry.h"

namespace tarvo::rules {
namespace {

// The number of a cell, the solver's "*" mark left out; a value too large
// for its cell, shown as the bound it passes ("> 9999999.9",
// ">9999999999"), reads as that bound, which orders it and gives its sign.
double valueOf(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != '*' && c != '>' && c != '<') s.push_back(c);
    return numberTextValue(s);
}

bool blank(std::string_view text) { return isBlankNumberText(text); }

// Compares at `decimals`: -1 below, 0 equal, 1 above.
int compareAt(double a, double b, int decimals) {
    // Values that FLOATEQUAL takes as equal at the given decimals compare 0, whatever their order.
    if (FLOATEQUAL(a, b, decimals)) return 0;
    return a < b ? -1 : 1;
}

// The refusal of a number the cell cannot keep as typed: more decimals
// than it keeps, or wider than its 11 characters at them.
bool refusedNumber(CellOutcome& out, std::string_view number, int kept) {
    const std::optional<std::string> refusal = text::fieldRefusal(number, kNumberTextWidth, kept);
    if (!refusal) return false;
    out.store = false;
    // Too many decimals is reported before too wide, so "1.23456" in a cell keeping 4 decimals
    // reports the decimals.
    out.message = text::decimalsOf(number) > kept ? LimitMessage::Decimals : LimitMessage::Width;
    out.keptDecimals = kept;
    out.refusal = *refusal;
    return true;
}

}  // namespace

int keptDecimals(Normaliser n, int decimals) {
    // Nutrient and signed cells take their kept decimals from the nutrient's own decimals through
    // tarvo::keptDecimals. The other normalisers keep shownDecimals, which is 3 or 4.
    return (n == Normaliser::Nutrient || n == Normaliser::Signed) ? tarvo::keptDecimals(decimals, 4)
                                                                 : shownDecimals(n);
}

text::NumberSign signOf(CellRole role, Normaliser n) {
    // Only a content cell under the Signed normaliser takes a minus sign. Limits, prices and other
    // content cells stay unsigned.
    return role == CellRole::Content && n == Normaliser::Signed ? text::NumberSign::Signed
                                                                 : text::NumberSign::Unsigned;
}

int shownDecimals(Normaliser n) {
    switch (n) {
        case Normaliser::Share3:
            return 3;
        default:
            return 4;
    }
}

std::string normalise(Normaliser n, std::string_view text, int decimals) {
    switch (n) {
        case Normaliser::Share3: return SDAYA2(text, 3, 3);
        case Normaliser::Nutrient: return SDAYA2(text, decimals, 4);
        case Normaliser::Plain4: return SDAYA(text, 4);
        case Normaliser::Signed: return SDAYA3(text, decimals, 4);
    }
    // This is reached only by a Normaliser value outside the four cases, and it gives a blank
    // cell.
    return blankNumberText();
}

std::vector<int> GETAOFDECS(const std::vector<std::string>& names, const std::vector<NutrientDecimals>& definitions) {
    std::vector<int> out;
    out.reserve(names.size());
    for (const std::string& name : names) {
        const std::string n = trimBlanks(name);
        // A name without a matching definition keeps 4 decimals. Names are compared with blanks
        // trimmed, and the first match wins.
        int d = 4;
        for (const NutrientDecimals& def : definitions)
            if (trimBlanks(def.shortName) == n) {
                d = def.decimals;
                break;
            }
        out.push_back(d);
    }
    return out;
}

// --- Limit cells ---------------------------------------------------------------------

namespace {

// Whether a limit of value `v` meets or crosses the row's other limit.
bool meetsOtherLimit(CellRole role, double v, const LimitCells& row, int decimals) {
    // Meeting counts as crossing. With an upper limit of 10.0000, typing 10 as the lower limit is
    // refused, and an upper limit equal to the lower one is refused likewise.
    if (role == CellRole::Lower && !blank(row.upper)) return compareAt(v, valueOf(row.upper), decimals) >= 0;
    if (role == CellRole::Upper && !blank(row.lower)) return compareAt(v, valueOf(row.lower), decimals) <= 0;
    return false;
}

}  // namespace

CellOutcome typedEntry(const LimitRules& rules, CellRole role, std::string_view entry, const LimitCells& row,
                       int decimals) {
    CellOutcome out;
    if (role == CellRole::Other) {
        out.store = false;
        return out;
    }
    // A blank entry is stored as a blank number cell, which clears the cell without any check
    // against the row's limits.
    if (blank(entry)) {
        out.text = blankNumberText();
        return out;
    }
    // A price cell always uses the three-decimal share normaliser, whatever the section's rules
    // say.
    const Normaliser n = role == CellRole::Price ? Normaliser::Share3 : rules.normaliser;
    const int d = keptDecimals(n, decimals);
    // The entry must read as a number with the cell's sign. Otherwise nothing is stored, and the
    // refusal text says why.
    const std::optional<std::string> number = text::numberEntry(entry, signOf(role, n));
    if (!number) {
        out.store = false;
        out.message = LimitMessage::Incompatible;
        out.refusal = text::entryRefusal(entry, signOf(role, n));
        return out;
    }
    if (refusedNumber(out, *number, d)) return out;
    // The normaliser gets the number written with the decimals the cell
    // keeps: with none, it would drop the decimal mark of "12.0" and
    // store 120.
    out.text = normalise(n, text::numberAt(*number, d), decimals);
    // Prices skip the limit checks below, and priceTyped marks that a price was entered.
    if (role == CellRole::Price) {
        out.priceTyped = true;
        return out;
    }
    // The check reads the normalised text, so the comparison is made at the decimals the cell
    // keeps.
    if (meetsOtherLimit(role, valueOf(out.text), row, d)) {
        out.store = false;
        out.text.clear();
        out.message = LimitMessage::Incompatible;
        out.otherLimit = role == CellRole::Lower
                             ? "The lower limit must be below the upper limit, " + trimBlanks(row.upper) + "."
                             : "The upper limit must be above the lower limit, " + trimBlanks(row.lower) + ".";
        return out;
    }
    // A lower or upper limit typed on a row that has a fixed value is replaced by blank text, with
    // the FixedFirst message.
    if ((role == CellRole::Lower || role == CellRole::Upper) && !blank(row.fixed)) {
        out.tone = true;
        out.message = LimitMessage::FixedFirst;
        out.text = blankNumberText();
    }
    if (role == CellRole::Fixed) {
        // A typed fixed value reports which of the row's limits are not blank.
        out.emptyLower = !blank(row.lower);
        out.emptyUpper = !blank(row.upper);
    }
    return out;
}

CellOutcome pastedEntry(const LimitRules& rules, CellRole role, std::string_view clip, const LimitCells& row,
                        int decimals) {
    // A clip that is blank once its cell end is cut pastes nothing.
    if (role == CellRole::Other || blank(text::withoutCellEnd(clip))) {
        CellOutcome out;
        out.store = false;
        return out;
    }
    // The clipboard's text is read as a typed one, by the same rule: a
    // text that is no number the cell can take is not pasted as some other
    // number, and a paste can do nothing to the row a typed entry cannot.
    return typedEntry(rules, role, clip, row, decimals);
}

// --- Result icons ------------------------------------------------------------------

IconRule iconRule(Section s) {
    IconRule r;
    r.outOfMixByMaximumPrice = s == Section::Ingredients;
    // Only ingredients show the out-of-mix icon for a maximum price. Nutrients and ratios compare
    // results at 4 decimals, and the other sections at 3.
    r.decimals = s == Section::Nutrients || s == Section::Ratios ? 4 : 3;
    return r;
}

ResultIcon GETPIX(const IconRule& rule, const IconCells& c, int solveCount, const std::string& solveState) {
    // No icon is shown before the first solve, or when the solve state is not "E".
    if (solveCount < 1 || solveState != "E") return ResultIcon::None;
    if (blank(c.solution)) {
        // A blank solution shows Down only for an ingredient whose second result cell holds a
        // value above 0. Every other blank solution shows nothing.
        if (rule.outOfMixByMaximumPrice && !blank(c.second) && valueOf(c.second) > 0.0) return ResultIcon::Down;
        return ResultIcon::None;
    }
    // A value known only as the bound it passes is not known to meet a limit.
    if (!resultTextValue(c.solution)) return ResultIcon::None;
    const double s = valueOf(c.solution);
    const auto equal = [&](const std::string& cell) { return compareAt(s, valueOf(cell), rule.decimals) == 0; };
    // A fixed value decides on its own: a solution equal to it shows Down, otherwise no icon is
    // shown, and the limits are not looked at.
    if (!blank(c.fixed)) return equal(c.fixed) ? ResultIcon::Down : ResultIcon::None;
    const bool hasLower = !blank(c.lower);
    const bool hasUpper = !blank(c.upper);
    // The upper limit is tested first, so a solution equal at these decimals to both limits shows
    // Up.
    if (hasUpper && equal(c.upper)) return ResultIcon::Up;
    if (hasLower && equal(c.lower)) return ResultIcon::Down;
    return ResultIcon::None;
}

// --- Ingredient order ----------------------------------------------------------------

bool SORTYMGIR(std::vector<ModelRow>& rows, int solveCount, bool savedSolution) {
    // After a solve the rows are ordered by cell 7, and otherwise by cell 11 when a saved solution
    // exists. With neither, nothing is sorted and false is returned.
    int cell = 0;
    if (solveCount != 0)
        cell = 7;
    else if (savedSolution)
        cell = 11;
    if (cell == 0) return false;
    // The largest value comes first. stable_sort keeps rows with equal values, including rows that
    // lack the cell and read as 0, in their order.
    std::stable_sort(rows.begin(), rows.end(), [cell](const ModelRow& a, const ModelRow& b) {
        const double va = a.cellCount() >= cell ? valueOf(a.cell(cell)) : 0.0;
        const double vb = b.cellCount() >= cell ? valueOf(b.cell(cell)) : 0.0;
        return va > vb;
    });
    return true;
}

std::vector<bool> stockViewOf(const std::vector<ModelRow>& rows, const std::vector<std::string>& names,
                              const std::vector<bool>& stock) {
    std::vector<bool> out;
    out.reserve(rows.size());
    for (const ModelRow& r : rows) {
        const std::string name = trimBlanks(r.cell(2));
        const auto it = std::find(names.begin(), names.end(), name);
        const std::size_t n = static_cast<std::size_t>(it - names.begin());
        // A row whose name is not in names, or whose position lies beyond stock, counts as in
        // stock.
        out.push_back(it == names.end() || n >= stock.size() ? true : stock[n]);
    }
    return out;
}

// --- Clipboard --------------------------------------------------------------------------

std::optional<std::string>& GUCLIPCELL() {
    // The cell clipboard is one process-wide value, empty until something is stored in it.
    static std::optional<std::string> clip;
    return clip;
}

bool clipboardEmpty() { return !GUCLIPCELL() || blank(*GUCLIPCELL()); }

std::optional<std::string> pasteSource(std::string_view systemText) {
    // A system clipboard text that is blank apart from its cell end gives no paste source.
    // Otherwise the whole text, cell end included, is returned.
    if (blank(text::withoutCellEnd(systemText))) return std::nullopt;
    return std::string(systemText);
}

// --- Result cells ------------------------------------------------------------------------

const ResultCells& resultCells(Section s) {
    // The cell numbers of each section's result cells. Only nutrients have a nonzero last number
    // (9), and their later cells move up by one. Groups start one cell earlier, at 6, and
    // Combinations use the groups' cells.
    static const ResultCells ym{7, 8, 9, 10, 11, 12, 0};
    static const ResultCells bm{7, 8, 10, 11, 12, 13, 9};
    static const ResultCells bmo{7, 8, 9, 10, 11, 12, 0};
    static const ResultCells grp{6, 7, 8, 9, 10, 11, 0};
    switch (s) {
        case Section::Ingredients: return ym;
        case Section::Nutrients: return bm;
        case Section::Ratios: return bmo;
        default: return grp;
    }
}

ModelList<ModelRow>& sectionRows(Section s) {
    ProblemModel& m = model();
    switch (s) {
        case Section::Ingredients: return m.GAYM;
        case Section::Nutrients: return m.GABM;
        case Section::Groups: return m.GAYMG;
        case Section::Combinations: return m.GAYMK;
        case Section::Ratios: return m.GABMO;
    }
    // This is reached only by a Section value outside the five cases.
    return m.GAYM;
}

namespace {

bool sameNames(Section s, const ModelRow& a, const ModelRow& b) {
    // Rows match by their trimmed name in cell 2, and ratio rows also by cell 3. A row of fewer
    // than three cells matches nothing.
    if (a.cellCount() < 3 || b.cellCount() < 3) return false;
    if (trimBlanks(a.cell(2)) != trimBlanks(b.cell(2))) return false;
    return s != Section::Ratios || trimBlanks(a.cell(3)) == trimBlanks(b.cell(3));
}

void copyCells(const ResultCells& c, const ModelRow& from, ModelRow& to) {
    // Only cells from 2 on that both rows hold are copied, so a cell number of 0 is never copied.
    for (int n : {c.solution, c.second, c.previous, c.diffPrevious, c.saved, c.diffSaved, c.dmBasis})
        if (n >= 2 && n <= from.cellCount() && n <= to.cellCount()) to.cell(n) = from.cell(n);
}

bool isResultCell(const ResultCells& c, int n) {
    // A dmBasis of 0 means the section has none, so cell 0 is never taken as a result cell.
    return n == c.solution || n == c.second || n == c.previous || n == c.diffPrevious || n == c.saved ||
           n == c.diffSaved || (c.dmBasis != 0 && n == c.dmBasis);
}

}  // namespace

void copyResultCells(Section s, const std::vector<ModelRow>& modelRows, std::vector<ModelRow>& gridRows) {
    const ResultCells& c = resultCells(s);
    // Rows are paired by position. A pair whose names differ keeps the grid's own result cells.
    const std::size_t n = std::min(modelRows.size(), gridRows.size());
    for (std::size_t i = 0; i < n; ++i)
        if (sameNames(s, modelRows[i], gridRows[i])) copyCells(c, modelRows[i], gridRows[i]);
}

// --- Write-back -------------------------------------------------------------------------

bool& flagOf(SectionFlag f) {
    ProblemModel& m = model();
    // None and Refused give this static flag, set to false on each call, so a write through it
    // reaches no model flag.
    static bool none = false;
    switch (f) {
        case SectionFlag::Ingredients: return m.GLYMCHANGED;
        case SectionFlag::Nutrients: return m.GLBMCHANGED;
        case SectionFlag::Ratios: return m.GLBMOCHANGED;
        case SectionFlag::Groups: return m.GLYMGCHANGED;
        case SectionFlag::Combinations: return m.GLYMKCHANGED;
        case SectionFlag::None:
        case SectionFlag::Refused: break;
    }
    none = false;
    return none;
}

SectionFlag flagFor(Section s) {
    switch (s) {
        case Section::Ingredients: return SectionFlag::Ingredients;
        case Section::Nutrients: return SectionFlag::Nutrients;
        case Section::Groups: return SectionFlag::Groups;
        case Section::Combinations: return SectionFlag::Combinations;
        case Section::Ratios: return SectionFlag::Ratios;
    }
    return SectionFlag::None;
}

SectionFlag writeBackByName(const std::vector<ModelRow>& gridRows, const std::vector<bool>& stockView,
                            int firstCell, int lastCell) {
    ProblemModel& m = model();
    const auto& names = m.GAYMNAMES.get();
    for (std::size_t i = 0; i < gridRows.size(); ++i) {
        const ModelRow& row = gridRows[i];
        const auto it = std::find(names.begin(), names.end(), trimBlanks(row.cell(2)));
        // Grid rows are matched to model rows by ingredient name, so their order may differ.
        // Unknown names are skipped.
        if (it == names.end()) continue;
        const std::size_t n = static_cast<std::size_t>(it - names.begin());
        if (n >= m.GAYM.size()) continue;
        ModelRow& target = m.GAYM[n];
        // A lastCell of 0 means up to the row's last cell. With firstCell at 1 or less and
        // lastCell at 0, the whole row replaces the model row. Otherwise only the cells from
        // max(firstCell, 2) to the last are copied, so firstCell 4 and lastCell 6 copy cells 4, 5
        // and 6. The code is copied only when firstCell is 1 or less.
        const int last = lastCell == 0 ? row.cellCount() : std::min(lastCell, row.cellCount());
        if (firstCell <= 1 && lastCell == 0) {
            target = row;
        } else {
            if (firstCell <= 1) target.code = row.code;
            for (int k = std::max(firstCell, 2); k <= last && k <= target.cellCount(); ++k) target.cell(k) = row.cell(k);
        }
        // The stock flag of grid row i goes to the model's stock entry for the same ingredient.
        if (i < stockView.size()) {
            auto& stock = m.GAYMSTOK.make();
            if (n < stock.size()) stock[n] = stockView[i];
        }
    }
    // The ingredient section is always reported, even when no row matched.
    return SectionFlag::Ingredients;
}

namespace {

// The name list a section's rows must follow, nullptr for the sections
// without one beside a matrix.
const ModelList<std::string>* namesBeside(Section s) {
    switch (s) {
        case Section::Ingredients: return &model().GAYMNAMES;
        case Section::Nutrients: return &model().GABMNAMES;
        default: return nullptr;
    }
}

bool refusedOutOfStep(Section s, const std::vector<ModelRow>& gridRows, ui::Owner owner) {
    const ModelList<std::string>* names = namesBeside(s);
    // Only ingredient and nutrient lists are checked, so the other sections never refuse here.
    if (!names || rowsFollowNames(gridRows, names->get())) return false;
    const char* list = s == Section::Ingredients ? "feed ingredient" : "nutrient";
    ERRMESS(owner, std::string("Warning..."),
            std::string("The ") + list + " list of this window no longer matches the problem's " + list +
                "s and their matrix.\r\n\r\nIts changes were not taken over; the list is shown again as "
                "the problem holds it.");
    return true;
}

}  // namespace

SectionFlag writeBackReplace(Section s, const std::vector<ModelRow>& gridRows, ui::Owner owner) {
    if (refusedOutOfStep(s, gridRows, owner)) return SectionFlag::Refused;
    // The grid rows replace the section whole, result cells included.
    sectionRows(s).assign(gridRows);
    return flagFor(s);
}

SectionFlag writeBackByPosition(Section s, const std::vector<ModelRow>& gridRows) {
    ModelList<ModelRow>& rows = sectionRows(s);
    const ResultCells& c = resultCells(s);
    const std::size_t n = std::min(rows.size(), gridRows.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Rows are paired by position, and only pairs with equal names are written. The model
        // keeps its own result cells.
        if (!sameNames(s, rows[i], gridRows[i])) continue;
        ModelRow& target = rows[i];
        target.code = gridRows[i].code;
        for (int k = 2; k <= target.cellCount() && k <= gridRows[i].cellCount(); ++k)
            if (!isResultCell(c, k)) target.cell(k) = gridRows[i].cell(k);
    }
    return flagFor(s);
}

namespace {
int sectionWidth(Section s) {
    switch (s) {
        case Section::Ingredients: return kYmCells;
        case Section::Nutrients: return kBmCells;
        case Section::Ratios: return kBmoCells;
        case Section::Groups: return kYmgCells;
        case Section::Combinations: return kYmkCells;
    }
    return kYmCells;
}

// A new row of the section: code 0, the name cell(s) blank at the grid's
// width, every number cell 11 blanks (BOSYMGSAT, BOSBMOSAT, BOSYMKSAT).
ModelRow emptyRow(Section s) {
    ModelRow r;
    // The row gets one text fewer than the section's cell count, the code standing for the first
    // cell. Every text is blank number text, name cells too.
    r.texts.assign(static_cast<std::size_t>(sectionWidth(s) - 1), blankNumberText());
    return r;
}
}  // namespace

SectionFlag writeBackByIdentity(Section s, const std::vector<ModelRow>& gridRows, ui::Owner owner) {
    if (refusedOutOfStep(s, gridRows, owner)) return SectionFlag::Refused;
    ModelList<ModelRow>& rows = sectionRows(s);
    const std::vector<ModelRow>& before = rows.get();
    const ResultCells& c = resultCells(s);
    std::vector<bool> taken(before.size(), false);
    std::vector<ModelRow> out;
    out.reserve(gridRows.size());
    // Each grid row takes the first model row not yet taken that has the same names, so duplicate
    // names pair up in order. A matched row keeps its result cells and takes the rest from the
    // grid. A grid row with no match starts blank and takes every cell, result cells included.
    // Model rows that no grid row matches are dropped, and the result follows the grid's order.
    for (const ModelRow& g : gridRows) {
        std::size_t at = before.size();
        for (std::size_t i = 0; i < before.size(); ++i)
            if (!taken[i] && sameNames(s, before[i], g)) {
                at = i;
                break;
            }
        ModelRow row;
        if (at < before.size()) {
            taken[at] = true;
            row = before[at];
        } else {
            row = emptyRow(s);
        }
        row.code = g.code;
        for (int k = 2; k <= row.cellCount() && k <= g.cellCount(); ++k)
            if (at == before.size() || !isResultCell(c, k)) row.cell(k) = g.cell(k);
        out.push_back(std::move(row));
    }
    // before refers into rows, so the new list is built apart and assigned only after the loop.
    rows.assign(std::move(out));
    return flagFor(s);
}

void writeBackDropLead(const std::vector<std::vector<std::string>>& gridRows, TextMatrix& matrix) {
    std::vector<std::vector<std::string>> out;
    out.reserve(gridRows.size());
    // The first two columns of each grid row are dropped, and a row of two cells or fewer becomes
    // an empty row.
    for (const auto& r : gridRows) out.emplace_back(r.size() > 2 ? r.begin() + 2 : r.end(), r.end());
    matrix.assign(std::move(out));
}

}  // namespace tarvo::rules

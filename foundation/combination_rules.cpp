/*
 * Converts a GAYMKMAT combination row into the definition dialog's two rows and checks the
 * dialog's input. combinationRows finds the "-" member and the plain member among the row's cells
 * and builds each dialog row from GAYM. The other functions judge typed levels, duplicate members,
 * missing fields and name clashes. The model is only read, through model().
 */
#include "foundation/combination_rules.h"

#include <algorithm>

#include "foundation/arrays.h"
#include "foundation/numbers.h"
#include "foundation/result_breakdown.h"
#include "foundation/text_helpers.h"

namespace tarvo {

const char* const kLevelRefused = "The level must be a whole number above 0!";
const char* const kCombinationNameTaken = "Combination available, change name...";

namespace {

// Drops every '-', not just a leading one, so "-3" and "3-" both give "3".
std::string removeMinus(const std::string& text) {
    std::string s;
    for (char c : text)
        if (c != '-') s.push_back(c);
    return s;
}

// The dialog row of ingredient position p (0-based) at `level`.
CombinationRow memberRow(std::size_t p, const std::string& level) {
    const ModelRow& r = model().GAYM[p];
    // A GAYM row with fewer than two cells gives a blank name.
    const std::string name = r.cellCount() >= 2 ? r.cell(2) : std::string();
    return {rightAligned(std::to_string(r.code), 3), name, level};
}

const std::string& cellOf(const std::vector<CombinationRow>& rows, std::size_t row, std::size_t cell) {
    // Out-of-range rows or cells read as this empty string, so callers need no bounds checks.
    static const std::string none;
    return row < rows.size() && cell < rows[row].size() ? rows[row][cell] : none;
}

}  // namespace

CombinationRow emptyCombinationRow() {
    return {"  0", std::string(kCombinationNameWidth, ' '), std::string(kCombinationLevelWidth, ' ')};
}

std::optional<std::vector<CombinationRow>> combinationRows(int row) {
    const ProblemModel& m = model();
    if (row < 1 || static_cast<std::size_t>(row) > m.GAYMKMAT.size()) return std::nullopt;
    const TextRow& cells = m.GAYMKMAT[static_cast<std::size_t>(row - 1)];
    // Only cells that have an ingredient to name, and a row of GAYM to read.
    const std::size_t n = std::min({cells.size(), m.GAYMNAMES.size(), m.GAYM.size()});
    std::optional<std::size_t> first, second;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& c = cells[i];
        // "-0.0000" is skipped too, since the minus is removed before the value is read.
        if (c == "0.0000" || isBlankText(c) || numberTextValue(removeMinus(c)) == 0.0) continue;
        // A later cell of either kind overwrites the earlier index, so only the last "-" cell and
        // the last plain cell count.
        if (c[0] == '-')
            first = i;
        else
            second = i;
    }
    std::vector<CombinationRow> rows(2, emptyCombinationRow());
    // Row 1's level L1 stands in the second member's cell, row 2's level L2
    // in the first member's "-" cell.
    const std::string l1 = second ? cells[*second] : std::string();
    const std::string l2 = first ? removeMinus(cells[*first]) : std::string();
    if (first) rows[0] = memberRow(*first, l1);
    if (second) rows[1] = memberRow(*second, l2);
    return rows;
}

LevelInput combinationLevel(std::string_view typed) {
    if (isBlankText(std::string(typed))) return {true, ""};
    // The check runs on the raw text, so "2,5" is refused before any conversion could turn it into
    // 25.
    if (typed.find_first_of(".,") != std::string_view::npos) return {false, ""};
    const std::string whole = trimBlanks(SDAYA2(typed, 0, 0));
    if (whole.empty()) return {true, ""};  // no digits at all
    if (numberTextValue(whole) == 0.0) return {false, ""};
    return {true, whole};
}

bool ingredientTakenByOtherRow(const std::vector<CombinationRow>& rows, int editedRow, const std::string& name) {
    const std::string wanted = nameKey(name);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // editedRow is 1-based, so index r is skipped when r + 1 matches it; with editedRow 1,
        // only the second row is compared.
        if (static_cast<int>(r) + 1 == editedRow) continue;
        if (nameKey(cellOf(rows, r, 1)) == wanted) return true;
    }
    return false;
}

std::optional<CombinationFault> combinationFault(const std::vector<CombinationRow>& rows,
                                                 const std::string& combinationName) {
    static const CombinationFault faults[] = {
        {"1. No feed ingredient selection has been made!", 1, 2},
        {"1. Feed ingredient layer not entered!", 1, 3},
        {"2. No feed ingredient selection has been made!", 2, 2},
        {"2. Feed ingredient layer not entered!", 2, 3},
    };
    // Faults are checked in the order row 1 name, row 1 level, row 2 name, row 2 level, and the
    // first blank cell found is returned.
    for (const CombinationFault& f : faults) {
        const std::string& cell = cellOf(rows, static_cast<std::size_t>(f.row - 1), static_cast<std::size_t>(f.column - 1));
        if (isBlankText(cell)) return f;
    }
    if (isBlankText(combinationName)) return CombinationFault{"No combination name entered!", 0, 0};
    return std::nullopt;
}

bool combinationNameTaken(const std::string& combinationName) {
    const std::string name = trimBlanks(combinationName);
    // An all-blank name is never reported as taken; an ASCANEXACT result above 0 counts as found.
    return !name.empty() && ASCANEXACT(model().GAYMKNAMES.get(), name) > 0;
}

}  // namespace tarvo

/*
 * Builds the text cells of two result breakdowns from the shared problem model: how much each
 * ingredient in the solution contributes to one nutrient, and one ingredient's nutrient contents
 * as fed and on a dry-matter basis. Names are looked up with ASCANEXACT, which gives 1-based
 * positions with 0 for not found, and these become 0-based rows and columns of GAAMAT. Cells are
 * read through bounds-checked helpers, so short rows count as blank. Marks ('*') are dropped
 * before any number is read, and numbers are right-aligned to fixed widths.
 */
#include "foundation/result_breakdown.h"

#include "foundation/arrays.h"
#include "foundation/numbers.h"

namespace tarvo {

namespace {

// Cell `column` (0-based) of matrix row `row` (0-based); a cell that a
// short row or a missing row lacks counts as blank.
std::string matrixCell(const TextMatrix& matrix, std::size_t row, std::size_t column) {
    if (row >= matrix.size()) return {};
    const TextRow& cells = matrix[row];
    return column < cells.size() ? cells[column] : std::string();
}

// A ModelRow text cell, or "" when the row is shorter.
std::string rowCell(const ModelRow& row, int n) {
    // Cells are numbered from 2 here, so a number below 2 or past the row's count gives blank.
    return n >= 2 && n <= row.cellCount() ? row.cell(n) : std::string();
}

std::string listEntry(const std::vector<std::string>& list, std::size_t i) {
    return i < list.size() ? list[i] : std::string();
}

// A running number or list position in the two-character column.
std::string numberColumn(std::size_t n) { return rightAligned(std::to_string(n), 2); }

std::string fixed(double value, int decimals, std::size_t width) {
    return rightAligned(trimBlanks(numberText(value, decimals)), width);
}

}  // namespace

std::string withoutMarks(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != '*') s.push_back(c);
    return s;
}

double markedTextValue(std::string_view text) { return numberTextValue(withoutMarks(text)); }

// Only pads on the left; text already as wide as `width` or wider comes back unchanged, never cut.
std::string rightAligned(std::string_view text, std::size_t width) {
    std::string s(text);
    if (s.size() < width) s.insert(0, width - s.size(), ' ');
    return s;
}

std::optional<ParticipationTable> participationTable(const std::string& nutrientName,
                                                     const std::string& solutionText) {
    const ProblemModel& m = model();
    const std::string value = withoutMarks(solutionText);
    // A blank solution value gives no table, but a value of zero still gives one with every
    // participation 0.
    if (isBlankText(value)) return std::nullopt;
    const double v = numberTextValue(value);
    const int nutrient = ASCANEXACT(m.GABMNAMES.get(), trimBlanks(nutrientName));
    if (nutrient == 0) return std::nullopt;

    ParticipationTable table;
    double participationSum = 0.0;
    double shareSum = 0.0;
    for (std::size_t i = 0; i < m.GAYM.size(); ++i) {
        const ModelRow& ingredient = m.GAYM[i];
        const std::string share = trimBlanks(withoutMarks(rowCell(ingredient, 7)));
        if (share.empty()) continue;  // not in the solution
        const double s = numberTextValue(share);
        const double content = markedTextValue(matrixCell(m.GAAMAT, static_cast<std::size_t>(nutrient - 1), i));
        const double contribution = content * s / 100.0;
        // For example, a content of 20 in an ingredient with share 50 contributes 10, which for a
        // solution value of 40 is 25.000 percent participation.
        const double participation = v == 0.0 ? 0.0 : MROUND(contribution / v * 100.0, 3);
        participationSum += participation;
        shareSum += s;
        // The running number is the ingredient's position in GAYM, so it skips ingredients not in
        // the solution; the share cell is shown as it stands, marks included.
        table.rows.push_back({numberColumn(i + 1), rowCell(ingredient, 2), rowCell(ingredient, 7),
                              fixed(participation, 3, 8)});
    }
    table.solutionTotal = fixed(shareSum, 3, 11);
    table.participationTotal = fixed(participationSum, 3, 8);
    return table;
}

bool participationAvailable(bool gridHasRows) { return gridHasRows && model().GNSOLCOUNT > 0; }

std::vector<std::string> participationFooter(const ParticipationTable& table) {
    // Under the names the program's own sum sign, byte 0xF1 of its code page,
    // centred in the 30 characters of the name column.
    std::string sign(30, ' ');
    sign[14] = '\xF1';
    return {"#", sign, table.solutionTotal, table.participationTotal};
}

std::optional<std::vector<std::vector<std::string>>> contentRows(const std::string& ingredientName) {
    const ProblemModel& m = model();
    const int column = ASCANEXACT(m.GAYMNAMES.get(), trimBlanks(ingredientName));
    if (column == 0) return std::nullopt;
    const auto col = static_cast<std::size_t>(column - 1);
    const int dmRow = ASCANEXACT(m.GABMNAMES.get(), "DM");
    // Without a DM nutrient the dry matter is 0, and every dry-basis cell other than DM's own then
    // shows zero.
    const double dm = dmRow == 0 ? 0.0 : markedTextValue(matrixCell(m.GAAMAT, static_cast<std::size_t>(dmRow - 1), col));
    const std::string zero = rightAligned("0.0000", 11);

    std::vector<std::vector<std::string>> rows;
    const auto& names = m.GABMNAMES.get();
    for (std::size_t k = 0; k < names.size(); ++k) {
        const std::string& name = names[k];
        // WEIGHT is left out, and rows are numbered by what is kept, so its absence leaves no gap.
        if (name == "WEIGHT") continue;
        const std::string cell = matrixCell(m.GAAMAT, k, col);
        double dry = 0.0;
        if (name == "DM")
            dry = dm;
        else if (dm > 0.0)
            dry = MROUND(markedTextValue(cell) / (dm / 100.0), 4);
        rows.push_back({numberColumn(rows.size() + 1), name, listEntry(m.GABMUNITS.get(), k),
                        isBlankText(cell) ? zero : cell, dry == 0.0 ? zero : fixed(dry, 4, 11)});
    }
    return rows;
}

}  // namespace tarvo

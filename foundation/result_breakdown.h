#pragma once
// What stands behind one row of a formulation grid after a solve.
//
// Two read-only views of the open problem (model()):
//  - participation: for one nutrient, every ingredient of the solution with
//    its share of the mix and how much of the nutrient's solution value it
//    brings, with totals;
//  - content: for one ingredient, every nutrient of the problem as stored and
//    recomputed to a 100 % dry-matter basis.
// Both only read the model. A result text may carry the "*" mark of a broken
// limit before its number; the mark is shown as stored but never read as
// part of a number (numberTextValue would stop at it and read 0).
//
// A name the problem's lists do not hold gives no table at all: the caller
// shows an empty grid rather than the figures of some other row.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/problem_model.h"

namespace tarvo {

// The text without any "*".
std::string withoutMarks(std::string_view text);
// The number of a result or matrix text, marks removed; blank reads 0.
double markedTextValue(std::string_view text);
// `text` right-aligned in `width` characters (a longer text stays whole).
std::string rightAligned(std::string_view text, std::size_t width);

// One participation row: {NUM, YMNAME, YMCOZM, KRATIO}.
struct ParticipationTable {
    std::vector<std::vector<std::string>> rows;
    std::string solutionTotal;       // 11 characters, 3 decimals
    std::string participationTotal;  // 8 characters, 3 decimals
};

// The rows for nutrient `nutrientName` (blanks around it are ignored) whose
// solution text is `solutionText`. Nothing when that text is blank or the
// nutrient is not in GABMNAMES. Ingredients without a solution share are
// left out; NUM is the ingredient's position in GAYM (so numbers may skip).
// A nutrient value of 0 gives every row 0.000. The participation total adds
// the rounded row values, so it may miss 100.000 by their rounding.
std::optional<ParticipationTable> participationTable(const std::string& nutrientName,
                                                     const std::string& solutionText);

// Whether a nutrient grid may open the participation dialog: it has rows
// and a solve has been made since the problem was opened (GNSOLCOUNT > 0).
bool participationAvailable(bool gridHasRows);

// The footer texts of the participation grid's four columns.
std::vector<std::string> participationFooter(const ParticipationTable& table);

// The content rows {NUM, BMNAME, BMUNIT, BMISVAL, BMDMVAL} of ingredient
// `ingredientName`; nothing when GAYMNAMES does not hold it. "WEIGHT" is
// never listed and the rows are numbered 1, 2, 3 ... A blank (or missing)
// matrix cell shows 0.0000 in both value columns. Without "DM", or with a
// DM content of 0 or less, every dry-matter value but DM's own is 0.0000;
// the DM row shows the DM content in both columns.
std::optional<std::vector<std::vector<std::string>>> contentRows(const std::string& ingredientName);

}  // namespace tarvo

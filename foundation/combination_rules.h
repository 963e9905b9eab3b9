#pragma once
// The rules of defining a combination: two ingredients of the open problem
// bound at whole-number levels L1 : L2.
//
// A combination is stored as one row of GAYMKMAT with one cell per
// ingredient: the first member's cell holds "-" followed by L2, the second
// member's cell L1, every other cell "0.0000" (YKKAYDET writes it so). The
// solver reads the row as -L2*x1 + L1*x2 = 0, so the shares stand as L1 : L2.
// The definition dialog shows the pair as two rows {code, name, level}; the
// functions here turn one form into the other and check the input. None of
// them writes the model.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/problem_model.h"

namespace tarvo {

// One row of the definition dialog: {YMKOD, INGNAME, AGRKAT}.
using CombinationRow = std::vector<std::string>;

// Width of the dialog's name column; picked names are padded to it.
inline constexpr std::size_t kCombinationNameWidth = 40;
// Width of the level column.
inline constexpr std::size_t kCombinationLevelWidth = 5;

// The empty row of a new combination: code 0, blank name and level.
CombinationRow emptyCombinationRow();

// The two dialog rows of stored combination `row` (1-based), members and
// levels taken from GAYMKMAT and codes and names from GAYM. Nothing when the
// matrix has no such row. A row that does not hold one "-" cell and one
// other member cell still opens: what is found is shown, the rest left
// blank for the validation to ask for. A cell that reads as 0 (or is blank)
// marks no member; a later cell of the same kind replaces an earlier one;
// cells beyond GAYMNAMES are ignored.
std::optional<std::vector<CombinationRow>> combinationRows(int row);

// The verdict on a typed level.
struct LevelInput {
    bool accepted = false;
    std::string text;  // the stored form: digits without sign or leading zeros, or ""
};
// A level is a whole number above 0. A blank text stays blank (validation
// asks for it later); a text without digits becomes blank; a minus sign and
// other characters are dropped. A decimal point or comma, or a value of 0,
// is refused: a typed 2.5 would otherwise become 25, and 0 would force one
// member out of the mix.
LevelInput combinationLevel(std::string_view typed);

// The message when a typed level is refused.
extern const char* const kLevelRefused;

// True when the other row already holds `name`, compared after TRUPPERQO
// and without surrounding blanks (Barley and BARLEY are one ingredient).
// `editedRow` is the 1-based row being edited.
bool ingredientTakenByOtherRow(const std::vector<CombinationRow>& rows, int editedRow,
                               const std::string& name);

// What is missing in the input, checked in this order; the first fault wins.
struct CombinationFault {
    const char* message;  // shown in a warning box "Warning..."
    int row;              // 1 or 2; 0 for the name field
    int column;           // grid column to go to (2 name, 3 level); 0 for the name field
};
// Nothing when both rows have a name and a level and the name is given.
// A missing row counts as blank.
std::optional<CombinationFault> combinationFault(const std::vector<CombinationRow>& rows,
                                                 const std::string& combinationName);

// True when GAYMKNAMES holds the name (trimmed, exact comparison).
bool combinationNameTaken(const std::string& combinationName);
extern const char* const kCombinationNameTaken;

}  // namespace tarvo

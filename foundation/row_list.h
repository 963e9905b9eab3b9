#pragma once
// The row-list operations the maintenance editors share: their in-memory
// tables are lists of rows whose code field equals the row's position
// (1 for the first), and every operation that adds, removes or moves a row
// renumbers the rows so that this holds again when it ends.
//
// Each operation works on the whole list in memory and in one step (the
// caller hands the result to its grid once), and can apply the same change
// to a companion list kept in step row for row (the animal-type nutrient
// lists beside the nutrient definitions). Positions are 1-based; a position
// out of range changes nothing and answers false.
#include <string>
#include <vector>

namespace tarvo {

struct RowList {
    std::vector<std::vector<std::string>> rows;
    int codeField = 1;  // position of the code field in a row
    int codeWidth = 3;  // the code is written right-aligned in this width
    // The values of a new blank row (also its field count).
    std::vector<std::string> blank;
};

// Writes code = position into every row from `from` to the end.
void renumber(RowList& list, int from = 1);

// A blank row at p (1..size+1): the rows from p on move one place down.
bool insertBlankRow(RowList& list, int p, RowList* companion = nullptr);
// Removes the row at p.
bool removeRow(RowList& list, int p, RowList* companion = nullptr);
// Moves row s to the cursor on row t: from below it lands at t, from above
// at t - 1 (before the row that stood at t); onto itself nothing changes.
// Returns the row it landed on (0 when nothing moved).
int moveRow(RowList& list, int s, int t, RowList* companion = nullptr);
// The first row whose field (by position) is blank; 0 when none.
int firstBlankRow(const RowList& list, int field);
// Removes every row whose field is blank; the number removed.
int removeBlankRows(RowList& list, int field, RowList* companion = nullptr);

}  // namespace tarvo

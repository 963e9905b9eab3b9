#pragma once
// The member sections of a problem: ingredient groups and ingredient
// combinations, each kept as three parallel lists.
//
//   rows    GAYMG / GAYMK        one 11-cell row per group or combination
//   names   GAYMGNAMES / GAYMKNAMES
//   matrix  GAYMGMAT / GAYMKMAT  one row of cells per ingredient (GAYMNAMES)
//
// The solver pairs the k-th name and the k-th matrix row with the k-th row
// that has a name, so everything here speaks of the rank of a row among the
// named rows, not of its record number: a row without a name has neither a
// name entry nor a matrix row. A window edits a copy of the rows (its grid)
// and changes names and matrix at once; the rows follow at its next
// write-back, where MATDUZENLE brings the three lists to one length.
//
// Nothing here talks to the user; callers say what must be said.
#include <optional>
#include <string>
#include <vector>

#include "foundation/problem_model.h"

namespace tarvo::members {

enum class Kind { Groups, Combinations };

// The model's three lists of a section and its two changed flags.
struct MemberLists {
    ModelList<ModelRow>& rows;
    ModelList<std::string>& names;
    TextMatrix& matrix;
    bool& rowsChanged;    // GLYMGCHANGED / GLYMKCHANGED
    bool& matrixChanged;  // GLYMGMATCHANGED / GLYMKMATCHANGED
};
MemberLists listsOf(Kind kind);

// The rank among the named rows of grid row `recNo` (1-based) of a grid
// whose name cells are `gridNames` in record order. A named row answers its
// own rank; a row without a name answers the rank a name given to it would
// take (the named rows before it, plus one).
int namedRank(const std::vector<std::string>& gridNames, int recNo);

// How a definition's matrix row goes in at its rank.
enum class RowAt {
    Replace,  // a named row: its matrix row is rewritten
    Insert,   // a row that gets its name now: name and matrix row go in
};

// Stores a definition's matrix row at `rank`. Insert puts `name` (trimmed)
// into the names and `cells` into the matrix at that rank (at the end when
// the lists are shorter); Replace rewrites the matrix row at that rank and
// appends exactly one row when the matrix has none there. Creates the
// lists when absent and sets the matrix flag.
void storeDefinition(Kind kind, int rank, RowAt at, TextRow cells, const std::string& name = {});

// A group's membership cells for `ingredients` ingredients: "1.0" at the
// 1-based positions of `members`, "0.0" elsewhere, right-aligned in 11.
TextRow groupCells(std::size_t ingredients, const std::vector<int>& members);
// A combination's cells: first member "-" + level 2, second member level 1,
// "0.0000" elsewhere; names found exactly (trimmed) in GAYMNAMES, a name
// not there sets no cell.
TextRow combinationCells(const std::string& ingredient1, const std::string& ingredient2, const std::string& level1,
                         const std::string& level2);

// YGKAYDET: a group's membership row at its rank.
void YGKAYDET(int rank, const std::vector<int>& members, RowAt at, const std::string& name = {});
// YKKAYDET at a rank: a combination's matrix row (combinationCells).
void YKKAYDET(int rank, const std::string& ingredient1, const std::string& ingredient2, const std::string& level1,
              const std::string& level2, RowAt at, const std::string& name = {});

// What a deleted grid row takes with it.
struct DeletedRow {
    bool named = false;      // it had a name: name and matrix row removed
    bool matrixGone = false; // no row is left: the matrix is dropped
};
// Removes the name and matrix row of grid row `recNo` when it had a name
// (at its rank; a rank beyond a list removes nothing from that list) and
// drops the matrix when `rowsLeft` is 0. `gridNames` is the grid before the
// delete.
DeletedRow deleteDefinition(Kind kind, const std::vector<std::string>& gridNames, int recNo, int rowsLeft);

// The codes of rows renumbered after a delete: code k for row k from
// `fromRecNo` on. Answers the rows' new codes, to be put into the grid.
std::vector<long> renumberedCodes(int fromRecNo, int recCount);

// MATDUZENLE: cuts rows, names and matrix to the shorter of names and
// matrix rows (sets the rows flag when it cuts). Answers the trimmed names
// of what it dropped, so the caller can say which.
std::vector<std::string> MATDUZENLE(Kind kind);

// DELKMBRECS's choice: the grid records (ascending) whose trimmed name is
// exactly the name listed for their record in GAYMKDELETED, whatever the
// list's order. `gridNames` are the grid's name cells in record order.
std::vector<int> deletedCombinationRecords(const std::vector<std::string>& gridNames,
                                           const std::vector<std::pair<int, std::string>>& deleted);

}  // namespace tarvo::members

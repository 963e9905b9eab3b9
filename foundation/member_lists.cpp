/*
 * Keeps the group and combination sections' names and matrix rows in step with the grid the user
 * edits, addressing each row by its rank among named rows. listsOf binds the model's lists and
 * flags of a section. storeDefinition and deleteDefinition change names and matrix at a rank from
 * namedRank, with cells from groupCells or combinationCells. MATDUZENLE later cuts rows, names and
 * matrix to one length.
 */
#include "foundation/member_lists.h"

#include <algorithm>

namespace tarvo::members {

namespace {

// Cell texts in 11 characters: a group member, a group non-member, and a combination cell for an
// ingredient outside the pair.
const std::string kGroupMember = "        1.0";
const std::string kGroupOther = "        0.0";
const std::string kCombinationOther = "0.0000";

// A position in a list for rank `rank`: at most one past its end.
std::size_t insertPlace(std::size_t size, int rank) {
    // A rank below 1 counts as 1, and the place is capped at the list size: rank 0 gives 0, rank 5
    // in a list of 3 gives 3, the end.
    return std::min(size, static_cast<std::size_t>(std::max(rank, 1) - 1));
}

}  // namespace

MemberLists listsOf(Kind kind) {
    ProblemModel& m = model();
    if (kind == Kind::Groups) return {m.GAYMG, m.GAYMGNAMES, m.GAYMGMAT, m.GLYMGCHANGED, m.GLYMGMATCHANGED};
    return {m.GAYMK, m.GAYMKNAMES, m.GAYMKMAT, m.GLYMKCHANGED, m.GLYMKMATCHANGED};
}

int namedRank(const std::vector<std::string>& gridNames, int recNo) {
    int rank = 0;
    // Only records before recNo count, never past the grid's end. Example: names {"A", "", "B"}
    // and recNo 3 count "A" and answer 2.
    const int last = std::min(recNo - 1, static_cast<int>(gridNames.size()));
    for (int i = 0; i < last; ++i)
        if (!isBlankText(gridNames[static_cast<std::size_t>(i)])) ++rank;
    return rank + 1;
}

void storeDefinition(Kind kind, int rank, RowAt at, TextRow cells, const std::string& name) {
    MemberLists l = listsOf(kind);
    auto& matrix = l.matrix.make();
    if (at == RowAt::Insert) {
        auto& names = l.names.make();
        // Each place is taken against its own list's size, so names and matrix of different
        // lengths can get their entries at different ranks.
        names.insert(names.begin() + static_cast<long>(insertPlace(names.size(), rank)), trimBlanks(name));
        matrix.insert(matrix.begin() + static_cast<long>(insertPlace(matrix.size(), rank)), std::move(cells));
    } else if (rank >= 1 && static_cast<std::size_t>(rank) <= matrix.size()) {
        matrix[static_cast<std::size_t>(rank - 1)] = std::move(cells);
    } else {
        // A named row whose matrix row is missing gets exactly one, at the end.
        matrix.push_back(std::move(cells));
    }
    l.matrixChanged = true;
}

TextRow groupCells(std::size_t ingredients, const std::vector<int>& members) {
    TextRow cells(ingredients, kGroupOther);
    for (int p : members)
        if (p >= 1 && static_cast<std::size_t>(p) <= ingredients) cells[static_cast<std::size_t>(p - 1)] = kGroupMember;
    return cells;
}

TextRow combinationCells(const std::string& ingredient1, const std::string& ingredient2, const std::string& level1,
                         const std::string& level2) {
    const auto& names = model().GAYMNAMES.get();
    TextRow cells(names.size(), kCombinationOther);
    const auto place = [&](const std::string& name) {
        // A name not found gives names.size(), which the checks below reject.
        return static_cast<std::size_t>(std::find(names.begin(), names.end(), trimBlanks(name)) - names.begin());
    };
    if (const std::size_t p1 = place(ingredient1); p1 < cells.size()) cells[p1] = "-" + trimBlanks(level2);
    // This is written after the first member's cell, so two equal names leave level 1. Example:
    // names {A, B, C}, B and A, levels 2 and 5 give "2", "-5", "0.0000".
    if (const std::size_t p2 = place(ingredient2); p2 < cells.size()) cells[p2] = trimBlanks(level1);
    return cells;
}

void YGKAYDET(int rank, const std::vector<int>& members, RowAt at, const std::string& name) {
    storeDefinition(Kind::Groups, rank, at, groupCells(model().GAYMNAMES.size(), members), name);
}

void YKKAYDET(int rank, const std::string& ingredient1, const std::string& ingredient2, const std::string& level1,
              const std::string& level2, RowAt at, const std::string& name) {
    storeDefinition(Kind::Combinations, rank, at, combinationCells(ingredient1, ingredient2, level1, level2), name);
}

DeletedRow deleteDefinition(Kind kind, const std::vector<std::string>& gridNames, int recNo, int rowsLeft) {
    MemberLists l = listsOf(kind);
    DeletedRow out;
    out.named = recNo >= 1 && static_cast<std::size_t>(recNo) <= gridNames.size() &&
                !isBlankText(gridNames[static_cast<std::size_t>(recNo - 1)]);
    if (out.named) {
        // The rank comes from the grid before the delete and is at least 1, so at - 1 is a valid
        // index once at is within the list.
        const auto at = static_cast<std::size_t>(namedRank(gridNames, recNo));
        if (at <= l.matrix.size()) {
            l.matrix.make().erase(l.matrix.make().begin() + static_cast<long>(at - 1));
            l.matrixChanged = true;
        }
        if (at <= l.names.size()) l.names.make().erase(l.names.make().begin() + static_cast<long>(at - 1));
    }
    if (rowsLeft == 0) {
        // With no grid row left the matrix goes absent even for an unnamed row; the names stay as
        // they are.
        l.matrix.setAbsent();
        l.matrixChanged = true;
        out.matrixGone = true;
    }
    return out;
}

std::vector<long> renumberedCodes(int fromRecNo, int recCount) {
    std::vector<long> codes;
    // Example: (3, 5) gives 3, 4, 5; a start past recCount gives none.
    for (int r = std::max(fromRecNo, 1); r <= recCount; ++r) codes.push_back(r);
    return codes;
}

std::vector<std::string> MATDUZENLE(Kind kind) {
    MemberLists l = listsOf(kind);
    const std::size_t rows = l.matrix.size();
    const std::size_t names = l.names.size();
    if (rows == names) return {};
    const std::size_t keep = std::min(rows, names);
    std::vector<std::string> dropped;
    if (names > keep) {
        for (std::size_t i = keep; i < names; ++i) dropped.push_back(trimBlanks(l.names.get()[i]));
        l.names.make().resize(keep);
    }
    if (rows > keep) {
        // A matrix row without a name: the row's own name, when it has one.
        for (std::size_t i = keep; i < rows && i < l.rows.size(); ++i)
            dropped.push_back(trimBlanks(l.rows.get()[i].cell(2)));
        l.matrix.make().resize(keep);
    }
    // Equal lengths returned early with nothing touched; otherwise rows are cut by index too and
    // the flag is set. Example: 3 names, 5 matrix rows and 5 rows answer the names of rows 4 and 5
    // and leave 3 of each.
    if (l.rows.size() > keep) l.rows.make().resize(keep);
    l.rowsChanged = true;
    return dropped;
}

std::vector<int> deletedCombinationRecords(const std::vector<std::string>& gridNames,
                                           const std::vector<std::pair<int, std::string>>& deleted) {
    std::vector<int> out;
    for (const auto& [rec, name] : deleted) {
        // Records outside the grid, or whose grid name differs from the listed one, are skipped; a
        // record listed twice is kept once.
        if (rec < 1 || static_cast<std::size_t>(rec) > gridNames.size()) continue;
        if (trimBlanks(gridNames[static_cast<std::size_t>(rec - 1)]) != trimBlanks(name)) continue;
        if (std::find(out.begin(), out.end(), rec) == out.end()) out.push_back(rec);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace tarvo::members

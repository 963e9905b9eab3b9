/*
 * Tests the helpers that insert a blank row, remove a row, move a row, and find or drop blank
 * rows. Each helper renumbers the code column so that codes match row positions, and takes the
 * same step on a companion list. Every case builds fresh five-row lists, applies one helper, and
 * checks the return value, the names left, the codes and the companion. A companion whose size
 * differs is expected to make the helper refuse and change nothing.
 */
#include <gtest/gtest.h>

#include "foundation/row_list.h"

using namespace tarvo;

namespace {

// Rows {code, name}; names "a".."e" so that moves are easy to read.
RowList letters(const std::string& names) {
    RowList l;
    l.blank = {"   ", ""};
    // Codes are "  " plus the 1-based position, so "  1".."  5" are three characters wide,
    // matching what expectCodesArePositions expects for fewer than ten rows.
    for (std::size_t i = 0; i < names.size(); ++i) l.rows.push_back({"  " + std::to_string(i + 1), std::string(1, names[i])});
    return l;
}

std::string namesOf(const RowList& l) {
    std::string s;
    // An empty name prints as "_", so a blank row stays visible in expected strings; inserting at
    // 3 gives "ab_cde".
    for (const auto& r : l.rows) s += r[1].empty() ? "_" : r[1];
    return s;
}

void expectCodesArePositions(const RowList& l) {
    for (std::size_t i = 0; i < l.rows.size(); ++i) {
        std::string code = std::to_string(i + 1);
        // Right-aligns the position to width 3, so row 4 expects "  4".
        code.insert(0, 3 - code.size(), ' ');
        EXPECT_EQ(l.rows[i][0], code) << "row " << i + 1;
    }
}

TEST(RowList, InsertRemoveAndMoveKeepCodesEqualToPositions) {
    // Positions are 1-based. Insert at 6 appends after the fifth row and 7 is refused; remove 0 is
    // refused. Moving 5 to 2 puts e at 2 ("aebcd"). Moving 2 to 5 puts b at 4 ("acdbe").
    struct Case {
        const char* what;
        int a, b;
        const char* expected;
        bool changed;
    } cases[] = {
        {"insert", 1, 0, "_abcde", true},
        {"insert", 3, 0, "ab_cde", true},
        {"insert", 6, 0, "abcde_", true},   // at the end
        {"insert", 7, 0, "abcde", false},   // beyond it
        {"remove", 1, 0, "bcde", true},
        {"remove", 3, 0, "abde", true},
        {"remove", 5, 0, "abcd", true},
        {"remove", 0, 0, "abcde", false},
        // From below the row lands on the cursor; from above one before it.
        {"move", 5, 2, "aebcd", true},
        {"move", 2, 5, "acdbe", true},
        {"move", 3, 3, "abcde", false},
        {"move", 1, 5, "bcdae", true},
        {"move", 5, 1, "eabcd", true},
    };
    for (const auto& c : cases) {
        RowList l = letters("abcde");
        // The companion's names v..z line up with a..e, so a shift of 'v' - 'a' maps each back for
        // comparison.
        RowList companion = letters("vwxyz");
        bool changed = false;
        const std::string what = c.what;
        if (what == "insert") changed = insertBlankRow(l, c.a, &companion);
        if (what == "remove") changed = removeRow(l, c.a, &companion);
        // moveRow returns the landing position, or 0 when nothing moved.
        if (what == "move") changed = moveRow(l, c.a, c.b, &companion) > 0;
        SCOPED_TRACE(what + " " + std::to_string(c.a) + " " + std::to_string(c.b));
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(namesOf(l), c.expected);
        expectCodesArePositions(l);
        // The companion took the same step.
        ASSERT_EQ(companion.rows.size(), l.rows.size());
        for (std::size_t i = 0; i < l.rows.size(); ++i) {
            const std::string mine = l.rows[i][1];
            const std::string theirs = companion.rows[i][1];
            // "x" maps back to "c"; an inserted blank row has an empty name in both lists.
            EXPECT_EQ(theirs.empty() ? "" : std::string(1, static_cast<char>(theirs[0] - 'v' + 'a')), mine);
        }
        expectCodesArePositions(companion);
    }
}

TEST(RowList, MoveTellsWhereTheRowLanded) {
    RowList l = letters("abcde");
    // From above, b lands one before the cursor (4). The list is now "acdbe", so e moves from
    // below to 2 and lands there. Same row to same place gives 0.
    EXPECT_EQ(moveRow(l, 2, 5), 4);
    EXPECT_EQ(moveRow(l, 5, 2), 2);
    EXPECT_EQ(moveRow(l, 3, 3), 0);
}

TEST(RowList, BlankRowsAreFoundAndRemoved) {
    RowList l = letters("abcde");
    l.rows[1][1] = "   ";
    l.rows[3][1] = "";
    // Both a spaces-only name and an empty name count as blank; the first is row 2.
    EXPECT_EQ(firstBlankRow(l, 2), 2);
    RowList companion = letters("vwxyz");
    // Both blank rows go, and the companion loses its rows at the same positions (w and y).
    EXPECT_EQ(removeBlankRows(l, 2, &companion), 2);
    EXPECT_EQ(namesOf(l), "ace");
    EXPECT_EQ(namesOf(companion), "vxz");
    expectCodesArePositions(l);
    expectCodesArePositions(companion);
    EXPECT_EQ(firstBlankRow(l, 2), 0);
}

TEST(RowList, ACompanionOutOfStepStopsTheOperation) {
    RowList l = letters("abcde");
    RowList companion = letters("vw");
    // Two companion rows against five: removeRow refuses and leaves l as it was.
    EXPECT_FALSE(removeRow(l, 4, &companion));
    EXPECT_EQ(namesOf(l), "abcde");
    l.rows[4][1] = "";
    // Even with a blank row at 5, nothing is removed while the companion is out of step.
    EXPECT_EQ(removeBlankRows(l, 2, &companion), 0);
}

}  // namespace

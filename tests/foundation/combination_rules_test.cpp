/*
 * Checks the combination rules. A stored GAYMKMAT row holds one cell per ingredient, and
 * combinationRows reads it back into two rows of code, name and level, which YKKAYDET writes
 * again. A negative cell marks the first member and a positive one the second, and each member's
 * level is stored in the other member's cell. Typed levels, ingredient matches across rows,
 * validation order and taken names are checked as well. The fixture loads BARLEY, CORN and SOY as
 * ingredients 1 to 3, with codes 11 to 13.
 */
#include "foundation/combination_rules.h"

#include <gtest/gtest.h>

#include "support/small_model.h"

using namespace tarvo;
using test::padTo;

namespace {

using Rows = std::vector<CombinationRow>;

class CombinationRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::loadSmallModel({{11, "BARLEY", ""}, {12, "CORN", ""}, {13, "SOY", ""}}, {}, {});
    }
    void TearDown() override { resetProblemModel(); }

    // Appends raw cells as one combination, so rows the editor would never write can be opened.
    static void storedRow(std::vector<std::string> cells) { model().GAYMKMAT.make().push_back(std::move(cells)); }
};

TEST_F(CombinationRulesTest, AStoredPairComesBackAsItsTwoRows) {
    // First member SOY at level 2, second member BARLEY at level 3:
    // SOY's cell holds "-3", BARLEY's "2".
    YKKAYDET(1, "SOY", "BARLEY   ", "2", " 3");
    EXPECT_EQ(model().GAYMKMAT[0], (std::vector<std::string>{"2", "0.0000", "-3"}));
    const auto rows = combinationRows(1);
    ASSERT_TRUE(rows);
    // Codes are right-aligned in three characters and names padded to 30; SOY's level 2 comes from
    // BARLEY's cell, BARLEY's 3 from the magnitude of SOY's.
    EXPECT_EQ(*rows, (Rows{{" 13", padTo("SOY", 30), "2"}, {" 11", padTo("BARLEY", 30), "3"}}));
    // Written again from the rows, the stored row is unchanged.
    YKKAYDET(2, (*rows)[0][1], (*rows)[1][1], (*rows)[0][2], (*rows)[1][2]);
    EXPECT_EQ(model().GAYMKMAT[1], model().GAYMKMAT[0]);
}

TEST_F(CombinationRulesTest, OddStoredRowsOpenWithWhatTheyHold) {
    const CombinationRow empty = emptyCombinationRow();
    struct Case {
        const char* what;
        std::vector<std::string> cells;
        Rows expected;
    };
    // A member without a partner shows an empty level, since its level would sit in the missing
    // member's cell; a short row simply lacks the later ingredients.
    const std::vector<Case> cases = {
        {"no member at all", {"0.0000", "0.0000", "0.0000"}, {empty, empty}},
        {"only the first member", {"-4", "0.0000", "0.0000"}, {{" 11", padTo("BARLEY", 30), ""}, empty}},
        {"only the second member", {"0.0000", "5", "0.0000"}, {empty, {" 12", padTo("CORN", 30), ""}}},
        {"a later cell of a kind wins", {"-4", "-6", "5"},
         {{" 12", padTo("CORN", 30), "5"}, {" 13", padTo("SOY", 30), "6"}}},
        {"zero and blank cells mark no member", {"-4", "0", "           "},
         {{" 11", padTo("BARLEY", 30), ""}, empty}},
        {"cells beyond the ingredients are ignored", {"-4", "0.0000", "0.0000", "9"},
         {{" 11", padTo("BARLEY", 30), ""}, empty}},
        {"a short row", {"7"}, {empty, {" 11", padTo("BARLEY", 30), ""}}},
    };
    for (const Case& c : cases) {
        // Clear the stored rows so each case is combination 1.
        model().GAYMKMAT.setAbsent();
        storedRow(c.cells);
        const auto rows = combinationRows(1);
        ASSERT_TRUE(rows) << c.what;
        EXPECT_EQ(*rows, c.expected) << c.what;
    }
    // With one stored row, combination 2 is absent, and 0 is outside the one-based index.
    EXPECT_FALSE(combinationRows(2));
    EXPECT_FALSE(combinationRows(0));
}

TEST_F(CombinationRulesTest, LevelsAreWholeNumbersAboveZero) {
    struct Case {
        const char* typed;
        bool accepted;
        const char* stored;
    };
    const std::vector<Case> cases = {
        {"3", true, "3"},
        {" 03", true, "3"},
        {"-4", true, "4"},     // the sign is dropped
        {"12a", true, "12"},
        {"", true, ""},        // blank stays blank; validation asks for it
        {"   ", true, ""},
        {"abc", true, ""},     // no digit: blank
        {"2.5", false, ""},    // would silently become 25
        {"2,5", false, ""},
        {".", false, ""},
        {"0", false, ""},      // would leave one member out of the mix
        {"000", false, ""},
    };
    for (const Case& c : cases) {
        // Accepted input keeps only its digits, without leading zeros; a separator that would be
        // lost, or a level of zero, is refused.
        const LevelInput in = combinationLevel(c.typed);
        EXPECT_EQ(in.accepted, c.accepted) << '"' << c.typed << '"';
        if (c.accepted) {
            EXPECT_EQ(in.text, c.stored) << '"' << c.typed << '"';
        }
    }
}

TEST_F(CombinationRulesTest, TheOtherRowsIngredientIsTakenWhateverItsCase) {
    // "ısırgan" upper-cases to "ISIRGAN" by the Turkish rule; "İNCİR" is
    // "incir" in capitals, never "INCIR".
    const Rows rows = {{" 11", padTo("ISIRGAN", 40), "2"}, {" 12", padTo("\xDDNC\xDDR", 40), "3"}};
    // Matching trims blanks and folds case by the rule named above; the index is the asking row,
    // one-based, and is skipped, so here row 2 asks and row 1 holds the name.
    EXPECT_TRUE(ingredientTakenByOtherRow(rows, 2, "\xFDs\xFDrgan"));
    EXPECT_TRUE(ingredientTakenByOtherRow(rows, 1, " incir "));
    EXPECT_FALSE(ingredientTakenByOtherRow(rows, 1, "INCIR"));
    EXPECT_FALSE(ingredientTakenByOtherRow(rows, 1, "ISIRGAN"));  // its own row
}

// Faults come in grid order: row 1's ingredient, its level, row 2's ingredient, its level, then
// the name. Row and column point at the cell to fix (2 for ingredient, 3 for level, 0 and 0 for
// the name); an empty list counts as no selection in row 1.
TEST_F(CombinationRulesTest, ValidationAsksInItsOrder) {
    const std::string name40 = padTo("CORN", 40);
    struct Case {
        Rows rows;
        const char* name;
        const char* message;  // nullptr: valid
        int row, column;
    };
    const std::vector<Case> cases = {
        {{}, "K1", "1. No feed ingredient selection has been made!", 1, 2},
        {{emptyCombinationRow(), emptyCombinationRow()}, "", "1. No feed ingredient selection has been made!", 1, 2},
        {{{" 12", name40, "  "}, emptyCombinationRow()}, "", "1. Feed ingredient layer not entered!", 1, 3},
        {{{" 12", name40, "2"}, emptyCombinationRow()}, "", "2. No feed ingredient selection has been made!", 2, 2},
        {{{" 12", name40, "2"}, {" 11", "BARLEY", ""}}, "", "2. Feed ingredient layer not entered!", 2, 3},
        {{{" 12", name40, "2"}, {" 11", "BARLEY", "3"}}, "   ", "No combination name entered!", 0, 0},
        {{{" 12", name40, "2"}, {" 11", "BARLEY", "3"}}, " K1", nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        const auto fault = combinationFault(c.rows, c.name);
        if (!c.message) {
            EXPECT_FALSE(fault);
            continue;
        }
        ASSERT_TRUE(fault) << c.message;
        EXPECT_STREQ(fault->message, c.message);
        EXPECT_EQ(fault->row, c.row) << c.message;
        EXPECT_EQ(fault->column, c.column) << c.message;
    }
}

TEST_F(CombinationRulesTest, NamesTakenCompareExactly) {
    // Names are compared in full, after trimming blanks, with case kept, and a blank name is never
    // taken.
    model().GAYMKNAMES.assign({"CORN-SOY"});
    EXPECT_TRUE(combinationNameTaken(" CORN-SOY "));
    EXPECT_FALSE(combinationNameTaken("corn-soy"));
    EXPECT_FALSE(combinationNameTaken("CORN-SO"));
    EXPECT_FALSE(combinationNameTaken("   "));
}

}  // namespace

/*
 * Tests that turn a loaded small problem into two breakdown tables, checking their exact
 * fixed-width cell text. The participation table lists each ingredient with a share in the
 * solution and what part of a nutrient's value it brings; its footer repeats the totals. The
 * content table lists one ingredient's nutrients as stored and on a dry-matter basis. Each test
 * fills the shared problem model through loadSmallModel, and the fixture clears it afterwards.
 */
#include "foundation/result_breakdown.h"

#include <gtest/gtest.h>

#include "support/small_model.h"

using namespace tarvo;
using test::alignRight;
using test::padTo;

namespace {

using Rows = std::vector<std::vector<std::string>>;

class ResultBreakdownTest : public ::testing::Test {
protected:
    // Both loading and the solve counter change one shared model, so it is reset after every test
    // to keep cases independent.
    void TearDown() override { resetProblemModel(); }
};

// ---------------------------------------------------------------- participation

TEST_F(ResultBreakdownTest, ParticipationOfTheWorkedExample) {
    test::loadSmallModel({{1, "BARLEY", "     60.000"}, {2, "SOYBEAN MEAL", "     40.000"}},
                         {{"WEIGHT", "Kg/Kg"}, {"CP", "%"}},
                         {{"1.0000", "1.0000"}, {"    10.0000", "    20.0000"}});
    const auto t = participationTable("CP  ", "    14.0000");
    ASSERT_TRUE(t);
    // BARLEY brings 60 × 10 / 100 = 6 and SOYBEAN MEAL 40 × 20 / 100 = 8 of the value 14, so 6/14
    // = 42.857 and 8/14 = 57.143.
    EXPECT_EQ(t->rows, (Rows{{" 1", padTo("BARLEY", 30), "     60.000", "  42.857"},
                             {" 2", padTo("SOYBEAN MEAL", 30), "     40.000", "  57.143"}}));
    EXPECT_EQ(t->solutionTotal, "    100.000");
    EXPECT_EQ(t->participationTotal, " 100.000");
    const auto footer = participationFooter(*t);
    ASSERT_EQ(footer.size(), 4u);
    EXPECT_EQ(footer[0], "#");
    // The second footer cell is 30 wide, matching the name column, with one character after 14
    // blanks.
    EXPECT_EQ(footer[1], std::string(14, ' ') + "\xF1" + std::string(15, ' '));
    EXPECT_EQ(footer[2], "    100.000");
    EXPECT_EQ(footer[3], " 100.000");
}

// Which ingredients are listed, and how their shares and marks are read.
TEST_F(ResultBreakdownTest, ParticipationRowsFollowTheSolutionShares) {
    struct Case {
        const char* what;
        const char* nutrientValue;
        // Each share becomes ingredient i's cell 7, the cell that participationTable reads as the
        // solution share.
        std::vector<std::string> shares;  // cell 7 of ingredients 1..4
        Rows expected;
        const char* shareTotal;
        const char* participationTotal;
    };
    // Eleven blanks form an empty share cell, the same width as the filled ones.
    const std::string blank(11, ' ');
    // In the rounding case each ingredient brings 10 × 10 / 100 = 1 of the value 3, giving 33.333
    // three times and a total of 99.999.
    const std::vector<Case> cases = {
        {"blank share not listed, numbers keep the ingredient's position",
         "    10.0000", {blank, "     50.000", blank, "     50.000"},
         {{" 2", padTo("B", 30), "     50.000", "  50.000"}, {" 4", padTo("D", 30), "     50.000", "  50.000"}},
         "    100.000", " 100.000"},
        {"a share of 0 is listed with 0.000",
         "    10.0000", {"      0.000", "    100.000", blank, blank},
         {{" 1", padTo("A", 30), "      0.000", "   0.000"}, {" 2", padTo("B", 30), "    100.000", " 100.000"}},
         "    100.000", " 100.000"},
        {"a marked share counts without its mark and shows with it",
         "    10.0000", {"    *50.000", "     50.000", blank, blank},
         {{" 1", padTo("A", 30), "    *50.000", "  50.000"}, {" 2", padTo("B", 30), "     50.000", "  50.000"}},
         "    100.000", " 100.000"},
        {"a marked nutrient value reads without its mark",
         "   *10.0000", {"    100.000", blank, blank, blank},
         {{" 1", padTo("A", 30), "    100.000", " 100.000"}},
         "    100.000", " 100.000"},
        {"a nutrient value of 0 gives 0.000 everywhere",
         "     0.0000", {"     50.000", "     50.000", blank, blank},
         {{" 1", padTo("A", 30), "     50.000", "   0.000"}, {" 2", padTo("B", 30), "     50.000", "   0.000"}},
         "    100.000", "   0.000"},
        {"the total adds the rounded rows, so it may miss 100",
         "     3.0000", {"     10.000", "     10.000", "     10.000", blank},
         {{" 1", padTo("A", 30), "     10.000", "  33.333"},
          {" 2", padTo("B", 30), "     10.000", "  33.333"},
          {" 3", padTo("C", 30), "     10.000", "  33.333"}},
         "     30.000", "  99.999"},
        {"no ingredient in the mix: no rows, zero totals",
         "    10.0000", {blank, blank, blank, blank}, {}, "      0.000", "   0.000"},
    };
    for (const Case& c : cases) {
        std::vector<test::SmallIngredient> ings;
        const char* names[] = {"A", "B", "C", "D"};
        // Ingredient numbers run 1 to 4 by position, so skipped blank shares leave gaps in the
        // first column of the rows.
        for (int i = 0; i < 4; ++i) ings.push_back({i + 1, names[i], c.shares[static_cast<std::size_t>(i)]});
        // Every ingredient holds 10 of the nutrient, so a share s brings s %.
        test::loadSmallModel(ings, {{"WEIGHT", "Kg/Kg"}, {"P", "%"}},
                             {{"1.0000", "1.0000", "1.0000", "1.0000"},
                              {"    10.0000", "    10.0000", "    10.0000", "    10.0000"}});
        const auto t = participationTable("P", c.nutrientValue);
        ASSERT_TRUE(t) << c.what;
        EXPECT_EQ(t->rows, c.expected) << c.what;
        EXPECT_EQ(t->solutionTotal, c.shareTotal) << c.what;
        EXPECT_EQ(t->participationTotal, c.participationTotal) << c.what;
    }
}

// Availability needs a solve count above zero and a true argument; the model starts each test with
// no solve.
TEST_F(ResultBreakdownTest, ParticipationOpensOnlyAfterASolveOnAGridWithRows) {
    EXPECT_FALSE(participationAvailable(true));  // no solve since the problem was opened
    model().GNSOLCOUNT = 1;
    EXPECT_TRUE(participationAvailable(true));
    EXPECT_FALSE(participationAvailable(false));
}

TEST_F(ResultBreakdownTest, ParticipationNeedsAValueAndAKnownNutrient) {
    test::loadSmallModel({{1, "A", "    100.000"}, {2, "B", "           "}}, {{"WEIGHT", "Kg/Kg"}, {"P", "%"}},
                         {{"1.0000", "1.0000"}, {"    10.0000"}});  // P's row is short: B has no cell
    EXPECT_FALSE(participationTable("P", std::string(11, ' ')));
    EXPECT_FALSE(participationTable("P", "     *"));          // only the mark
    EXPECT_FALSE(participationTable("ZZ", "    10.0000"));    // not a nutrient of the problem
    EXPECT_FALSE(participationTable("p", "    10.0000"));     // names compare exactly
    // Giving B a share makes it listed, even though its P cell is missing.
    model().GAYM[1].cell(7) = "     20.000";
    const auto t = participationTable("P", "    10.0000");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->rows.size(), 2u);
    // B's missing cell counts as 0, so B brings nothing and A alone accounts for the value.
    EXPECT_EQ(t->rows[1][3], "   0.000");  // a cell beyond the short row reads blank
}

// ---------------------------------------------------------------- content

TEST_F(ResultBreakdownTest, ContentAsIsAndOnDryMatter) {
    // WEIGHT comes first but gets no row; rows are numbered from DM, and FAT's blank cell and
    // SOY's missing CA cell both read as 0.
    test::loadSmallModel({{1, "CORN", ""}, {2, "SOY", ""}},
                         {{"WEIGHT", "Kg/Kg"}, {"DM", "%"}, {"CP", "%"}, {"FAT", "%"}, {"CA", "%"}},
                         {{"1.0000", "1.0000"},
                          {"    88.0000", "    90.0000"},
                          {"    20.0000", "    44.0000"},
                          {"           ", "     1.5000"},
                          {"     0.0200"}});  // CA: SOY's cell is missing
    // The trailing blank in "CORN " still matches CORN.
    const auto corn = contentRows("CORN ");
    ASSERT_TRUE(corn);
    // On dry matter, CP is 20 / 88 × 100 = 22.7273 and CA is 0.02 / 88 × 100 = 0.0227, while the
    // DM row shows 88 in both columns.
    EXPECT_EQ(*corn, (Rows{{" 1", "DM", padTo("%", 11), "    88.0000", "    88.0000"},
                           {" 2", "CP", padTo("%", 11), "    20.0000", "    22.7273"},
                           {" 3", "FAT", padTo("%", 11), "     0.0000", "     0.0000"},
                           {" 4", "CA", padTo("%", 11), "     0.0200", "     0.0227"}}));
    const auto soy = contentRows("SOY");
    ASSERT_TRUE(soy);
    EXPECT_EQ((*soy)[3], (std::vector<std::string>{" 4", "CA", padTo("%", 11), "     0.0000", "     0.0000"}));
    // An ingredient that is not in the problem gives no rows at all, which differs from an empty
    // list.
    EXPECT_FALSE(contentRows("BARLEY"));
}

TEST_F(ResultBreakdownTest, ContentWithoutAUsableDryMatter) {
    struct Case {
        const char* what;
        std::vector<test::SmallNutrient> nutrients;
        std::vector<std::vector<std::string>> contents;
        Rows expected;
    };
    // When DM is absent, zero or blank, every dry-matter cell is 0.0000 while the as-is values
    // stay unchanged.
    const std::vector<Case> cases = {
        {"no DM nutrient; WEIGHT leaves no gap in the numbers",
         {{"CP", "%"}, {"WEIGHT", "Kg/Kg"}, {"CA", "%"}}, {{"    20.0000"}, {"1.0000"}, {"     0.5000"}},
         {{" 1", "CP", padTo("%", 11), "    20.0000", "     0.0000"},
          {" 2", "CA", padTo("%", 11), "     0.5000", "     0.0000"}}},
        {"DM of 0", {{"DM", "%"}, {"CP", "%"}}, {{"     0.0000"}, {"    20.0000"}},
         {{" 1", "DM", padTo("%", 11), "     0.0000", "     0.0000"},
          {" 2", "CP", padTo("%", 11), "    20.0000", "     0.0000"}}},
        {"blank DM", {{"DM", "%"}, {"CP", "%"}}, {{"           "}, {"    20.0000"}},
         {{" 1", "DM", padTo("%", 11), "     0.0000", "     0.0000"},
          {" 2", "CP", padTo("%", 11), "    20.0000", "     0.0000"}}},
    };
    for (const Case& c : cases) {
        test::loadSmallModel({{1, "CORN", ""}}, c.nutrients, c.contents);
        const auto rows = contentRows("CORN");
        ASSERT_TRUE(rows) << c.what;
        EXPECT_EQ(*rows, c.expected) << c.what;
    }
}

}  // namespace

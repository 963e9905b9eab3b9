#include <gtest/gtest.h>

#include "foundation/column_tools.h"

using namespace tarvo;

namespace {

const std::string kBlank(11, ' ');

TEST(ColumnToolsTest, ArithmeticCellsFollowTheBlankRules) {
    struct Case {
        char op;
        std::string a, b;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {'*', "   100.0000", "1.1", "   110.0000"},  // price x 1.1, 4 decimals
        {'*', kBlank, "1.1", kBlank},                  // blank prices stay blank
        {'/', "    10.0000", "     0.0000", "     0.0000"},  // / 0 gives 0 when both hold values
        {'/', "    10.0000", kBlank, kBlank},          // / a blank cell: blank
        {'+', kBlank, "5.0000", "     5.0000"},        // + 5 fills blanks
        {'+', kBlank, "0.0000", kBlank},               // + 0 keeps blanks
        {'+', "     2.5000", "0", "     2.5000"},      // + 0 rewrites a value with 4 decimals
        {'-', "     0.0000", kBlank, "     0.0000"},   // a cell that held "0.0000" keeps it
        {'-', "     3.0000", "     3.0000", "     0.0000"},  // both values: 0 is written
        {'-', "     3.0000", kBlank, "     3.0000"},
        {'-', kBlank, "     3.0000", "    -3.0000"},
        {'*', "999999.0000", "10", std::nullopt},      // does not fit: not written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.op) + " [" + c.a + "] [" + c.b + "]");
        EXPECT_EQ(arithmeticCell(c.op, c.a, c.b), c.expected);
    }
}

TEST(ColumnToolsTest, CopiesAreCentredAndQuestionsNameTheFormula) {
    EXPECT_EQ(centredCopy("5.0000"), "  5.0000   ");
    EXPECT_EQ(centredCopy("5"), "     5     ");
    EXPECT_EQ(arithmeticQuestion(false, '*', "FIATI", "1.1000"),
              "To the selected column (FIATI=FIATI*1.1000) process will be applied...");
    EXPECT_EQ(arithmeticQuestion(true, '-', "CP", "DM"), "To the selected column (CP=CP-DM) process wil be applied");
    EXPECT_EQ(arithmeticQuestion(true, 'K', "CP", "DM"), "To the selected column (CP), DM field values wil be copied...");
    EXPECT_EQ(arithmeticQuestion(false, 'K', "CP", "5.0000"), "To the selected column (CP) 5.0000 value wil be copied...");
}

TEST(ColumnToolsTest, InterpolationScalesByTheMacroNutrient) {
    EXPECT_EQ(interpolatedCell("     0.5000", 10, 12), "     0.6000");
    EXPECT_EQ(interpolatedCell(kBlank, 10, 12), kBlank);
    EXPECT_EQ(interpolatedCell("     0.5000", 0, 12), "     0.0000");
}

TEST(ColumnToolsTest, FeedAnalysisColumns) {
    const MineralRow row{"    90.0000", "     1.0000", "     0.2000", "     0.3000", "     0.2000"};
    const MineralUnits percent;
    const MineralUnits other{false, false, false, false};
    struct Case {
        const char* what;
        FeedAnalysis kind;
        MineralRow row;
        MineralUnits units;
        bool computed;
        std::string text;
    };
    MineralRow negativeSodium = row;
    negativeSodium.SODIUM = "    -0.2000";
    MineralRow blankDm = row;
    blankDm.DM = kBlank;
    MineralRow zeroDm = row;
    zeroDm.DM = "     0.0000";
    const std::vector<Case> cases = {
        {"DCAD in %", FeedAnalysis::DCAD, row, percent, true, "   133.8597"},
        {"ED in %", FeedAnalysis::ED, row, percent, true, "   258.8597"},
        {"DCAD in another unit", FeedAnalysis::DCAD, row, other, true, "    13.3860"},
        {"ED in another unit", FeedAnalysis::ED, row, other, true, "    25.8860"},
        // 1000 x (11.1111/39 - 3.3333/35.5) x 0.9: the sodium term drops out
        {"negative sodium adds nothing", FeedAnalysis::ED, negativeSodium, percent, true, "   171.9032"},
        {"blank DM", FeedAnalysis::DCAD, blankDm, percent, false, ""},
        {"DM 0", FeedAnalysis::DCAD, zeroDm, percent, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AnalysisCell cell = feedAnalysisCell(c.kind, c.row, c.units);
        EXPECT_EQ(cell.computed, c.computed);
        if (c.computed) {
            EXPECT_EQ(cell.text, c.text);
        }
    }
}

}  // namespace

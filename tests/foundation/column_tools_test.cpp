#include <gtest/gtest.h>

#include "foundation/column_tools.h"

#include <limits>

using namespace tarvo;

namespace {

const std::string kBlank(11, ' ');
constexpr text::NumberSign kSigned = text::NumberSign::Signed;
constexpr text::NumberSign kUnsigned = text::NumberSign::Unsigned;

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
        EXPECT_EQ(arithmeticCell(c.op, c.a, c.b, 4, kSigned).text, c.expected);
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
    EXPECT_EQ(interpolatedCell("     0.5000", 10, 12, 4, kSigned).text, "     0.6000");
    EXPECT_EQ(interpolatedCell(kBlank, 10, 12, 4, kSigned).text, kBlank);
    EXPECT_EQ(interpolatedCell("     0.5000", 0, 12, 4, kSigned).text, "     0.0000");
    // 0.5 x 1.05 in a column of 1 decimal: 0.525 is rounded and said so.
    const ComputedNumber rounded = interpolatedCell("     0.5000", 100, 105, 1, kSigned);
    EXPECT_EQ(rounded.text, "     0.5000");
    EXPECT_EQ(rounded.roundedFrom, "0.5250");
}

// A computed value takes its field's rule as a typed one: its decimals
// (up to the 4 a cell shows) and its width. It is rounded, half away from
// zero, where typing would refuse more decimals, and not written where
// typing would refuse the width.
TEST(ColumnToolsTest, AComputedValueKeepsItsFieldsDecimalsAndWidth) {
    struct Case {
        double value;
        int decimals;
        std::optional<std::string> text;
        std::string roundedFrom, roundedTo;
    };
    const std::vector<Case> cases = {
        {3350 * 1.05, 0, "  3518.0000", "3517.5000", "3518"},  // ME x 1.05 on a whole-number nutrient
        {3150 * 1.05, 0, "  3308.0000", "3307.5000", "3308"},
        {3517.0, 0, "  3517.0000", "", ""},                     // whole already: nothing to tell
        {12.50, 2, "    12.5000", "", ""},                      // a 2-decimal nutrient keeps 2
        {12.957, 2, "    12.9600", "12.9570", "12.96"},
        {-2.5, 0, "    -3.0000", "-2.5000", "-3"},              // half away from zero
        {0.123456, 6, "     0.1235", "", ""},                   // a cell shows 4: as typing keeps them
        {999999.99996, 4, std::nullopt, "", ""},                // 1000000.0000 is wider than 11
        {-99999.5, 4, "-99999.5000", "", ""},                   // the minus takes a character
        {-999999.5, 4, std::nullopt, "", ""},
        {12345678.4, 0, "12345678.00", "12345678.4000", "12345678"},  // as typing 12345678 stores it
        {123456789012.0, 0, std::nullopt, "", ""},              // 12 digits in 11 characters
        {std::numeric_limits<double>::quiet_NaN(), 4, std::nullopt, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " at " + std::to_string(c.decimals));
        const ComputedNumber n = computedNumber(c.value, c.decimals, kSigned);
        EXPECT_EQ(n.text, c.text);
        if (!c.text) continue;
        EXPECT_EQ(n.roundedFrom, c.roundedFrom);
        EXPECT_EQ(n.roundedTo, c.roundedTo);
    }
}

TEST(ColumnToolsTest, ComputedCellsNameWhatDidNotFitAndWhatWasRounded) {
    ComputedCells cells;
    EXPECT_EQ(cells.take(computedNumber(3350 * 1.05, 0, kSigned), "CORN    "), "  3518.0000");
    EXPECT_EQ(cells.take(computedNumber(10.0, 0, kSigned), "BARLEY"), "    10.0000");
    EXPECT_EQ(cells.take(computedNumber(1e12, 0, kSigned), "ROCK"), std::nullopt);
    EXPECT_EQ(cells.take(computedNumber(100.0 - 150, 3, kUnsigned), "WHEAT "), std::nullopt);
    EXPECT_EQ(cells.notice(),
              std::string(kResultsNotFitting) + "\r\n\r\nROCK\r\n\r\n" + kResultsBelowZero +
                  "\r\n\r\nWHEAT: -50.000\r\n\r\n" + kResultsRounded + "\r\n\r\nCORN: 3517.5000 rounded to 3518");
    EXPECT_EQ(ComputedCells().notice(), "");
}

// A field that takes no number below zero (a price) refuses a computed one
// as the number reader refuses it typed: not written, and named with the
// value it would have held. A result that rounds to 0 is 0, no minus.
TEST(ColumnToolsTest, AComputedValueKeepsItsFieldsSignRule) {
    struct Case {
        double value;
        int decimals;
        text::NumberSign sign;
        std::optional<std::string> text;
        std::string refusedValue;
    };
    const std::vector<Case> cases = {
        {100.0 - 150, 3, kUnsigned, std::nullopt, "-50.000"},  // price 100 - 150
        {100.0 - 150, 3, kSigned, "   -50.0000", ""},          // a nutrient may be below zero
        {-0.00004, 3, kUnsigned, "     0.0000", ""},          // rounds to 0: no minus, stored
        {-0.0006, 3, kUnsigned, std::nullopt, "-0.001"},
        {50.0, 3, kUnsigned, "    50.0000", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + (c.sign == kUnsigned ? " unsigned" : " signed"));
        const ComputedNumber n = computedNumber(c.value, c.decimals, c.sign);
        EXPECT_EQ(n.text, c.text);
        EXPECT_EQ(n.refusedValue, c.refusedValue);
        EXPECT_EQ(n.refusal == ComputedNumber::Refusal::BelowZero, !c.refusedValue.empty());
    }
    // A run that refused only such values still has a box to show.
    ComputedCells refused;
    EXPECT_EQ(refused.take(computedNumber(-50.0, 3, kUnsigned), "CORN"), std::nullopt);
    EXPECT_FALSE(refused.empty());
    // Every computed road of the column tools keeps it.
    EXPECT_EQ(arithmeticCell('-', "   100.0000", "150", 3, kUnsigned).text, std::nullopt);
    EXPECT_EQ(arithmeticCell('-', kBlank, "     3.0000", 3, kUnsigned).text, std::nullopt);
    EXPECT_EQ(copiedCell("    -4.0000", 3, kUnsigned).text, std::nullopt);
    EXPECT_EQ(interpolatedCell("    -4.0000", 10, 12, 3, kUnsigned).text, std::nullopt);
}

// The value a rounding box names is shown with the digits that decide its
// rounding: read back and rounded the same way, it gives the value stored.
// At least the 4 decimals a cell shows; more only where those would round
// the other way.
TEST(ColumnToolsTest, ARoundedValueIsShownWithTheDigitsThatDecideIt) {
    struct Case {
        double value;
        int decimals;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {8.5 / 1.17, 2, "7.26496"},      // 7.2649572...: "7.2650" would round to 7.27
        {7.2649999999, 2, "7.2649999999"},
        {0.04999996, 1, "0.04999996"},
        {-8.5 / 1.17, 2, "-7.26496"},
        {3517.5, 0, "3517.5000"},        // the cell's 4 decimals already decide
        {12.957, 2, "12.9570"},
        {2.675, 2, "2.6750"},            // 2.67499999...: MROUND counts it as a half
        {7.26504, 2, "7.2650"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " at " + std::to_string(c.decimals));
        EXPECT_EQ(roundingShown(c.value, c.decimals), c.shown);
        EXPECT_EQ(MROUND(numberTextValue(c.shown), c.decimals), MROUND(c.value, c.decimals));
    }
    ComputedCells cells;
    cells.take(computedNumber(8.5 / 1.17, 2, kSigned), "CORN");
    EXPECT_EQ(cells.rounded, std::vector<std::string>{"CORN: 7.26496 rounded to 7.26"});
}

TEST(ColumnToolsTest, ACopyFromAnotherColumnTakesTheTargetsDecimals) {
    EXPECT_EQ(copiedCell("    12.5000", 0, kSigned).text, "    13.0000");
    EXPECT_EQ(copiedCell("    12.5000", 0, kSigned).roundedFrom, "12.5000");
    EXPECT_EQ(copiedCell("    12.5000", 2, kSigned).text, "    12.5000");
    EXPECT_EQ(copiedCell(kBlank, 0, kSigned).text, kBlank);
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
        const AnalysisCell cell = feedAnalysisCell(c.kind, c.row, c.units, 4, kSigned);
        EXPECT_EQ(cell.computed, c.computed);
        if (c.computed) {
            EXPECT_EQ(cell.value.text, c.text);
        }
    }
}

}  // namespace

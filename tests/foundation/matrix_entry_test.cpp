// The matrix window's rules without a window: captions and lead texts, the
// rows taken from the model and written back, and the interpolation's
// arithmetic with its refusal of an old value of 0.
#include <gtest/gtest.h>

#include "foundation/formula_codes.h"
#include "foundation/matrix_entry.h"
#include "foundation/numbers.h"
#include "foundation/problem_model.h"

using namespace tarvo;

namespace {

const std::string B = blankNumberText();

TEST(MatrixEntryTest, IngredientCaptionsSpreadWordsOverTwoLines) {
    struct Case {
        const char* name;
        const char* caption;
    };
    const Case cases[] = {
        {"BARLEY", "\r\nBARLEY"},                     // one word: on the second line
        {"SOYBEAN MEAL", "SOYBEAN\r\nMEAL"},
        {"CORN GLUTEN MEAL", "CORN\r\nGLUTEN  MEAL"},  // the rest goes to the last line
        {"FISH.MEAL,65", "FISH.\r\nMEAL, 65"},        // dots and commas cut words too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(matrix::ingredientCaption(c.name), c.caption);
    }
}

TEST(MatrixEntryTest, NutrientLabelAddsTheUnitOnlyWhenThereIsOne) {
    EXPECT_EQ(matrix::nutrientLabel("CP", "%          "), "CP, %");
    EXPECT_EQ(matrix::nutrientLabel("ME", " kcal/kg "), "ME, kcal/kg");
    EXPECT_EQ(matrix::nutrientLabel("DM", "           "), "DM");
    EXPECT_EQ(matrix::nutrientLabel("CA", ""), "CA");
}

class MatrixModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProblemModel();
        ProblemModel& m = model();
        m.GAYMNAMES.assign({"CORN", "SOY"});
        m.GABMNAMES.assign({"WEIGHT", "DM", "CP"});
        m.GABMUNITS.assign({"Kg/Kg", "%", ""});
        std::vector<ModelRow> bm;
        for (long code : {1L, 2L, 7L}) {
            ModelRow r(kBmCells);
            r.code = code;
            bm.push_back(r);
        }
        m.GABM.assign(bm);
        // The CP row is short a cell: the window shows it blank.
        m.GAAMAT.assign({{"     1.0000", "     1.0000"}, {"    88.0000", "    90.0000"}, {"     8.5000"}});
    }
    void TearDown() override {
        formulaCodes().GABMDESC.clear();
        resetProblemModel();
    }
};

TEST_F(MatrixModelTest, RowsCarryCodeAndLabelBeforeTheContents) {
    const std::vector<ModelRow> rows = matrix::matrixRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].code, 1);
    EXPECT_EQ(rows[0].texts, (std::vector<std::string>{"WEIGHT, Kg/Kg", "     1.0000", "     1.0000"}));
    EXPECT_EQ(rows[2].code, 7);
    EXPECT_EQ(rows[2].texts, (std::vector<std::string>{"CP", "     8.5000", B}));
}

TEST_F(MatrixModelTest, WriteBackDropsTheLeadCellsAndSetsTheFlag) {
    std::vector<ModelRow> rows = matrix::matrixRows();
    rows[1].texts[2] = "   -12.0000";
    model().GLAMATCHANGED = false;
    matrix::writeBackMatrix(rows);
    const std::vector<TextRow> expected = {
        {"     1.0000", "     1.0000"}, {"    88.0000", "   -12.0000"}, {"     8.5000", B}};
    EXPECT_EQ(model().GAAMAT.get(), expected);
    EXPECT_TRUE(model().GLAMATCHANGED);
}

TEST_F(MatrixModelTest, DecimalsComeFromTheDefinitionsByExactName) {
    formulaCodes().GABMDESC = {{3, "CP", 2}, {4, "DM ", 0}, {5, "cp", 6}};
    EXPECT_EQ(matrix::rowDecimals(), (std::vector<int>{4, 0, 2}));
}

TEST_F(MatrixModelTest, MacroChoicesLeaveOutWeight) {
    EXPECT_EQ(matrix::macroChoices(), (std::vector<std::string>{"DM", "CP"}));
    EXPECT_EQ(matrix::interpolationPrompt("Barley  ", "ME   "), "Barley->ME Value Enter:");
}

TEST(MatrixInterpolationTest, ScalesByNewOverOldInEachNutrientsDecimals) {
    using Cells = std::vector<std::optional<std::string>>;
    const auto scaled = matrix::scaleAffiliated("    88.0000", "    90.0000",
                                                {"    10.0000", B, "    -4.4000", "999999.0000", "    10.0000"},
                                                {4, 4, 4, 4, 1}, text::NumberSign::Signed);
    ASSERT_TRUE(scaled);
    // 10 x 90 / 88 = 10.22727..., a blank content scales as 0, a minus stays,
    // a value too wide for 11 characters is not written, a nutrient of 1
    // decimal keeps 1 and the rounding is told.
    Cells texts;
    for (const ComputedNumber& n : *scaled) texts.push_back(n.text);
    EXPECT_EQ(texts, (Cells{"    10.2273", "     0.0000", "    -4.5000", std::nullopt, "    10.2000"}));
    EXPECT_FALSE((*scaled)[0].rounded());
    EXPECT_EQ((*scaled)[4].roundedFrom, "10.2273");
}

TEST(MatrixInterpolationTest, AnOldValueOfZeroOrBlankGivesNoProportion) {
    for (const std::string& old : {std::string("     0.0000"), B, std::string()}) {
        SCOPED_TRACE("[" + old + "]");
        EXPECT_FALSE(matrix::scaleAffiliated(old, "    90.0000", {"    10.0000"}, {4}, text::NumberSign::Signed));
    }
}

}  // namespace

#include "foundation/composition_rules.h"

#include <gtest/gtest.h>

#include "foundation/numbers.h"

using namespace tarvo;

namespace {

const std::string kBlank(11, ' ');

// WEIGHT, DM (2 decimals), CP, ARGININ, LYSINE, ME (0 decimals), a blank
// ASH, DMX (a name that only begins with DM), AA with 6 decimals.
CompositionValues sample() {
    return {{"WEIGHT", "     1.0000", 4}, {"DM", "    90.0000", 2},  {"CP", "    10.0000", 4},
            {"ARGININ", "     0.6000", 4}, {"LYSINE", "     0.5000", 4}, {"ME", "  2851.0000", 0},
            {"ASH", kBlank, 2},           {"DMX", "     3.3300", 2}, {"AA", "     0.0001", 6}};
}

// The typed number comes from the number reader, written with the row's
// decimals (four at most); the cell keeps it so, as the matrix does.
TEST(CompositionRules, AcceptedCellValues) {
    struct Case {
        const char* name;
        const char* typed;
        int decimals;
        const char* kept;
    } cases[] = {
        {"CP", "2.50", 2, "       2.50"},  // was "2.5000"
        {"CP", "2.3457", 6, "     2.3457"},
        {"ME", "3518", 0, "       3518"},
        {"CP", "-3.0000", 4, "    -3.0000"},  // as in the matrix, below zero is a value
        {"ED", "-5054.8", 1, "    -5054.8"},
        {"CP", "   ", 4, "           "},
        {" WEIGHT ", "7", 4, "     1.0000"},
        {"WEIGHT", "", 4, "     1.0000"},
    };
    for (const auto& c : cases) EXPECT_EQ(acceptedCellValue(c.name, c.typed, c.decimals), c.kept) << c.typed;
}

TEST(CompositionRules, AnEquationAnswersOnlyIntoADefinedNutrientOtherThanWeight) {
    const std::vector<std::string> defined = {"WEIGHT", "DM", "CP"};
    EXPECT_EQ(refusedEquationResponse(" CP ", defined), std::nullopt);
    EXPECT_EQ(refusedEquationResponse("WEIGHT", defined),
              "WEIGHT reserved field, it cannot be the response of an equation...");
    EXPECT_EQ(refusedEquationResponse("ME", defined),
              "ME is not a defined nutrient, it cannot be the response of an equation...");
    EXPECT_EQ(refusedEquationResponse("cp", defined),
              "cp is not a defined nutrient, it cannot be the response of an equation...");
}

TEST(CompositionRules, DryMatterHalvedRescalesEveryValueButWeightByItsDecimals) {
    CompositionValues v = sample();
    v[1].AVALUE = "    45.0000";
    const auto request = rescaleRequest(v, 1, "    90.0000");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->question(), "Dry Matter changed!\n\nApply interpolation?");
    const ComputedCells cells = applyRescale(v, 1, *request, AA18());
    const std::vector<std::string> expected = {"     1.0000", "    45.0000", "     5.0000", "     0.3000", "     0.2500",
                                               "  1426.0000",  // 1425.5 rounded half up to 0 decimals
                                               kBlank, "     1.6700", "     0.0001"};  // 0.00005 shown with 4
    for (std::size_t i = 0; i < v.size(); ++i) EXPECT_EQ(v[i].AVALUE, expected[i]) << v[i].ABRRE;
    // The user is told of the values rounded to their nutrient's decimals.
    EXPECT_EQ(cells.rounded, (std::vector<std::string>{"ME: 1425.5000 rounded to 1426", "DMX: 1.6650 rounded to 1.67"}));
}

// ED and DCAD take values below zero in the matrix, and so in the form: a
// dry-matter change scales them with the rest (they were left unscaled,
// named as below zero "which their field does not take").
TEST(CompositionRules, DryMatterRescalesValuesBelowZeroOfFieldsThatTakeThem) {
    CompositionValues v = {{"WEIGHT", "     1.0000", 4}, {"DM", "      85.00", 2}, {"CP", "      81.88", 2},
                           {"ED", "    -5352.1", 1},    {"DCAD", "    -5352.1", 1}};
    const auto request = rescaleRequest(v, 1, "      90.00");
    ASSERT_TRUE(request);
    const ComputedCells cells = applyRescale(v, 1, *request, AA18());
    EXPECT_EQ(v[1].AVALUE, "      85.00");  // the value typed, as typed
    EXPECT_EQ(numberTextValue(v[2].AVALUE), 77.33);
    EXPECT_EQ(numberTextValue(v[3].AVALUE), -5054.8);  // -5352.1 / 90 * 85 = -5054.76...
    EXPECT_EQ(numberTextValue(v[4].AVALUE), -5054.8);
    EXPECT_TRUE(cells.belowZero.empty());
    EXPECT_TRUE(cells.notFitting.empty());
}

TEST(CompositionRules, CrudeProteinRescalesTheAminoAcidsByOneFactor) {
    CompositionValues v = sample();
    // The main amino acids as the reference tables name them, and an older
    // spelling that no shipped definition carries.
    for (const char* name : {"METHIONINE", "METICYSTIN", "TRYPTOPHAN", "TRIONIN", "VALIN"})
        v.push_back({name, "     0.4000", 4});
    v[2].AVALUE = "    20.0000";
    const auto request = rescaleRequest(v, 2, "    10.0000");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->question(), "Crude Protein changed!\n\nApply interpolation?");
    applyRescale(v, 2, *request, AA18());
    const CompositionValues before = sample();
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string& name = v[i].ABRRE;
        if (name == "ARGININ") EXPECT_EQ(v[i].AVALUE, "     1.2000");
        else if (name == "LYSINE") EXPECT_EQ(v[i].AVALUE, "     1.0000");
        else if (name == "VALIN") EXPECT_EQ(v[i].AVALUE, "     0.4000");
        else if (i >= before.size()) EXPECT_EQ(v[i].AVALUE, "     0.8000") << name;
        else if (name == "CP") EXPECT_EQ(v[i].AVALUE, "    20.0000");
        else EXPECT_EQ(v[i].AVALUE, before[i].AVALUE) << name;  // DM and the rest untouched
    }
    EXPECT_EQ(AA18().size(), 18u);
}

TEST(CompositionRules, NoQuestionWithoutAScaleFactorOrOutsideDmAndCp) {
    struct Case {
        int row;
        const char* before;
        const char* now;
        bool asks;
    } cases[] = {
        {1, "    90.0000", "    45.0000", true},
        {7, "     3.3300", "     1.0000", false},  // DMX is not DM
        {1, "           ", "    45.0000", false},  // first value into an empty cell
        {1, "     0.0000", "    45.0000", false},  // old 0: no factor
        {1, "    90.0000", "           ", false},  // DM cleared
        {2, "    10.0000", "     0.0000", false},
        {0, "     1.0000", "     1.0000", false},  // WEIGHT
    };
    for (const auto& c : cases) {
        CompositionValues v = sample();
        v[static_cast<std::size_t>(c.row)].AVALUE = c.now;
        EXPECT_EQ(rescaleRequest(v, c.row, c.before).has_value(), c.asks) << c.row << " " << c.before;
    }
}

TEST(CompositionRules, SearchFindsTheFirstNameThatBeginsWithTheText) {
    const std::string idot = "\xDD", dotless = "\xFD";  // İ and ı in 1254
    const std::vector<std::string> names = {"  Barley  ", "Wheat", "Maize", "mais gluten", "M" + dotless + "s" + dotless + "r", "irmik",
                                            idot + "ncir"};
    struct Case {
        std::string typed;
        int found;
    } cases[] = {
        {"ma", 3},
        {" mais ", 4},
        {"MAIS", 0},               // capital I is the dotless one: "mais" upper-cases to MAİS
        {"m" + dotless, 5},        // ı upper-cases to I, so "mı" finds "Mısır"
        {"i", 6},                  // i upper-cases to İ, so both i-names match; the first wins
        {idot + "n", 7},
        {"I", 0},                  // dotless capital: no name begins with it
        {"Barley and more", 0},    // longer than every name
        {"   ", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(findIngredientByName(names, c.typed), c.found) << c.typed;
}

// The matrix holds each feed ingredient's name once, compared as every
// typed name is: trimmed, upper-cased the Turkish way.
TEST(CompositionRules, ANameIsFoundInTheMatrixAsOneNameWhateverItsCaseAndBlanks) {
    const std::string dotless = "\xFD";  // ı in 1254
    const std::vector<std::string> names = {"Barley  ", "Wheat", "M" + dotless + "s" + dotless + "r", "", "CORN-2"};
    struct Case {
        std::string name;
        int skip;
        int found;
    } cases[] = {
        {"barley", 0, 1},
        {"  WHEAT ", 0, 2},
        {"MISIR", 0, 3},           // ı upper-cases to I
        {"misir", 0, 0},           // i upper-cases to İ: another name
        {"Wheat", 2, 0},           // its own row left out
        {"", 0, 0},                // a blank name is no ingredient's
        {"   ", 0, 0},
        {copyName("corn"), 0, 5},  // the copy Save as would make
    };
    for (const auto& c : cases) EXPECT_EQ(matrixRowNamed(names, c.name, c.skip), c.found) << c.name;
    EXPECT_EQ(copyName("Soybean meal  "), "Soybean meal-2");
    EXPECT_EQ(copyName(std::string(30, 'x')), std::string(28, 'x') + "-2");  // within the 30 of YM_ADI
}

}  // namespace

#include "foundation/composition_equations.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/equation_tables.h"
#include "foundation/tables.h"
#include "platform/paths/paths.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

namespace fs = std::filesystem;
using namespace tarvo;

namespace {

const std::string kBlankFormula(11, ' ');

CompositionValues rows() {
    return {{"WEIGHT", "     1.0000", 4}, {"DM", "    90.0000", 2}, {"CP", "    10.0000", 4},
            {"ME", kBlankFormula, 0},            {"NE", kBlankFormula, 4},          {"ASH", "     5.0000", 2}};
}

std::string valueOf(const CompositionValues& v, const std::string& name) {
    for (const auto& r : v)
        if (r.ABRRE == name) return r.AVALUE;
    return "(none)";
}

TEST(CompositionEquations, GeneralRunTakesMarkedEquationsAndChainsThem) {
    const std::vector<GeneralEquationRow> table = {
        {true, " ME ", "[DM]*10 + [CP]"},  // 910
        {false, "ASH", "99"},               // not marked
        {true, "NE", "[ME]/2"},             // reads the ME just stored
    };
    CompositionValues v = rows();
    const auto out = runFormEquations(v, generalRunEquations(table), true, EquationRun::General);
    EXPECT_EQ(out.stored, 2);
    EXPECT_TRUE(out.messages.empty());
    EXPECT_EQ(valueOf(v, "ME"), "   910.0000");
    EXPECT_EQ(valueOf(v, "NE"), "   455.0000");
    EXPECT_EQ(valueOf(v, "ASH"), "     5.0000");
    EXPECT_TRUE(changedAfterRun(EquationRun::General, out));
}

TEST(CompositionEquations, WhatIsStoredForEmptyAndForAll) {
    struct Case {
        const char* response;
        const char* text;
        bool emptyOnly;
        std::string kept;
        int failed;
        std::vector<std::string> notComputed;  // named as not calculated
    } cases[] = {
        {"ASH", "1/0", true, "     5.0000", 0, {}},   // filled: skipped unseen, however faulty
        {"ASH", "[CP]*2", false, "    20.0000", 0, {}},
        // -1 not stored: the value kept is said, not taken for a calculated one
        {"ASH", "0-1", false, "     5.0000", 0, {"ASH: the equation gives -1.0000; ASH keeps 5.0000"}},
        {"ASH", "[CP]-[CP]", false, "     5.0000", 0, {"ASH: the equation gives 0.0000; ASH keeps 5.0000"}},
        {"ME", "0", true, kBlankFormula, 0, {"ME: the equation gives 0.0000; ME stays empty"}},  // 0 not stored
        {"ME", "0.00004", true, "     0.0000", 0, {}},  // above 0: stored, rounded
        {"NE", "12.34567", true, "    12.3457", 0, {}},
        // ME keeps no decimals: its result is rounded to them, as typing
        // 12.34567 there would be refused
        {"ME", "12.34567", true, "    12.0000", 0, {}},
        // rounded once from 4.44496 to ASH's 2 decimals, never through 4.4450
        {"ASH", "[CP]*0.444496", false, "     4.4400", 0, {}},
        {"ME", "[ME]+[NOSUCH]+1", true, "     1.0000", 0, {}},  // unknown and empty read 0
        {"ME", "[ DM ]+1", true, "     1.0000", 0, {}},  // blanks inside brackets: no row, reads 0
        {"ME", "[DM+1", true, kBlankFormula, 1, {}},          // unclosed "["
        {"NE", "1000000", true, kBlankFormula, 1, {}},        // does not fit 11 characters with 4 decimals
        {"NOSUCH", "1/0", false, kBlankFormula, 0, {}},       // response without a row: not evaluated
        {"WEIGHT", "[DM]*2", false, "     1.0000", 0, {}},  // an old WEIGHT equation never overwrites it
    };
    for (const auto& c : cases) {
        CompositionValues v = rows();
        const auto out = runFormEquations(v, {{c.response, c.text}}, c.emptyOnly, EquationRun::General);
        if (std::string(c.response) != "NOSUCH") {
            EXPECT_EQ(valueOf(v, c.response), c.kept) << c.text;
        }
        EXPECT_EQ(out.failed, c.failed) << c.text;
        EXPECT_EQ(out.messages.size(), static_cast<std::size_t>(c.failed)) << c.text;
        EXPECT_EQ(out.notComputed, c.notComputed) << c.text;
    }
}

TEST(CompositionEquations, AResultRoundedToItsNutrientsDecimalsIsNamed) {
    CompositionValues v = rows();
    const auto out = runFormEquations(v, {{"ME", "[DM]*39.1234"}, {"NE", "[CP]/3"}}, false, EquationRun::General);
    EXPECT_EQ(valueOf(v, "ME"), "  3521.0000");  // 3521.106, ME keeps no decimals
    EXPECT_EQ(valueOf(v, "NE"), "     3.3333");  // NE keeps the 4 a cell shows
    EXPECT_EQ(out.computed.rounded, std::vector<std::string>{"ME: 3521.1060 rounded to 3521"});
    EXPECT_NE(out.computed.notice().find("ME: 3521.1060 rounded to 3521"), std::string::npos);
}

// "For All Nut." over a fish meal whose NFE was typed: the equation gives
// less than 0, so NFE keeps the typed value, and the run says so beside the
// values it did calculate.
TEST(CompositionEquations, ValuesNotCalculatedAreNamedWithWhatTheyKeep) {
    CompositionValues v = {{"WEIGHT", "     1.0000", 4}, {"DM", "    92.0000", 2}, {"CP", "    65.0000", 2},
                           {"EE", "     9.8720", 2},   {"CF", "     0.5000", 2}, {"ASH", "    18.5000", 2},
                           {"NFE", "     3.0000", 2},  {"ME", kBlankFormula, 0}};
    const auto out = runFormEquations(
        v, {{"NFE", "[DM]-[CP]-[EE]-[CF]-[ASH]"}, {"ME", "[CP]*40"}, {"CF", "[NFE]-10"}}, false, EquationRun::General);
    EXPECT_EQ(valueOf(v, "NFE"), "     3.0000");
    EXPECT_EQ(valueOf(v, "ME"), "  2600.0000");
    EXPECT_EQ(out.stored, 1);
    EXPECT_EQ(notComputedText(out),
              "These values were not calculated: their equation gives 0 or less, and only a value above 0 is "
              "stored.\r\n"
              "\r\nNFE: the equation gives -1.8720; NFE keeps 3.0000"
              "\r\nCF: the equation gives -7.0000; CF keeps 0.5000");
    // A run that calculated everything says nothing more.
    EXPECT_EQ(notComputedText(runFormEquations(v, {{"ME", "[CP]*41"}}, false, EquationRun::General)), "");
}

TEST(CompositionEquations, FailuresAreReportedOnceEachAndTheRunGoesOn) {
    CompositionValues v = rows();
    const auto out = runFormEquations(v, {{"ME", "2*"}, {"NE", "[CP]+1"}, {"ASH", "[CP]/0"}}, false,
                                      EquationRun::General);
    EXPECT_EQ(valueOf(v, "NE"), "    11.0000");
    EXPECT_EQ(valueOf(v, "ASH"), "     5.0000");
    ASSERT_EQ(out.messages.size(), 2u);
    EXPECT_EQ(out.messages[0], "Process error... :Operand expected\r\n\r\nCheck the ME equation!");
    EXPECT_EQ(out.messages[1], "Process error... :Division by zero\r\n\r\nCheck the ASH equation!");
    // A value was stored: Save must see it although equations failed.
    EXPECT_TRUE(changedAfterRun(EquationRun::General, out));
    EXPECT_FALSE(changedAfterRun(EquationRun::General, {0, 1, {"x"}, {}}));
    EXPECT_TRUE(changedAfterRun(EquationRun::IngredientType, {0, 1, {"x"}, {}}));
    EXPECT_EQ(formEquationMessage(EquationRun::IngredientType, "Operand expected", "ME"),
              "Process Error... :Operand expected\r\n\r\nCheck the ME equation!");
}

// What the editors refuse to store: a text the evaluator cannot read, in
// its own words, or a reference to no defined nutrient. A division that
// only values can make impossible is an equation all the same.
TEST(CompositionEquations, AnEquationTheEvaluatorCannotReadIsRefusedWithItsReason) {
    const std::vector<std::string> names = {"WEIGHT", "DM  ", "CP"};
    struct Case {
        const char* text;
        std::optional<std::string> refusal;
    } cases[] = {
        {"[DM]1/^2", "Operator expected"},  // the buttons' "Inverted square" after a name
        {"[DM]++3.0000", "Operand expected"},
        {"([DM]", "Missing closing parenthesis"},
        {"[DM]+2.00002.0000", "Malformed number"},  // a number left twice
        {"[DM", "Missing closing bracket of a nutrient reference"},
        {"   ", "Empty expression"},
        {"[ME]*2", "Nutrient reference without a value: [ME]"},
        {"[ DM ]+1", "Nutrient reference without a value: [ DM ]"},  // the run reads it as 0
        {"[DM]+-2.0000-2.0000", std::nullopt},
        {"([DM]-[CP])/([CP]-[CP])", std::nullopt},
        {" [WEIGHT]^0.5 ", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(equationTextRefusal(c.text, names), c.refusal) << c.text;
}

TEST(CompositionEquations, TypeRunBaseTypeAndDerivedType) {
    const std::vector<TypeEquationRow> table = {
        {"CEREAL", "ME", "[DM]*10", ""},       {"CEREAL", "NE", "[ME]/2", ""},
        {"CEREAL", "ASH", "[CP]/10", ""},      {"OATS", "ME", "[DM]*20", "CEREAL"},
        {"OATS", "ASH", "77", ""},  // a derived type's other records are not run
    };
    CompositionValues base = rows();
    base[5].AVALUE = kBlankFormula;
    runFormEquations(base, typeRunEquations(table, "CEREAL"), true, EquationRun::IngredientType);
    EXPECT_EQ(valueOf(base, "ME"), "   900.0000");
    EXPECT_EQ(valueOf(base, "NE"), "   450.0000");
    EXPECT_EQ(valueOf(base, "ASH"), "     1.0000");

    CompositionValues derived = rows();
    derived[5].AVALUE = kBlankFormula;
    runFormEquations(derived, typeRunEquations(table, " OATS "), true, EquationRun::IngredientType);
    EXPECT_EQ(valueOf(derived, "ME"), "  1800.0000");  // its own ME, the base's ME left out
    EXPECT_EQ(valueOf(derived, "NE"), "   900.0000");
    EXPECT_EQ(valueOf(derived, "ASH"), "     1.0000");
}

class CompositionEquationTables : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = tmp_.path("sys");
        fs::create_directories(dir_.fs());
        setReferenceFolderSource([this] { return dir_; });
    }
    void TearDown() override { setReferenceFolderSource(nullptr); }
    paths::Path dir_;
    test::TempFolders tmp_;
    test::ScopedScriptedUi ui_;
};

TEST_F(CompositionEquationTables, ReadsTheTablesAndSaysWhenOneIsMissing) {
    EXPECT_FALSE(readGeneralEquations());
    EXPECT_TRUE(GETYMTIPI().empty());
    ASSERT_EQ(ui_->messages().size(), 2u);
    EXPECT_EQ(ui_->messages()[0].caption + "|" + ui_->messages()[0].text, "Warning...|No GBMFORMULAS.DBF file exist!");
    EXPECT_EQ(ui_->messages()[1].text, "No INGFORMULAS.DBF file exist..!");

    ASSERT_TRUE(CREATEFORMULDBF(EquationTableKind::IngredientType, nullptr));
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(equationTablePath(EquationTableKind::IngredientType), dbf::Share::Exclusive));
        for (const char* type : {"OATS", " CEREAL", "OATS"}) {
            ASSERT_TRUE(t.append());
            t.put("INGTIP", type);
            t.put("CEV_BM", "ME");
        }
    }
    EXPECT_EQ(GETYMTIPI(), (std::vector<std::string>{"OATS", "CEREAL"}));
    EXPECT_EQ(ui_->messages().size(), 2u);
}

}  // namespace

/*
 * Tests the shared problem model: its side-by-side lists of ingredients, nutrients, combinations
 * and groups, and the free functions that reset, grow, shrink and cross-check them. A fixture
 * resets the single model around each test. Helpers fill ingredient rows and names, a
 * nutrient-by-ingredient text matrix, and two-ingredient combinations. Tests that talk to the user
 * first queue scripted answers and choices, make the call, then inspect the recorded messages and
 * choice calls.
 */
#include "foundation/problem_model.h"

#include <gtest/gtest.h>

#include "support/scripted_ui.h"

using namespace tarvo;

namespace {

class ProblemModelTest : public ::testing::Test {
protected:
    // model() is one shared instance, so each test starts and ends from a reset state; tests that
    // loop over cases also reset between them.
    void SetUp() override { resetProblemModel(); }
    void TearDown() override { resetProblemModel(); }

    // n ingredients named I1..In, each with its GAAMAT cells "c<row>.<col>".
    static void ingredients(int n, int nutrients) {
        ProblemModel& m = model();
        for (int j = 1; j <= n; ++j) {
            ModelRow r(kYmCells);
            r.code = j;
            // Cell 2 carries the same name as the names list, which the in-step check compares.
            r.cell(2) = "I" + std::to_string(j);
            m.GAYM.make().push_back(r);
            m.GAYMNAMES.make().push_back("I" + std::to_string(j));
        }
        for (int i = 1; i <= nutrients; ++i) {
            m.GABMNAMES.make().push_back("N" + std::to_string(i));
            TextRow row;
            // Row i is nutrient i with one cell per ingredient, so ingredients(3, 2) builds {c1.1,
            // c1.2, c1.3} and {c2.1, c2.2, c2.3}.
            for (int j = 1; j <= n; ++j) row.push_back("c" + std::to_string(i) + "." + std::to_string(j));
            m.GAAMAT.make().push_back(row);
        }
    }

    static void combination(const std::string& name, const std::string& a, const std::string& b) {
        ProblemModel& m = model();
        ModelRow r(kYmkCells);
        r.cell(2) = name + "   ";
        m.GAYMK.make().push_back(r);
        m.GAYMKNAMES.make().push_back(name);
        // The index passed is the 1-based position of the row just appended, so each call
        // describes the newest combination.
        YKKAYDET(static_cast<int>(m.GAYMK.size()), a, b, "30.000", "70.000");
    }
};

TEST_F(ProblemModelTest, AbsentListsReadEmptyAndResetClosesTheProblem) {
    ProblemModel& m = model();
    EXPECT_FALSE(m.GAYM.present());
    EXPECT_EQ(m.GAYM.size(), 0u);
    ingredients(2, 2);
    // Every flag and counter is made non-default so the reset's clearing can be observed.
    m.GLAMATCHANGED = m.GLYMSAVED = m.GLBMRESPEND = true;
    m.GNSOLCOUNT = 3;
    m.GFCOST = 1.5;
    m.GFTOTAL = 100.0;
    m.GCSOLSTATE = "E";
    m.GARESYM = {{"a", "b"}};
    m.GAYMKDELETED = {{1, "K"}};

    // Two ingredients by two nutrients is enough for the data-ready flag to come on.
    MI_ENADISABLE(true);
    EXPECT_TRUE(m.GLDATAREADY);

    MI_ENADISABLE(false);
    EXPECT_FALSE(m.GAYM.present());
    EXPECT_FALSE(m.GAAMAT.present());
    EXPECT_FALSE(m.GLAMATCHANGED || m.GLYMSAVED || m.GLBMRESPEND || m.GLDATAREADY);
    EXPECT_EQ(m.GNSOLCOUNT, 0);
    EXPECT_EQ(m.GFCOST, 0.0);
    EXPECT_EQ(m.GCSOLSTATE, "");
    // Left as they are by the reset.
    EXPECT_EQ(m.GFTOTAL, 100.0);
    EXPECT_EQ(m.GARESYM.size(), 1u);
    EXPECT_EQ(m.GAYMKDELETED.size(), 1u);
}

TEST_F(ProblemModelTest, DataReadyNeedsTwoRowsOfTwoCells) {
    // Readiness needs at least two ingredients and two nutrient rows; one short on either side
    // keeps it off.
    const struct { int ingredients, nutrients; bool ready; } cases[] = {
        {0, 0, false}, {2, 1, false}, {1, 2, false}, {2, 2, true},
    };
    for (const auto& c : cases) {
        resetProblemModel();
        ingredients(c.ingredients, c.nutrients);
        MI_ENADISABLE(true);
        EXPECT_EQ(model().GLDATAREADY, c.ready) << c.ingredients << "x" << c.nutrients;
    }
}

TEST_F(ProblemModelTest, StockArrayAndSavedSolution) {
    ingredients(3, 1);
    // With no list yet, the stock list gets one true per ingredient.
    STOKARRAY();
    EXPECT_EQ(model().GAYMSTOK.get(), std::vector<bool>({true, true, true}));
    model().GAYMSTOK[1] = false;
    STOKARRAY();  // an existing list stays
    EXPECT_FALSE(model().GAYMSTOK[1]);

    model().GAYM[0].cell(11) = "     10.125";
    model().GAYM[2].cell(11) = "     20.250";
    // The saved total sums cell 11 over the ingredient rows: 10.125 + 20.250 = 30.375, with the
    // untouched middle row adding nothing.
    KAYITLICOZUM();
    EXPECT_TRUE(model().GLYMSAVED);
    EXPECT_FALSE(model().GLBMSAVED);
    EXPECT_DOUBLE_EQ(model().GFSAVEDTOTAL, 30.375);
}

TEST_F(ProblemModelTest, CombinationRowLayout) {
    ingredients(3, 1);
    combination("K1", "I3", "I1");
    // The second ingredient gets the first value and the first ingredient the negated second, each
    // in its own column: I1 gets 30.000, I3 gets -70.000, and I2 stays 0.0000.
    EXPECT_EQ(model().GAYMKMAT[0], TextRow({"30.000", "0.0000", "-70.000"}));
    EXPECT_TRUE(model().GLYMKMATCHANGED);
}

TEST_F(ProblemModelTest, ColumnAndRowRemoval) {
    ingredients(3, 2);
    ProblemModel& m = model();
    DELMATCOL(4);  // beyond the last cell
    EXPECT_FALSE(m.GLAMATCHANGED);
    // Column indices are 1-based, so column 2 takes the middle cell out of every row.
    DELMATCOL(2);
    EXPECT_TRUE(m.GLAMATCHANGED);
    EXPECT_EQ(m.GAAMAT[0], TextRow({"c1.1", "c1.3"}));
    EXPECT_EQ(m.GAAMAT[1], TextRow({"c2.1", "c2.3"}));
    // Row 3 is past the two existing rows, so nothing changes.
    DELMATROW(3);
    EXPECT_EQ(m.GAAMAT.size(), 2u);
    DELMATROW(1);
    EXPECT_EQ(m.GAAMAT[0], TextRow({"c2.1", "c2.3"}));
    DELGMATCOL(1);  // empty matrix
    EXPECT_FALSE(m.GLYMGMATCHANGED);
}

TEST_F(ProblemModelTest, AddingCellsAndRows) {
    ProblemModel& m = model();
    m.GABMNAMES.make() = {"WEIGHT", "DM"};
    EXPECT_TRUE(ADDMATCOL(3));  // two above the current count: one cell only
    ASSERT_EQ(m.GAAMAT.size(), 2u);
    EXPECT_EQ(m.GAAMAT[0].size(), 1u);
    // A new cell holds eleven blanks, the width of a blank value.
    EXPECT_EQ(m.GAAMAT[1][0], "           ");
    // The new row is as wide as the existing rows.
    ADDMATROW(3);
    ASSERT_EQ(m.GAAMAT.size(), 3u);
    EXPECT_EQ(m.GAAMAT[2].size(), 1u);
}

TEST_F(ProblemModelTest, EightySixthIngredientIsRefused) {
    test::ScopedScriptedUi ui;
    ingredients(kMaxIngredients, 2);
    // The check passes only while the requested number of extra ingredients still fits under the
    // limit.
    EXPECT_TRUE(ingredientRoomFor(nullptr, 0));
    EXPECT_FALSE(ingredientRoomFor(nullptr, 1));
    const auto before = model().GAAMAT.get();
    EXPECT_FALSE(ADDMATCOL(kMaxIngredients + 1));
    EXPECT_EQ(model().GAAMAT.get(), before);
    // The two refused calls leave two messages, both shown with the warning caption.
    ASSERT_EQ(ui->messages().size(), 2u);
    EXPECT_EQ(ui->messages()[0].caption, "Warning...");
    EXPECT_NE(ui->messages()[0].text.find("85 feed ingredients"), std::string::npos);
}

TEST_F(ProblemModelTest, CombinationMatrixIsWidenedWithZeros) {
    ingredients(2, 1);
    combination("K1", "I1", "I2");
    model().GAYMNAMES.make().push_back("I3");
    model().GAYMNAMES.make().push_back("I4");
    // Each combination row is padded with "0.0000" up to the count of ingredient names, here from
    // 2 cells to 4.
    KOMBMATDENGE();
    EXPECT_EQ(model().GAYMKMAT[0], TextRow({"-70.000", "30.000", "0.0000", "0.0000"}));
}

TEST_F(ProblemModelTest, GroupOfEachNewIngredientIsAsked) {
    test::ScopedScriptedUi ui;
    ingredients(2, 1);
    ProblemModel& m = model();
    m.GAYMGNAMES.make() = {"G1", "G2"};
    m.GAYMG.make() = {ModelRow(kYmgCells), ModelRow(kYmgCells)};
    m.GAYMGMAT.make() = {{"1.0000", "0.0000"}, {"0.0000", "1.0000"}};
    for (const char* n : {"I3", "I4", "I5"}) m.GAYMNAMES.make().push_back(n);
    // Choices are used in order, one for each ingredient beyond the group matrix's width: I3 takes
    // the second group, I4 none (0), I5 the first.
    ui->choose(1, 2);
    ui->choose(2, 0);
    ui->choose(1, 1);
    ASKGRUPNAME(nullptr);
    // Each new ingredient becomes a column holding 1.0000 in its chosen group's row and 0.0000
    // elsewhere.
    EXPECT_EQ(m.GAYMGMAT[0], TextRow({"1.0000", "0.0000", "0.0000", "0.0000", "1.0000"}));
    EXPECT_EQ(m.GAYMGMAT[1], TextRow({"0.0000", "1.0000", "1.0000", "0.0000", "0.0000"}));
    EXPECT_TRUE(m.GLYMGCHANGED);
    ASSERT_EQ(ui->choiceCalls().size(), 3u);
    EXPECT_EQ(ui->choiceCalls()[0].name, "I3");
    EXPECT_EQ(ui->choiceCalls()[0].items, std::vector<std::string>({"G1", "G2"}));
}

TEST_F(ProblemModelTest, DeletingAnIngredientOutsideCombinationsAsksNothing) {
    test::ScopedScriptedUi ui;
    ingredients(3, 1);
    combination("K1", "I1", "I2");
    model().GAYMKDELETED = {{9, "old"}};
    // No combination uses I3, so the deletion goes ahead without asking and the record of deleted
    // combinations is cleared.
    EXPECT_TRUE(KDATADUZENLE(nullptr, 3));
    EXPECT_TRUE(model().GAYMKDELETED.empty());
    EXPECT_TRUE(ui->messages().empty());
}

TEST_F(ProblemModelTest, DeletingAnIngredientRemovesItsCombinations) {
    // The same setup is run once with each answer.
    for (const bool yes : {true, false}) {
        resetProblemModel();
        test::ScopedScriptedUi ui;
        ingredients(4, 1);
        combination("K1", "I1", "I2");
        combination("K2", "I3", "I4");
        combination("K3", "I4", "I1");
        combination("K4", "I2", "I3");
        combination("K5", "I1", "I2");
        model().GLYMKMATCHANGED = false;
        ui->answer(yes ? ui::Answer::Yes : ui::Answer::No);
        // I3 appears in K2 and K4, so the question lists those two, and the answer becomes the
        // return value.
        EXPECT_EQ(KDATADUZENLE(nullptr, 3), yes);
        ASSERT_EQ(ui->messages().size(), 1u);
        EXPECT_EQ(ui->messages()[0].caption, "Attention...");
        EXPECT_EQ(ui->messages()[0].text,
                  "When the Selected Feed Item is Deleted;\r\nK2\r\nK4\r\n"
                  "Combinations will also be deleted.\r\n\r\nShould the Feed Ingredient be Deleted?");
        // A refusal leaves every combination and the change flag as they were.
        if (!yes) {
            EXPECT_EQ(model().GAYMKNAMES.size(), 5u);
            EXPECT_FALSE(model().GLYMKMATCHANGED);
            continue;
        }
        EXPECT_EQ(model().GAYMKNAMES.get(), std::vector<std::string>({"K1", "K3", "K5"}));
        EXPECT_EQ(model().GAYMK.size(), 3u);
        EXPECT_EQ(trimBlanks(model().GAYMK[1].cell(2)), "K3");
        ASSERT_EQ(model().GAYMKMAT.size(), 3u);
        // K3 keeps all four ingredient columns: I1 holds 30.000 and I4 holds -70.000.
        EXPECT_EQ(model().GAYMKMAT[1], TextRow({"30.000", "0.0000", "0.0000", "-70.000"}));
        // The deleted combinations are recorded under their former 1-based positions and names.
        const std::vector<std::pair<int, std::string>> deleted = {{2, "K2"}, {4, "K4"}};
        EXPECT_EQ(model().GAYMKDELETED, deleted);
        EXPECT_TRUE(model().GLYMKCHANGED && model().GLYMKMATCHANGED);
    }
}

TEST_F(ProblemModelTest, SingleCombinationIsNamedInTheSingular) {
    test::ScopedScriptedUi ui;
    ingredients(2, 1);
    combination("K1", "I1", "I2");
    ui->answer(ui::Answer::Yes);
    EXPECT_TRUE(KDATADUZENLE(nullptr, 1));
    ASSERT_EQ(ui->messages().size(), 1u);
    // With one affected combination the text uses "Combination" rather than "Combinations".
    EXPECT_NE(ui->messages()[0].text.find("K1\r\nCombination will also be deleted."), std::string::npos);
}

}  // namespace

namespace {

// Two ingredients, three nutrients, every list in step.
void inStep() {
    // Names are padded with trailing blanks in the row cells but stored bare in the names lists,
    // and the in-step model still counts as in step.
    resetProblemModel();
    ProblemModel& m = model();
    for (const char* name : {"CORN", "SOY"}) {
        ModelRow r(kYmCells);
        r.cell(2) = std::string(name) + "     ";
        m.GAYM.make().push_back(r);
        m.GAYMNAMES.make().push_back(name);
    }
    for (const char* name : {"WEIGHT", "CP", "ME"}) {
        ModelRow r(kBmCells);
        r.cell(2) = std::string(name) + "   ";
        m.GABM.make().push_back(r);
        m.GABMNAMES.make().push_back(name);
        m.GAAMAT.make().push_back({"     1.0000", "     2.0000"});
    }
}

}  // namespace

// Each way the side-by-side lists can part, and the model that is in step.
TEST_F(ProblemModelTest, ListsOutOfStepAreNamed) {
    struct Case {
        const char* what;
        void (*spoil)(ProblemModel&);
        bool inStep;
    };
    // An absent matrix is not a mismatch, but a matrix whose rows or widths disagree with the
    // lists is.
    const Case cases[] = {
        {"in step", [](ProblemModel&) {}, true},
        {"no matrix yet", [](ProblemModel& m) { m.GAAMAT.setAbsent(); }, true},
        {"a nutrient row back without its name",
         [](ProblemModel& m) { m.GABM.make().insert(m.GABM.make().begin() + 1, ModelRow(kBmCells)); }, false},
        {"two nutrients swapped", [](ProblemModel& m) { std::swap(m.GABM[1], m.GABM[2]); }, false},
        {"a matrix row short", [](ProblemModel& m) { m.GAAMAT.make().pop_back(); }, false},
        {"a matrix row of the wrong width", [](ProblemModel& m) { m.GAAMAT[1].push_back("     3.0000"); }, false},
        {"an ingredient renamed in its row only", [](ProblemModel& m) { m.GAYM[1].cell(2) = "OATS"; }, false},
        {"an ingredient name missing", [](ProblemModel& m) { m.GAYMNAMES.make().pop_back(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        inStep();
        c.spoil(model());
        // An empty report means in step; on failure the report is printed.
        EXPECT_EQ(listsOutOfStep(model()).empty(), c.inStep) << listsOutOfStep(model());
    }
}

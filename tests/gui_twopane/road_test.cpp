// The road a formulator takes in the Feed Ingredient + Nutrient window:
// open a shipped example, open the window, change a requirement, solve from
// the state button, read the results, close.
#include <QToolButton>

#include "panes/cell_clipboard.h"
#include "support/feed_problems.h"
#include "panes/two_pane_menu.h"
#include "twopane_fixture.h"

namespace tarvo::twopanetest {
namespace {

TEST_F(TwoPaneTest, ChangeARequirementSolveReadAndClose) {
    twopane::TwoPaneWindow& w = openWindow();
    const std::string before = captionBefore_;
    EXPECT_EQ(gui::fromQ(shell_->action("YM_BM_BIR_GIRIS")->text()), "Feed Ing. + Nutrient &Req.");
    EXPECT_EQ(shell_->mdiArea()->activeSubWindow(), &w);
    EXPECT_EQ(w.geometry(), shell_->mdiArea()->viewport()->rect());
    EXPECT_EQ(caption(), "TARVO_Lun 2.7E - Feed Ingredient + Nutrient Window");
    EXPECT_EQ(w.stateText(), panes::kNoSolutionMade);
    EXPECT_TRUE(field("SLE_COZUM_MAL").isEmpty());

    panes::SectionPane& nutrients = *w.secondPane();
    const int cp = recordOf(nutrients, "CP");
    ASSERT_GT(cp, 0);
    type(nutrients, cp, "BMLLIMIT", "24");
    EXPECT_TRUE(w.paneFlag("BMGDEG"));
    EXPECT_FALSE(w.paneFlag("YMGDEG"));

    QTest::mouseClick(w.strip()->PBDURUM(), Qt::LeftButton);
    gridtest::settle();
    ProblemModel& m = model();
    EXPECT_EQ(w.stateText(), panes::kSolutionOptimum);
    EXPECT_EQ(gui::fromQ(field("SLE_COZUM_MAL")), numberText(m.GFCOST, 3));
    // The engine keeps the cost at 3 decimals; the oracle's optimum of the
    // same model (CP at 24 now in GABM) rounds to it.
    const test::GlpkOutcome oracle = test::glpkSolveModel();
    ASSERT_EQ(oracle.status, GLP_OPT);
    EXPECT_NEAR(m.GFCOST, oracle.cost, 0.0005 + 1e-6);
    EXPECT_FALSE(w.paneFlag("BMGDEG"));  // written back before the solve

    // The ingredient rows stand by share, largest first.
    panes::SectionPane& ingredients = *w.firstPane();
    for (int r = 2; r <= ingredients.server()->recCount(); ++r)
        EXPECT_GE(numberTextValue(ingredients.server()->get(r - 1, "YMACOZUM")),
                  numberTextValue(ingredients.server()->get(r, "YMACOZUM")));
    // Every nutrient row equals its model row, byte for byte.
    const std::vector<ModelRow> rows = nutrients.rows();
    ASSERT_EQ(rows.size(), m.GABM.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].code, m.GABM[i].code);
        EXPECT_EQ(rows[i].texts, m.GABM[i].texts) << i;
    }
    // The solve was started from the nutrient grid; it keeps the focus.
    EXPECT_EQ(w.activePaneNumber(), 2);

    m.GLYMCHANGED = m.GLBMCHANGED = false;  // the solve itself marks both sections
    panes::copyCell("      1.000");
    w.windowMenu()->action(panes::kCloseItem)->trigger();
    gridtest::settle();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(caption(), before);
    // The copy outlasts the window, for the next window's paste.
    EXPECT_EQ(rules::GUCLIPCELL(), "      1.000");
    // Nothing was edited after the solve: nothing goes back, no flag is set.
    EXPECT_FALSE(m.GLBMCHANGED);
    EXPECT_FALSE(m.GLYMCHANGED);
    EXPECT_EQ(m.GABM[static_cast<std::size_t>(cp - 1)].cell(5), "    24.0000");
}

// A limit range whose maximum binds: the grid's shadow price is the
// maximum's, as GLPK prices it (the grid read the minimum's 0.0000).
TEST_F(TwoPaneTest, ARangeBindingAtItsMaximumShowsThatPrice) {
    twopane::TwoPaneWindow& w = openWindow("LAYING_HEN.VQD");
    panes::SectionPane& nutrients = *w.secondPane();
    const int lin = recordOf(nutrients, "LINOLACID");
    ASSERT_GT(lin, 0);
    type(nutrients, lin, "BMULIMIT", "2.1");
    QTest::mouseClick(w.strip()->PBDURUM(), Qt::LeftButton);
    gridtest::settle();
    ASSERT_EQ(w.stateText(), panes::kSolutionOptimum);
    // The model holds the range 1.0-2.1 now, written back before the solve.
    const std::optional<double> glpk = test::glpkItemPrice("LINOLACID");
    ASSERT_TRUE(glpk);
    ASSERT_GT(*glpk, 1e-3);
    const std::string shown = nutrients.server()->get(lin, "BMSPRICE");
    EXPECT_EQ(shown.find('<'), std::string::npos) << shown;
    EXPECT_NEAR(numberTextValue(shown), *glpk, 0.00005 + 1e-7) << shown;
}

TEST_F(TwoPaneTest, CloseWritesBackOnlyTheChangedPane) {
    twopane::TwoPaneWindow& w = openWindow();
    const std::string before = captionBefore_;
    const int cp = recordOf(*w.secondPane(), "CP");
    type(*w.secondPane(), cp, "BMLLIMIT", "24");
    w.windowMenu()->action(panes::kCloseItem)->trigger();
    gridtest::settle();
    const ProblemModel& m = model();
    EXPECT_EQ(m.GABM[static_cast<std::size_t>(cp - 1)].cell(5), "    24.0000");
    EXPECT_TRUE(m.GLBMCHANGED);
    EXPECT_FALSE(m.GLYMCHANGED);
    EXPECT_EQ(caption(), before);
}

TEST_F(TwoPaneTest, TheSystemCloseIsIgnoredAndTheMenuCloseCloses) {
    twopane::TwoPaneWindow& w = openWindow();
    w.close();  // the frame's close and Ctrl+F4 come this way
    gridtest::settle();
    EXPECT_EQ(window(), &w);
    shell_->CLOSECHILDREN();  // as opening another problem does
    gridtest::settle();
    EXPECT_EQ(window(), nullptr);
}

// Cost 0 keeps what the strip showed; a lower cost shows a minus sign in
// an 11-character text; a saved cost fills its two fields.
TEST_F(TwoPaneTest, CostStripAfterSolves) {
    twopane::TwoPaneWindow& w = openWindow();
    ProblemModel& m = model();
    w.runCommand("PBCOZUM");
    EXPECT_EQ(m.GNSOLCOUNT, 1);
    EXPECT_EQ(gui::fromQ(field("SLE_COZUM_MAL")), numberText(m.GFCOST, 3));
    EXPECT_TRUE(field("SLE_OCOZUM_MAL").isEmpty());
    EXPECT_TRUE(field("SLE_COZUM_FARKI").isEmpty());
    EXPECT_TRUE(field("SLE_KCOZUM_MAL").isEmpty());

    // A lower cost: the second solve after a cheaper price.
    const double first = m.GFCOST;
    panes::SectionPane& ingredients = *w.firstPane();
    for (int r = 1; r <= ingredients.server()->recCount(); ++r)
        if (numberTextValue(ingredients.server()->get(r, "YMACOZUM")) > 10.0) {
            type(ingredients, r, "YMPRICE", "0.01");
            break;
        }
    w.runCommand("PBCOZUM");
    ASSERT_LT(m.GFCOST, first);
    const std::string diff = gui::fromQ(field("SLE_COZUM_FARKI"));
    EXPECT_EQ(diff.size(), 11u);
    EXPECT_EQ(diff, numberText(m.GFCOST - first, 3));
    EXPECT_NE(diff.find('-'), std::string::npos);
    EXPECT_EQ(gui::fromQ(field("SLE_OCOZUM_MAL")), numberText(first, 3));

    m.GFSAVEDCOST = 5.0;
    m.GFCOST = 0.0;
    m.GFPREVCOST = 0.0;
    w.MALIYETVEFARKLARI();
    EXPECT_EQ(gui::fromQ(field("SLE_KCOZUM_MAL")), "      5.000");
    EXPECT_EQ(gui::fromQ(field("SLE_OCOZUM_MAL")), numberText(first, 3));  // kept
    EXPECT_TRUE(field("SLE_KCOZUM_FARKI").isEmpty());  // needs a cost
    ui_->answer(ui::Answer::No);  // the typed price is offered on close
}

TEST_F(TwoPaneTest, NotEnoughDataWritesNothingBack) {
    twopane::TwoPaneWindow& w = openWindow();
    const int cp = recordOf(*w.secondPane(), "CP");
    type(*w.secondPane(), cp, "BMLLIMIT", "24");
    const ModelRow row = model().GABM[static_cast<std::size_t>(cp - 1)];
    model().GLDATAREADY = false;
    model().GLBMCHANGED = false;
    w.runCommand("PBCOZUM");
    EXPECT_EQ(status(), "There is not enough data input for the solution...");
    EXPECT_TRUE(w.paneFlag("BMGDEG"));
    EXPECT_FALSE(model().GLBMCHANGED);
    EXPECT_EQ(model().GABM[static_cast<std::size_t>(cp - 1)].texts, row.texts);
    EXPECT_EQ(ui_->progressBoxes(), 0);
}

TEST_F(TwoPaneTest, AStoppedSolveKeepsOnlyTheWriteBack) {
    twopane::TwoPaneWindow& w = openWindow();
    const int cp = recordOf(*w.secondPane(), "CP");
    type(*w.secondPane(), cp, "BMLLIMIT", "24");
    const std::vector<ModelRow> ingredientRows = w.firstPane()->rows();
    ui_->stopAtPass(1);
    w.runCommand("PBCOZUM");
    EXPECT_EQ(model().GABM[static_cast<std::size_t>(cp - 1)].cell(5), "    24.0000");
    EXPECT_TRUE(model().GLBMCHANGED);
    EXPECT_EQ(model().GCSOLSTATE, "");
    EXPECT_EQ(model().GNSOLCOUNT, 0);
    EXPECT_EQ(w.stateText(), panes::kNoSolutionMade);
    EXPECT_TRUE(field("SLE_COZUM_MAL").isEmpty());
    const std::vector<ModelRow> after = w.firstPane()->rows();
    ASSERT_EQ(after.size(), ingredientRows.size());
    for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].texts, ingredientRows[i].texts);
}

}  // namespace
}  // namespace tarvo::twopanetest

// The group and combination panes of the two-pane windows on the shipped
// broiler example, as a formulator uses them: open the window from the main
// menu, define, limit, solve, read the rows, delete, close.
#include <QToolButton>
#include <algorithm>

#include "foundation/member_lists.h"
#include "gui_twopane/twopane_fixture.h"
#include "panes/member_flow.h"
#include "platform/gui/grid/grid.h"
#include "shell/nav_dialog.h"
#include "panes/two_pane_menu.h"

namespace tarvo::groupstest {
namespace {

// Fixture over TwoPaneTest that swaps the group and combination dialogs for a scripted one, so
// each "PBEKLE" run takes the next queued answer instead of waiting on a real window. A test
// queues one answer with group() or combination() for each add command it runs, before running it.
class MemberPanesTest : public twopanetest::TwoPaneTest {
protected:
    void SetUp() override {
        TwoPaneTest::SetUp();
        for (members::Kind k : {members::Kind::Groups, members::Kind::Combinations})
            panes::setMemberDialog(k, [this](QWidget*, const panes::MemberToEdit& existing) {
                asked_.push_back(existing);
                panes::MemberAnswer a;
                if (!answers_.empty()) {
                    a = answers_.front();
                    answers_.erase(answers_.begin());
                }
                return a;
            });
    }
    void TearDown() override {
        // Both dialogs are reset before the base TearDown, so the lambda that captures this is no
        // longer installed once the fixture ends.
        panes::setMemberDialog(members::Kind::Groups, nullptr);
        panes::setMemberDialog(members::Kind::Combinations, nullptr);
        TwoPaneTest::TearDown();
    }
    // Loads the broiler example, triggers the main-menu action by its command name, lets the event
    // loop settle, then looks up the opened window by its class name.
    twopane::TwoPaneWindow& openHost(const char* command, const char* className) {
        EXPECT_TRUE(shell::DOOPENFILE(*shell_, data_.problem("BROILER_STARTER.VQD"), "E"));
        QAction* item = shell_->action(command);
        EXPECT_TRUE(item && item->isEnabled());
        item->trigger();
        gridtest::settle();
        auto* w = dynamic_cast<twopane::TwoPaneWindow*>(shell_->GETDWINDOW(className));
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // The same window from the navigation bar's dual-entry header.
    twopane::TwoPaneWindow& openFromBar(const char* command, const char* className) {
        EXPECT_TRUE(shell::DOOPENFILE(*shell_, data_.problem("BROILER_STARTER.VQD"), "E"));
        // The header and the item are looked up by symbol; the click happens only when both are
        // found, and a missing item fails the EXPECT on the next line.
        OUTLOOKBARHEADER* header = shell_->GETOBDLG()->ODCOOBAR()->GETHEADERFROMSYMBOL("IKILI_PENCERELER");
        OUTLOOKBARITEM* item = header ? header->GETITEMFROMSYMBOL(command) : nullptr;
        EXPECT_NE(item, nullptr);
        if (item) shell_->GETOBDLG()->OLBITEMCLICKED(item);
        gridtest::settle();
        auto* w = dynamic_cast<twopane::TwoPaneWindow*>(shell_->GETDWINDOW(className));
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // RESULT 1 marks the answer as accepted; members are 1-based ingredient numbers as returned by
    // ingredient().
    void group(const char* name, std::vector<int> members) {
        panes::MemberAnswer a;
        a.RESULT = 1;
        a.name = name;
        a.members = std::move(members);
        answers_.push_back(a);
    }
    void combination(const char* name, const char* one, const char* levelOne, const char* two, const char* levelTwo) {
        panes::MemberAnswer a;
        a.RESULT = 1;
        a.name = name;
        // Each pair row is a label ("  1" or "  2"), an ingredient name and its level. For
        // example, levels 2 and 3 ask for a 2:3 ratio between the two ingredients.
        a.pair = {{"  1", one, levelOne}, {"  2", two, levelTwo}};
        answers_.push_back(a);
    }
    static int ingredient(const std::string& name) {
        const auto& names = model().GAYMNAMES.get();
        // Gives the 1-based position of the name in GAYMNAMES; a name that is not in the list
        // gives size()+1.
        return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin()) + 1;
    }
    static double share(const std::string& name) {
        const ModelRow& r = model().GAYM[static_cast<std::size_t>(ingredient(name) - 1)];
        // Reads the ingredient's solution cell from the ingredient section as a number, so it is
        // only meaningful after solve().
        return numberTextValue(r.cell(rules::resultCells(rules::Section::Ingredients).solution));
    }
    static void expectRowsAsModel(panes::SectionPane& pane, const ModelList<ModelRow>& list) {
        const std::vector<ModelRow> rows = pane.rows();
        // ASSERT stops the comparison on a size mismatch; after that each row's code and texts
        // must match the model row, and the index is printed on failure.
        ASSERT_EQ(rows.size(), list.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].code, list[i].code);
            EXPECT_EQ(rows[i].texts, list[i].texts) << i;
        }
    }
    void solve(twopane::TwoPaneWindow& w) {
        // Clicking PBDURUM on the strip runs the solve; settle lets the result reach the panes
        // before it is read.
        QTest::mouseClick(w.strip()->PBDURUM(), Qt::LeftButton);
        gridtest::settle();
    }

    // Answers waiting for the scripted dialog, taken first in, first out.
    std::vector<panes::MemberAnswer> answers_;
    // Every MemberToEdit the panes handed to the dialog, in call order.
    std::vector<panes::MemberToEdit> asked_;
};

TEST_F(MemberPanesTest, CombinationsDefinedLimitedSolvedAndTakenWithAnIngredient) {
    twopane::TwoPaneWindow& w = openHost("YM_YMK_GIR", "BYM_YMK_WIN");
    EXPECT_EQ(caption(), "TARVO_Lun 2.7E - Feed Ingredient + Feed Ing. Combination Window");
    panes::SectionPane& pane = *w.secondPane();
    EXPECT_EQ(pane.descriptor().name, "SUB_FORM_YK_YMK");
    EXPECT_EQ(pane.rowCount(), 0);
    ProblemModel& m = model();

    pane.BROWSER()->setFocus();
    // SOYBEAN MEAL 44 : SOYBEAN MEAL 48 = 2 : 3 (the other way round the
    // example's fibre limit leaves no feasible mix).
    combination("SOY MIX", "SOYBEAN MEAL 44", "2", "SOYBEAN MEAL 48", "3");
    EXPECT_TRUE(w.runCommand("PBEKLE"));
    ASSERT_EQ(m.GAYMKMAT.size(), 1u);
    // The single matrix row has one entry per ingredient: -3 at SOYBEAN MEAL 44, 2 at SOYBEAN MEAL
    // 48 and "0.0000" elsewhere. Read as -3*s44 + 2*s48 = 0, that gives s44:s48 = 2:3.
    for (int j = 1; j <= static_cast<int>(m.GAYMNAMES.size()); ++j) {
        const std::string expected = j == ingredient("SOYBEAN MEAL 44")   ? "-3"
                                     : j == ingredient("SOYBEAN MEAL 48") ? "2"
                                                                          : "0.0000";
        EXPECT_EQ(m.GAYMKMAT[0][static_cast<std::size_t>(j - 1)], expected) << j;
    }
    EXPECT_EQ(m.GAYMKNAMES.get(), std::vector<std::string>{"SOY MIX"});
    // Typing a lower limit of 10 on row 1 is expected to set the pane flag YMKGDEG.
    type(pane, 1, "YMK_LLIMIT", "10");
    EXPECT_TRUE(w.paneFlag("YMKGDEG"));

    solve(w);
    EXPECT_EQ(w.stateText(), panes::kSolutionOptimum);
    EXPECT_EQ(gui::fromQ(w.findChild<QLineEdit*>("SLE_COZUM_MAL")->text()), numberText(m.GFCOST, 3));
    const double s48 = share("SOYBEAN MEAL 48");
    const double s44 = share("SOYBEAN MEAL 44");
    EXPECT_NEAR(s44 * 3, s48 * 2, 1e-2);  // shares are kept to 3 decimals
    // The lower limit of 10 applies to the two shares together, with a small tolerance for
    // rounding.
    EXPECT_GE(s48 + s44, 10.0 - 1e-6);
    expectRowsAsModel(pane, m.GAYMK);

    // A second combination, then WHEAT deleted in the ingredient pane before
    // any solve: the question names the combination, Yes takes it along.
    pane.BROWSER()->setFocus();
    combination("CORN WHEAT", "CORN", "1", "WHEAT", "1");
    w.runCommand("PBEKLE");
    ASSERT_EQ(pane.rowCount(), 2);
    EXPECT_EQ(m.GAYMK.size(), 1u);  // the rows follow at the write-back
    panes::SectionPane& ingredients = *w.firstPane();
    ingredients.BROWSER()->gotoRecord(recordOf(ingredients, "WHEAT"));
    ingredients.BROWSER()->setFocus();
    // Earlier messages are cleared and two Yes answers are queued; scriptDone at the next check
    // proves both questions were actually asked.
    ui_->clear();
    ui_->answer(ui::Answer::Yes);
    ui_->answer(ui::Answer::Yes);
    w.runCommand("PBSIL");
    EXPECT_TRUE(ui_->scriptDone());
    EXPECT_TRUE(std::any_of(ui_->messages().begin(), ui_->messages().end(), [](const auto& shown) {
        return shown.text.find("CORN WHEAT") != std::string::npos;
    }));
    EXPECT_EQ(recordOf(ingredients, "WHEAT"), 0);
    ASSERT_EQ(pane.rowCount(), 1);
    EXPECT_EQ(trimBlanks(pane.cell(1, 2)), "SOY MIX");
    EXPECT_EQ(m.GAYMKNAMES.get(), std::vector<std::string>{"SOY MIX"});
    ASSERT_EQ(m.GAYMKMAT.size(), 1u);
    EXPECT_EQ(m.GAYMKMAT[0].size(), m.GAYMNAMES.size());
    EXPECT_EQ(m.GAYMKMAT[0][static_cast<std::size_t>(ingredient("SOYBEAN MEAL 44") - 1)], "-3");
    EXPECT_EQ(m.GAYMKMAT[0][static_cast<std::size_t>(ingredient("SOYBEAN MEAL 48") - 1)], "2");

    // The flag is reset first, so that its being true after the close proves the close wrote the
    // combinations back.
    m.GLYMKCHANGED = false;
    w.windowMenu()->action(panes::kCloseItem)->trigger();
    gridtest::settle();
    EXPECT_EQ(m.GAYMK.size(), 1u);
    EXPECT_EQ(m.GAYMKNAMES.size(), 1u);
    EXPECT_EQ(m.GAYMKMAT.size(), 1u);
    EXPECT_TRUE(m.GLYMKCHANGED);
    EXPECT_TRUE(m.GLYMKMATCHANGED);
}

TEST_F(MemberPanesTest, ACombinationDeleteAsksAndTheLastLeavesNoMatrix) {
    twopane::TwoPaneWindow& w = openHost("YM_YMK_GIR", "BYM_YMK_WIN");
    panes::SectionPane& pane = *w.secondPane();
    pane.BROWSER()->setFocus();
    combination("A", "CORN", "1", "WHEAT", "2");
    combination("B", "CORN", "3", "SALT", "1");
    combination("C", "WHEAT", "1", "SALT", "1");
    for (int i = 0; i < 3; ++i) w.runCommand("PBEKLE");
    ASSERT_EQ(pane.rowCount(), 3);
    // Record 2 is combination B. Once it is deleted, C moves up to row 2 and its number cell must
    // read 2.
    pane.BROWSER()->gotoRecord(2);
    ui_->answer(ui::Answer::Yes);
    w.runCommand("PBSIL");
    EXPECT_EQ(ui_->messages().back().text, "Selected Combination is Deleted!");
    ASSERT_EQ(pane.rowCount(), 2);
    EXPECT_EQ(trimBlanks(pane.cell(2, 2)), "C");
    EXPECT_EQ(pane.server()->number(2, 1), 2.0);
    EXPECT_EQ(model().GAYMKNAMES.get(), (std::vector<std::string>{"A", "C"}));
    // C sets WHEAT 1 against SALT 1, so the WHEAT column of C's row, now the second matrix row,
    // holds -1.
    EXPECT_EQ(model().GAYMKMAT[1][static_cast<std::size_t>(ingredient("WHEAT") - 1)], "-1");
    for (int i = 0; i < 2; ++i) {
        ui_->answer(ui::Answer::Yes);
        w.runCommand("PBSIL");
    }
    EXPECT_EQ(pane.rowCount(), 0);
    // Deleting the last combination removes the matrix as a whole, not just its rows.
    EXPECT_FALSE(model().GAYMKMAT.present());
}

// The combination pane's context-menu keys act on its grid, not the main
// window's items of the same keys.
TEST_F(MemberPanesTest, CombinationPaneKeysCutCopyPaste) {
    twopane::TwoPaneWindow& w = openHost("YM_YMK_GIR", "BYM_YMK_WIN");
    panes::SectionPane& pane = *w.secondPane();
    pane.BROWSER()->setFocus();
    combination("A", "CORN", "1", "WHEAT", "2");
    combination("B", "CORN", "3", "SALT", "1");
    for (int i = 0; i < 2; ++i) w.runCommand("PBEKLE");
    type(pane, 1, "YMK_LLIMIT", "12");
    ProgramGrid& g = *pane.BROWSER();
    g.gotoRecord(1);
    // Row 1's YMK_LLIMIT holds the 12 typed above; Ctrl+C must put it on the clipboard cell as the
    // pane shows it, 11 characters wide with three decimals.
    g.setCurrentColumn(g.columnPos("YMK_LLIMIT"));
    g.setFocus();
    gridtest::settle();
    QTest::keyClick(&g, Qt::Key_C, Qt::ControlModifier);
    gridtest::settle();
    ASSERT_TRUE(rules::GUCLIPCELL().has_value());
    EXPECT_EQ(*rules::GUCLIPCELL(), "     12.000");
    g.gotoRecord(2);
    // YMK_FIX of row 2 is the cell at column 3 read back below; the copied text lands there
    // unchanged.
    g.setCurrentColumn(g.columnPos("YMK_FIX"));
    QTest::keyClick(&g, Qt::Key_V, Qt::ControlModifier);
    gridtest::settle();
    EXPECT_EQ(pane.cell(2, 3), "     12.000");
    // Ctrl+X on the same cell blanks it, and the window must still be open afterwards.
    QTest::keyClick(&g, Qt::Key_X, Qt::ControlModifier);
    gridtest::settle();
    EXPECT_TRUE(isBlankText(pane.cell(2, 3)));
    EXPECT_NE(shell_->GETDWINDOW("BYM_YMK_WIN"), nullptr);  // Ctrl+X is not the main window's Exit here
}

TEST_F(MemberPanesTest, GroupsShownANewGroupSolvedWithinItsLimit) {
    // The group window is opened from the navigation bar instead of the main menu.
    twopane::TwoPaneWindow& w = openFromBar("YM_YMG_GIR", "BYM_YMG_WIN");
    EXPECT_EQ(caption(), "TARVO_Lun 2.7E - Feed Ingredient + Feed Ing. Groub Window");
    panes::SectionPane& pane = *w.secondPane();
    EXPECT_EQ(pane.descriptor().name, "SUB_FORM_YMG");
    // The example comes with one group, GRAINS, before anything is added.
    ASSERT_EQ(pane.rowCount(), 1);
    EXPECT_EQ(trimBlanks(pane.cell(1, 2)), "GRAINS");
    EXPECT_EQ(pane.BROWSER()->column(2)->caption, "Feed Inredient\r\nGroup Name");
    EXPECT_EQ(pane.BROWSER()->cellLook(1, 2).textColour, gui::predefinedColour(1));  // names in the input colour

    pane.BROWSER()->setFocus();
    group("PROTEINS", {ingredient("SOYBEAN MEAL 48"), ingredient("SOYBEAN MEAL 44")});
    w.runCommand("PBEKLE");
    ASSERT_EQ(pane.rowCount(), 2);
    // An upper limit of 30 on the new PROTEINS row caps the two soybean meals together after the
    // solve.
    type(pane, 2, "YMGULIMIT", "30");
    solve(w);
    ProblemModel& m = model();
    EXPECT_EQ(w.stateText(), panes::kSolutionOptimum);
    EXPECT_LE(share("SOYBEAN MEAL 48") + share("SOYBEAN MEAL 44"), 30.0 + 1e-6);
    EXPECT_GE(share("CORN") + share("WHEAT"), 45.0 - 1e-6);
    expectRowsAsModel(pane, m.GAYMG);
    // Column 6 of the new row holds a value after the solve.
    EXPECT_FALSE(isBlankText(pane.cell(2, 6)));

    // Both groups deleted: no membership matrix is left.
    for (int i = 0; i < 2; ++i) {
        ui_->answer(ui::Answer::Yes);
        w.runCommand("PBSIL");
    }
    EXPECT_EQ(ui_->messages().back().text, "This feedstuff group is being deleted!");
    EXPECT_EQ(pane.rowCount(), 0);
    // Deleting both groups removes the membership matrix at once; the model's group rows and names
    // are expected to be empty after the window closes.
    EXPECT_FALSE(m.GAYMGMAT.present());
    w.windowMenu()->action(panes::kCloseItem)->trigger();
    gridtest::settle();
    EXPECT_TRUE(m.GAYMG.empty());
    EXPECT_TRUE(m.GAYMGNAMES.empty());
}

}  // namespace
}  // namespace tarvo::groupstest

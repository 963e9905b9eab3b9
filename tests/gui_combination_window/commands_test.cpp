// The combination window's own commands: define on an empty grid, delete
// with its question (from the menu key outside the grid too) and the codes
// and lists that follow a delete.
#include <QToolBar>
#include <QToolButton>

#include "combination_fixture.h"
#include "panes/member_flow.h"

namespace tarvo::combinationtest {
namespace {

// Both delete tests compare the box text to this exactly, so it has to match the window's question
// character for character.
const char* const kDeleteQuestion = "The selected combination is deleted!";

class CombinationCommandsTest : public CombinationTest {
protected:
    // The dialog hook is process-wide: clearing it before the base teardown keeps a lambda
    // installed by dialogAnswers from answering a later test's definition dialog.
    void TearDown() override {
        panes::setMemberDialog(members::Kind::Combinations, nullptr);
        CombinationTest::TearDown();
    }
    // The definition dialog answers with this pair and name.
    void dialogAnswers(const std::string& a, const std::string& b, const std::string& name) {
        // The Combinations member dialog is replaced by a lambda that ignores its parent and the
        // member being edited. It returns RESULT 1, the given name, and both ingredients at level
        // "1", behind the padded texts "  1" and "  2".
        panes::setMemberDialog(members::Kind::Combinations, [a, b, name](QWidget*, const panes::MemberToEdit&) {
            panes::MemberAnswer r;
            r.RESULT = 1;
            r.name = name;
            r.pair = {{"  1", a, "1"}, {"  2", b, "1"}};
            return r;
        });
    }
    // Records run from 1 to recCount. Names are trimmed of their stored padding so tests can
    // compare plain strings.
    std::vector<std::string> gridNames() {
        std::vector<std::string> out;
        for (int r = 1; r <= server().recCount(); ++r) out.push_back(trimBlanks(server().get(r, "YMK_NAME")));
        return out;
    }
};

// Codes follow insertion order, 1 to 3. SOYBEAN MEAL 48 sits in both the first and the third
// combination, so the names alone cannot tell their matrix rows apart.
void threeCombinations() {
    addCombination("SOY MEALS", "SOYBEAN MEAL 48", "SOYBEAN MEAL 44", "3", "2");
    addCombination("GRAINS", "CORN", "WHEAT", "3", "1");
    addCombination("FISH AND SOY", "FISH MEAL 65", "SOYBEAN MEAL 48", "1", "4");
}

// With nothing stored, the first definition must get code 1 and the first name and matrix row.
// YMKGDEG then reports a grid change still to be written back.
TEST_F(CombinationCommandsTest, DefiningOnAnEmptyGridAddsRowOneWithCodeOne) {
    YM_KOMBIN_WIND& w = openWindow();
    dialogAnswers("CORN", "WHEAT", "GRAINS");
    EXPECT_TRUE(w.runCommand("KMBBELIRLE"));
    ASSERT_EQ(server().recCount(), 1);
    EXPECT_EQ(server().get(1, "YMK_KOD"), "  1");
    EXPECT_EQ(gridNames(), std::vector<std::string>{"GRAINS"});
    EXPECT_EQ(model().GAYMKNAMES.get(), std::vector<std::string>{"GRAINS"});
    EXPECT_EQ(model().GAYMKMAT.size(), 1u);
    EXPECT_TRUE(w.YMKGDEG());
}

TEST_F(CombinationCommandsTest, DeletingTheMiddleRowAsksThenRenumbersAndTakesItsNameAndMatrixRow) {
    YM_KOMBIN_WIND& w = openWindow(threeCombinations);
    ProblemModel& m = model();
    // The third matrix row is copied before the delete. After it, index 1 must equal this copy,
    // which shows the row moved up with its combination instead of being rebuilt.
    const TextRow fish = m.GAYMKMAT[2];
    // Solving first changes the state text, so seeing kNoSolutionMade after the delete shows that
    // the delete drops the solution.
    w.runCommand("PBCOZUM");
    ASSERT_NE(w.stateText(), panes::kNoSolutionMade);
    grid().gotoRecord(2);

    // A No answer must still raise the question once and leave all three rows.
    ui_->answer(ui::Answer::No);
    w.runCommand("PBSIL");
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].caption, "Warning...");
    EXPECT_EQ(ui_->messages()[0].text, kDeleteQuestion);
    EXPECT_EQ(server().recCount(), 3);

    ui_->answer(ui::Answer::Yes);
    w.runCommand("PBSIL");
    EXPECT_EQ(gridNames(), (std::vector<std::string>{"SOY MEALS", "FISH AND SOY"}));
    EXPECT_EQ(server().get(2, "YMK_KOD"), "  2");
    EXPECT_EQ(m.GAYMKNAMES.get(), (std::vector<std::string>{"SOY MEALS", "FISH AND SOY"}));
    ASSERT_EQ(m.GAYMKMAT.size(), 2u);
    EXPECT_EQ(m.GAYMKMAT[1], fish);
    EXPECT_EQ(w.stateText(), panes::kNoSolutionMade);
    EXPECT_TRUE(w.YMKGDEG());

    // The last ones go too; with none left the matrix is gone.
    for (int i = 0; i < 2; ++i) {
        ui_->answer(ui::Answer::Yes);
        w.runCommand("PBSIL");
    }
    // Once the last row goes, GAYMKMAT is absent, not just empty. SONKONT2 writes the empty grid
    // back so GAYMK and GAYMKNAMES empty too.
    EXPECT_EQ(server().recCount(), 0);
    EXPECT_FALSE(m.GAYMKMAT.present());
    w.SONKONT2();
    EXPECT_TRUE(m.GAYMK.get().empty());
    EXPECT_TRUE(m.GAYMKNAMES.get().empty());
}

// The context menu's "Identify Comb. Ingredients" redefines the current
// combination: its matrix row is written anew, its name and rank kept.
TEST_F(CombinationCommandsTest, TheContextMenuRedefinesTheCurrentCombination) {
    YM_KOMBIN_WIND& w = openWindow(threeCombinations);
    panes::TableContextMenu* menu = w.pane()->contextMenu();
    ASSERT_NE(menu, nullptr);
    // Actions 756 and 758 are checked to be add and delete, which pins 757 between them as the
    // redefine entry triggered below.
    EXPECT_EQ(menu->action(756)->objectName(), "PBEKLE");
    EXPECT_EQ(menu->action(758)->objectName(), "PBSIL");
    grid().gotoRecord(2);
    dialogAnswers("DL-METHIONINE", "L-LYSINE HCL", "ignored");
    menu->action(757)->trigger();
    gridtest::settle();
    const ProblemModel& m = model();
    EXPECT_EQ(m.GAYMKNAMES.get(), (std::vector<std::string>{"SOY MEALS", "GRAINS", "FISH AND SOY"}));
    const auto& names = m.GAYMNAMES.get();
    for (std::size_t j = 0; j < names.size(); ++j) {
        SCOPED_TRACE(names[j]);
        // The first ingredient gets the negated second level and the second gets the first level.
        // At levels 1 : 1 that is -1 and 1, so -x1 + x2 = 0 forces equal shares. Every other
        // ingredient's column stays "0.0000".
        const char* expected = names[j] == "DL-METHIONINE" ? "-1" : names[j] == "L-LYSINE HCL" ? "1" : "0.0000";
        EXPECT_EQ(m.GAYMKMAT[1][j], expected);
    }
    EXPECT_EQ(trimBlanks(server().get(2, "YMK_NAME")), "GRAINS");
    EXPECT_EQ(w.stateText(), panes::kNoSolutionMade);
}

TEST_F(CombinationCommandsTest, ToolbarAndHelpTopic) {
    YM_KOMBIN_WIND& w = openWindow();
    std::vector<QString> buttons;
    // Separators are recorded as "|" so the expected list also fixes where the groups break.
    for (QAction* a : w.childToolBar()->actions()) buttons.push_back(a->isSeparator() ? "|" : a->objectName());
    EXPECT_EQ(buttons, (std::vector<QString>{"CLOSE", "|", "CUT", "COPY", "PASTE", "|", "PBEKLE", "PBSIL", "|",
                                             "PBCOZUM", "PB_HMAK", "|", "HELPINDEX"}));
    w.runCommand("CONTEXTHELP");
    EXPECT_EQ(w.lastHelpTopic(), "Feed Ingredient Combinations");
}

// Outside the grid the Delete key is the menu's "Delete Combination",
// which asks first; inside it clears a cell (editing_test).
TEST_F(CombinationCommandsTest, DeleteOutsideTheGridAsksToDeleteTheCombination) {
    YM_KOMBIN_WIND& w = openWindow(threeCombinations);
    grid().gotoRecord(1);
    // Focus goes to the strip button so the Delete key lands outside the grid. The Yes answer is
    // queued before the key because the question comes up while the key is handled.
    w.strip()->PBDURUM()->setFocus();
    ui_->answer(ui::Answer::Yes);
    QTest::keyClick(w.strip()->PBDURUM(), Qt::Key_Delete);
    gridtest::settle();

    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text, kDeleteQuestion);
    EXPECT_EQ(gridNames(), (std::vector<std::string>{"GRAINS", "FISH AND SOY"}));
    // GRAINS moves from code 2 to code 1 once row 1 is gone.
    EXPECT_EQ(server().get(1, "YMK_KOD"), "  1");
}

}  // namespace
}  // namespace tarvo::combinationtest

// The ingredient-group entry window over a small problem written into the
// model: its columns, typed percent limits, the write-back that keeps group
// names and membership rows paired with the group rows, and the group
// window's own refusals to solve.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <memory>

#include "entry/bym_grubu_win.h"
#include "entry/entry_menus.h"
#include "panes/context_menus.h"
#include "foundation/member_lists.h"
#include "foundation/numbers.h"
#include "foundation/problem_model.h"
#include "foundation/section_rules.h"
#include "foundation/tables.h"
#include "gui_grid/grid_helpers.h"
#include "platform/gui/grid/array_server.h"
#include "support/scripted_ui.h"
#include "support/small_model.h"
#include "support/number_fields.h"

namespace tarvo::entry3test {
namespace {

// Each ingredient is given this blank number text as its third field in load().
const std::string B = blankNumberText();

// One group row of kYmgCells cells: the code and, in cell 2, the name padded to 25 characters; the
// limit cells keep ModelRow's defaults.
ModelRow group(long code, const char* name) {
    ModelRow r(kYmgCells);
    r.code = code;
    r.cell(2) = test::padTo(name, 25);
    return r;
}

// Each test starts and ends with a reset problem model and clip cell. TearDown destroys the window
// before settling events and resetting table servers, so no pending grid event reaches a freed
// window or an emptied server.
class GroupWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProblemModel();
        rules::GUCLIPCELL().reset();
    }
    void TearDown() override {
        window_.reset();
        gridtest::settle();
        rules::GUCLIPCELL().reset();
        resetTableServers();
        resetProblemModel();
    }
    // Three ingredients, two nutrients, groups GRAINS and PROTEIN with their
    // names and membership rows.
    void load() {
        // Nutrient values come one row per nutrient with one text per ingredient, so DM reads 88,
        // 89 and 90 for CORN, BARLEY and SOY.
        test::loadSmallModel({{1, "CORN", B}, {2, "BARLEY", B}, {3, "SOY", B}}, {{"WEIGHT", "Kg/Kg"}, {"DM", "%"}},
                             {{"     1.0000", "     1.0000", "     1.0000"},
                              {"    88.0000", "    89.0000", "    90.0000"}});
        ProblemModel& m = model();
        // Group rows, names and membership rows are all two long, the pairing MATDUZENLE keeps.
        // Each membership row holds one entry per ingredient: CORN and BARLEY belong to GRAINS,
        // SOY to PROTEIN.
        m.GAYMG.assign({group(1, "GRAINS"), group(2, "PROTEIN")});
        m.GAYMGNAMES.assign({test::padTo("GRAINS", 25), test::padTo("PROTEIN", 25)});
        m.GAYMGMAT.assign({{"1.0", "1.0", "0.0"}, {"0.0", "0.0", "1.0"}});
    }
    entry::BYM_GRUBU_WIN& open() {
        // Any earlier window is destroyed first. The size leaves every column visible, and
        // settling lets the grid and its server be built before a test reads them.
        window_.reset(new entry::BYM_GRUBU_WIN(nullptr));
        window_->resize(1000, 500);
        window_->show();
        gridtest::settle();
        return *window_;
    }
    ProgramGrid& grid() { return *window_->pane()->BROWSER(); }
    gui::ArrayServer& server() { return *window_->pane()->server(); }
    // Moves the cursor to the record and column, focuses the grid and types the text. Return is
    // pressed only if an in-cell editor opened, to commit the entry; settle then lets the write
    // reach the server.
    void type(int rec, const char* field, const QString& text) {
        grid().gotoRecord(rec);
        grid().setCurrentColumn(grid().columnPos(field));
        grid().setFocus();
        gridtest::typeText(grid(), text);
        if (QLineEdit* e = gridtest::editor(grid())) gridtest::key(e, Qt::Key_Return);
        gridtest::settle();
    }

    test::ScopedScriptedUi ui_;
    std::unique_ptr<entry::BYM_GRUBU_WIN> window_;
};

TEST_F(GroupWindowTest, ShowsTheGroupsWithLimitsAtColumnsThreeToFiveAndTheIconSixth) {
    load();
    open();
    // The two rows come from load(); cell 2 of row 2 holds PROTEIN padded to 25, so it is trimmed
    // before comparing.
    ASSERT_EQ(server().recCount(), 2);
    EXPECT_EQ(trimBlanks(server().get(2, 2)), "PROTEIN");
    // Column positions count from 1.
    EXPECT_EQ(grid().columnPos("YMGKOD"), 1);
    EXPECT_EQ(grid().columnPos("YMGNAME"), 2);
    EXPECT_EQ(grid().columnPos("YMGFIX"), 3);
    EXPECT_EQ(grid().columnPos("YMGLLIMIT"), 4);
    EXPECT_EQ(grid().columnPos("YMGULIMIT"), 5);
    EXPECT_EQ(grid().columnPos("YMGACOZUM"), 7);
}

TEST_F(GroupWindowTest, TypedLimitsAreStoredAsPercentTextsAndGoBackOnSolveWriteBack) {
    load();
    open();
    struct Case {
        int rec;
        const char* field;
        const char* typed;
        const char* stored;
    };
    // Each stored text is 11 characters, right-aligned with three decimals; "45,5" shows a comma
    // taken as the decimal point. The last case expects the previous case's 12.345, since 12.3456
    // is refused and the cell keeps its value.
    const Case cases[] = {
        {1, "YMGLLIMIT", "20", "     20.000"},
        {1, "YMGULIMIT", "45,5", "     45.500"},
        {2, "YMGFIX", "12.345", "     12.345"},
        {2, "YMGFIX", "12.3456", "     12.345"},  // a decimal more than kept: refused, not cut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        type(c.rec, c.field, c.typed);
        EXPECT_EQ(server().get(c.rec, c.field), c.stored);
    }
    // After the edits YMGGDEG reports true, and SONKONT2 writes the grid back into the model.
    EXPECT_TRUE(window_->YMGGDEG());
    window_->SONKONT2();
    // Cell 4 of row 1 holds the lower limit typed at column 4, and cell 3 of row 2 the value typed
    // at column 3. The write-back sets GLYMGCHANGED and leaves two names and two membership rows.
    EXPECT_EQ(model().GAYMG.get()[0].cell(4), "     20.000");
    EXPECT_EQ(model().GAYMG.get()[1].cell(3), "     12.345");
    EXPECT_TRUE(model().GLYMGCHANGED);
    EXPECT_EQ(model().GAYMGNAMES.size(), 2u);
    EXPECT_EQ(model().GAYMGMAT.size(), 2u);
}

// The names, membership rows and group rows are cut to the shorter of the
// names and the rows; the user is told which groups went.
TEST(GroupStructures, MATDUZENLECutsToThePairedLengthAndNamesTheDropped) {
    struct Case {
        std::size_t names;
        std::size_t rows;
        std::size_t kept;
        std::vector<std::string> dropped;
    };
    // The three group rows are always built. Equal counts keep all three and drop none; 3 names
    // with 2 rows keep 2 and drop C; 1 name with 3 rows keeps 1 and drops B and C.
    const Case cases[] = {
        {3, 3, 3, {}},
        {3, 2, 2, {"C"}},
        {1, 3, 1, {"B", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.names) + " names, " + std::to_string(c.rows) + " rows");
        resetProblemModel();
        ProblemModel& m = model();
        const char* all[] = {"A", "B", "C"};
        std::vector<ModelRow> groups;
        std::vector<std::string> names;
        std::vector<TextRow> rows;
        for (std::size_t i = 0; i < 3; ++i) groups.push_back(group(static_cast<long>(i + 1), all[i]));
        for (std::size_t i = 0; i < c.names; ++i) names.push_back(test::padTo(all[i], 25));
        for (std::size_t i = 0; i < c.rows; ++i) rows.push_back({"1.0", "0.0"});
        m.GAYMG.assign(groups);
        m.GAYMGNAMES.assign(names);
        m.GAYMGMAT.assign(rows);
        // The flag is cleared so the check below sees only what MATDUZENLE set: true exactly when
        // the counts differed.
        m.GLYMGCHANGED = false;
        EXPECT_EQ(members::MATDUZENLE(members::Kind::Groups), c.dropped);
        EXPECT_EQ(m.GAYMGNAMES.size(), c.kept);
        EXPECT_EQ(m.GAYMGMAT.size(), c.kept);
        EXPECT_EQ(m.GAYMG.size(), c.kept);
        EXPECT_EQ(m.GLYMGCHANGED, c.names != c.rows);
    }
    // This plain TEST has no TearDown, so the model is reset here for the tests that follow.
    resetProblemModel();
}

// A group's shares keep three decimals: a number with more is refused whole
// with a word, one with three taken.
TEST_F(GroupWindowTest, LimitCellsTakeANumberWholeOrRefuseItAtThreeDecimals) {
    load();
    open();
    // Record 1's three limit cells are each checked at three decimals by the shared helper.
    for (const char* field : {"YMGFIX", "YMGLLIMIT", "YMGULIMIT"}) test::expectPaneCellTable(*window_->pane(), 1, field, 3);
}

TEST_F(GroupWindowTest, SolveIsRefusedWithoutDataAndForAGroupWithoutMembers) {
    load();
    // GLDATAREADY is cleared before opening, so the window starts with data marked as not ready.
    model().GLDATAREADY = false;
    open();
    // runCommand returns true because the command is handled, even though solving is refused: one
    // warning is shown and GNSOLCOUNT stays 0.
    EXPECT_TRUE(window_->runCommand("PBCOZUM"));
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].caption, "Warning...");
    EXPECT_EQ(ui_->messages()[0].text, "Not enough data was entered for the solution...");
    EXPECT_EQ(model().GNSOLCOUNT, 0);

    // The state button takes the same road as the menu.
    window_->strip()->PBDURUM()->click();
    gridtest::settle();
    ASSERT_EQ(ui_->messages().size(), 2u);
    EXPECT_EQ(ui_->messages()[1].text, "Not enough data was entered for the solution...");
    EXPECT_EQ(model().GNSOLCOUNT, 0);

    model().GLDATAREADY = true;
    // With the second name removed, names are shorter than group rows; the solve is then refused
    // with no new box, so the count stays at 2, by menu and by button alike.
    model().GAYMGNAMES.make().pop_back();  // the second group not yet given members
    EXPECT_TRUE(window_->runCommand("PBCOZUM"));
    EXPECT_EQ(ui_->messages().size(), 2u);
    EXPECT_EQ(model().GNSOLCOUNT, 0);
    window_->strip()->PBDURUM()->click();
    gridtest::settle();
    EXPECT_EQ(ui_->messages().size(), 2u);
    EXPECT_EQ(model().GNSOLCOUNT, 0);
}

TEST_F(GroupWindowTest, MenuGreysSolutionUntilDataIsReadyAndClosesOnAltF4) {
    // Each pass reloads the model and opens a new window; the window is destroyed at the end of
    // the pass so the next one builds its menu afresh.
    for (bool ready : {false, true}) {
        SCOPED_TRACE(ready);
        load();
        model().GLDATAREADY = ready;
        open();
        panes::TableWindowMenu* menu = window_->windowMenu();
        ASSERT_NE(menu, nullptr);
        // The group solution item is enabled exactly when GLDATAREADY is set, and item 30570 is
        // enabled either way.
        EXPECT_EQ(menu->action(entry::kGroupSolutionItem)->isEnabled(), ready);
        EXPECT_TRUE(menu->action(30570)->isEnabled());
        EXPECT_EQ(menu->action(30568)->shortcut(), QKeySequence("Alt+F4"));
        window_.reset();
        gridtest::settle();
    }
}

}  // namespace
}  // namespace tarvo::entry3test

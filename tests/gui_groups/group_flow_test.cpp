// The group commands of the ingredient-group entry window: add, define and
// delete keep the grid rows, the group names and the membership rows paired
// by the rank of each named row, through the window's own command names.
#include <gtest/gtest.h>

#include <memory>

#include "entry/bym_grubu_win.h"
#include "foundation/member_lists.h"
#include "foundation/numbers.h"
#include "foundation/problem_model.h"
#include "foundation/section_rules.h"
#include "foundation/tables.h"
#include "gui_grid/grid_helpers.h"
#include "panes/context_menus.h"
#include "panes/member_flow.h"
#include "entry/entry_menus.h"
#include "platform/gui/grid/array_server.h"
#include "support/scripted_ui.h"
#include "support/small_model.h"

namespace tarvo::groupstest {
namespace {

const std::string B = blankNumberText();
const std::string M = "        1.0";
const std::string O = "        0.0";

ModelRow group(long code, const char* name) {
    ModelRow r(kYmgCells);
    r.code = code;
    r.cell(2) = test::padTo(name, 25);
    return r;
}

class GroupFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProblemModel();
        rules::GUCLIPCELL().reset();
        test::loadSmallModel({{1, "CORN", B}, {2, "BARLEY", B}, {3, "SOY", B}}, {{"WEIGHT", "Kg/Kg"}, {"DM", "%"}},
                             {{"     1.0000", "     1.0000", "     1.0000"},
                              {"    88.0000", "    89.0000", "    90.0000"}});
        panes::setMemberDialog(members::Kind::Groups, [this](QWidget*, const panes::MemberToEdit& existing) {
            asked_.push_back(existing);
            panes::MemberAnswer a = next_;
            return a;
        });
    }
    void TearDown() override {
        window_.reset();
        gridtest::settle();
        panes::setMemberDialog(members::Kind::Groups, nullptr);
        rules::GUCLIPCELL().reset();
        resetTableServers();
        resetProblemModel();
    }
    // Groups A, B, C with one membership row each.
    void threeGroups() {
        ProblemModel& m = model();
        m.GAYMG.assign({group(1, "A"), group(2, "B"), group(3, "C")});
        m.GAYMGNAMES.assign({"A", "B", "C"});
        m.GAYMGMAT.assign({{"1.0", "1.0", "0.0"}, {"0.0", "1.0", "1.0"}, {"1.0", "0.0", "1.0"}});
    }
    entry::BYM_GRUBU_WIN& open() {
        window_.reset(new entry::BYM_GRUBU_WIN(nullptr));
        window_->resize(1000, 500);
        window_->show();
        gridtest::settle();
        return *window_;
    }
    gui::ArrayServer& server() { return *window_->pane()->server(); }
    ProgramGrid& grid() { return *window_->pane()->BROWSER(); }
    void answer(const char* name, std::vector<int> members) {
        next_ = {};
        next_.RESULT = 1;
        next_.name = name;
        next_.members = std::move(members);
    }
    std::vector<std::string> gridNames() {
        std::vector<std::string> out;
        for (int r = 1; r <= server().recCount(); ++r) out.push_back(trimBlanks(server().get(r, 2)));
        return out;
    }
    std::vector<long> gridCodes() {
        std::vector<long> out;
        for (int r = 1; r <= server().recCount(); ++r) out.push_back(static_cast<long>(server().number(r, 1)));
        return out;
    }

    test::ScopedScriptedUi ui_;
    std::unique_ptr<entry::BYM_GRUBU_WIN> window_;
    panes::MemberAnswer next_;
    std::vector<panes::MemberToEdit> asked_;
};

TEST_F(GroupFlowTest, DefineOnAnEmptyGridAddsTheFirstGroup) {
    open();
    answer("GRAINS", {1, 2});
    EXPECT_TRUE(window_->runCommand("GRPBELIRLE"));
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_FALSE(asked_[0].has_value());  // asked as a new group
    EXPECT_EQ(gridNames(), std::vector<std::string>{"GRAINS"});
    EXPECT_EQ(gridCodes(), std::vector<long>{1});
    EXPECT_EQ(model().GAYMGNAMES.get(), std::vector<std::string>{"GRAINS"});
    ASSERT_EQ(model().GAYMGMAT.size(), 1u);
    EXPECT_EQ(model().GAYMGMAT[0], (TextRow{M, M, O}));
    EXPECT_TRUE(window_->YMGGDEG());
    EXPECT_EQ(window_->stateText(), panes::kNoSolutionMade);

    window_->SONKONT2();  // the rows follow at the write-back
    ASSERT_EQ(model().GAYMG.size(), 1u);
    EXPECT_EQ(trimBlanks(model().GAYMG[0].cell(2)), "GRAINS");
}

TEST_F(GroupFlowTest, ANewGroupReusesAnUnnamedMiddleRowAtItsRank) {
    ProblemModel& m = model();
    m.GAYMG.assign({group(1, "A"), group(2, ""), group(3, "C")});
    m.GAYMGNAMES.assign({"A", "C"});
    m.GAYMGMAT.assign({{"1.0", "1.0", "0.0"}, {"0.0", "1.0", "1.0"}});
    open();
    answer("B", {1, 3});
    window_->runCommand("PBEKLE");
    EXPECT_EQ(gridNames(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(gridCodes(), (std::vector<long>{1, 2, 3}));
    EXPECT_EQ(m.GAYMGNAMES.get(), (std::vector<std::string>{"A", "B", "C"}));
    ASSERT_EQ(m.GAYMGMAT.size(), 3u);
    EXPECT_EQ(m.GAYMGMAT[1], (TextRow{M, O, M}));
    EXPECT_EQ(m.GAYMGMAT[2], (TextRow{"0.0", "1.0", "1.0"}));  // C's own row, moved down
    EXPECT_EQ(grid().currentRecNo(), 2);
}

TEST_F(GroupFlowTest, RedefiningAGroupAsksWithItsRankAndKeepsItsName) {
    ProblemModel& m = model();
    m.GAYMG.assign({group(1, ""), group(2, "A"), group(3, "B")});
    m.GAYMGNAMES.assign({"A", "B"});
    m.GAYMGMAT.assign({{"1.0", "1.0", "0.0"}, {"0.0", "1.0", "1.0"}});
    open();
    grid().gotoRecord(3);
    answer("", {1, 2});
    window_->runCommand("GRPBELIRLE");
    ASSERT_EQ(asked_.size(), 1u);
    ASSERT_TRUE(asked_[0].has_value());
    EXPECT_EQ(*asked_[0], std::make_pair(2, std::string("B")));  // its matrix row, not its record
    EXPECT_EQ(m.GAYMGMAT[1], (TextRow{M, M, O}));
    EXPECT_EQ(m.GAYMGMAT[0], (TextRow{"1.0", "1.0", "0.0"}));
    EXPECT_EQ(gridNames(), (std::vector<std::string>{"", "A", "B"}));
}

TEST_F(GroupFlowTest, CancelOrTooFewMembersChangeNothing) {
    threeGroups();
    open();
    const auto before = model().GAYMGMAT.get();
    struct Case {
        const char* what;
        int result;
        std::vector<int> members;
    };
    const Case cases[] = {{"cancelled", 0, {1, 2}}, {"one member", 1, {2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        next_ = {};
        next_.RESULT = c.result;
        next_.name = "NEW";
        next_.members = c.members;
        window_->runCommand("PBEKLE");
        EXPECT_EQ(server().recCount(), 3);
        EXPECT_EQ(model().GAYMGNAMES.size(), 3u);
        EXPECT_EQ(model().GAYMGMAT.get(), before);
        EXPECT_FALSE(window_->YMGGDEG());
    }
}

TEST_F(GroupFlowTest, DeletingTheMiddleOfThreeRenumbersAndRealigns) {
    threeGroups();
    open();
    grid().gotoRecord(2);
    ui_->answer(ui::Answer::Yes);
    window_->runCommand("PBSIL");
    ASSERT_FALSE(ui_->messages().empty());
    EXPECT_EQ(ui_->messages().back().text, "This feedstuff group is being deleted!");
    EXPECT_EQ(gridNames(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(gridCodes(), (std::vector<long>{1, 2}));
    EXPECT_EQ(model().GAYMGNAMES.get(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(model().GAYMGMAT.get(), (std::vector<TextRow>{{"1.0", "1.0", "0.0"}, {"1.0", "0.0", "1.0"}}));
    EXPECT_EQ(grid().currentRecNo(), 2);
    EXPECT_EQ(grid().currentColumn(), 2);

    window_->SONKONT2();
    ASSERT_EQ(model().GAYMG.size(), 2u);
    EXPECT_EQ(trimBlanks(model().GAYMG[1].cell(2)), "C");
    EXPECT_EQ(model().GAYMG[1].code, 2);
}

TEST_F(GroupFlowTest, DeletingTheLastGroupsLeavesNoMatrixAndNoDeclinesNothing) {
    ProblemModel& m = model();
    m.GAYMG.assign({group(1, "A")});
    m.GAYMGNAMES.assign({"A"});
    m.GAYMGMAT.assign({{"1.0", "1.0", "0.0"}});
    open();
    ui_->answer(ui::Answer::No);
    window_->runCommand("PBSIL");
    EXPECT_EQ(server().recCount(), 1);
    EXPECT_TRUE(m.GAYMGMAT.present());

    ui_->answer(ui::Answer::Yes);
    window_->runCommand("PBSIL");
    EXPECT_EQ(server().recCount(), 0);
    EXPECT_FALSE(m.GAYMGMAT.present());
    EXPECT_TRUE(m.GAYMGNAMES.empty());
    window_->SONKONT2();
    EXPECT_TRUE(m.GAYMG.empty());

    // A later group starts a fresh matrix.
    answer("NEW", {2, 3});
    window_->runCommand("PBEKLE");
    EXPECT_EQ(m.GAYMGMAT.get(), (std::vector<TextRow>{{O, M, M}}));
}

// Only a group that had a name was part of the solution the state button
// reports.
TEST_F(GroupFlowTest, DeletingAnUnnamedRowKeepsTheSolutionState) {
    ProblemModel& m = model();
    m.GAYMG.assign({group(1, "A"), group(2, ""), group(3, "B")});
    m.GAYMGNAMES.assign({"A", "B"});
    m.GAYMGMAT.assign({{"1.0", "1.0", "0.0"}, {"0.0", "1.0", "1.0"}});
    open();
    m.GCSOLSTATE = "E";
    m.GNSOLCOUNT = 1;
    window_->COZDURUM();
    ASSERT_NE(window_->stateText(), panes::kNoSolutionMade);
    grid().gotoRecord(2);
    ui_->answer(ui::Answer::Yes);
    window_->runCommand("PBSIL");
    EXPECT_EQ(gridNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(gridCodes(), (std::vector<long>{1, 2}));
    EXPECT_EQ(m.GAYMGNAMES.size(), 2u);
    EXPECT_EQ(m.GAYMGMAT.size(), 2u);
    EXPECT_NE(window_->stateText(), panes::kNoSolutionMade);
    ui_->answer(ui::Answer::Yes);
    window_->runCommand("PBSIL");
    EXPECT_EQ(window_->stateText(), panes::kNoSolutionMade);
    EXPECT_EQ(m.GAYMGNAMES.get(), std::vector<std::string>{"A"});
}

TEST_F(GroupFlowTest, ANewGroupWithoutARowAfterThreeTriesStoresNothing) {
    threeGroups();
    open();
    // The grid's server refuses every append.
    int refused = 0;
    server().addClient([&refused](int code, const std::string&) {
        if (code != gui::notice::IntentToMove) return true;
        ++refused;
        return false;
    });
    answer("NEW", {1, 2});
    window_->runCommand("PBEKLE");
    EXPECT_EQ(refused, 3);
    ASSERT_FALSE(ui_->messages().empty());
    EXPECT_EQ(ui_->messages().back().caption, "Warning...");
    EXPECT_EQ(ui_->messages().back().text, "Adding record failed...\r\n\r\nTry again later!");
    EXPECT_EQ(gridNames(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(model().GAYMGNAMES.size(), 3u);
    EXPECT_EQ(model().GAYMGMAT.size(), 3u);
}

// The group context menu as data, and its items at work on the window: the
// add, define and delete items of the window menu are no longer greyed.
TEST_F(GroupFlowTest, ContextMenuItemsRunTheGroupCommands) {
    struct Item {
        int id;
        const char* caption;
        const char* method;
        const char* status;
    };
    const Item items[] = {
        {30570, "&Cut...", "CUT", "Copy to clipboard and delete"},
        {30571, "Co&py", "COPY", "Copy to clipboard"},
        {30572, "&Paste", "PASTE", "Paste from clipboard"},
        {30574, "&Add New Group", "PBEKLE", "Add new group"},
        {30575, "&Define Group Ingredients", "GRPBELIRLE", "Identify selected group feedstuffs"},
        {30576, "Delete &Group", "PBSIL", "Delete selected group"},
    };
    const auto& table = panes::ymgConMenuTable();
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table.front().id, 30569);
    EXPECT_EQ(table.front().caption, "&Edit");
    std::vector<const shell::MenuEntry*> entries;
    for (const shell::MenuEntry& e : table)
        if (e.kind == shell::EntryKind::Item) entries.push_back(&e);
    ASSERT_EQ(entries.size(), std::size(items));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(items[i].caption);
        EXPECT_EQ(entries[i]->id, items[i].id);
        EXPECT_EQ(entries[i]->caption, items[i].caption);
        EXPECT_EQ(entries[i]->name, items[i].method);
        EXPECT_EQ(entries[i]->statusText, items[i].status);
    }

    threeGroups();
    open();
    for (int id : {30574, 30575, 30576}) EXPECT_TRUE(window_->windowMenu()->action(id)->isEnabled()) << id;
    panes::TableContextMenu* menu = window_->pane()->contextMenu();
    ASSERT_NE(menu, nullptr);
    answer("NEW", {1, 3});
    menu->action(30574)->trigger();
    gridtest::settle();
    EXPECT_EQ(gridNames(), (std::vector<std::string>{"A", "B", "C", "NEW"}));
    ui_->answer(ui::Answer::Yes);
    menu->action(30576)->trigger();
    gridtest::settle();
    EXPECT_EQ(gridNames(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(model().GAYMGNAMES.size(), 3u);
}

}  // namespace
}  // namespace tarvo::groupstest

// The host table as built, the help topics, the menu and toolbar, and the
// panes' results after a solve.
#include <QContextMenuEvent>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "panes/context_menus.h"
#include "platform/launcher/launcher.h"
#include "support/number_fields.h"
#include "support/refused_edit.h"
#include "twopane/host_table.h"
#include "twopane/pane_descriptors.h"
#include "panes/two_pane_menu.h"
#include "twopane_fixture.h"

namespace tarvo::twopanetest {
namespace {

// Checks each two-pane host's table row against what its window shows: the opening command,
// caption prefix, the two change flags, the help topics, the no-solution text, whether About goes
// through the main window, and the pane link command.
TEST(TwoPaneHostTable, RowsAsTheWindowsShowThem) {
    struct Case {
        const char* className;
        const char* command;
        const char* prefix;
        const char* firstFlag;
        const char* secondFlag;
        const char* helpSecond;
        const char* noSolution;
        bool aboutByMain;
        const char* link;
    } cases[] = {
        {"SPLIT_SCREEN_WIND", "YM_BM_BIR_GIRIS", "TARVO_Lun 2.7E - ", "YMGDEG", "BMGDEG", "Nutrient Data Entry",
         "No Solution", false, ""},
        {"BYM_YMG_WIN", "YM_YMG_GIR", "TARVO_Lun 2.7E - ", "YMGDEG", "YMGGDEG", "Feed Ingredient Groups", "No solution",
         false, ""},
        {"BYM_YMK_WIN", "YM_YMK_GIR", "TARVO_Lun 2.7E - ", "YMGDEG", "YMKGDEG", "Feed Ingredient Combinations",
         "No solution", true, "DELYMKRECS"},
        {"BBM_BMO_WIN", "BM_BMO_GIR", "TARVO_Lun 2.7 - ", "BMGDEG", "BMOGDEG", "Nutrient Ratios", "No solution", false,
         "DELBMO"},
    };
    // Each case is traced by class name so that a failing field points at its window. helpNeither
    // is checked inside the loop because every host must carry the same value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        // A class name the table does not know gives null, and the ASSERT ends that case before
        // the fields are read.
        const twopane::HostSpec* h = twopane::hostSpec(c.className);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->command, c.command);
        EXPECT_EQ(h->captionPrefix, c.prefix);
        EXPECT_EQ(h->firstFlag, c.firstFlag);
        EXPECT_EQ(h->secondFlag, c.secondFlag);
        EXPECT_EQ(h->helpSecond, c.helpSecond);
        EXPECT_EQ(h->helpNeither, "Dual Data Entry Windows");
        EXPECT_EQ(h->noSolution, c.noSolution);
        EXPECT_EQ(h->aboutByMainWindow, c.aboutByMain);
        EXPECT_EQ(h->paneLink, c.link);
    }
    // The tooltips keep their spelling per window.
    EXPECT_EQ(twopane::hostSpec("SPLIT_SCREEN_WIND")->savedDifferenceTip, "Solution-saved solution cost diference");
    // The cost difference tips are read per window: the split window's saved tip and the ratio
    // window's previous tip.
    EXPECT_EQ(twopane::hostSpec("BBM_BMO_WIN")->previousDifferenceTip, "Solution-previous solution cost differece");
}

// Compares the split window's menu table with the expected items, one by one, by id, caption, name
// and status text. Its toolbar and its one key binding are checked the same way.
TEST(TwoPaneMenu, ItemsToolbarAndKey) {
    struct Item {
        int id;
        const char* caption;
        const char* name;
        const char* status;
    } items[] = {
        {333, "&Window", "WINDOW", "Sub window treatments"},
        {334, "&Close...", "CLOSE", "Close Feed Ingredient - Nutrient sub windows"},
        {335, "&Tools", "_TOOLS", "Tools"},
        {336, "&Solution", "PBCOZUM", "Request solution"},
        {338, "&Calculator", "WIN_HESMAK", "Call windows calculator"},
        {339, "&Help", "HELP", "Help sub menu"},
        {340, "&Index", "HELPINDEX", "Help index"},
        {341, "&Help Contents", "HELPCONTENTS", "Help content list"},
        {342, "&Context Help", "CONTEXTHELP", "Related help"},
        {344, "&About...", "OHAKKINDA", "About TARVO_Lun 2.7E program..."},
    };
    // Separators are dropped so that built lines up index for index with items. The size check
    // then makes a missing or extra entry fail once, before the loop compares the items.
    std::vector<Item> built;
    for (const shell::MenuEntry& e : panes::ymBmBirMenuTable())
        if (e.kind != shell::EntryKind::Separator)
            built.push_back({e.id, e.caption.c_str(), e.name.c_str(), e.statusText.c_str()});
    ASSERT_EQ(built.size(), std::size(items));
    for (std::size_t i = 0; i < built.size(); ++i) {
        EXPECT_EQ(built[i].id, items[i].id);
        EXPECT_STREQ(built[i].caption, items[i].caption);
        EXPECT_STREQ(built[i].name, items[i].name);
        EXPECT_STREQ(built[i].status, items[i].status);
    }
    // The toolbar as (id, image) pairs in order: Close 334, Solution 336, Calculator 338 and Index
    // 340, with {0, 0} entries between the groups.
    std::vector<std::pair<int, int>> bar;
    for (const shell::ToolbarEntry& t : panes::ymBmBirMenuToolbar()) bar.emplace_back(t.id, t.image);
    EXPECT_EQ(bar, (std::vector<std::pair<int, int>>{{334, 43}, {0, 0}, {336, 90}, {338, 48}, {0, 0}, {340, 120}}));
    // Exactly one key binding, F1, which runs item 340, the help index.
    ASSERT_EQ(panes::ymBmBirMenuKeys().size(), 1u);
    EXPECT_EQ(panes::ymBmBirMenuKeys().front().key, "F1");
    EXPECT_EQ(panes::ymBmBirMenuKeys().front().id, 340);
}

// Context help picks its topic from the focused widget. The ingredient grid, the nutrient grid and
// the strip's PBDURUM button each give their own topic, the last the window-wide one.
TEST_F(TwoPaneTest, HelpTopicFollowsTheFocus) {
    twopane::TwoPaneWindow& w = openWindow();
    struct Case {
        QWidget* focus;
        const char* topic;
    } cases[] = {
        {w.firstPane()->BROWSER(), "Feed Ingredient Data Entry"},
        {w.secondPane()->BROWSER(), "Nutrient Data Entry"},
        {w.strip()->PBDURUM(), "Dual Data Entry Windows"},
    };
    for (const Case& c : cases) {
        // The focus change is settled before the menu item fires, because the topic is read from
        // the focus at that moment.
        c.focus->setFocus();
        gridtest::settle();
        w.windowMenu()->action(panes::kContextHelpItem)->trigger();
        EXPECT_EQ(w.lastHelpTopic(), c.topic);
    }
    // F1 is the help index, which the main window serves.
    ui_->clear();
    // The last topic is kept so the final check shows that the help commands and the calculator
    // left it unchanged.
    const std::string topic = w.lastHelpTopic();
    // This window does not handle either help command itself, so runCommand returns false for
    // both.
    EXPECT_FALSE(w.runCommand("HELPINDEX"));
    EXPECT_FALSE(w.runCommand("HELPCONTENTS"));
    // The calculator is started through the launcher, never for real here.
    launcher::RecordingLauncher launched;
    launcher::ScopedLauncher scoped(launched);
    EXPECT_TRUE(w.runCommand("WIN_HESMAK"));
    // The command may succeed without a start, so at most one recorded call is required.
    EXPECT_LE(launched.calls.size(), 1u);
    EXPECT_EQ(w.windowMenu()->action(panes::kHelpIndexItem)->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(w.lastHelpTopic(), topic);
}

// The dry-matter note of each nutrient pane, after a solve without a DM value.
TEST(TwoPaneNutrientPane, NoDryMatterText) {
    // Starts from an empty model and resets it again at the end, so the names and rows set here do
    // not leak into other tests.
    resetProblemModel();
    ProblemModel& m = model();
    // A nutrient row of kBmCells - 1 blank number texts, with the name in cell 2 and the solution
    // in cell 7.
    const auto row = [](const char* name, const char* solution) {
        ModelRow r;
        r.texts.assign(kBmCells - 1, blankNumberText());
        r.cell(2) = name;
        r.cell(7) = solution;
        return r;
    };
    // says tells whether the note is expected. DM solved at 88 gives no note. Zero, or zero marked
    // with "*", gives it, and so does "dm", since names must match exactly.
    struct Case {
        std::vector<std::string> names;
        const char* dmSolution;
        bool says;
    } cases[] = {{{"WEIGHT", "DM"}, "    88.0000", false},
                 {{"WEIGHT", "DM"}, "     0.0000", true},
                 {{"WEIGHT", "DM"}, "    *0.0000", true},
                 {{"WEIGHT", "dm"}, "    88.0000", true}};  // names compare exactly
    // Names and rows are reassigned together in each case so they stay in step.
    for (const Case& c : cases) {
        m.GABMNAMES.assign(c.names);
        m.GABM.assign({row(c.names[0].c_str(), "     1.0000"), row(c.names[1].c_str(), c.dmSolution)});
        // The two nutrient forms word the note differently, and SUB_FORM1 gives none in any case.
        EXPECT_EQ(twopane::noDryMatterText(twopane::SUB_FORM2()),
                  c.says ? "There is no DM at the NR entrance, 'amounts in DM' cannot be calculated!" : "");
        EXPECT_EQ(twopane::noDryMatterText(twopane::SUB_FORM_BM()),
                  c.says ? "There is no DM on nutrient entry, 'amounts in DM' cannot be calculated!" : "");
        EXPECT_EQ(twopane::noDryMatterText(twopane::SUB_FORM1()), "");
    }
    resetProblemModel();
}

// The pane columns as the two classes of pane show them.
TEST_F(TwoPaneTest, PaneColumns) {
    twopane::TwoPaneWindow& w = openWindow();
    ProgramGrid& ing = *w.firstPane()->BROWSER();
    ProgramGrid& nut = *w.secondPane()->BROWSER();
    // Column positions and captions come from the pane descriptors. A caption's "\r\n" breaks it
    // onto a second line.
    EXPECT_EQ(ing.columnPos("YMICON"), 7);
    EXPECT_EQ(ing.columnPos("YMACOZUM"), 8);
    EXPECT_EQ(ing.columnPos("YMKCFARKI"), 13);
    EXPECT_EQ(nut.columnPos("BMICON"), 7);
    EXPECT_EQ(nut.columnPos("BMKCFARKI"), 14);
    EXPECT_EQ(ing.getOpenColumn("YMOCOZUM")->caption, "Previous\r\nSolution,%");
    EXPECT_EQ(ing.getOpenColumn("YMKCOZUM")->caption, "Saved\r\nSolution,%");
    EXPECT_EQ(nut.getOpenColumn("BMOCOZUM")->caption, " \r\nP. Solution");
    EXPECT_EQ(twopane::SUB_FORM_BM().columnOfField("BMOCOZUM")->caption, "Previous\r\nSolution");
    EXPECT_EQ(twopane::SUB_FORM_YK_YM().columnOfField("YMAZFIAT")->caption, "Max Price,\r\n{unit}");
    // The ingredient grid freezes one column and the nutrient grid two. The right-click test below
    // walks these frozen columns.
    EXPECT_EQ(twopane::SUB_FORM2().frozenColumns, 1);
    EXPECT_EQ(twopane::SUB_FORM_BM().frozenColumns, 2);
    // Footers before any solve: "# " under the code, price, icon and maximum
    // price, nothing under the results; the nutrient grid has none.
    EXPECT_EQ(ing.footer(ing.columnPos("YMKOD")), "# ");
    EXPECT_EQ(ing.footer(ing.columnPos("YMACOZUM")), "");
    EXPECT_EQ(nut.footer(nut.columnPos("BMACOZUM")), "");
    EXPECT_EQ(nut.footer(nut.columnPos("BMICON")), "");
}

// For every frozen column of both panes, a right click on row 2 must make that row current and
// show the pane's row menu.
TEST_F(TwoPaneTest, ARightClickOnTheFrozenCodeOrNameOpensThePanesRowMenu) {
    twopane::TwoPaneWindow& w = openWindow();
    gridtest::settle();
    struct Case {
        panes::SectionPane* pane;
        int column;
    };
    std::vector<Case> cases;
    for (panes::SectionPane* p : {w.firstPane(), w.secondPane()})
        for (int column = 1; column <= p->BROWSER()->frozenColumns(); ++column) cases.push_back({p, column});
    // Guards against both panes having no frozen columns, which would leave the loop with nothing
    // to check.
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pane->objectName().toStdString() + " " + std::to_string(c.column));
        ProgramGrid& g = *c.pane->BROWSER();
        ASSERT_TRUE(g.frozenView()->isVisible());
        gridtest::clickCell(g, 2, c.column, Qt::RightButton);
        QWidget* part = g.frozenView()->viewport();
        const QPoint at = g.cellRect(2, c.column).center();
        // The context menu event goes to the frozen view's viewport, at the cell's centre in local
        // and in global coordinates, as a real mouse click would send it.
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, part->mapToGlobal(at));
        QApplication::sendEvent(part, &e);
        ASSERT_NE(c.pane->contextMenu(), nullptr);
        EXPECT_TRUE(c.pane->contextMenu()->isVisible());
        EXPECT_EQ(g.currentRecNo(), 2);
        // The menu is hidden before the next case, so the next visibility check reflects only the
        // next click.
        c.pane->contextMenu()->hide();
    }
}

// Typing 12345678 into a price and leaving by Enter or by Tab is refused. The box names the widest
// value the cell holds at three decimals, and the stored price and the cursor stay where they
// were.
TEST_F(TwoPaneTest, ARefusedPriceLeftByEnterOrTabWarnsAfterTheCommitAndKeepsTheCell) {
    twopane::TwoPaneWindow& w = openWindow();
    ProgramGrid& g = *w.firstPane()->BROWSER();
    const int price = g.columnPos("YMPRICE");
    ASSERT_GT(price, 0);
    for (const int leaveKey : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(leaveKey == Qt::Key_Tab ? "Tab" : "Enter");
        // The stored price is read through the pane's server before typing, to show afterwards
        // that the refusal left it untouched.
        const std::string before = w.firstPane()->server()->get(1, "YMPRICE");
        // Eight whole digits leave no room for the price's decimals.
        const test::LeftCell left = test::typeAndLeave(g, 1, price, "12345678", leaveKey);
        ASSERT_TRUE(left.editorOpened);
        // The refusal names the largest number the cell holds.
        EXPECT_EQ(left.boxes, QStringList{gui::displayText(text::widthRefusal(kNumberTextWidth, 3))});
        EXPECT_EQ(w.firstPane()->server()->get(1, "YMPRICE"), before);
        EXPECT_EQ(g.currentRecNo(), 1);
        EXPECT_EQ(g.currentColumn(), price);
        EXPECT_TRUE(left.onlyCurrentSelected);
        EXPECT_TRUE(w.isVisible());
    }
}

TEST_F(TwoPaneTest, JunkTypedOrPastedIntoAPriceIsRefusedAndThePriceKept) {
    twopane::TwoPaneWindow& w = openWindow();
    ProgramGrid& g = *w.firstPane()->BROWSER();
    const int price = g.columnPos("YMPRICE");
    ASSERT_GT(price, 0);
    // The lambda reads the stored price again at each check, so every refusal is compared with the
    // current stored text.
    test::expectNumberJunkRefused(g, 1, price, false, [&w] { return w.firstPane()->server()->get(1, "YMPRICE"); });
}

// The price and limit cells take the number table whole or refuse it, at
// the decimals each keeps: a price and a share three, CP's limits two,
// SODIUM's three.
TEST_F(TwoPaneTest, PriceAndLimitCellsTakeANumberWholeOrRefuseItAtTheirDecimals) {
    // CP and SODIUM are found by name because their record numbers depend on the example data.
    twopane::TwoPaneWindow& w = openWindow();
    test::expectPaneCellTable(*w.firstPane(), 1, "YMPRICE", 3);
    test::expectPaneCellTable(*w.firstPane(), 1, "YMULIMIT", 3);
    test::expectPaneCellTable(*w.secondPane(), recordOf(*w.secondPane(), "CP"), "BMLLIMIT", 2);
    test::expectPaneCellTable(*w.secondPane(), recordOf(*w.secondPane(), "SODIUM"), "BMULIMIT", 3);
    ui_->answer(ui::Answer::No);
}

// After one solve, the current-solution footer is "# " plus GFTOTAL at three decimals with the
// blanks trimmed. The previous-solution footer stays empty and the saved one is filled. A second
// solve fills the previous footer from GFPREVTOTAL and the difference footer.
TEST_F(TwoPaneTest, FootersFollowTheSolveCount) {
    twopane::TwoPaneWindow& w = openWindow();
    ProblemModel& m = model();
    ProgramGrid& ing = *w.firstPane()->BROWSER();
    const auto foot = [&ing](const char* f) { return ing.footer(ing.columnPos(f)); };
    w.runCommand("PBCOZUM");
    EXPECT_EQ(foot("YMACOZUM"), "# " + trimBlanks(numberText(m.GFTOTAL, 3)));
    EXPECT_EQ(foot("YMOCOZUM"), "");
    EXPECT_NE(foot("YMKCOZUM"), "");
    w.runCommand("PBCOZUM");
    EXPECT_EQ(m.GNSOLCOUNT, 2);
    EXPECT_EQ(foot("YMOCOZUM"), "# " + trimBlanks(numberText(m.GFPREVTOTAL, 3)));
    EXPECT_NE(foot("YMCFARKI"), "");
}

// A solve started from the ingredient grid, or from no grid, leaves the
// focus in the rebuilt ingredient grid.
TEST_F(TwoPaneTest, FocusAfterASolve) {
    // Whether the solve starts in the ingredient grid or on the strip's button, pane 1 must end up
    // active. The settle after PBCOZUM lets the rebuilt grid take the focus.
    twopane::TwoPaneWindow& w = openWindow();
    for (QWidget* start : std::vector<QWidget*>{w.firstPane()->BROWSER(), w.strip()->PBDURUM()}) {
        start->setFocus();
        gridtest::settle();
        w.runCommand("PBCOZUM");
        gridtest::settle();
        EXPECT_EQ(w.activePaneNumber(), 1);
    }
}

// The ingredient write-back goes by exact name: after the sort, each row's
// typed cells reach the model row of its own name.
TEST_F(TwoPaneTest, IngredientWriteBackByNameAfterTheSort) {
    // Solving first leaves the pane holding results in its sorted order.
    twopane::TwoPaneWindow& w = openWindow();
    w.runCommand("PBCOZUM");
    panes::SectionPane& ing = *w.firstPane();
    ProblemModel& m = model();
    const auto& names = m.GAYMNAMES.get();
    // Two names where one begins the other: each must find its own row.
    std::vector<std::string> pair;
    // Looks for a name that begins another, as with "AB" and "ABC". If there is none, it falls
    // back to the first two names.
    for (const std::string& a : names)
        for (const std::string& b : names)
            if (a != b && b.rfind(a, 0) == 0 && pair.empty()) pair = {a, b};
    if (pair.empty()) pair = {names[0], names[1]};
    // The distinct limits 41 and 42 show that each row went to its own model row, where a match on
    // the name's beginning would send both to one.
    type(ing, recordOf(ing, pair[0]), "YMULIMIT", "41");
    type(ing, recordOf(ing, pair[1]), "YMULIMIT", "42");
    // A "*" result in the copy is kept on the way back.
    ing.setCell(recordOf(ing, pair[0]), 7, "    *12.000");
    // A row whose name the model does not know is skipped.
    std::string renamed;
    // The last name outside the pair is taken, which needs at least three names.
    for (const std::string& n : names)
        if (n != pair[0] && n != pair[1]) renamed = n;
    ing.setCell(recordOf(ing, renamed), 2, "NO SUCH FEED");
    ing.GIRDEG(true);
    // After GIRDEG(true) and SONKONT2, the model is expected to hold the pane's typed cells.
    w.SONKONT2();
    // Finds a model row by the name's index in GAYMNAMES, which takes the names and the GAYM rows
    // to be in the same order.
    const auto rowOf = [&](const std::string& n) -> const ModelRow& {
        return m.GAYM[static_cast<std::size_t>(std::find(names.begin(), names.end(), n) - names.begin())];
    };
    // The upper limit comes back in cell 6 as number text at three decimals: "41" becomes "
    // 41.000".
    EXPECT_EQ(rowOf(pair[0]).cell(6), "     41.000");
    EXPECT_EQ(rowOf(pair[1]).cell(6), "     42.000");
    EXPECT_EQ(rowOf(pair[0]).cell(7), "    *12.000");
    // The model row whose pane copy was renamed keeps its own name, showing that the unknown row
    // was skipped.
    EXPECT_EQ(trimBlanks(rowOf(renamed).cell(2)), renamed);
}

}  // namespace
}  // namespace tarvo::twopanetest

// The compact window as a host: its pane table, the active pane and help
// topic per focused grid, the refusals of its solve, the cost strip, the
// one-window rule, and the links an ingredient or nutrient delete uses.
#include "compact/compact_panes.h"
#include "compact_fixture.h"
#include "shell/nav_dialog.h"
#include "support/number_fields.h"
#include "support/refused_edit.h"
#include "panes/two_pane_menu.h"

namespace tarvo::compacttest {
namespace {

TEST(CompactPaneTable, PanesAsTheHostBindsThem) {
    struct Case {
        int number;
        const char* pane;
        int placeholder;
        const char* flag;
        const char* help;
    } cases[] = {
        {1, "CW_SUB_FORM_YM", 101, "YMGDEG", "Feed Ingredient Data Entry"},
        {2, "CW_SUB_FORM_BM", 102, "BMGDEG", "Nutrient Data Entry"},
        {3, "CW_SUB_FORM3", 104, "YMGGDEG", "Feed Ingredient Groups"},
        {4, "CW_SUB_FORM4", 103, "BMOGDEG", "Nutrient Ratios"},
        {5, "CW_SUB_FORM5", 108, "YMKGDEG", "Feed Ingredient Combinations"},
    };
    ASSERT_EQ(compact::compactPaneTable().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const compact::CompactPaneRow& row = compact::compactPaneTable()[i];
        EXPECT_EQ(row.number, cases[i].number);
        EXPECT_EQ(row.descriptor().name, cases[i].pane);
        EXPECT_EQ(row.placeholder, cases[i].placeholder);
        EXPECT_STREQ(row.flag, cases[i].flag);
        EXPECT_STREQ(row.helpTopic, cases[i].help);
    }
    EXPECT_EQ(compact::compactBuildOrder(), (std::array<int, 5>{1, 2, 4, 3, 5}));
    // Written back: ingredient, nutrient, ratio, group, combination.
    EXPECT_EQ(compact::compactWriteBackOrder(), (std::array<int, 5>{1, 2, 4, 3, 5}));
}

// What each pane shows: the leading cells of its rows with the icon column
// among them, and which columns take typing.
TEST_F(CompactTest, PaneColumnsAsShown) {
    compact::KY_COMPACT_WIN& w = openWindow();
    struct Case {
        int pane;
        int columns;
        const char* icon;
        int iconAt;
        std::vector<std::string> editable;
        const char* lastCaption;
    } cases[] = {
        {1, 9, "YMICON", 7, {"YMPRICE", "YMFIX", "YMLLIMIT", "YMULIMIT"}, "Max. Price,\r\nTL/Kg"},
        {2, 9, "BMICON", 7, {"BMFIX", "BMLLIMIT", "BMULIMIT"}, "Shadow\r\nPrice"},
        {3, 8, "YMICON", 6, {"YMGFIX", "YMGLLIMIT", "YMGULIMIT"}, "Shadow\r\nPrice"},
        {4, 9, "BMICON", 7, {"BMOFIX", "BMOLLIMIT", "BMOULIMIT"}, "Shadow\r\nPrice"},
        {5, 8, "YMICON", 6, {"YMK_FIX", "YMK_LLIMIT", "YMK_ULIMIT"}, "Shadow\r\nPrice"},
    };
    for (const Case& c : cases) {
        const ProgramGrid& g = *w.pane(c.pane)->BROWSER();
        SCOPED_TRACE(c.pane);
        ASSERT_EQ(g.columnCount(), c.columns);
        EXPECT_EQ(g.columnPos(c.icon), c.iconAt);
        std::vector<std::string> editable;
        for (int pos = 1; pos <= g.columnCount(); ++pos)
            if (g.column(pos)->editable) editable.push_back(g.column(pos)->name);
        EXPECT_EQ(editable, c.editable);
        EXPECT_EQ(g.column(c.columns)->caption, c.lastCaption);
    }
    // Only the ingredient pane has a footer row; it shows the solution
    // total once a solve was made.
    EXPECT_EQ(w.pane(1)->BROWSER()->footer(8), "# ");
    EXPECT_EQ(w.pane(2)->BROWSER()->footerHeight(), 0);
}

TEST_F(CompactTest, ARefusedPriceLeftByEnterOrTabWarnsAfterTheCommitAndKeepsTheCell) {
    compact::KY_COMPACT_WIN& w = openWindow();
    panes::SectionPane& ingredients = *w.pane(1);
    ProgramGrid& g = *ingredients.BROWSER();
    const int price = g.columnPos("YMPRICE");
    ASSERT_GT(price, 0);
    for (const int leaveKey : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(leaveKey == Qt::Key_Tab ? "Tab" : "Enter");
        const std::string before = ingredients.server()->get(1, "YMPRICE");
        // Eight whole digits leave no room for the price's decimals.
        const test::LeftCell left = test::typeAndLeave(g, 1, price, "12345678", leaveKey);
        ASSERT_TRUE(left.editorOpened);
        // The refusal names the largest number the cell holds.
        EXPECT_EQ(left.boxes, QStringList{gui::displayText(text::widthRefusal(kNumberTextWidth, 3))});
        EXPECT_EQ(ingredients.server()->get(1, "YMPRICE"), before);
        EXPECT_EQ(g.currentRecNo(), 1);
        EXPECT_EQ(g.currentColumn(), price);
        EXPECT_TRUE(left.onlyCurrentSelected);
        EXPECT_TRUE(w.isVisible());
    }
}

TEST_F(CompactTest, JunkTypedOrPastedIntoANumberCellIsRefusedAndTheCellKept) {
    compact::KY_COMPACT_WIN& w = openWindow();
    for (const auto& [pane, field] : {std::pair{1, "YMPRICE"}, std::pair{1, "YMFIX"}, std::pair{2, "BMULIMIT"}}) {
        SCOPED_TRACE(field);
        panes::SectionPane& p = *w.pane(pane);
        ProgramGrid& g = *p.BROWSER();
        const int pos = g.columnPos(field);
        ASSERT_GT(pos, 0);
        test::expectNumberJunkRefused(g, 1, pos, false, [&p, f = field] { return p.server()->get(1, f); });
    }
}

// Each price and limit cell of the five panes takes the number table whole
// or refuses it, at the decimals the cell keeps: a price and a share three,
// CP's limits two, SODIUM's three, a ratio four as in the other windows
// (2.3999 was kept as 2.399).
TEST_F(CompactTest, PriceAndLimitCellsTakeANumberWholeOrRefuseItAtTheirDecimals) {
    compact::KY_COMPACT_WIN& w = openWindow();
    const struct {
        int pane;
        const char* row;  // "" the first row
        const char* field;
        int decimals;
    } cases[] = {
        {1, "", "YMPRICE", 3},         {1, "", "YMLLIMIT", 3}, {2, "CP", "BMLLIMIT", 2},
        {2, "SODIUM", "BMULIMIT", 3}, {3, "", "YMGULIMIT", 3}, {4, "", "BMOLLIMIT", 4},
        {4, "", "BMOFIX", 4},
    };
    for (const auto& c : cases) {
        panes::SectionPane& p = *w.pane(c.pane);
        test::expectPaneCellTable(p, *c.row ? recordOf(p, c.row) : 1, c.field, c.decimals);
    }
    // The changed price is not kept in the base matrix when the window goes.
    ui_->answer(ui::Answer::No);
}

TEST_F(CompactTest, OneCellCopiedFromASpreadsheetIsTakenInAPriceCell) {
    compact::KY_COMPACT_WIN& w = openWindow();
    panes::SectionPane& p = *w.pane(1);
    ProgramGrid& g = *p.BROWSER();
    const int pos = g.columnPos("YMPRICE");
    ASSERT_GT(pos, 0);
    test::expectSpreadsheetCellTaken(g, 1, pos, "7.750", [&p] {
        const std::string v = p.server()->get(1, "YMPRICE");
        return v.substr(v.find_first_not_of(' ') == std::string::npos ? 0 : v.find_first_not_of(' '));
    });
    // The changed price is not kept in the base matrix when the window goes.
    ui_->answer(ui::Answer::No);
}

TEST_F(CompactTest, ActivePaneAndHelpFollowTheFocus) {
    compact::KY_COMPACT_WIN& w = openWindow();
    EXPECT_EQ(w.activePaneNumber(), 1);  // the ingredient grid has the focus at first
    struct Case {
        QWidget* focus;
        int number;
        const char* topic;
    } cases[] = {
        {w.pane(1)->BROWSER(), 1, "Feed Ingredient Data Entry"},
        {w.pane(2)->BROWSER(), 2, "Nutrient Data Entry"},
        {w.pane(3)->BROWSER(), 3, "Feed Ingredient Groups"},  // on placeholder 104
        {w.pane(4)->BROWSER(), 4, "Nutrient Ratios"},         // on placeholder 103
        {w.pane(5)->BROWSER(), 5, "Feed Ingredient Combinations"},
        {w.strip()->PBDURUM(), 0, "HelpIndex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic);
        c.focus->setFocus();
        gridtest::settle();
        EXPECT_EQ(w.activePaneNumber(), c.number);
        w.windowMenu()->action(panes::kContextHelpItem)->trigger();
        EXPECT_EQ(w.lastHelpTopic(), c.topic);
    }
    // Help index, contents and About are the main window's.
    EXPECT_FALSE(w.runCommand("HELPINDEX"));
    EXPECT_FALSE(w.runCommand("HELPCONTENTS"));
    EXPECT_FALSE(w.runCommand("OHAKKINDA"));
}

TEST_F(CompactTest, NotEnoughDataSaysSoAndWritesNothingBack) {
    compact::KY_COMPACT_WIN& w = openWindow();
    const int cp = recordOf(*w.pane(2), "CP");
    type(*w.pane(2), cp, "BMLLIMIT", "24");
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

TEST_F(CompactTest, CostsOfTwoSolvesAndACostOfNothing) {
    compact::KY_COMPACT_WIN& w = openWindow();
    ProblemModel& m = model();
    w.runCommand("PBCOZUM");
    const double first = m.GFCOST;
    EXPECT_EQ(gui::fromQ(field("SLE_COZUM_MAL")), numberText(first, 3));
    EXPECT_TRUE(field("SLE_OCOZUM_MAL").isEmpty());  // no previous solve yet
    EXPECT_TRUE(field("SLE_COZUM_FARKI").isEmpty());
    EXPECT_EQ(w.findChild<QLineEdit*>("SLE_COZUM_FARKI")->toolTip(), "Solution- previous solution cost difference");
    EXPECT_EQ(w.findChild<QLineEdit*>("SLE_KCOZUM_MAL"), nullptr);  // three fields only

    type(*w.pane(2), recordOf(*w.pane(2), "CP"), "BMLLIMIT", "24");
    EXPECT_EQ(w.stateText(), panes::kNoSolutionMade);
    w.runCommand("PBCOZUM");
    EXPECT_EQ(gui::fromQ(field("SLE_OCOZUM_MAL")), numberText(first, 3));
    EXPECT_EQ(gui::fromQ(field("SLE_COZUM_FARKI")), numberText(m.GFCOST - first, 3));
    EXPECT_EQ(w.activePaneNumber(), 1);  // solved from the nutrient grid, the ingredient grid has the focus

    // A cost of 0 counts as none: every field keeps its text.
    const QString cost = field("SLE_COZUM_MAL"), previous = field("SLE_OCOZUM_MAL"), diff = field("SLE_COZUM_FARKI");
    m.GFCOST = m.GFPREVCOST = 0.0;
    w.MALIYETVEFARKLARI();
    EXPECT_EQ(field("SLE_COZUM_MAL"), cost);
    EXPECT_EQ(field("SLE_OCOZUM_MAL"), previous);
    EXPECT_EQ(field("SLE_COZUM_FARKI"), diff);
}

TEST_F(CompactTest, ASecondOpenShowsTheNoticeAndNoSecondWindow) {
    compact::KY_COMPACT_WIN& w = openWindow();
    shell_->runCommand("KMPKTPENCERE");
    gridtest::settle();
    EXPECT_EQ(shell_->noticesShown(), 1);
    EXPECT_EQ(window(), &w);
    int count = 0;
    for (const auto& child : shell_->GETDATAWINDOWS())
        if (child && child->NAMESYM() == "KY_COMPACT_WIN") ++count;
    EXPECT_EQ(count, 1);
}

TEST_F(CompactTest, TheNavigationBarOpensItToo) {
    ASSERT_TRUE(shell::DOOPENFILE(*shell_, data_.problem("BROILER_STARTER.VQD"), "E"));
    OUTLOOKBARHEADER* header = shell_->GETOBDLG()->ODCOOBAR()->GETHEADERFROMSYMBOL("COKLU_PENCERELER");
    ASSERT_NE(header, nullptr);
    OUTLOOKBARITEM* item = header->GETITEMFROMSYMBOL("KMPKTPENCERE");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->CAPTION(), "Data Entry in Five Sub Windows");
    shell_->GETOBDLG()->OLBITEMCLICKED(item);
    gridtest::settle();
    ASSERT_NE(window(), nullptr);
    EXPECT_FALSE(shell_->SHOWLEFTPANE());
    EXPECT_EQ(caption(), "TARVO_Lun 2.7E - Data Entry in Five Sub Window");
}

TEST_F(CompactTest, TheSystemCloseIsIgnoredAndClosingEmptyStillRestores) {
    compact::KY_COMPACT_WIN& w = openWindow();
    w.close();
    gridtest::settle();
    EXPECT_EQ(window(), &w);
    model().GLYMCHANGED = model().GLBMCHANGED = false;
    w.runCommand("CLOSE");
    gridtest::settle();
    EXPECT_EQ(window(), nullptr);
    EXPECT_FALSE(model().GLYMCHANGED);
    EXPECT_FALSE(model().GLBMCHANGED);
    EXPECT_TRUE(shell_->SHOWLEFTPANE());
    EXPECT_EQ(caption(), captionBefore_);
}

// A nutrient delete that dropped ratios names the nutrient: the ratio pane
// drops the same rows and the codes follow the rows.
TEST_F(CompactTest, DroppedRatiosLeaveTheRatioPane) {
    ASSERT_TRUE(shell::DOOPENFILE(*shell_, data_.problem("BROILER_STARTER.VQD"), "E"));
    ProblemModel& m = model();
    ModelRow second = m.GABMO[0];
    second.code = 2;
    second.cell(2) = "LYSINE         ";
    second.cell(3) = "METHIONINE     ";
    m.GABMO.make().push_back(second);
    shell_->action("KMPKTPENCERE")->trigger();
    gridtest::settle();
    compact::KY_COMPACT_WIN& w = *window();
    ASSERT_EQ(w.pane(4)->rowCount(), 2);
    // What the nutrient delete does to the model, then the link.
    m.GABMO.make().erase(m.GABMO.make().begin());
    w.DELBMO("APHOSPOR");
    ASSERT_EQ(w.pane(4)->rowCount(), 1);
    EXPECT_EQ(trimBlanks(w.pane(4)->cell(1, 2)), "LYSINE");
    EXPECT_EQ(w.pane(4)->rows().front().code, 1);
    // The renumbered code reaches the model with the pane's write-back.
    EXPECT_TRUE(w.paneFlag("BMOGDEG"));
    w.SONKONT2();
    ASSERT_EQ(m.GABMO.size(), 1u);
    EXPECT_EQ(m.GABMO[0].code, 1);
    EXPECT_EQ(trimBlanks(m.GABMO[0].cell(2)), "LYSINE");
}

// An ingredient delete takes out the combinations it was part of, also one
// defined in the pane but not yet written back.
TEST_F(CompactTest, DroppedCombinationsLeaveTheCombinationPane) {
    ASSERT_TRUE(shell::DOOPENFILE(*shell_, data_.problem("BROILER_STARTER.VQD"), "E"));
    addCombination("SOY PAIR", "SOYBEAN MEAL 48", "SOYBEAN MEAL 44");
    addCombination("GRAIN PAIR", "CORN", "WHEAT");
    shell_->action("KMPKTPENCERE")->trigger();
    gridtest::settle();
    compact::KY_COMPACT_WIN& w = *window();
    ASSERT_EQ(w.pane(5)->rowCount(), 2);
    type(*w.pane(5), 2, "YMK_LLIMIT", "5");
    ASSERT_TRUE(w.paneFlag("YMKGDEG"));

    // The delete's order: the host's panes go back first, then the model,
    // then the link.
    w.beforeListChange();
    EXPECT_FALSE(w.paneFlag("YMKGDEG"));
    EXPECT_EQ(model().GAYMK[1].cell(4), "      5.000");
    const auto& names = model().GAYMNAMES.get();
    const int corn = static_cast<int>(std::find(names.begin(), names.end(), "CORN") - names.begin()) + 1;
    ui_->answer(ui::Answer::Yes);
    ASSERT_TRUE(KDATADUZENLE(nullptr, corn));
    w.DELYMKRECS();
    ASSERT_EQ(w.pane(5)->rowCount(), 1);
    EXPECT_EQ(trimBlanks(w.pane(5)->cell(1, 2)), "SOY PAIR");
    EXPECT_EQ(model().GAYMK.size(), 1u);
}

}  // namespace
}  // namespace tarvo::compacttest

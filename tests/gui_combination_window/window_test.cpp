// The combination window over the shipped broiler starter: what it shows,
// the road of a formulator who limits a combination and solves from the
// window, the refusals to solve and the close rules.
#include <QHelpEvent>
#include <QToolBar>
#include <QToolTip>
#include <QToolButton>

#include "combination_fixture.h"
#include "panes/combination_menus.h"
#include "shell/nav_dialog.h"
#include "platform/gui/grid/grid.h"

namespace tarvo::combinationtest {
namespace {

// Soybean meal 48 and 44 at 3 : 2 (at 2 : 3 the starter has no feasible
// mix: the fibre and protein limits cannot both hold).
void soybeanMeals() { addCombination("SOY MEALS", "SOYBEAN MEAL 48", "SOYBEAN MEAL 44", "3", "2"); }

TEST_F(CombinationTest, OpensFromTheMenuWithEveryColumnItsCaptionAndTooltip) {
    YM_KOMBIN_WIND& w = openWindow(soybeanMeals);
    EXPECT_EQ(caption(), "TARVO_Lun 2.7E - Feed Ingredient Combination Window");
    EXPECT_EQ(shell_->mdiArea()->activeSubWindow(), &w);
    EXPECT_EQ(w.geometry(), shell_->mdiArea()->viewport()->rect());
    EXPECT_EQ(w.stateText(), panes::kNoSolutionMade);
    EXPECT_EQ(grid().frozenColumns(), 2);
    ASSERT_EQ(server().recCount(), 1);
    EXPECT_EQ(trimBlanks(server().get(1, "YMK_NAME")), "SOY MEALS");

    struct Column {
        const char* name;
        int pos;
        const char* caption;
        const char* tooltip;
        bool editable;
    };
    const Column columns[] = {
        {"YMK_KOD", 1, "\r\nCod", "Combination code", false},
        {"YMK_NAME", 2, "Combination\r\nName", "Combination name", false},
        {"YMK_FIX", 3, "Fixed,\r\n %", "Fixed limit entrace", true},
        {"YMK_LLIMIT", 4, "Lower\r\nLimit, %", "Lower limit", true},
        {"YMK_ULIMIT", 5, "Upper\r\nLimit, %", "Upper limit", true},
        {"YMICON", 6, "", "Orientation", false},
        {"YMK_ACOZUM", 7, "Solution,\r\n %", "Active solution", false},
        {"YMK_GFIAT", 8, "Shadow\r\nPrice", "Shadow price", false},
        {"YMK_OCOZUM", 9, "P. Solution,\r\n%", "Previous solution", false},
        {"YMK_CFARKI", 10, "Diff-I,\r\n %", "Solution-previous solution difference", false},
        {"YMK_KCOZUM", 11, "S. Solution,\r\n%", "Saved solution", false},
        {"YMK_KCFARKI", 12, "Diff-II,\r\n%", "Solution-saved solution difference", false},
    };
    EXPECT_EQ(grid().columnCount(), 12);
    for (const Column& c : columns) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(grid().columnPos(c.name), c.pos);
        const gui::GridColumn* col = grid().column(c.pos);
        EXPECT_EQ(col->caption, c.caption);
        EXPECT_EQ(col->tooltip, c.tooltip);
        EXPECT_EQ(col->editable, c.editable);
        // The caption and every cell of the column show its tooltip.
        EXPECT_EQ(grid().gridModel()->headerData(c.pos - 1, Qt::Horizontal, Qt::ToolTipRole).toString(),
                  QString(c.tooltip));
        EXPECT_EQ(w.CELLTOOLTIP(grid().cellRect(1, c.pos).center()), c.tooltip);
    }

    // Hovering a cell shows its column's tooltip.
    const QPoint at = grid().cellRect(1, grid().columnPos("YMK_LLIMIT")).center();
    QHelpEvent hover(QEvent::ToolTip, at, grid().viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid().viewport(), &hover);
    EXPECT_EQ(QToolTip::text(), "Lower limit");
    QToolTip::hideText();

    struct Tip {
        const char* field;
        const char* tooltip;
    };
    const Tip tips[] = {
        {"SLE_COZUM_MAL", "Solution cost"},
        {"SLE_OCOZUM_MAL", "Previous solution cost"},
        {"SLE_COZUM_FARKI", "Solution-previous solution cost diference"},
        {"SLE_KCOZUM_MAL", "Saved solution"},
        {"SLE_KCOZUM_FARKI", "Solution-saved soution cost diference"},
    };
    for (const Tip& t : tips) {
        SCOPED_TRACE(t.field);
        QLineEdit* e = w.findChild<QLineEdit*>(t.field);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->toolTip(), QString(t.tooltip));
        EXPECT_TRUE(e->isReadOnly());
        EXPECT_TRUE(e->text().isEmpty());
    }
}

TEST_F(CombinationTest, OpenedAfterASolveShowsItsStateCostsAndMarkedResultsInRed) {
    YM_KOMBIN_WIND& w = openWindow([] {
        soybeanMeals();
        ProblemModel& m = model();
        m.GNSOLCOUNT = 1;
        m.GCSOLSTATE = "H";
        m.GFCOST = 1234.5;
        m.GAYMK[0].cell(6) = "    *12.500";
        m.GAYMK[0].cell(8) = "     10.000";
    });
    EXPECT_EQ(w.stateText(), panes::kNoSolution);
    EXPECT_EQ(gui::fromQ(field("SLE_COZUM_MAL")), "   1234.500");
    EXPECT_TRUE(field("SLE_OCOZUM_MAL").isEmpty());
    EXPECT_EQ(grid().cellLook(1, grid().columnPos("YMK_ACOZUM")).textColour, gui::predefinedColour(4));
    EXPECT_NE(grid().cellLook(1, grid().columnPos("YMK_OCOZUM")).textColour, gui::predefinedColour(4));
    // Without an optimum no row shows an arrow.
    EXPECT_FALSE(grid().cellLook(1, grid().columnPos("YMICON")).hasIcon);
}

TEST_F(CombinationTest, AddFromTheToolbarLimitSolveSolveAgainAndCloseByAltF4) {
    YM_KOMBIN_WIND& w = openWindow();
    ProblemModel& m = model();
    ASSERT_EQ(server().recCount(), 0);
    QAction* add = w.windowMenu()->action(756);
    QWidget* button = w.windowMenu()->toolBar()->widgetForAction(add);
    ASSERT_NE(button, nullptr);
    answerDefinitionDialog({"SOYBEAN MEAL 48", "3", "SOYBEAN MEAL 44", "2", "SOY MEALS"});
    QTest::mouseClick(button, Qt::LeftButton);
    gridtest::settle();
    // The offscreen platform gives the activation back to no one after a
    // modal dialog; a desktop gives it to the main window.
    QApplication::setActiveWindow(shell_.get());
    ASSERT_EQ(server().recCount(), 1);
    EXPECT_EQ(server().get(1, "YMK_KOD"), "  1");
    EXPECT_EQ(trimBlanks(server().get(1, "YMK_NAME")), "SOY MEALS");
    EXPECT_EQ(m.GAYMKNAMES.get(), std::vector<std::string>{"SOY MEALS"});
    ASSERT_EQ(m.GAYMKMAT.size(), 1u);
    const auto& names = m.GAYMNAMES.get();
    for (std::size_t j = 0; j < names.size(); ++j) {
        SCOPED_TRACE(names[j]);
        const char* expected = names[j] == "SOYBEAN MEAL 48" ? "-2" : names[j] == "SOYBEAN MEAL 44" ? "3" : "0.0000";
        EXPECT_EQ(m.GAYMKMAT[0][j], expected);
    }
    EXPECT_TRUE(w.YMKGDEG());
    EXPECT_TRUE(m.GAYMK.get().empty());  // the row follows at the write-back

    type(1, "YMK_LLIMIT", "7,5");
    EXPECT_EQ(server().get(1, "YMK_LLIMIT"), "      7.500");
    EXPECT_TRUE(w.YMKGDEG());

    QTest::mouseClick(w.strip()->PBDURUM(), Qt::LeftButton);
    gridtest::settle();
    ASSERT_EQ(m.GCSOLSTATE, "E");
    EXPECT_EQ(w.stateText(), panes::kSolutionOptimum);
    EXPECT_EQ(gui::fromQ(field("SLE_COZUM_MAL")), numberText(m.GFCOST, 3));
    EXPECT_FALSE(w.YMKGDEG());  // written back before the solve
    EXPECT_EQ(m.GAYMK[0].cell(4), "      7.500");
    // The members stand 3 : 2 and together make at least the lower limit.
    const double s48 = share("SOYBEAN MEAL 48");
    const double s44 = share("SOYBEAN MEAL 44");
    EXPECT_GT(s48, 0.0);
    EXPECT_NEAR(s48 * 2.0, s44 * 3.0, 1e-2);
    const double first = numberTextValue(server().get(1, "YMK_ACOZUM"));
    EXPECT_GT(first, 31.0);
    // The grid shows what the model holds, byte for byte.
    std::vector<ModelRow> rows = w.pane()->rows();
    ASSERT_EQ(rows.size(), m.GAYMK.size());
    EXPECT_EQ(rows[0].texts, m.GAYMK[0].texts);
    EXPECT_TRUE(server().get(1, "YMK_OCOZUM") == B);  // first solve: no previous

    // An upper limit below the first result, solved again from the menu:
    // the combination sits on it and shows the up arrow.
    type(1, "YMK_ULIMIT", "31");
    EXPECT_EQ(w.stateText(), panes::kNoSolutionMade);
    w.windowMenu()->action(760)->trigger();
    gridtest::settle();
    ASSERT_EQ(m.GNSOLCOUNT, 2);
    EXPECT_EQ(m.GCSOLSTATE, "E");
    EXPECT_EQ(server().get(1, "YMK_ACOZUM"), "     31.000");
    EXPECT_EQ(numberTextValue(server().get(1, "YMK_OCOZUM")), first);
    EXPECT_EQ(server().get(1, "YMK_CFARKI"), numberText(31.0 - first, 3));
    EXPECT_TRUE(grid().cellLook(1, grid().columnPos("YMICON")).hasIcon);
    EXPECT_EQ(gui::fromQ(field("SLE_OCOZUM_MAL")), numberText(m.GFPREVCOST, 3));
    EXPECT_EQ(gui::fromQ(field("SLE_COZUM_FARKI")), numberText(m.GFCOST - m.GFPREVCOST, 3));
    rows = w.pane()->rows();
    EXPECT_EQ(rows[0].texts, m.GAYMK[0].texts);

    // The system close is ignored; Alt+F4 closes the window, not the program.
    w.close();
    gridtest::settle();
    ASSERT_EQ(window(), &w);
    type(1, "YMK_FIX", "25");
    goTo(1, "YMK_FIX");
    w.runCommand("COPY");
    ASSERT_TRUE(rules::GUCLIPCELL().has_value());
    rows = w.pane()->rows();
    m.GLYMKCHANGED = false;
    QTest::keyClick(shell_.get(), Qt::Key_F4, Qt::AltModifier);
    gridtest::settle();
    EXPECT_EQ(window(), nullptr);
    EXPECT_TRUE(shell_->isVisible());
    EXPECT_EQ(caption(), captionBefore_);
    EXPECT_TRUE(ui_->messages().empty());
    ASSERT_EQ(m.GAYMK.size(), rows.size());
    EXPECT_EQ(m.GAYMK[0].texts, rows[0].texts);
    EXPECT_EQ(m.GAYMK[0].cell(3), "     25.000");
    EXPECT_TRUE(m.GLYMKCHANGED);
    // The copy outlasts the window, for the next window's paste.
    EXPECT_EQ(rules::GUCLIPCELL(), "     25.000");
}

TEST_F(CombinationTest, TheNavigationBarOpensTheWindowOnce) {
    ASSERT_TRUE(shell::DOOPENFILE(*shell_, data_.problem("BROILER_STARTER.VQD"), "E"));
    auto* nav = shell_->findChild<VQOLBARDLG*>();
    ASSERT_NE(nav, nullptr);
    OUTLOOKBARHEADER* header = nav->ODCOOBAR()->GETHEADERFROMSYMBOL("AKTIF_PROBLEM_GIRISLERI");
    ASSERT_NE(header, nullptr);
    OUTLOOKBARITEM* item = header->GETITEMFROMSYMBOL("YMK_GIRIS");
    ASSERT_NE(item, nullptr);
    nav->OLBITEMCLICKED(item);
    gridtest::settle();
    YM_KOMBIN_WIND* first = window();
    ASSERT_NE(first, nullptr);
    nav->OLBITEMCLICKED(item);
    gridtest::settle();
    EXPECT_EQ(window(), first);
    EXPECT_EQ(shell_->GETDATAWINDOWS().size(), 1u);
}

TEST_F(CombinationTest, ClosingWithoutAChangeLeavesTheCombinationsAlone) {
    openWindow(soybeanMeals);
    const std::vector<ModelRow> before = model().GAYMK.get();
    window()->windowMenu()->action(750)->trigger();
    gridtest::settle();
    EXPECT_EQ(window(), nullptr);
    EXPECT_FALSE(model().GLYMKCHANGED);
    ASSERT_EQ(model().GAYMK.size(), before.size());
    EXPECT_EQ(model().GAYMK[0].texts, before[0].texts);
}

// Neither refusal solves; the one without data writes nothing back, the
// one with a row still without members does (as every solve does first).
TEST_F(CombinationTest, SolveIsRefusedWithoutDataAndWhileARowHasNoCombination) {
    YM_KOMBIN_WIND& w = openWindow([] {
        soybeanMeals();
        addCombination("GRAINS", "CORN", "WHEAT", "3", "1");
    });
    ProblemModel& m = model();
    auto nothingSolved = [&] {
        EXPECT_EQ(m.GNSOLCOUNT, 0);
        EXPECT_EQ(m.GCSOLSTATE, "");
        EXPECT_EQ(w.stateText(), panes::kNoSolutionMade);
        EXPECT_TRUE(field("SLE_COZUM_MAL").isEmpty());
        EXPECT_EQ(server().get(1, "YMK_ACOZUM"), B);
        EXPECT_EQ(ui_->progressBoxes(), 0);
    };
    type(1, "YMK_ULIMIT", "30");
    m.GLDATAREADY = false;
    QTest::mouseClick(w.strip()->PBDURUM(), Qt::LeftButton);
    gridtest::settle();
    EXPECT_EQ(status(), kCombinationNotEnoughData);
    nothingSolved();
    EXPECT_TRUE(w.YMKGDEG());
    EXPECT_FALSE(m.GLYMKCHANGED);
    EXPECT_EQ(m.GAYMK[0].cell(5), B);

    // The second row's combination was never stored: one name for two rows.
    m.GLDATAREADY = true;
    m.GAYMKNAMES.make().pop_back();
    QTest::mouseClick(w.strip()->PBDURUM(), Qt::LeftButton);
    gridtest::settle();
    EXPECT_EQ(status(), kCombinationNotDetermined);
    nothingSolved();
    EXPECT_FALSE(w.YMKGDEG());
    EXPECT_TRUE(m.GLYMKCHANGED);
    EXPECT_EQ(m.GAYMK[0].cell(5), "     30.000");
    EXPECT_EQ(server().recCount(), 2);
}

// The write-back brings names and matrix rows to one length: GAYMK follows
// the shorter list.
TEST_F(CombinationTest, WriteBackCutsTheCombinationsToTheStoredMatrixRows) {
    YM_KOMBIN_WIND& w = openWindow([] {
        soybeanMeals();
        addCombination("GRAINS", "CORN", "WHEAT", "3", "1");
        addCombination("FISH AND SOY", "FISH MEAL 65", "SOYBEAN MEAL 48", "1", "4");
        model().GAYMKMAT.make().pop_back();
    });
    ASSERT_EQ(server().recCount(), 3);
    type(3, "YMK_LLIMIT", "1");
    w.SONKONT2();
    const ProblemModel& m = model();
    EXPECT_EQ(m.GAYMKNAMES.size(), 2u);
    EXPECT_EQ(m.GAYMKMAT.size(), 2u);
    ASSERT_EQ(m.GAYMK.size(), 2u);
    EXPECT_EQ(trimBlanks(m.GAYMK[1].cell(2)), "GRAINS");
    EXPECT_TRUE(m.GLYMKCHANGED);
    // The user is told which combination went.
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_NE(ui_->messages()[0].text.find("FISH AND SOY"), std::string::npos);
}

}  // namespace
}  // namespace tarvo::combinationtest

// The road a formulator takes in the compact window: open a shipped example
// and the window from the menu, change limits in two panes, solve from the
// state button, read the results in every pane, close.
#include <QToolButton>

#include "panes/cell_clipboard.h"
#include "compact_fixture.h"
#include "panes/two_pane_menu.h"

namespace tarvo::compacttest {
namespace {

TEST_F(CompactTest, EditTwoPanesSolveReadAndClose) {
    EXPECT_EQ(gui::fromQ(shell_->action("KMPKTPENCERE")->text().section('\t', 0, 0)), "Input All &Data in Five Sub Windows");
    compact::KY_COMPACT_WIN& w = openWindow();
    const std::string before = captionBefore_;
    EXPECT_FALSE(shell_->SHOWLEFTPANE());
    EXPECT_EQ(caption(), "TARVO_Lun 2.7E - Data Entry in Five Sub Window");
    EXPECT_EQ(w.stateText(), panes::kNoSolutionMade);
    ProblemModel& m = model();
    // Every pane shows its section, in model order before a solve.
    struct Filled {
        int pane;
        std::size_t rows;
    } filled[] = {{1, m.GAYM.size()}, {2, m.GABM.size()}, {3, m.GAYMG.size()}, {4, m.GABMO.size()},
                  {5, m.GAYMK.size()}};
    for (const Filled& f : filled) EXPECT_EQ(static_cast<std::size_t>(w.pane(f.pane)->rowCount()), f.rows) << f.pane;
    ASSERT_GT(m.GAYMG.size(), 0u);
    EXPECT_EQ(w.pane(1)->rows().front().texts.size(), 7u);  // cells 2..8 of the model row

    panes::SectionPane& nutrients = *w.pane(2);
    const int cp = recordOf(nutrients, "CP");
    ASSERT_GT(cp, 0);
    type(nutrients, cp, "BMLLIMIT", "24");
    panes::SectionPane& groups = *w.pane(3);
    const int grains = recordOf(groups, "GRAINS");
    ASSERT_GT(grains, 0);
    type(groups, grains, "YMGULIMIT", "70");
    EXPECT_TRUE(w.paneFlag("BMGDEG"));
    EXPECT_TRUE(w.paneFlag("YMGGDEG"));
    EXPECT_FALSE(w.paneFlag("YMGDEG"));

    QTest::mouseClick(w.strip()->PBDURUM(), Qt::LeftButton);
    gridtest::settle();
    EXPECT_EQ(w.stateText(), panes::kSolutionOptimum);
    EXPECT_EQ(gui::fromQ(field("SLE_COZUM_MAL")), numberText(m.GFCOST, 3));
    EXPECT_FALSE(w.paneFlag("BMGDEG"));
    EXPECT_FALSE(w.paneFlag("YMGGDEG"));
    EXPECT_EQ(m.GABM[static_cast<std::size_t>(cp - 1)].cell(5), "    24.0000");
    EXPECT_EQ(m.GAYMG[static_cast<std::size_t>(grains - 1)].cell(5), "     70.000");

    // The ingredient rows stand by share with the total under them, and the
    // ingredient grid has the focus.
    panes::SectionPane& ingredients = *w.pane(1);
    for (int r = 2; r <= ingredients.server()->recCount(); ++r)
        EXPECT_GE(numberTextValue(ingredients.server()->get(r - 1, "YMACOZUM")),
                  numberTextValue(ingredients.server()->get(r, "YMACOZUM")));
    EXPECT_EQ(ingredients.BROWSER()->footer(ingredients.BROWSER()->columnPos("YMACOZUM")), "# 100.000");
    EXPECT_EQ(w.activePaneNumber(), 1);
    // The result cells of panes 2-5 are the model's rows, cell for cell.
    for (int number = 2; number <= 5; ++number) {
        SCOPED_TRACE(number);
        const std::vector<ModelRow> shown = w.pane(number)->rows();
        const auto& rows = rules::sectionRows(w.pane(number)->descriptor().section).get();
        ASSERT_EQ(shown.size(), rows.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].code, rows[i].code);
            for (int c = 2; c <= shown[i].cellCount(); ++c) EXPECT_EQ(shown[i].cell(c), rows[i].cell(c)) << i << "/" << c;
        }
    }

    m.GLYMCHANGED = m.GLBMCHANGED = m.GLYMGCHANGED = m.GLBMOCHANGED = m.GLYMKCHANGED = false;
    type(nutrients, cp, "BMLLIMIT", "23");
    type(groups, grains, "YMGULIMIT", "65");
    panes::copyCell("      1.000");
    w.windowMenu()->action(panes::kCloseItem)->trigger();
    gridtest::settle();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(m.GABM[static_cast<std::size_t>(cp - 1)].cell(5), "    23.0000");
    EXPECT_EQ(m.GAYMG[static_cast<std::size_t>(grains - 1)].cell(5), "     65.000");
    EXPECT_TRUE(m.GLBMCHANGED);
    EXPECT_TRUE(m.GLYMGCHANGED);
    EXPECT_FALSE(m.GLYMCHANGED);
    EXPECT_FALSE(m.GLBMOCHANGED);
    EXPECT_FALSE(m.GLYMKCHANGED);
    EXPECT_TRUE(shell_->SHOWLEFTPANE());
    EXPECT_EQ(caption(), before);
    // The copy outlasts the window, for the next window's paste.
    EXPECT_EQ(rules::GUCLIPCELL(), "      1.000");
}

}  // namespace
}  // namespace tarvo::compacttest

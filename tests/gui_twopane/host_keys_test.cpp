// The clipboard keys in every pane of every window that holds several panes:
// Ctrl+C, Ctrl+X and Ctrl+V act on the pane's current cell, as they do in the
// single-list windows, and never reach the main window's items of the same
// keys (Exit, the Feed Ingredient window).
#include "compact/ky_compact_win.h"
#include "panes/host_window.h"
#include "support/shell_window_fixture.h"
#include "support/small_model.h"
#include "twopane/two_pane_window.h"

namespace tarvo::hostkeystest {
namespace {

struct Host {
    const char* command;
    const char* className;
};

class HostKeysTest : public test::ShellWindowTest<panes::HostWindow>, public ::testing::WithParamInterface<Host> {
protected:
    void installWindows() override {
        twopane::installTwoPaneWindows();
        compact::installCompactWindow();
    }
    const char* openCommand() const override { return GetParam().command; }
    const char* windowClass() const override { return GetParam().className; }

    // The example with a combination and a ratio without limits besides its
    // group and ratio, so that every pane has a row to paste a limit in.
    panes::HostWindow& open() {
        return openWindow([] {
            ProblemModel& m = model();
            ModelRow ratio(kBmoCells);
            ratio.code = static_cast<long>(m.GABMO.size() + 1);
            ratio.cell(2) = test::padTo("LYSINE", 15);
            ratio.cell(3) = test::padTo("METHIONINE", 15);
            m.GABMO.make().push_back(ratio);
            ModelRow row(kYmkCells);
            row.code = 1;
            row.cell(2) = test::padTo("CORN-SOY", 25);
            m.GAYMK.make().push_back(row);
            m.GAYMKNAMES.make().push_back("CORN-SOY");
            YKKAYDET(1, "CORN", "SOYBEAN MEAL 48", "2", "3");
        });
    }
};

void press(ProgramGrid& g, Qt::Key key) {
    QTest::keyClick(&g, key, Qt::ControlModifier);
    gridtest::settle();
}

TEST_P(HostKeysTest, ClipboardKeysActOnThePane) {
    panes::HostWindow& w = open();
    for (panes::SectionPane* pane : w.hostPanes()) {
        SCOPED_TRACE(pane->descriptor().name);
        const int lower = pane->descriptor().cellOf(panes::ColumnRole::Lower);
        const int fixed = pane->descriptor().cellOf(panes::ColumnRole::Fixed);
        const int upper = pane->descriptor().cellOf(panes::ColumnRole::Upper);
        const panes::PaneColumn* column = pane->descriptor().columnOfCell(lower);
        ASSERT_NE(column, nullptr);
        // A row without a fixed value or an upper limit, so that any lower
        // limit may be pasted.
        int rec = 0;
        for (int r = pane->rowCount(); r >= 1 && rec == 0; --r)
            if (isBlankText(pane->cell(r, fixed)) && isBlankText(pane->cell(r, upper))) rec = r;
        ASSERT_GT(rec, 0);
        const std::string value = "      7.000";
        pane->setCell(rec, lower, value);
        ProgramGrid& g = *pane->BROWSER();
        g.gotoRecord(rec);
        g.setCurrentColumn(g.columnPos(column->field));
        g.setFocus();
        gridtest::settle();
        rules::GUCLIPCELL().reset();

        press(g, Qt::Key_C);
        ASSERT_TRUE(rules::GUCLIPCELL().has_value());
        EXPECT_EQ(*rules::GUCLIPCELL(), value);
        press(g, Qt::Key_X);
        EXPECT_TRUE(isBlankText(pane->cell(rec, lower)));
        press(g, Qt::Key_V);
        EXPECT_EQ(numberTextValue(pane->cell(rec, lower)), 7.0);
        // Still the window the keys were pressed in; nothing was asked.
        EXPECT_EQ(window(), &w);
        EXPECT_EQ(shell_->mdiArea()->activeSubWindow(), &w);
        EXPECT_TRUE(ui_->messages().empty()) << ui_->messages().front().text;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryHost, HostKeysTest,
                         ::testing::Values(Host{"YM_BM_BIR_GIRIS", "SPLIT_SCREEN_WIND"},
                                           Host{"YM_YMG_GIR", "BYM_YMG_WIN"}, Host{"YM_YMK_GIR", "BYM_YMK_WIN"},
                                           Host{"BM_BMO_GIR", "BBM_BMO_WIN"},
                                           Host{"KMPKTPENCERE", "KY_COMPACT_WIN"}),
                         [](const ::testing::TestParamInfo<Host>& info) { return std::string(info.param.className); });

}  // namespace
}  // namespace tarvo::hostkeystest

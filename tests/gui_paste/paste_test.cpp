// A paste in the formulation windows: whoever copied the value and whether
// the window it was copied in is still open, the paste takes the text on
// the system clipboard (a real QClipboard) and reads it as typed text is
// read, with the target cell's decimals.
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include "compact/ky_compact_win.h"
#include "entry/bbm_gir_win.h"
#include "entry/bym_gir_win.h"
#include "panes/cell_clipboard.h"
#include "panes/host_window.h"
#include "platform/text/number_entry.h"
#include "support/shell_window_fixture.h"
#include "twopane/two_pane_window.h"

namespace tarvo::pastetest {
namespace {

struct PasteHost {
    const char* command;
    const char* className;
};

// The example problem in the main window with every window that holds an
// ingredient pane installed; the system clipboard starts empty.
class PasteWindowsTest : public test::ShellWindowTest<panes::HostWindow> {
protected:
    void installWindows() override {
        entry::installIngredientWindow();
        entry::installNutrientWindow();
        twopane::installTwoPaneWindows();
        compact::installCompactWindow();
    }
    const char* openCommand() const override { return "YM_GIRIS"; }
    const char* windowClass() const override { return "BYM_GIR_WIN"; }

    // Opens a window as the left bar does (it takes the place of the open
    // one) and gives it.
    panes::HostWindow& show(const char* command) {
        shell_->runCommand(command);
        gridtest::settle();
        const auto& open = shell_->GETDATAWINDOWS();
        EXPECT_EQ(open.size(), 1u) << command;
        auto* host = open.empty() ? nullptr : dynamic_cast<panes::HostWindow*>(open.back().data());
        EXPECT_NE(host, nullptr) << command;
        return *host;
    }
    // Closes the open window by its Close command; a changed price is not
    // offered to the reference matrix.
    void closeOpenWindow(bool pricesChanged) {
        if (pricesChanged) ui_->answer(ui::Answer::No);
        ASSERT_EQ(shell_->GETDATAWINDOWS().size(), 1u);
        shell_->GETDATAWINDOWS().back()->runCommand("CLOSE");
        gridtest::settle();
        EXPECT_TRUE(shell_->GETDATAWINDOWS().empty());
        EXPECT_TRUE(ui_->scriptDone());
    }

    static panes::SectionPane& paneOf(panes::HostWindow& w, rules::Section section) {
        for (panes::SectionPane* p : w.hostPanes())
            if (p->descriptor().section == section) return *p;
        ADD_FAILURE() << "no pane of the section";
        return *w.hostPanes().front();
    }
    // Puts the cell cursor on a cell of the pane's grid, which takes the focus.
    static void selectCell(panes::SectionPane& p, int rec, const char* field) {
        ProgramGrid& g = *p.BROWSER();
        g.setFocus();
        g.gotoRecord(rec);
        g.setCurrentColumn(g.columnPos(field));
        gridtest::settle();
    }
    static void pressOnGrid(panes::SectionPane& p, Qt::Key key) {
        QTest::keyClick(p.BROWSER(), key, Qt::ControlModifier);
        gridtest::settle();
    }
    static void pasteByContextMenu(panes::SectionPane& p) {
        QAction* paste = nullptr;
        for (QAction* a : p.contextMenu()->actions())
            if (a->objectName() == "PASTE") paste = a;
        ASSERT_NE(paste, nullptr);
        paste->trigger();
        gridtest::settle();
    }
    std::vector<std::string> boxTexts() {
        std::vector<std::string> out;
        for (const auto& m : ui_->messages()) out.push_back(m.caption + "|" + m.text);
        return out;
    }
};

// A nutrient's limit, kept with four decimals, copied and pasted on a
// price, which keeps three: the same outcome as typing the copied text
// there. 16.5000 is 16.5 and is stored as 16.500; 16.5555 has a decimal
// more than a price keeps and is refused, the message naming the limit.
class OwnCopyIntoAPrice : public PasteWindowsTest, public ::testing::WithParamInterface<PasteHost> {
protected:
    const char* openCommand() const override { return GetParam().command; }
    const char* windowClass() const override { return GetParam().className; }
};

TEST_P(OwnCopyIntoAPrice, IsTakenAsTypedWithThePricesDecimals) {
    panes::HostWindow& w = openWindow();
    panes::SectionPane& nutrients = paneOf(w, rules::Section::Nutrients);
    panes::SectionPane& ingredients = paneOf(w, rules::Section::Ingredients);
    const int cp = recordOf(nutrients, "CP");
    const int oil = recordOf(ingredients, "SOYBEAN OIL");
    ASSERT_GT(cp, 0);
    ASSERT_GT(oil, 0);
    const int lower = nutrients.descriptor().cellOf(panes::ColumnRole::Lower);
    const std::pair<const char*, std::function<void()>> roads[] = {
        {"Ctrl+V on the grid", [&] { pressOnGrid(ingredients, Qt::Key_V); }},
        {"the pane's menu", [&] { pasteByContextMenu(ingredients); }},
    };
    for (const auto& [road, paste] : roads) {
        SCOPED_TRACE(road);
        ingredients.setCell(oil, 3, "     20.000");
        ingredients.BROWSER()->refresh();

        nutrients.setCell(cp, lower, "    16.5000");
        selectCell(nutrients, cp, "BMLLIMIT");
        pressOnGrid(nutrients, Qt::Key_C);
        selectCell(ingredients, oil, "YMPRICE");
        ui_->clear();
        paste();
        EXPECT_TRUE(ui_->messages().empty()) << testing::PrintToString(boxTexts());
        EXPECT_EQ(ingredients.cell(oil, 3), "     16.500");

        nutrients.setCell(cp, lower, "    16.5555");
        selectCell(nutrients, cp, "BMLLIMIT");
        pressOnGrid(nutrients, Qt::Key_C);
        selectCell(ingredients, oil, "YMPRICE");
        ui_->clear();
        paste();
        EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Error...|" + text::decimalsRefusal(3)}));
        EXPECT_EQ(ingredients.cell(oil, 3), "     16.500");
    }
    closeOpenWindow(true);
}

INSTANTIATE_TEST_SUITE_P(TwoPaneAndCompact, OwnCopyIntoAPrice,
                         ::testing::Values(PasteHost{"YM_BM_BIR_GIRIS", "SPLIT_SCREEN_WIND"},
                                           PasteHost{"KMPKTPENCERE", "KY_COMPACT_WIN"}),
                         [](const ::testing::TestParamInfo<PasteHost>& info) {
                             return std::string(info.param.className);
                         });

// CORN's price copied in Feed Ingredients lasts past its window: closed, or
// left for Nutrient Requirements by the left bar, a paste in the window
// opened next puts 9.500 on another ingredient's price.
TEST_F(PasteWindowsTest, ACopyOutlastsItsWindow) {
    struct Case {
        const char* what;
        bool close;                // closed by its command; otherwise left by the left bar
        const char* pasteCommand;  // the window pasted in
        const char* target;        // the ingredient whose price is pasted on
    };
    const Case cases[] = {
        {"closed, Feed Ingredients again", true, "YM_GIRIS", "SALT"},
        {"left for Nutrient Requirements and back", false, "YM_GIRIS", "LIMESTONE"},
        {"closed, the two-pane window", true, "YM_BM_BIR_GIRIS", "WHEAT"},
    };
    openWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QGuiApplication::clipboard()->clear();
        {
            panes::SectionPane& ingredients = paneOf(show("YM_GIRIS"), rules::Section::Ingredients);
            const int corn = recordOf(ingredients, "CORN");
            ASSERT_GT(corn, 0);
            ASSERT_EQ(ingredients.cell(corn, 3), "      9.500");
            selectCell(ingredients, corn, "YMPRICE");
            pressOnGrid(ingredients, Qt::Key_C);
        }
        if (c.close) closeOpenWindow(false);
        else show("BM_GIRIS");

        panes::SectionPane& ingredients = paneOf(show(c.pasteCommand), rules::Section::Ingredients);
        const int target = recordOf(ingredients, c.target);
        ASSERT_GT(target, 0);
        ASSERT_NE(ingredients.cell(target, 3), "      9.500");
        selectCell(ingredients, target, "YMPRICE");
        ui_->clear();
        pressOnGrid(ingredients, Qt::Key_V);
        EXPECT_TRUE(ui_->messages().empty()) << testing::PrintToString(boxTexts());
        EXPECT_EQ(ingredients.cell(target, 3), "      9.500");
        closeOpenWindow(true);
    }
}

// A paste that finds no value says so, with the error tone and a word on
// the status line, and changes nothing.
TEST_F(PasteWindowsTest, APasteOfNothingSaysSo) {
    panes::SectionPane& ingredients = paneOf(openWindow(), rules::Section::Ingredients);
    const int salt = recordOf(ingredients, "SALT");
    ASSERT_GT(salt, 0);
    for (const char* onClipboard : {"", "   \n"}) {
        SCOPED_TRACE(testing::PrintToString(onClipboard));
        if (*onClipboard) QGuiApplication::clipboard()->setText(onClipboard);
        else QGuiApplication::clipboard()->clear();
        shell_->statusBar()->clearMessage();
        selectCell(ingredients, salt, "YMPRICE");
        ui_->clear();
        pressOnGrid(ingredients, Qt::Key_V);
        EXPECT_TRUE(ui_->messages().empty()) << testing::PrintToString(boxTexts());
        EXPECT_EQ(ui_->tonesPlayed().size(), 1u);
        EXPECT_EQ(status(), panes::kNothingToPasteText);
        EXPECT_EQ(ingredients.cell(salt, 3), "      3.000");
    }
}

}  // namespace
}  // namespace tarvo::pastetest

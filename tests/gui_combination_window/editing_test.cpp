// The combination window's cells: the limit rules as every window applies
// them (a limit meeting or crossing the other refused with a box, a paste
// refused beside a fixed share leaving the copy) and the Delete key in the
// grid.
#include "combination_fixture.h"
#include "panes/cell_clipboard.h"
#include "support/refused_edit.h"
#include "support/number_fields.h"

namespace tarvo::combinationtest {
namespace {

void oneCombination() {
    addCombination("SOY MEALS", "SOYBEAN MEAL 48", "SOYBEAN MEAL 44", "3", "2");
    ModelRow& r = model().GAYMK.make()[0];
    r.cell(4) = "     10.000";
    r.cell(5) = "     20.000";
}

TEST_F(CombinationTest, TypedLimitsFollowTheOtherCellsOrAreRefusedWithoutATone) {
    struct Case {
        const char* field;
        const char* typed;
        const char* fixed;
        const char* lower;
        const char* upper;
        bool refused;
    };
    const Case cases[] = {
        {"YMK_FIX", "12,5", "     12.500", "           ", "           ", false},
        {"YMK_LLIMIT", "15", "           ", "     15.000", "     20.000", false},
        {"YMK_ULIMIT", "12", "           ", "     10.000", "     12.000", false},
        // Meeting or crossing the other limit: refused, both kept.
        {"YMK_LLIMIT", "20", "           ", "     10.000", "     20.000", true},
        {"YMK_LLIMIT", "25", "           ", "     10.000", "     20.000", true},
        {"YMK_ULIMIT", "10", "           ", "     10.000", "     20.000", true},
        {"YMK_ULIMIT", "5", "           ", "     10.000", "     20.000", true},
    };
    openWindow(oneCombination);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        server().put(1, "YMK_FIX", B);
        server().put(1, "YMK_LLIMIT", "     10.000");
        server().put(1, "YMK_ULIMIT", "     20.000");
        ui_->clear();
        type(1, c.field, c.typed);
        EXPECT_EQ(server().get(1, "YMK_FIX"), c.fixed);
        EXPECT_EQ(server().get(1, "YMK_LLIMIT"), c.lower);
        EXPECT_EQ(server().get(1, "YMK_ULIMIT"), c.upper);
        EXPECT_EQ(ui_->messages().size(), c.refused ? 1u : 0u);
        EXPECT_TRUE(ui_->tonesPlayed().empty());
    }
    EXPECT_TRUE(window()->YMKGDEG());
}

// A combination's shares keep three decimals: a number with more is refused
// whole with a word, one with three taken.
TEST_F(CombinationTest, ShareCellsTakeANumberWholeOrRefuseItAtThreeDecimals) {
    openWindow(oneCombination);
    for (const char* field : {"YMK_FIX", "YMK_LLIMIT", "YMK_ULIMIT"})
        test::expectPaneCellTable(*window()->pane(), 1, field, 3);
}

TEST_F(CombinationTest, JunkTypedOrPastedIntoAShareIsRefusedAndTheShareKept) {
    openWindow(oneCombination);
    for (const char* field : {"YMK_FIX", "YMK_LLIMIT", "YMK_ULIMIT"}) {
        SCOPED_TRACE(field);
        test::expectNumberJunkRefused(grid(), 1, grid().columnPos(field), false,
                                      [this, field] { return server().get(1, field); });
    }
    EXPECT_EQ(server().get(1, "YMK_LLIMIT"), "     10.000");
}

TEST_F(CombinationTest, APasteBesideAFixedShareIsRefusedAndLeavesTheCopy) {
    openWindow(oneCombination);
    goTo(1, "YMK_LLIMIT");
    window()->runCommand("COPY");
    type(1, "YMK_FIX", "15");
    goTo(1, "YMK_ULIMIT");
    window()->runCommand("PASTE");
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].caption, "Warning...");
    EXPECT_EQ(ui_->messages()[0].text, "For Lower/Upper limit entry, first delete the fixed entry!");
    EXPECT_EQ(server().get(1, "YMK_ULIMIT"), B);
    EXPECT_FALSE(rules::clipboardEmpty());
    // The copy is still there: with the fixed share gone the next paste
    // takes it, and nothing says the clipboard is empty.
    server().put(1, "YMK_FIX", B);
    goTo(1, "YMK_ULIMIT");
    ui_->clear();
    window()->runCommand("PASTE");
    EXPECT_TRUE(ui_->messages().empty());
    EXPECT_TRUE(ui_->tonesPlayed().empty());
    EXPECT_NE(status(), panes::kNothingToPasteText);
    EXPECT_EQ(server().get(1, "YMK_ULIMIT"), "     10.000");
}

TEST_F(CombinationTest, DeleteInTheGridClearsTheCurrentCell) {
    YM_KOMBIN_WIND& w = openWindow(oneCombination);
    goTo(1, "YMK_LLIMIT");
    grid().setFocus();
    QTest::keyClick(&grid(), Qt::Key_Delete);
    gridtest::settle();
    EXPECT_EQ(server().get(1, "YMK_LLIMIT"), B);
    EXPECT_EQ(server().recCount(), 1);
    EXPECT_TRUE(ui_->messages().empty());
    EXPECT_TRUE(w.YMKGDEG());
}

}  // namespace
}  // namespace tarvo::combinationtest

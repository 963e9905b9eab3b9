/*
 * Drives the price and stock dialog FIAT_STOK_YAZ_WIN over a three-ingredient matrix held in an
 * ArrayServer. The dialog copies code, name, price and stock into its own list. Tests type, paste
 * and press keys in its FSTOK_BBROWSER grid, or call its buttons and close it, then read the list,
 * FSCHANGE, RESULT, the scripted questions, and the rows handed back in the matrix hand-off's
 * GARMYMVALUES. The hand-off is reset before and after each test, so rows from one test cannot
 * reach another.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include <functional>

#include "dialogs/qt_ui_service.h"
#include "foundation/matrix_handoff.h"
#include "gui_dialogs/modal.h"
#include "gui_grid/grid_helpers.h"
#include "platform/gui/qtext.h"
#include "refdata/fiat_stok_yaz_win.h"
#include "support/refused_edit.h"
#include "support/scripted_ui.h"
#include "support/number_fields.h"

namespace tarvo {
namespace {

using gridtest::key;
using gridtest::settle;
using gridtest::typeText;

// The caption and the text joined by "|", the form texts() builds.
const char* const kChangedQuestion =
    "Warning...|Feed ingredient price-stock information has changed...\n\nDo you want to save?";

class PriceStockTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetMatrixHandOff();
        // A matrix of three ingredients with one nutrient column after them.
        matrix_ = std::make_unique<gui::ArrayServer>(
            std::vector<gui::FieldDesc>{{"KOD", 'N', 3, 0},
                                        {"YM_ADI", 'C', 30, 0},
                                        {"FIATI", 'C', 11, 0},
                                        {"STOKDA", 'L', 1, 0},
                                        {"GRUBU", 'C', 11, 0},
                                        {"CP", 'C', 11, 0}},
            std::vector<gui::Row>{{"  1", "Barley", "      7.250", "T", "C", "    10.0000"},
                                  {"  2", "Wheat", "      8.100", "F", "C", "    12.0000"},
                                  {"  3", "Maize", "      6.900", "T", "C", "     9.0000"}});
        // The matrix is left on record 2 before the dialog opens, so a test can see that the
        // dialog does not move it.
        matrix_->goTo(2);
        dialog_ = std::make_unique<FIAT_STOK_YAZ_WIN>(nullptr, matrix_.get(), 2);
        dialog_->show();
        settle();
    }
    void TearDown() override {
        dialog_.reset();
        resetMatrixHandOff();
    }
    FSTOK_BBROWSER& grid() { return *dialog_->browser(); }
    // Leaves the editor open, without Return, so each test ends the edit its own way.
    void typeInPrice(int rec, const QString& text) {
        grid().gotoRecord(rec);
        grid().setCurrentColumn(3);
        grid().setFocus();
        typeText(grid(), text);
    }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const auto& m : ui_->messages()) out.push_back(m.caption + "|" + m.text);
        return out;
    }

    test::ScopedScriptedUi ui_;
    std::unique_ptr<gui::ArrayServer> matrix_;
    std::unique_ptr<FIAT_STOK_YAZ_WIN> dialog_;
};

// The list keeps code, name, price and stock and drops GRUBU and CP. The cursor starts on price
// column 3, with two columns frozen and the clipper keys off.
TEST_F(PriceStockTest, TheListCopiesTheFourColumnsAndLeavesTheMatrixAlone) {
    ASSERT_EQ(dialog_->list()->recCount(), 3);
    EXPECT_EQ(dialog_->list()->data()[1], (gui::Row{"  2", "Wheat", "      8.100", "F"}));
    EXPECT_EQ(matrix_->recNo(), 2);
    EXPECT_EQ(grid().currentColumn(), 3);
    EXPECT_EQ(grid().frozenColumns(), 2);
    EXPECT_FALSE(dialog_->clipperKeys());
}

// The editor shows what was typed, comma included. The list stores the number with a point, three
// decimals and right-aligned in 11 characters: "12,5" becomes "     12.500".
TEST_F(PriceStockTest, PricesAreTakenAsTypedAndNormalisedAtTheEnd) {
    struct Case {
        QString typed, shown;
        std::string stored;
    } cases[] = {
        {"12,5", "12,5", "     12.500"},
        {"1.234", "1.234", "      1.234"},
    };
    for (const auto& c : cases) {
        typeInPrice(1, c.typed);
        QLineEdit* e = gridtest::editor(grid());
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->text(), c.shown);
        key(e, Qt::Key_Return, "\r");
        settle();
        EXPECT_EQ(dialog_->list()->get(1, 3), c.stored) << gui::fromQ(c.typed);
    }
    EXPECT_TRUE(dialog_->FSCHANGE());
    // Delete offers nothing here: the price stays.
    key(&grid(), Qt::Key_Delete);
    EXPECT_EQ(dialog_->list()->get(1, 3), "      1.234");
}

// A price keeps three decimals: 12.34567 was stored as 12.345.
TEST_F(PriceStockTest, APriceTakesANumberWholeOrRefusesItAtThreeDecimals) {
    // Record 1, column 3, three decimals. The getter reads the list, so each check sees what the
    // list stores.
    test::expectNumberCellTable(grid(), 1, 3, false, 3, "3", [this] { return dialog_->list()->get(1, 3); });
}

TEST_F(PriceStockTest, JunkTypedOrPastedIntoAPriceIsRefusedAndThePriceKept) {
    // After the junk, the first price is unchanged and FSCHANGE stays false.
    test::expectNumberJunkRefused(grid(), 1, 3, false, [this] { return dialog_->list()->get(1, 3); });
    EXPECT_EQ(dialog_->list()->get(1, 3), "      7.250");
    EXPECT_FALSE(dialog_->FSCHANGE());
}

TEST_F(PriceStockTest, OneCellCopiedFromASpreadsheetIsTakenAsItsNumber) {
    // The pasted cell is stored as "      7.750", and FSCHANGE turns true.
    test::expectSpreadsheetCellTaken(grid(), 1, 3, "      7.750", [this] { return dialog_->list()->get(1, 3); });
    EXPECT_TRUE(dialog_->FSCHANGE());
}

// A save with nothing changed leaves RESULT false, hands back no rows and asks nothing.
TEST_F(PriceStockTest, SaveWithoutAChangeHandsNothingBack) {
    dialog_->PBKAYDET();
    EXPECT_FALSE(dialog_->RESULT);
    EXPECT_TRUE(matrixHandOff().GARMYMVALUES.empty());
    EXPECT_TRUE(texts().empty());
}

// After PBHKALDIR every stock reads F, as the Escape test shows. PBHSEC sets them all to T, and
// its repeat changes nothing, yet FSCHANGE stays true.
TEST_F(PriceStockTest, AllInStockMarksChangedEvenWhenNothingChangesAndCancelAsks) {
    dialog_->PBHKALDIR();
    dialog_->PBHSEC();
    dialog_->PBHSEC();
    for (int rec = 1; rec <= 3; ++rec) EXPECT_EQ(dialog_->list()->get(rec, 4), "T");
    EXPECT_EQ(grid().currentRecNo(), 1);
    EXPECT_TRUE(dialog_->FSCHANGE());
    // No at the cancel question hands back nothing and leaves RESULT false.
    ui_->answer(ui::Answer::No);
    dialog_->PBIPTAL();
    EXPECT_EQ(texts(), std::vector<std::string>{kChangedQuestion});
    EXPECT_FALSE(dialog_->RESULT);
    EXPECT_TRUE(matrixHandOff().GARMYMVALUES.empty());
}

// The close box asks once. Yes hands back all three rows, with the F stocks set by PBHKALDIR.
TEST_F(PriceStockTest, TheCloseBoxAsksOnceAndYesHandsTheListBack) {
    dialog_->PBHKALDIR();
    ui_->answer(ui::Answer::Yes);
    dialog_->close();
    settle();
    EXPECT_EQ(texts(), std::vector<std::string>{kChangedQuestion});
    EXPECT_TRUE(dialog_->RESULT);
    ASSERT_EQ(matrixHandOff().GARMYMVALUES.size(), 3u);
    EXPECT_EQ(matrixHandOff().GARMYMVALUES[0], (gui::Row{"  1", "Barley", "      7.250", "F"}));
    // Whatever else runs on the way out does not ask or hand back again.
    matrixHandOff().GARMYMVALUES.clear();
    // The later PBIPTAL adds no question and hands back no rows.
    dialog_->PBIPTAL();
    EXPECT_EQ(ui_->messages().size(), 1u);
    EXPECT_TRUE(matrixHandOff().GARMYMVALUES.empty());
}

// Escape leaves the list through its question, as its close box does;
// Escape or the close box at the question keep the list open with its
// changes, and Return there hands them back.
TEST_F(PriceStockTest, EscapeAndTheCloseBoxAtTheQuestionKeepTheListOpen) {
    // Real Qt message boxes replace the scripted ones for this scope. leaveBoxes sets how each box
    // is left. Two roads times two ways give four rounds, and each must ask once and keep the
    // dialog open with its F stocks.
    gui::QtUiService boxes;
    ui::ScopedService real(boxes);
    dialog_->PBHKALDIR();
    const struct {
        const char* road;
        std::function<void()> leave;
    } roads[] = {
        {"Escape", [this] { test::pressKey(dialog_.get(), Qt::Key_Escape); }},
        {"close box", [this] { dialog_->close(); }},
    };
    for (const auto& road : roads) {
        for (test::BoxWay way : {test::BoxWay::Escape, test::BoxWay::CloseBox}) {
            SCOPED_TRACE(std::string(road.road) + (way == test::BoxWay::Escape ? " / Escape" : " / close box"));
            QStringList asked;
            test::leaveBoxes({way}, &asked);
            road.leave();
            settle();
            ASSERT_EQ(asked.size(), 1);
            EXPECT_TRUE(asked[0].contains("Do you want to save?"));
            EXPECT_TRUE(dialog_->isVisible());
            EXPECT_TRUE(dialog_->FSCHANGE());
            for (int rec = 1; rec <= 3; ++rec) EXPECT_EQ(dialog_->list()->get(rec, 4), "F");
            EXPECT_TRUE(matrixHandOff().GARMYMVALUES.empty());
        }
    }
    // Return at the question saves. Escape then closes the dialog with RESULT true and the three
    // rows handed back.
    test::leaveBoxes({test::BoxWay::Return});
    test::pressKey(dialog_.get(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_TRUE(dialog_->RESULT);
    ASSERT_EQ(matrixHandOff().GARMYMVALUES.size(), 3u);
    EXPECT_EQ(matrixHandOff().GARMYMVALUES[1], (gui::Row{"  2", "Wheat", "      8.100", "F"}));
}

// The "4" is still in the editor when PBKAYDET runs. The save stores it first, so record 2's
// price, index 2 of its row, arrives as "      4.000".
TEST_F(PriceStockTest, SaveStoresAnOpenEditFirst) {
    typeInPrice(2, "4");
    dialog_->PBKAYDET();
    EXPECT_TRUE(dialog_->RESULT);
    ASSERT_EQ(matrixHandOff().GARMYMVALUES.size(), 3u);
    EXPECT_EQ(matrixHandOff().GARMYMVALUES[1][2], "      4.000");
}

}  // namespace
}  // namespace tarvo

/*
 * Tests the ingredient picker against the reference matrix and nutrient definitions that
 * ReferenceFolder writes. The group combo box filters the grid, and typing in the grid opens a
 * search field. Rows are checked with CHKSELECT, Space or a click, and PBEKLE copies the checked
 * ingredients into the problem model, after which the table servers are gone. Leaving through the
 * close box asks about pending checks, and the queued answers decide whether anything is added.
 * NRESULT tells the caller whether rows were added.
 */
#include "dialogs/ingredient_picker.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "foundation/picker_adds.h"
#include "gui_dialogs/modal.h"
#include "gui_grid/grid_helpers.h"
#include "platform/gui/qtext.h"
#include "reference_data.h"

using namespace tarvo;
using pickertest::ReferenceFolder;

namespace {

class IngredientPickerTest : public ::testing::Test {
protected:
    // Both tables must exist before a dialog is built. Without the matrix the dialog ends at once,
    // as the last test shows.
    void SetUp() override {
        ref_.referenceMatrix();
        ref_.nutrientDefinitions();
    }

    // Names follow the grid's display order, not record numbers, with stored blanks trimmed.
    static std::vector<std::string> names(DATADLGSENSITIVESEARCH& d) {
        std::vector<std::string> out;
        gui::ArrayServer* s = d.BROWSER->server();
        for (int rec : s->order()) out.push_back(trimBlanks(s->get(rec, "YMNAME")));
        return out;
    }
    // The refill runs only after the combo box finishes its change, so settle must let it through.
    static void chooseGroup(DATADLGSENSITIVESEARCH& d, int index) {
        d.CBGROUPS->setCurrentIndex(index);
        gridtest::settle();
    }
    static std::string currentName(DATADLGSENSITIVESEARCH& d) {
        return trimBlanks(d.BROWSER->server()->get(d.BROWSER->currentRecNo(), "YMNAME"));
    }
    // Shows the dialog without running it modally, as the caller's exec would.
    static void show(DATADLGSENSITIVESEARCH& d) {
        d.show();
        d.activateWindow();
        gridtest::settle();
    }

    ReferenceFolder ref_;
};

TEST_F(IngredientPickerTest, GroupsListAndTheirIngredientsInUpperCaseOrder) {
    DATADLGSENSITIVESEARCH d(nullptr);
    QStringList items;
    for (int i = 0; i < d.CBGROUPS->count(); ++i) items << d.CBGROUPS->itemText(i);
    // Item 0 is a prompt and item 1 is "ALL". The groups follow their first appearance in the
    // matrix at their stored 11-character width, and the all-blank group of the last sample row is
    // not listed.
    EXPECT_EQ(items, (QStringList{" < Select a Feed Ing. Group > ", "ALL", "CEREALS    ", "PROTEINS   ",
                                  "BRANS      ", "CEREALSX   "}));
    // With the prompt selected the grid stays empty.
    EXPECT_TRUE(names(d).empty());
    EXPECT_TRUE(tableServers().GORMSERVER && tableServers().GOBMDESCSERVER);

    // The refill waits until the combo box is done with the selection.
    d.CBGROUPS->setCurrentIndex(1);
    EXPECT_TRUE(names(d).empty());
    gridtest::settle();
    // Upper-cased names in byte order: "İ" (0xDD) comes after the Latin letters.
    EXPECT_EQ(names(d), (std::vector<std::string>{"ARPA", pickertest::kIrmik, "MISIR", pickertest::kSoya,
                                                  "SOYA YA\xD0I", pickertest::kInceKepek, pickertest::kSeker}));
    // Codes are the record numbers; odd positions of the order are tinted.
    gui::ArrayServer* s = d.BROWSER->server();
    // ARPA is record 5 of the matrix, so its code is 5, right-aligned in three places.
    EXPECT_EQ(s->get(s->order()[0], "KODU"), "  5");
    EXPECT_TRUE(d.BROWSER->cellLook(s->order()[0], 3).background.has_value());
    EXPECT_FALSE(d.BROWSER->cellLook(s->order()[1], 3).background.has_value());

    // A group is compared exactly, trailing blanks and all.
    chooseGroup(d, 2);
    EXPECT_EQ(names(d), (std::vector<std::string>{"ARPA", "MISIR"}));
    // Going back to the prompt empties the grid again.
    chooseGroup(d, 0);
    EXPECT_TRUE(names(d).empty());
}

TEST_F(IngredientPickerTest, TypingInTheGridSearchesAndEnterMovesThere) {
    DATADLGSENSITIVESEARCH d(nullptr);
    // The dialog must be shown and active for keys sent to it to reach the focused widgets.
    show(d);
    chooseGroup(d, 1);
    EXPECT_FALSE(d.searchOpen());
    // The letter that opens the field is carried into it, so the next "o" makes "so".
    gridtest::key(d.BROWSER, Qt::Key_S, "s");
    ASSERT_TRUE(d.searchOpen());
    gridtest::key(d.SEARCHFIELD, Qt::Key_O, "o");
    EXPECT_EQ(d.SEARCHFIELD->text(), "so");
    // The field length follows the current column: 30 for the YM_ADI name column, and 11 for the
    // FIATI price column below.
    EXPECT_EQ(d.SEARCHFIELD->maxLength(), 30);
    gridtest::key(d.SEARCHFIELD, Qt::Key_Return);
    // Both SOYA rows start with "SO", and Enter lands on kSoya because it comes first in the
    // order.
    EXPECT_EQ(currentName(d), pickertest::kSoya);
    EXPECT_FALSE(d.searchPending());
    // Down moves the grid while the field keeps the text.
    gridtest::key(d.SEARCHFIELD, Qt::Key_Down);
    EXPECT_EQ(currentName(d), "SOYA YA\xD0I");
    // "i" finds the dotted capital.
    gridtest::key(d.SEARCHFIELD, Qt::Key_Escape);
    EXPECT_FALSE(d.searchOpen());
    // "i" upper-cases to the dotted capital, so it finds kInceKepek rather than kIrmik.
    gridtest::key(d.BROWSER, Qt::Key_I, "i");
    gridtest::key(d.SEARCHFIELD, Qt::Key_Return);
    EXPECT_EQ(currentName(d), pickertest::kInceKepek);
    // A search never checks a row.
    EXPECT_FALSE(d.selectionChanged());
    // With the price column current the search still looks at the names,
    // in a field as wide as the price.
    gridtest::key(d.SEARCHFIELD, Qt::Key_Escape);
    d.BROWSER->setCurrentColumn(4);
    gridtest::key(d.BROWSER, Qt::Key_M, "m");
    EXPECT_EQ(d.SEARCHFIELD->maxLength(), 11);
    gridtest::key(d.SEARCHFIELD, Qt::Key_Return);
    EXPECT_EQ(currentName(d), "MISIR");
    d.SEARCHCLOSE();
}

TEST_F(IngredientPickerTest, ARefusedAddKeepsTheDialogOpenToUncheck) {
    ProblemModel& m = model();
    // With 85 ingredients already in the problem, adding one more checked row is refused with one
    // message. The dialog and its server stay, so the row can be unchecked and Add pressed again,
    // which then closes without adding.
    for (int i = 1; i <= 85; ++i) {
        m.GAYMNAMES.make().push_back("X" + std::to_string(i));
        m.GAYM.make().push_back(ModelRow(kYmCells));
    }
    DATADLGSENSITIVESEARCH d(nullptr);
    show(d);
    chooseGroup(d, 1);
    d.CHKSELECT();
    d.PBEKLE();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.NRESULT, 0u);
    EXPECT_EQ(m.GAYMNAMES.size(), 85u);
    ASSERT_EQ(ref_.ui->messages().size(), 1u);
    EXPECT_TRUE(tableServers().GORMSERVER);
    d.PBHKALDIR();
    d.PBEKLE();
    EXPECT_FALSE(d.isVisible());
}

TEST_F(IngredientPickerTest, SpaceAndClickCheckRowsAndAddPutsThemInNameOrder) {
    DATADLGSENSITIVESEARCH d(nullptr);
    show(d);
    chooseGroup(d, 1);
    gui::ArrayServer* s = d.BROWSER->server();
    const int misir = s->order()[2];
    const int arpa = s->order()[0];
    d.BROWSER->gotoRecord(misir);
    gridtest::key(d.BROWSER, Qt::Key_Space, " ");
    EXPECT_TRUE(s->logical(misir, 1));
    EXPECT_TRUE(d.selectionChanged());
    EXPECT_FALSE(d.searchOpen());
    gridtest::clickCell(*d.BROWSER, arpa, 3);
    EXPECT_TRUE(s->logical(arpa, 1));
    EXPECT_EQ(d.BROWSER->currentColumn(), 3);

    d.PBEKLE();
    EXPECT_EQ(d.NRESULT, 1u);
    // ARPA comes before MISIR although MISIR was checked first, so Add sorts by name.
    EXPECT_EQ(model().GAYMNAMES.get(), (std::vector<std::string>{"ARPA", "MISIR"}));
    // The code carried over is ARPA's record number in the matrix.
    EXPECT_EQ(model().GAYM[0].code, 5);
    EXPECT_EQ(model().GABMNAMES.get(), (std::vector<std::string>{"WEIGHT", "DM"}));
    EXPECT_FALSE(tableServers().GORMSERVER);
    EXPECT_FALSE(tableServers().GOBMDESCSERVER);
    // A null parent is passed, and both added rows end up marked in the stock view.
    afterIngredientsAdded(nullptr);
    EXPECT_EQ(model().GAYMSTOKVIEW.get(), (std::vector<bool>{true, true}));
}

TEST_F(IngredientPickerTest, LeavingWithChecksAsks) {
    struct Case {
        const char* why;
        bool check;
        bool changeGroup;
        std::vector<ui::Answer> answers;
        unsigned nresult;
        std::size_t added;
    };
    const Case cases[] = {
        {"Yes adds", true, false, {ui::Answer::Yes}, 1, 1},
        {"No adds nothing", true, false, {ui::Answer::No}, 0, 0},
        {"no check made: no question", false, false, {}, 0, 0},
        {"checks dropped with the group: no question", true, true, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case starts from an empty problem, so the added count is only this case's.
        resetProblemModel();
        ref_.ui->clear();
        for (auto a : c.answers) ref_.ui->answer(a);
        DATADLGSENSITIVESEARCH d(nullptr);
        show(d);
        chooseGroup(d, 2);
        if (c.check) d.CHKSELECT();
        // Changing the group drops the checks, so the close asks nothing.
        if (c.changeGroup) chooseGroup(d, 3);
        d.close();  // the close box
        EXPECT_EQ(d.NRESULT, c.nresult);
        EXPECT_EQ(model().GAYMNAMES.size(), c.added);
        // The question is the only message, and it comes once per queued answer.
        EXPECT_EQ(ref_.ui->messages().size(), c.answers.size());
        if (!c.answers.empty()) {
            EXPECT_EQ(ref_.ui->messages()[0].text,
                      "There are selected feed ingredients!\r\n\r\nWould you add it to the active matrix?");
        }
        EXPECT_TRUE(ref_.ui->scriptDone());
        // Every answer that closes the dialog also leaves the matrix server closed.
        EXPECT_FALSE(tableServers().GORMSERVER);
    }
}

// Escape or the close box at the question (Cancel) keep the dialog open
// with its check and its table; No then leaves it adding nothing.
TEST_F(IngredientPickerTest, CancelAtTheQuestionKeepsTheDialogAndItsCheck) {
    resetProblemModel();
    ref_.ui->answer(ui::Answer::Cancel);
    DATADLGSENSITIVESEARCH d(nullptr);
    show(d);
    chooseGroup(d, 2);
    d.CHKSELECT();
    d.close();  // the close box
    // Cancel leaves everything as it was, including the open server.
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.NRESULT, 0u);
    EXPECT_TRUE(model().GAYMNAMES.empty());
    EXPECT_TRUE(tableServers().GORMSERVER);
    ref_.ui->answer(ui::Answer::No);
    d.close();
    EXPECT_FALSE(d.isVisible());
    // The second close asked again, so there are two questions in all.
    EXPECT_EQ(ref_.ui->messages().size(), 2u);
    EXPECT_TRUE(model().GAYMNAMES.empty());
    EXPECT_FALSE(tableServers().GORMSERVER);
}

TEST_F(IngredientPickerTest, AddWithoutAnyCheckEndsWithoutAdding) {
    DATADLGSENSITIVESEARCH d(nullptr);
    chooseGroup(d, 1);
    // PBHSEC checks all and PBHKALDIR clears all, so nothing is checked when Add is pressed.
    d.PBHSEC();
    d.PBHKALDIR();
    // The callback runs once exec has the dialog up. Add with nothing checked makes exec return 1
    // while NRESULT stays 0.
    test::onModal([](QWidget* w) { static_cast<DATADLGSENSITIVESEARCH*>(w)->PBEKLE(); });
    EXPECT_EQ(d.exec(), 1);
    EXPECT_EQ(d.NRESULT, 0u);
    EXPECT_TRUE(model().GAYMNAMES.empty());
}

TEST_F(IngredientPickerTest, WithoutTheReferenceMatrixTheDialogEndsAtOnce) {
    // Without the matrix file exec returns 0 at once with one message, and no descriptions server
    // is left open.
    std::remove(ref_.path("KRVREFMAT.DBF").c_str());
    DATADLGSENSITIVESEARCH d(nullptr);
    EXPECT_EQ(d.exec(), 0);
    EXPECT_EQ(d.NRESULT, 0u);
    ASSERT_EQ(ref_.ui->messages().size(), 1u);
    EXPECT_EQ(ref_.ui->messages()[0].text, "No KRVREFMAT.DBF file exist..!");
    EXPECT_FALSE(tableServers().GOBMDESCSERVER);
}

}  // namespace

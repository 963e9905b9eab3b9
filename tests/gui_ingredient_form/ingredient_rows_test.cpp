/*
 * Drives the row commands of the reference-matrix editor over the fixture's five ingredients. It
 * covers add, insert and delete with codes renumbered to positions, picking and moving a row with
 * the enabled state of the move items, search by typed prefix, and the 999-row limit. Each save is
 * checked by dumping the matrix file with Python dbfread and comparing it line for line with the
 * grid. Edits left unsaved must leave the file's bytes unchanged, and a child process holding the
 * table exclusively makes one save fail first.
 */
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QToolBar>

#include <fstream>

#include "form_fixture.h"
#include "foundation/reference_lists.h"
#include "shell/editor_menu.h"
#include "support/child_process.h"

namespace tarvo::formtest {
namespace {

using Names = std::vector<std::string>;

class IngredientRowsTest : public FormTest {
protected:
    // The move command's state in the menu bar and the context menu.
    std::pair<bool, bool> moveItems(RM_EDIT_WINDOW* w) {
        // Returns {menu-bar action 1995 enabled, context-menu YMKAYDIR enabled}; the second is
        // false when the context menu has no such action.
        bool context = false;
        for (QAction* a : w->contextMenu()->actions())
            if (a->objectName() == "YMKAYDIR") context = a->isEnabled();
        return {w->shellMenu()->action(1995)->isEnabled(), context};
    }
    // Every row as another dBASE reader finds it on disk, one line per row.
    std::string readWithDbfread() {
        const paths::Path script = folders_.path("dump.py");
        // The script prints each record's raw field bytes decoded as cp1254 and joined by '|', one
        // line per record, the same shape gridAsLines builds.
        std::ofstream(script.fs()) << "import sys, dbfread\n"
                                 "for r in dbfread.DBF(sys.argv[1], raw=True):\n"
                                 "    print('|'.join(v.decode('cp1254') for v in r.values()))\n";
        // code starts at -1, so a run that never reports an exit status fails the check.
        int code = -1;
        const std::string out = test::runCapture({TARVO_PYTHON, script.native(), matrixPath().native()}, &code);
        EXPECT_EQ(code, 0) << out;
        return out;
    }
    static std::string gridAsLines(RM_EDIT_WINDOW* w) {
        std::string expected;
        // Cells are joined untrimmed, so the comparison also checks each stored width, such as "
        // 33.0000" for a CP of 33.
        for (const auto& row : w->matrix()->data()) {
            std::string line;
            for (const auto& v : row) line += (line.empty() ? "" : "|") + v;
            expected += line + "\n";
        }
        return expected;
    }
};

TEST_F(IngredientRowsTest, AddInsertAndDeleteKeepEveryCodeEqualToItsPosition) {
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    // Returns a form action that names a new ingredient, sets price 3.000 and only CP, then saves
    // with PBKAYDET.
    auto newIngredient = [this](const char* name) {
        return [name](YM_YAZ_YENI_WIND* f) {
            f->nameField()->setText(name);
            f->priceField()->setText("      3.000");
            f->YYCHANGE(true);
            f->enterGrid();
            typeValue(f, 3, "33");  // CP
            f->PBKAYDET();
        };
    };
    // Add with the cursor on row 2 still appends: Rye gets code 6 and the cursor follows it.
    w->browser()->gotoRecord(2);
    withForm<YM_YAZ_YENI_WIND>(w, "YM_EKLE", newIngredient("Rye"));
    EXPECT_EQ(names(w), (Names{"1 Barley", "2 Wheat", "3 Maize", "4 Soybean meal", "5 Oats", "6 Rye"}));
    EXPECT_EQ(w->browser()->currentRecNo(), 6);
    EXPECT_EQ(w->matrix()->get(6, "CP"), "    33.0000");
    EXPECT_EQ(w->matrix()->get(6, "STOKDA"), "F");
    EXPECT_EQ(w->matrix()->get(6, "GRUBU").substr(0, 6), "CEREAL");  // the first group of the list

    // Insert on row 2 puts Millet at position 2 and shifts every later code up by one.
    w->browser()->gotoRecord(2);
    withForm<YM_YAZ_YENI_WIND>(w, "YM_INS", newIngredient("Millet"));
    EXPECT_EQ(names(w), (Names{"1 Barley", "2 Millet", "3 Wheat", "4 Maize", "5 Soybean meal", "6 Oats", "7 Rye"}));
    EXPECT_EQ(w->browser()->currentRecNo(), 2);
    // Millet was given only CP, so DM holds the blank width.
    EXPECT_EQ(w->matrix()->get(2, "DM"), kBlank);

    // A form cancelled adds nothing.
    withForm<YM_YAZ_YENI_WIND>(w, "YM_INS", [](YM_YAZ_YENI_WIND* f) { f->PBIPTAL(); });
    EXPECT_EQ(w->matrix()->recCount(), 7);

    // The queued No keeps all seven rows; with Yes, deleting row 3 (Wheat) renumbers the rest and
    // leaves the cursor on 3.
    ui_->answer(ui::Answer::No);
    w->browser()->gotoRecord(3);
    w->runCommand("YMDELETE");
    EXPECT_EQ(w->matrix()->recCount(), 7);
    ui_->answer(ui::Answer::Yes);
    w->runCommand("YMDELETE");
    EXPECT_EQ(names(w), (Names{"1 Barley", "2 Millet", "3 Maize", "4 Soybean meal", "5 Oats", "6 Rye"}));
    EXPECT_EQ(w->browser()->currentRecNo(), 3);
    w->browser()->gotoRecord(6);
    ui_->answer(ui::Answer::Yes);
    w->runCommand("YMDELETE");
    EXPECT_EQ(w->browser()->currentRecNo(), 5);  // the new last row
    // One question is asked per YMDELETE, the refused one included, so three in all.
    EXPECT_EQ(texts(), Names(3, "Warning...|Selected feed ingredient is deleting!"));
    for (const auto& m : ui_->messages()) EXPECT_EQ(m.defaultAnswer, ui::Answer::No);  // Enter keeps the row

    // Saved, the table on disk is the grid, row for row.
    w->runCommand("KAYDET");
    EXPECT_EQ(readWithDbfread(), gridAsLines(w));
    ui_->answer(ui::Answer::No);  // no backup
    closeEditor(w);
    // The ingredient pickers of a formulation problem now offer the new ones.
    dbf::Table matrix;
    ASSERT_TRUE(matrix.open(matrixPath(), dbf::Share::Shared, dbf::Access::ReadOnly));
    EXPECT_EQ(readReferenceIngredients(matrix).names, (Names{"Barley", "Millet", "Maize", "Soybean meal", "Oats"}));
}

TEST_F(IngredientRowsTest, MovingARowAndTheStatesOfTheMoveItems) {
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    // Nothing has been picked yet, so both move items are greyed.
    EXPECT_EQ(moveItems(w), std::make_pair(false, false));
    // The cases run in sequence on one grid: the second starts from the first's result, so Oats,
    // now at 2, moved before row 5 lands at 4.
    struct Case {
        int from, cursor;
        Names after;
        int landed;
    } cases[] = {
        {5, 2, {"1 Barley", "2 Oats", "3 Wheat", "4 Maize", "5 Soybean meal"}, 2},
        {2, 5, {"1 Barley", "2 Wheat", "3 Maize", "4 Oats", "5 Soybean meal"}, 4},  // before the row at 5
        {3, 3, {"1 Barley", "2 Wheat", "3 Maize", "4 Oats", "5 Soybean meal"}, 3},  // onto itself
    };
    for (const auto& c : cases) {
        w->browser()->gotoRecord(c.from);
        // YMSEC picks the cursor row and enables both move items; YMKAYDIR moves it to the cursor
        // and greys them again.
        w->runCommand("YMSEC");
        EXPECT_EQ(moveItems(w), std::make_pair(true, true));
        w->browser()->gotoRecord(c.cursor);
        w->runCommand("YMKAYDIR");
        EXPECT_EQ(names(w), c.after) << c.from << "->" << c.cursor;
        EXPECT_EQ(w->browser()->currentRecNo(), c.landed);
        EXPECT_EQ(moveItems(w), std::make_pair(false, false));
    }
    // Greyed, the move does nothing.
    w->browser()->gotoRecord(1);
    w->runCommand("YMKAYDIR");
    EXPECT_EQ(names(w), cases[2].after);

    // A save while another program holds the table changes nothing on disk.
    const std::string before = test::readFile(matrixPath());
    // readLine waits for the helper to report OPEN, so the save runs while the file is held.
    test::ChildProcess holder({test::siblingProgram("table_helper"), "hold", matrixPath().native(), "exclusive"});
    ASSERT_EQ(holder.readLine(), "OPEN");
    w->runCommand("KAYDET");
    ASSERT_EQ(ui_->messages().size(), 1u);
    // rfind at position 0 checks only that the text starts with this prefix.
    EXPECT_EQ(ui_->messages()[0].text.rfind("Could not open the database file KRVREFMAT.DBF! : ", 0), 0u);
    EXPECT_EQ(test::readFile(matrixPath()), before);
    EXPECT_EQ(names(w), cases[2].after);
    // The failed save leaves the editor marked changed, so a second save after the holder exits
    // still writes the moved rows.
    EXPECT_TRUE(w->RMCHANGE());
    holder.closeInput();
    holder.wait();
    w->runCommand("KAYDET");
    EXPECT_EQ(readWithDbfread(), gridAsLines(w));
    ui_->answer(ui::Answer::No);  // no backup
    closeEditor(w);
}

TEST_F(IngredientRowsTest, WhateverIsCancelledOrNotSavedLeavesTheTableAsItWas) {
    // The bytes are read before the editor opens; the queued Yes answers the delete question, and
    // the later No answers the save question on close.
    const std::string before = test::readFile(matrixPath());
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    withForm<YM_YAZ_WIND>(w, "RMEDIT", [](YM_YAZ_WIND* f) { f->PBIPTAL(); });
    withForm<YM_YAZ_YENI_WIND>(w, "YM_EKLE", [](YM_YAZ_YENI_WIND* f) { f->close(); });
    w->browser()->gotoRecord(4);
    w->runCommand("YMSEC");
    w->browser()->gotoRecord(1);
    w->runCommand("YMKAYDIR");
    ui_->answer(ui::Answer::Yes);
    w->runCommand("YMDELETE");
    EXPECT_TRUE(w->RMCHANGE());
    ui_->answer(ui::Answer::No);
    closeEditor(w);
    EXPECT_EQ(test::readFile(matrixPath()), before);
}

TEST_F(IngredientRowsTest, TheSearchFollowsTheTypedTextFromTheTop) {
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    // The search starts on row 4, yet "w" goes back up to Wheat at 2, so matching runs from the
    // top.
    w->browser()->gotoRecord(4);
    w->searchField()->setFocus();
    struct Case {
        QString typed;
        int rec;
    } cases[] = {{"m", 3}, {"ma", 3}, {"s", 4}, {"w", 2}};
    for (const auto& c : cases) {
        // The field is cleared for each case; each letter is sent as a key with its upper-case
        // code, and the cursor lands in column 2.
        w->searchField()->setText("");
        for (QChar ch : c.typed) key(w->searchField(), ch.toUpper().unicode(), QString(ch));
        EXPECT_EQ(w->browser()->currentRecNo(), c.rec) << gui::fromQ(c.typed);
        EXPECT_EQ(w->browser()->currentColumn(), 2);
    }
    EXPECT_TRUE(texts().empty());
    key(w->searchField(), Qt::Key_X, "x");  // "wx": no name begins with it
    EXPECT_EQ(texts(), Names{"Info...|The feed ingredient is not find..."});
    // A failed search leaves the cursor where the last match put it.
    EXPECT_EQ(w->browser()->currentRecNo(), 2);
    closeEditor(w);
}


TEST_F(IngredientRowsTest, NoIngredientIsAddedBeyondThreeDigitCodes) {
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    // 999 copies of row 1 fill the grid to the limit; both add commands then only warn, and Save
    // as from RMEDIT is refused with RESULT false, which makes three warnings.
    std::vector<gui::Row> rows(999, w->matrix()->data()[0]);
    w->matrix()->setRows(rows);
    w->browser()->gotoRecord(10);
    // No form is expected here, so the commands run without withForm.
    for (const char* command : {"YM_EKLE", "YM_INS"}) w->runCommand(command);
    withForm<YM_YAZ_WIND>(w, "RMEDIT", [](YM_YAZ_WIND* f) {
        f->enterGrid();
        f->PBFKAYDET();
        EXPECT_FALSE(f->RESULT);
        f->PBIPTAL();
    });
    EXPECT_EQ(texts(), Names(3, "Warning...|The reference matrix already holds 999 feed ingredients!\r\n\r\n"
                                "No more can be added."));
    EXPECT_EQ(w->matrix()->recCount(), 999);
    // Answers the save question asked when the editor closes.
    ui_->answer(ui::Answer::No);
    closeEditor(w);
}

}  // namespace
}  // namespace tarvo::formtest

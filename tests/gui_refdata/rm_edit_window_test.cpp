/*
 * Exercises the reference matrix editor RM_EDIT_WINDOW, opened through the shell's RM_YAZIM
 * action, over DBF tables in a temporary sys folder. SetUp points the system data folder and the
 * reference folder source at that folder and writes KRVBMDESC.DBF with the five nutrients of
 * kNutrients. writeMatrix adds KRVREFMAT.DBF with three ingredients. Tests type, paste and route
 * commands through the editor and the shell, then read its matrix server, RMCHANGE, backupPending,
 * the scripted messages and the bytes on disk. Some tests swap in real Qt boxes, a child process
 * that holds the table, or a Python dbfread reader that sees the file from outside.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>

#include <filesystem>
#include <functional>
#include <fstream>

#include "dialogs/qt_ui_service.h"
#include "foundation/backup_set.h"
#include "foundation/section_rules.h"
#include "panes/cell_clipboard.h"
#include "foundation/matrix_handoff.h"
#include "foundation/ref_tables.h"
#include "foundation/tables.h"
#include "gui_dialogs/modal.h"
#include "gui_grid/grid_helpers.h"
#include "platform/clock/clock.h"
#include "platform/gui/qtext.h"
#include "platform/launcher/launcher.h"
#include "platform/paths/paths.h"
#include "refdata/fiat_stok_yaz_win.h"
#include "refdata/rm_edit_window.h"
#include "shell/editor_menu.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"
#include "support/child_process.h"
#include "support/refused_edit.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"
#include "support/number_fields.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using gridtest::key;
using gridtest::settle;
using gridtest::typeText;

// Nutrients: WEIGHT (4 decimals), DM (2), CP (4), AA (6), VITA (0: a mill
// keeps IU/kg whole).
const std::vector<std::pair<std::string, int>> kNutrients = {
    {"WEIGHT", 4}, {"DM", 2}, {"CP", 4}, {"AA", 6}, {"VITA", 0}};

// Each test gets a fresh sys folder and fake clock. The nutrient definitions are written before
// any editor opens, and the shell is built lazily by open().
class RmEditTest : public ::testing::Test {
protected:
    // The system clipboard is cleared so that nothing copied earlier reaches a paste. The editor
    // is registered before any shell exists, and both folder settings point at dir_ before the
    // definitions are written.
    void SetUp() override {
        clock::install(&clock_);
        resetShellState();
        shell::resetShellRegistrations();
        resetMatrixHandOff();
        rules::GUCLIPCELL().reset();
        QGuiApplication::clipboard()->clear();
        registerReferenceMatrixEditor();
        dir_ = folders_.path("sys");
        fs::create_directories(dir_.fs());
        paths::folders().GCSYSDATADIR = dir_;
        setReferenceFolderSource([this] { return dir_; });
        writeDefinitions();
    }
    // The shell goes first, and pending events are processed before the registrations and shared
    // state are reset.
    void TearDown() override {
        shell_.reset();
        QApplication::processEvents();
        shell::resetShellRegistrations();
        resetShellState();
        resetTableServers();
        resetMatrixHandOff();
        setReferenceFolderSource(nullptr);
        clock::install(nullptr);
    }
    // KOD counts from 1 in kNutrients order, so CP is nutrient 3 and carries the name "Full CP".
    // DECIM takes each nutrient's decimals.
    void writeDefinitions() {
        ASSERT_TRUE(BM_CREATEDATAFILE());
        dbf::Table t;
        ASSERT_TRUE(t.open(dir_ / "KRVBMDESC.DBF", dbf::Share::Exclusive));
        int n = 0;
        for (const auto& [abbr, dec] : kNutrients) {
            ASSERT_TRUE(t.append());
            t.putNumber("KOD", ++n);
            t.put("NAME", "Full " + abbr);
            t.put("ABRRE", abbr);
            t.put("UNIT", "%");
            t.putNumber("DECIM", dec);
        }
    }
    paths::Path matrixPath() const { return dir_ / "KRVREFMAT.DBF"; }
    // A matrix with three ingredients.
    void writeMatrix() {
        // Every ingredient is priced at 7.250 and in the CEREAL group. Only Wheat, record 2, is
        // out of stock. WEIGHT and CP get values, and the other nutrients are left as created.
        ASSERT_TRUE(CREATERMDATAFILE());
        dbf::Table t;
        ASSERT_TRUE(t.open(matrixPath(), dbf::Share::Exclusive));
        const char* names[] = {"Barley", "Wheat", "Maize"};
        for (int i = 1; i <= 3; ++i) {
            ASSERT_TRUE(t.append());
            t.putNumber("KOD", i);
            t.put("YM_ADI", names[i - 1]);
            t.put("FIATI", "      7.250");
            t.putLogical("STOKDA", i != 2);
            t.put("GRUBU", "CEREAL");
            t.put("WEIGHT", "     1.0000");
            t.put("CP", "    10.0000");
        }
    }
    // The shell is built once per test with the title "Main caption", so a later check can see
    // that title restored. It returns null when the editor did not open, and a second trigger on
    // an open editor returns the same window.
    RM_EDIT_WINDOW* open() {
        if (!shell_) {
            shell_ = std::make_unique<SSHELLWINDOW>(nullptr, 2);
            shell_->setWindowTitle("Main caption");
            shell_->show();
        }
        shell_->action("RM_YAZIM")->trigger();  // the menu item, toolbar button and Alt+M
        settle();
        return qobject_cast<RM_EDIT_WINDOW*>(shell_->GETDWINDOW("RM_EDIT_WINDOW"));
    }
    // Types into a cell and ends the edit with Enter.
    void typeInto(RM_EDIT_WINDOW* w, int rec, int column, const QString& text) {
        w->browser()->gotoRecord(rec);
        w->browser()->setCurrentColumn(column);
        w->browser()->setFocus();
        typeText(*w->browser(), text);
        if (QLineEdit* e = gridtest::editor(*w->browser())) key(e, Qt::Key_Return, "\r");
        settle();
    }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const auto& m : ui_->messages()) out.push_back(m.caption + "|" + m.text);
        return out;
    }
    // Another computer saves the matrix meanwhile: record 2's price written
    // in place. The file's bytes as it left them.
    std::string savePriceElsewhere() {
        {
            dbf::Table t;
            EXPECT_TRUE(t.open(matrixPath(), dbf::Share::Shared, dbf::Access::ReadWrite));
            t.go(2);
            EXPECT_TRUE(t.put("FIATI", "      9.750"));
            EXPECT_TRUE(t.commit());
        }
        return test::readFile(matrixPath());
    }
    // The CLOSE may ask questions. Callers script the answers before calling this.
    void closeEditor(RM_EDIT_WINDOW* w) {
        w->CLOSE();
        settle();
    }

    clock::FakeClock clock_;
    test::TempFolders folders_;
    test::ScopedScriptedUi ui_;
    paths::Path dir_;
    std::unique_ptr<SSHELLWINDOW> shell_;
};

// Ten columns: KOD, YM_ADI, FIATI, STOKDA and GRUBU, then the five nutrients, which puts DM at 7
// and CP at 8. The caption joins the short name and the unit.
TEST_F(RmEditTest, AMissingMatrixIsCreatedFromTheDefinitionsAndShownEmpty) {
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(fs::exists(matrixPath().fs()));
    EXPECT_EQ(w->matrix()->recCount(), 0);
    ASSERT_EQ(w->browser()->columnCount(), 10);
    EXPECT_EQ(w->browser()->column(7)->caption, "DM,\r\n%");
    EXPECT_EQ(w->browser()->frozenColumns(), 3);
    EXPECT_EQ(w->browser()->column(1)->tooltip, "Cod");
    EXPECT_EQ(w->browser()->column(4)->tooltip, "In Stock(Yes/No)");
    EXPECT_EQ(w->browser()->column(8)->tooltip, "Full CP");
    EXPECT_EQ(ui_->waits(), std::vector<std::string>{"Reading data... Please wait!"});
    EXPECT_FALSE(ui_->waitShown());
    // Commands on an empty grid do nothing.
    for (const char* c : {"COPY", "CUT", "PASTE", "GOTOP", "GONEXT", "GOBOTTOM", "KAYDET"}) w->runCommand(c);
    EXPECT_FALSE(w->RMCHANGE());
    EXPECT_TRUE(texts().empty());
    closeEditor(w);
}

// Without the definitions, no window opens, one warning is shown, and no matrix file is made.
TEST_F(RmEditTest, AFailedLoadOpensNothing) {
    fs::remove((dir_ / "KRVBMDESC.DBF").fs());
    EXPECT_EQ(open(), nullptr);
    EXPECT_TRUE(shell_->GETDATAWINDOWS().empty());
    EXPECT_EQ(texts(), std::vector<std::string>{"Warning...|No KRVBMDESC.DBF file exist..!"});
    EXPECT_FALSE(fs::exists(matrixPath().fs()));
}

TEST_F(RmEditTest, TypedValuesAreNormalisedWithTheColumnsDecimals) {
    writeMatrix();
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    struct Case {
        int column;  // 7 DM (2 decimals), 8 CP (4), 9 AA (6), 10 VITA (0)
        QString typed;
        std::string stored;
    } cases[] = {
        // Written with the column's own decimals: 8.75 in DM was stored
        // "8.7500" beside the "8.50" of the shipped data.
        {7, "8.75", "       8.75"},
        {7, "12,5", "      12.50"},
        {8, "12,3456", "    12.3456"},
        {9, "12,3457", "    12.3457"},  // 6 defined, 4 kept
        {9, "-0,5", "    -0.5000"},
        // More decimals than the column keeps would be stored cut or rounded:
        // refused whole, the value before it kept.
        {7, "12,555", "      12.50"},
        {8, "12,34567", "    12.3456"},
        {9, "12,34567", "    -0.5000"},
        // No decimals kept: a mark with zeros after it is no decimal (12.0
        // was stored as 120, 12,00 as 1200).
        {10, "12.0", "         12"},
        {10, "12,00", "         12"},
        {10, "13500.00", "      13500"},
        {10, "4.5", "      13500"},
        {10, "13500000", "   13500000"},
        // Wider than the 11 characters at the column's decimals: was shown
        // blank (or with a decimal less) and saved so; refused whole.
        {10, "123456789012", "   13500000"},
        {7, "123456789.12", "      12.50"},
        {7, "99999999.99", "99999999.99"},
    };
    // Every case types into record 1, and a refused case keeps the value left by the case before
    // it. So "12,555" in DM finds "      12.50", stored from "12,5", and the order of the table
    // matters.
    for (const auto& c : cases) {
        typeInto(w, 1, c.column, c.typed);
        EXPECT_EQ(w->matrix()->get(1, c.column), c.stored) << gui::fromQ(c.typed);
    }
    EXPECT_TRUE(w->RMCHANGE());
    // The editor keeps what is typed; the cell takes it whole or not at all.
    w->browser()->setCurrentColumn(8);
    typeText(*w->browser(), "7b");
    ASSERT_NE(gridtest::editor(*w->browser()), nullptr);
    EXPECT_EQ(gridtest::editor(*w->browser())->text(), "7b");
    key(gridtest::editor(*w->browser()), Qt::Key_Escape);
    ui_->answer(ui::Answer::No);
    closeEditor(w);
}

TEST_F(RmEditTest, JunkTypedOrPastedIntoAValueIsRefusedAndTheValueKept) {
    writeMatrix();
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    w->show();
    // DM and CP, each with its own decimals. The value is kept and RMCHANGE stays false.
    for (const int column : {7, 8}) {
        SCOPED_TRACE(column);
        test::expectNumberJunkRefused(*w->browser(), 1, column, true,
                                      [w, column] { return w->matrix()->get(1, column); });
    }
    EXPECT_FALSE(w->RMCHANGE());
    closeEditor(w);
}

// A value keeps its nutrient's decimals, four at most: DM two, CP four, AA
// four of its six. A number with more is refused whole with a word.
TEST_F(RmEditTest, ValuesTakeANumberWholeOrRefuseItAtTheColumnsDecimals) {
    writeMatrix();
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    w->show();
    // VITA keeps no decimals, and AA keeps four of its six.
    for (const auto& [column, decimals] : {std::pair{7, 2}, std::pair{8, 4}, std::pair{9, 4}, std::pair{10, 0}}) {
        SCOPED_TRACE(column);
        test::expectNumberCellTable(*w->browser(), 1, column, true, decimals, "3",
                                    [w, column] { return w->matrix()->get(1, column); });
    }
    ui_->answer(ui::Answer::No);
    closeEditor(w);
}

// On columns 2 to 5 (name, price, stock and group), cut, paste, copy and Delete change neither the
// row nor the clip cell set by copyCell. On CP, CUT moves the value to the clip cell and leaves 11
// blanks. PASTE puts it in record 2 and Delete blanks it again.
TEST_F(RmEditTest, ClipboardAndDeleteActOnNutrientColumnsOnly) {
    writeMatrix();
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    panes::copyCell("    99.0000");
    const gui::Row before = w->matrix()->data()[0];
    w->browser()->gotoRecord(1);
    for (int column = 2; column <= 5; ++column) {
        w->browser()->setCurrentColumn(column);
        for (const char* c : {"CUT", "PASTE", "COPY"}) w->runCommand(c);
        key(w->browser(), Qt::Key_Delete);
    }
    EXPECT_EQ(w->matrix()->data()[0], before);
    EXPECT_EQ(rules::GUCLIPCELL(), "    99.0000");
    EXPECT_FALSE(w->RMCHANGE());

    w->browser()->setCurrentColumn(8);  // CP "    10.0000"
    w->runCommand("CUT");
    EXPECT_EQ(rules::GUCLIPCELL(), "    10.0000");
    EXPECT_EQ(w->matrix()->get(1, 8), std::string(11, ' '));
    w->browser()->gotoRecord(2);
    w->runCommand("PASTE");
    EXPECT_EQ(w->matrix()->get(2, 8), "    10.0000");
    key(w->browser(), Qt::Key_Delete);
    EXPECT_EQ(w->matrix()->get(2, 8), std::string(11, ' '));
    EXPECT_TRUE(w->RMCHANGE());
    ui_->answer(ui::Answer::No);
    closeEditor(w);
}

// Each paste road of the editor takes the value copied last, here or in
// another program, into the column's own decimals.
TEST_F(RmEditTest, EveryPasteRoadTakesTheValueCopiedLast) {
    writeMatrix();
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    QAction* contextPaste = nullptr;
    for (QAction* a : w->contextMenu()->actions())
        if (a->objectName() == "PASTE") contextPaste = a;
    ASSERT_NE(contextPaste, nullptr);
    // Four ways to paste: Ctrl+V, the Edit menu's action 1985, the context menu's PASTE, and the
    // shell routing PASTE. Each must take the newest copy.
    const std::pair<const char*, std::function<void()>> roads[] = {
        {"Ctrl+V on the grid", [w] { key(w->browser(), Qt::Key_V, {}, Qt::ControlModifier); }},
        {"Edit menu", [w] { w->shellMenu()->action(1985)->trigger(); }},
        {"context menu", [contextPaste] { contextPaste->trigger(); }},
        {"main window", [this] { shell_->route("PASTE"); }},
    };
    for (const auto& [road, paste] : roads) {
        SCOPED_TRACE(road);
        // When "33" is put on the system clipboard after COPY, the paste takes it as "
        // 33.0000". Otherwise the paste takes the program's "    10.0000".
        for (const bool elsewhereSince : {true, false}) {
            SCOPED_TRACE(elsewhereSince ? "copied elsewhere since" : "the program's copy alone");
            // Record 2's CP is blanked each round, so every paste is seen.
            w->matrix()->put(2, 8, std::string(11, ' '));
            w->browser()->gotoRecord(1);
            w->browser()->setCurrentColumn(8);  // CP "    10.0000"
            w->runCommand("COPY");
            if (elsewhereSince) QGuiApplication::clipboard()->setText("33");
            w->browser()->gotoRecord(2);
            w->browser()->setFocus();
            // Messages are cleared so texts() holds only what the paste said.
            ui_->clear();
            paste();
            settle();
            EXPECT_TRUE(texts().empty());
            EXPECT_EQ(w->matrix()->get(2, 8), elsewhereSince ? "    33.0000" : "    10.0000");
        }
    }
    // The program's copy is held to the column's decimals as a typed value
    // is: 8.50 is no value of a column of whole numbers (VITA).
    typeInto(w, 1, 7, "8.5");
    w->browser()->setCurrentColumn(7);
    w->runCommand("COPY");
    w->browser()->gotoRecord(2);
    w->browser()->setCurrentColumn(10);
    const std::string before = w->matrix()->get(2, 10);
    ui_->clear();
    w->shellMenu()->action(1985)->trigger();
    settle();
    EXPECT_EQ(texts(), (std::vector<std::string>{"Error...|" + text::decimalsRefusal(0)}));
    EXPECT_EQ(w->matrix()->get(2, 10), before);
    // The clipboard is cleared so the copy cannot reach a later test.
    QGuiApplication::clipboard()->clear();
    ui_->answer(ui::Answer::No);
    closeEditor(w);
}

// KAYDET clears RMCHANGE and arms the backup offer without a message. The close then asks for the
// backup.
TEST_F(RmEditTest, SaveWritesTheGridAndCloseOffersTheBackup) {
    writeMatrix();
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    typeInto(w, 2, 7, "88,5");
    w->runCommand("KAYDET");
    EXPECT_FALSE(w->RMCHANGE());
    EXPECT_TRUE(w->backupPending());
    EXPECT_TRUE(texts().empty());

    // What another reader finds on disk is what the grid holds.
    const paths::Path script = folders_.path("dump.py");
    // The script reads each record raw, decodes it as cp1254 and joins its fields with "|". The
    // expected text is built the same way from the server's rows, so every stored field must match
    // the grid byte for byte.
    std::ofstream(script.fs()) << "import sys, dbfread\n"
                             "for r in dbfread.DBF(sys.argv[1], raw=True):\n"
                             "    print('|'.join(v.decode('cp1254') for v in r.values()))\n";
    int code = -1;
    const std::string out = test::runCapture({TARVO_PYTHON, script.native(), matrixPath().native()}, &code);
    ASSERT_EQ(code, 0) << out;
    std::string expected;
    for (const auto& row : w->matrix()->data()) {
        std::string line;
        for (const auto& v : row) line += (line.empty() ? "" : "|") + v;
        expected += line + "\n";
    }
    EXPECT_EQ(out, expected);
    // Record 2's DM stored as "      88.50".
    EXPECT_NE(out.find("|      88.50|"), std::string::npos);  // DM at its two decimals

    ui_->answer(ui::Answer::Yes);  // back up
    closeEditor(w);
    // The animal-type tables were never made: those two copies fail and
    // say so; the matrix and the definitions are there.
    EXPECT_EQ(texts(), (std::vector<std::string>{"Warning...|Backup changed database files?\r\n\r\nRecomended!",
                                                  "Warning...|Database backup operation failed...",
                                                  "Warning...|Database backup operation failed..."}));
    // Only the two tables that exist are checked, and their backups equal them byte for byte.
    for (const char* name : {"KRVREFMAT.DBF", "KRVBMDESC.DBF"})
        EXPECT_EQ(test::readFile(paths::join(backupSetFolder(), name)), test::readFile(dir_ / name));
}

// With HTBS and HTKOD made too, the backup copies every table in referenceTableSet. The two
// answers go to the save question and then to the backup question, which are the only two
// messages.
TEST_F(RmEditTest, FourTablesAreBackedUpAfterASave) {
    writeMatrix();
    ASSERT_TRUE(CREATEDATAFILE_HTBS());
    ASSERT_TRUE(CREATEDATAFILE_HTKOD());
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    typeInto(w, 1, 9, "3");
    ui_->answer(ui::Answer::Yes);  // save
    ui_->answer(ui::Answer::Yes);  // back up
    closeEditor(w);
    for (const auto& name : referenceTableSet())
        EXPECT_EQ(test::readFile(paths::join(backupSetFolder(), name)), test::readFile(dir_ / name)) << name;
    ASSERT_EQ(ui_->messages().size(), 2u);
    EXPECT_TRUE(ui_->scriptDone());
}

// No at the save question leaves the file's bytes unchanged and closes the editor.
TEST_F(RmEditTest, ClosingWithNoLeavesTheTableAsItWas) {
    writeMatrix();
    const std::string before = test::readFile(matrixPath());
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    typeInto(w, 1, 8, "5");
    ui_->answer(ui::Answer::No);
    closeEditor(w);
    EXPECT_EQ(texts(), std::vector<std::string>{
                           "Warning...|Referance matrix database (KRVREFMAT.DBF) changed!\r\n\r\nDo you want to save it?"});
    EXPECT_EQ(test::readFile(matrixPath()), before);
    EXPECT_TRUE(shell_->GETDATAWINDOWS().empty());
}

// Escape and the close box at "Do you want to save it?" keep the editor
// open with its edit, whichever way it was being closed (its Close, its
// close box, the program's Exit), and nothing was written, so no backup is
// offered. Return then saves, and the backup is offered.
TEST_F(RmEditTest, EscapeAndTheCloseBoxAtTheSaveQuestionKeepTheEditorAndItsEdit) {
    writeMatrix();
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    // A save while open: a later close would offer the backup of it.
    typeInto(w, 1, 8, "5");
    w->runCommand("KAYDET");
    ASSERT_TRUE(w->backupPending());
    const std::string saved = test::readFile(matrixPath());
    // A second edit follows the save and is not stored, so the file still holds the first save.
    typeInto(w, 1, 8, "6");
    const std::string edited = w->matrix()->get(1, 8);
    ASSERT_NE(edited.find('6'), std::string::npos);

    gui::QtUiService boxes;
    ui::ScopedService real(boxes);
    // Three ways of closing times two ways of leaving the box give six rounds. Each round must ask
    // once and keep the editor, the shell, the edit and the saved bytes.
    const struct {
        const char* road;
        std::function<void()> close;
    } roads[] = {
        {"Close", [w] { w->runCommand("CLOSE"); }},
        {"close box", [w] { w->close(); }},
        {"Exit", [this] { shell_->close(); }},
    };
    for (const auto& road : roads) {
        for (test::BoxWay way : {test::BoxWay::Escape, test::BoxWay::CloseBox}) {
            SCOPED_TRACE(std::string(road.road) + (way == test::BoxWay::Escape ? " / Escape" : " / close box"));
            QStringList asked;
            test::leaveBoxes({way}, &asked);
            road.close();
            settle();
            ASSERT_EQ(asked.size(), 1) << asked.join('|').toStdString();
            EXPECT_TRUE(asked[0].contains("Do you want to save it?"));
            ASSERT_EQ(shell_->GETDWINDOW("RM_EDIT_WINDOW"), w);
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(shell_->isVisible());
            EXPECT_TRUE(w->RMCHANGE());
            EXPECT_EQ(w->matrix()->get(1, 8), edited);
            EXPECT_EQ(test::readFile(matrixPath()), saved);
        }
    }
    // Return saves, and Escape then leaves the backup question, which is the second one asked. The
    // editor closes with the new bytes on disk.
    QStringList asked;
    test::leaveBoxes({test::BoxWay::Return, test::BoxWay::Escape}, &asked);
    w->runCommand("CLOSE");
    settle();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[1].contains("Backup changed database files?"));
    EXPECT_TRUE(shell_->GETDATAWINDOWS().empty());
    EXPECT_NE(test::readFile(matrixPath()), saved);
}

TEST_F(RmEditTest, ASaveWhileAnotherProgramHoldsTheTableChangesNothing) {
    writeMatrix();
    const std::string before = test::readFile(matrixPath());
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    typeInto(w, 1, 8, "5");
    // The helper holds the matrix exclusively. Its "OPEN" line means the hold is in place before
    // the save tries.
    test::ChildProcess holder({test::siblingProgram("table_helper"), "hold", matrixPath().native(), "exclusive"});
    ASSERT_EQ(holder.readLine(), "OPEN");
    w->runCommand("KAYDET");
    ASSERT_EQ(ui_->messages().size(), 1u);
    // The failed save's message starts with the open error. The edit stays pending, no backup is
    // armed and the file is untouched.
    EXPECT_EQ(ui_->messages()[0].text.rfind("Could not open the database file KRVREFMAT.DBF! : ", 0), 0u);
    EXPECT_TRUE(w->RMCHANGE());
    EXPECT_FALSE(w->backupPending());
    EXPECT_EQ(test::readFile(matrixPath()), before);
    // Closing the helper's input lets it release the table and exit before the close's question.
    holder.closeInput();
    holder.wait();
    ui_->answer(ui::Answer::No);
    closeEditor(w);
    // The second message is the close's save question. No backup is offered because nothing was
    // saved.
    EXPECT_EQ(ui_->messages().size(), 2u);  // asked again, no backup offered
}

// Another computer saves the matrix (a price written in place) while this
// editor has it open with an edit of its own.
TEST_F(RmEditTest, ASaveOntoAMatrixSavedElsewhereAsksAndNoKeepsTheOthersPrice) {
    writeMatrix();
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    typeInto(w, 1, 8, "5");
    // theirs holds the file as the other save left it, with record 2's price at 9.750.
    const std::string theirs = savePriceElsewhere();
    // Reads one record's FIATI straight from the file, shared and read-only.
    auto price = [&](std::uint32_t rec) {
        dbf::Table t;
        EXPECT_TRUE(t.open(matrixPath(), dbf::Share::Shared, dbf::Access::ReadOnly));
        t.go(rec);
        return t.get("FIATI");
    };

    // No at the warning, whose default answer is No, keeps the other program's file and the
    // editor's pending edit.
    ui_->answer(ui::Answer::No);
    w->runCommand("KAYDET");
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0].rfind("Warning...|KRVREFMAT.DBF has been changed by another program or computer", 0), 0u)
        << texts()[0];
    EXPECT_EQ(ui_->messages()[0].defaultAnswer, ui::Answer::No);
    EXPECT_EQ(test::readFile(matrixPath()), theirs);
    EXPECT_TRUE(w->RMCHANGE());
    EXPECT_FALSE(w->backupPending());

    // Yes overwrites the file with the grid, which sets record 2's price back to 7.250.
    ui_->answer(ui::Answer::Yes);
    w->runCommand("KAYDET");
    EXPECT_EQ(texts().size(), 2u);
    EXPECT_FALSE(w->RMCHANGE());
    EXPECT_EQ(price(2), "      7.250");
    // The editor's own save is no change elsewhere for its next one.
    typeInto(w, 1, 8, "6");
    w->runCommand("KAYDET");
    EXPECT_EQ(texts().size(), 2u);
    EXPECT_FALSE(w->RMCHANGE());
    EXPECT_TRUE(ui_->scriptDone());
    ui_->answer(ui::Answer::No);  // no backup
    closeEditor(w);
}

// Yes at the close's save question, then No where the matrix was saved
// elsewhere: nothing was saved, so the editor stays open with its edit
// rather than closing on it.
TEST_F(RmEditTest, AClosesSaveThatKeepsTheOthersMatrixLeavesTheEditorOpen) {
    writeMatrix();
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    typeInto(w, 1, 8, "5");
    const std::string theirs = savePriceElsewhere();
    // Yes goes to the close's save question, and No to the warning about the other program's save.
    ui_->answer(ui::Answer::Yes);  // save it
    ui_->answer(ui::Answer::No);   // the other's matrix is kept
    w->runCommand("CLOSE");
    settle();
    ASSERT_EQ(texts().size(), 2u);
    EXPECT_NE(texts()[1].find("has been changed by another program or computer"), std::string::npos) << texts()[1];
    EXPECT_EQ(shell_->GETDWINDOW("RM_EDIT_WINDOW"), w);
    EXPECT_TRUE(w->RMCHANGE());
    EXPECT_EQ(test::readFile(matrixPath()), theirs);
    EXPECT_TRUE(ui_->scriptDone());
    ui_->answer(ui::Answer::No);  // closed without saving at last
    closeEditor(w);
    EXPECT_TRUE(shell_->GETDATAWINDOWS().empty());
    EXPECT_EQ(test::readFile(matrixPath()), theirs);
}

// The editor puts its own caption on the shell. Opening it again shows one notice and reuses the
// same window. Closing it brings back "Main caption".
TEST_F(RmEditTest, OpeningAgainShowsTheNoticeAndTheCaptionComesBack) {
    writeMatrix();
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(shell_->windowTitle().left(33), "TARVO_Lun 2.7E - Edit Referans Ma");
    EXPECT_EQ(open(), w);
    EXPECT_EQ(shell_->noticesShown(), 1);
    EXPECT_EQ(shell_->GETDATAWINDOWS().size(), 1u);
    closeEditor(w);
    EXPECT_EQ(shell_->windowTitle(), "Main caption");
}

TEST_F(RmEditTest, PricesAndStockComeBackFromTheList) {
    writeMatrix();
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    w->browser()->gotoRecord(2);
    w->browser()->setCurrentColumn(3);
    // Runs on the modal list. PBHSEC marks every ingredient in stock, including Wheat. The list
    // then prices record 3 at 9.990 and saves.
    test::onModal([](QWidget* d) {
        auto* list = qobject_cast<FIAT_STOK_YAZ_WIN*>(d);
        ASSERT_NE(list, nullptr);
        list->PBHSEC();
        list->list()->put(3, "FIATI", "      9.990");
        list->PBKAYDET();
    });
    // The stock and price come back into the editor's matrix. The cursor stays on record 2, column
    // 3, and the hand-off is left empty.
    key(w->browser(), Qt::Key_Return, "\r");  // Enter on the price opens the list
    EXPECT_EQ(w->matrix()->get(2, "STOKDA"), "T");
    EXPECT_EQ(w->matrix()->get(3, "FIATI"), "      9.990");
    EXPECT_EQ(w->browser()->currentRecNo(), 2);
    EXPECT_EQ(w->browser()->currentColumn(), 3);
    EXPECT_TRUE(matrixHandOff().GARMYMVALUES.empty());
    EXPECT_TRUE(w->RMCHANGE());
    ui_->answer(ui::Answer::No);
    closeEditor(w);
}

TEST_F(RmEditTest, NavigationStaysOnTheRowsAndStoresAnOpenEdit) {
    writeMatrix();
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->browser()->currentColumn(), 2);  // the name column after loading
    struct Step {
        const char* command;
        int rec;
    } steps[] = {{"GOBOTTOM", 3}, {"GONEXT", 3}, {"GOPREVIOUS", 2}, {"GOTOP", 1}, {"GOPREVIOUS", 1}, {"GONEXT", 2}};
    for (const auto& s : steps) {
        shell_->route(s.command);
        EXPECT_EQ(w->browser()->currentRecNo(), s.rec) << s.command;
    }
    w->browser()->setCurrentColumn(8);
    typeText(*w->browser(), "4");
    // The "4" still open in CP is stored on record 2 before GONEXT moves the cursor.
    shell_->route("GONEXT");
    EXPECT_EQ(w->matrix()->get(2, 8), "     4.0000");
    ui_->answer(ui::Answer::No);
    closeEditor(w);
}

TEST_F(RmEditTest, TheCalculatorStartsAndACaptionClickNamesTheNutrient) {
    writeMatrix();
    launcher::RecordingLauncher launched;
    launcher::ScopedLauncher scoped(launched);
    // The calculator list holds one command line, and WIN_HESMAK launches it once.
    launcher::settings().calculators = {{"true"}};
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    shell_->route("WIN_HESMAK");
    ASSERT_EQ(launched.calls.size(), 1u);
    EXPECT_EQ(launched.calls[0], std::vector<std::string>{"true"});
    launcher::resetSettings();
    // A click on caption 8, the CP column, shows that nutrient's full name.
    w->CAPTIONCLICK(8);
    EXPECT_EQ(ui_->messages().back().caption, "Nutrients...");
    EXPECT_EQ(ui_->messages().back().text, "Full CP");
    closeEditor(w);
}

TEST_F(RmEditTest, AValueAndAPriceSurviveSaveBackupAndReopening) {
    writeMatrix();
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    typeInto(w, 3, 8, "21,75");
    typeInto(w, 3, 7, "8.75");  // DM keeps two decimals
    w->browser()->gotoRecord(3);
    // Runs on the modal list opened by FISTOEDIT. It types "5,5" as record 3's price and saves,
    // and the list stores it as "      5.500".
    test::onModal([](QWidget* d) {
        auto* list = qobject_cast<FIAT_STOK_YAZ_WIN*>(d);
        ASSERT_NE(list, nullptr);
        list->browser()->gotoRecord(3);
        list->browser()->setCurrentColumn(3);
        typeText(*list->browser(), "5,5");
        key(gridtest::editor(*list->browser()), Qt::Key_Return, "\r");
        list->PBKAYDET();
    });
    shell_->route("FISTOEDIT");
    shell_->route("KAYDET");
    ui_->answer(ui::Answer::Yes);  // back up
    closeEditor(w);
    EXPECT_TRUE(fs::exists(paths::join(backupSetFolder(), "KRVREFMAT.DBF").fs()));

    // The reopened editor reads the saved file, so the typed values and the price must come back
    // with nothing pending.
    w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->matrix()->get(3, "CP"), "    21.7500");
    // The table holds the value as typed, at its nutrient's decimals: an
    // opened ration's reference-change box read "8.50 -> 8.7500".
    EXPECT_EQ(w->matrix()->get(3, "DM"), "       8.75");
    EXPECT_EQ(w->matrix()->get(3, "FIATI"), "      5.500");
    EXPECT_FALSE(w->RMCHANGE());
    closeEditor(w);
}

TEST_F(RmEditTest, ContextMenuHelpAndHelpTextAreThere) {
    writeMatrix();
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    std::vector<QString> names;
    // Each action's name, with " (grey)" added for a disabled one. Separators are left out.
    for (QAction* a : w->contextMenu()->actions())
        if (!a->isSeparator()) names.push_back(a->objectName() + (a->isEnabled() ? "" : " (grey)"));
    EXPECT_EQ(names, (std::vector<QString>{"CUT", "COPY", "PASTE", "FISTOEDIT", "RMEDIT", "YM_EKLE", "YM_INS",
                                           "YMDELETE", "YMSEC", "YMKAYDIR (grey)", "COLMATHBM", "BMBAGLA"}));
    // Shell menu action 1995 is disabled while the editor is open.
    EXPECT_FALSE(w->shellMenu()->action(1995)->isEnabled());
    // The help items of the menu bar reach the editor's own topics.
    for (const char* item : {"HELPCONTENTS", "HELPINDEX", "CONTEXTHELP"}) shell_->route(item);
    EXPECT_EQ(w->helpTopic(), "Referance Matrix Writing");
    std::string shown;
    // Catches the help text's FTACIKLA label and closes the box.
    test::onModal([&shown](QWidget* d) {
        if (auto* label = d->findChild<QLabel*>("FTACIKLA")) shown = gui::fromQ(label->text());
        d->close();
    });
    w->PBYARD();
    EXPECT_EQ(shown.substr(0, 17), "  In this matrix;");
    EXPECT_NE(shown.find("with the Menu and ToolBar icon options."), std::string::npos);
    closeEditor(w);
}

}  // namespace
}  // namespace tarvo

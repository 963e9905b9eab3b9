/*
 * Tests the nutrient-definition editor BM_EDIT_WIN and its dialog BM_EKLE_DLG against small DBF
 * tables written to a temporary folder. The fixture installs a fake clock, points the reference
 * folder at that folder and writes seven definition rows, matching list rows and a one-row matrix.
 * Each test opens a fresh editor, drives its slots directly or through scripted modal answers,
 * then checks flags, rows, message boxes and raw table bytes. Case tables loop over variations,
 * clearing the scripted UI and reopening the editor on each pass. A derived fixture repeats the
 * flow through the maintenance shell's BMEDITWIN action.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>
#include <filesystem>
#include <map>

#include "foundation/backup_set.h"
#include "foundation/ref_tables.h"
#include "foundation/reference_backup.h"
#include "foundation/tables.h"
#include "gui_dialogs/modal.h"
#include "platform/clock/clock.h"
#include "platform/gui/grid/array_server.h"
#include "platform/paths/paths.h"
#include "refdata/bm_edit_win.h"
#include "refdata/bm_ekle_dlg.h"
#include "shell/maintenance_commands.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"
#include "support/number_fields.h"
#include "support/scripted_ui.h"
#include "support/table_names.h"
#include "support/temp_folders.h"

using namespace tarvo;
namespace fs = std::filesystem;

namespace {

// Right-aligns v in width characters with leading spaces, e.g. num(7, 3) gives "  7", the padded
// KOD form the tables store.
std::string num(int v, int width) {
    std::string s = std::to_string(v);
    return std::string(width - static_cast<int>(s.size()), ' ') + s;
}

// Forwards to the grid server's trimming, so comparisons ignore the padding the tables keep around
// values.
std::string trimmed(const std::string& s) { return gui::ArrayServer::trimmed(s); }

// Types into the definition dialog's fields as a user would.
struct Typing {
    // An empty string leaves that field as the dialog filled it, because typeInto skips empty
    // texts; the order follows SLE_BMADI, SLE_KISALTMA, SLE_BRIM and SLE_DESIM.
    std::string name, shortName, unit, decimals;
};

void typeInto(BM_EKLE_DLG* d, const Typing& t) {
    auto put = [d](const char* field, const std::string& text) {
        if (text.empty()) return;
        QLineEdit* e = d->field(field);
        // Selecting everything first makes the key clicks replace the field's text rather than
        // append to it.
        e->selectAll();
        QTest::keyClicks(e, QString::fromStdString(text));
    };
    put("SLE_BMADI", t.name);
    put("SLE_KISALTMA", t.shortName);
    put("SLE_BRIM", t.unit);
    put("SLE_DESIM", t.decimals);
    // OK is clicked even when only one field was typed, so the dialog's own checks run on the full
    // set of values.
    d->findChild<QPushButton*>("PB_OK")->click();
}

class BmEditWinTest : public ::testing::Test {
public:  // the case tables below act on the fixture
    // The clock and the folder source are set before any table is written or editor opened, so
    // both the tables below and every editor use dir_.
    void SetUp() override {
        clock::install(&clock_);
        dir_ = tmp_.path("sys");
        fs::create_directories(dir_.fs());
        setReferenceFolderSource([this] { return dir_; });
        // Seven nutrients give KOD 1 to 7: WEIGHT is row 1, DM row 2, CPX row 3, CA row 4, NA row
        // 5, P row 6 and K row 7, the positions the tests' goRow calls refer to.
        writeTables({"WEIGHT", "DM", "CPX", "CA", "NA", "P", "K"});
    }
    // The editor is destroyed and pending events run before the table servers and folder source
    // are reset, the reverse of SetUp's order.
    void TearDown() override {
        win_.reset();
        QApplication::processEvents();
        resetTableServers();
        setReferenceFolderSource(nullptr);
        clock::install(nullptr);
    }
    // Creates the definition and list tables with one row per short name, KOD numbered from 1 in
    // the padded form. Each list row also sets the logical field named by its own KOD, so row 7
    // carries mark "7". The matrix gets one row with CPX and CA values, and KRVHATUKOD.DBF is
    // written as plain text.
    void writeTables(const std::vector<std::string>& shorts) {
        ASSERT_TRUE(dbf::Table::create(path("KRVBMDESC.DBF"), BM_CREATESTRUCT()));
        ASSERT_TRUE(dbf::Table::create(path("KRVHTBMSPEC.DBF"), DBF_STRSTRUCT_HTBS()));
        dbf::Table d, l;
        ASSERT_TRUE(d.open(path("KRVBMDESC.DBF"), dbf::Share::Exclusive));
        ASSERT_TRUE(l.open(path("KRVHTBMSPEC.DBF"), dbf::Share::Exclusive));
        for (std::size_t i = 0; i < shorts.size(); ++i) {
            const int kod = static_cast<int>(i + 1);
            ASSERT_TRUE(d.append());
            d.put("KOD", num(kod, 3));
            d.put("NAME", "name " + shorts[i]);
            d.put("ABRRE", shorts[i]);
            d.put("UNIT", "%");
            d.put("DECIM", "2");
            ASSERT_TRUE(l.append());
            l.put("KOD", num(kod, 3));
            l.put("ABRRE", shorts[i]);
            l.putLogical(std::to_string(kod), true);  // a mark that must travel with its row
        }
        d.close();
        l.close();
        // The matrix columns follow the same short names, so its single row can hold the CPX and
        // CA values later saves must keep.
        ASSERT_TRUE(dbf::Table::create(path("KRVREFMAT.DBF"), matrixFieldList(shorts)));
        dbf::Table m;
        ASSERT_TRUE(m.open(path("KRVREFMAT.DBF"), dbf::Share::Exclusive));
        ASSERT_TRUE(m.append());
        m.put("KOD", "  1");
        m.put("YM_ADI", "Barley");
        m.put("CPX", "    11.0000");
        m.put("CA", "     0.0600");
        ASSERT_TRUE(test::writeFile(path("KRVHATUKOD.DBF"), "types"));
    }
    paths::Path path(const std::string& name) const { return dir_ / name; }
    // Replaces any previous editor; loaded() is checked with EXPECT, so a failed load is reported
    // while the test still carries on with the window.
    BM_EDIT_WIN& open() {
        win_ = std::make_unique<BM_EDIT_WIN>(nullptr);
        EXPECT_TRUE(win_->loaded());
        return *win_;
    }
    std::vector<std::string> shorts() const {
        std::vector<std::string> out;
        // Column 2 of each definition row is the short name; trimming gives e.g. {"WEIGHT", "DM",
        // "CPX", ...} for the starting tables.
        for (const auto& r : win_->edits().definitions.rows) out.push_back(trimmed(r[2]));
        return out;
    }
    // Runs Edit on the current row and types into the dialog.
    void edit(const Typing& t) {
        // The handler is registered before BMEDIT runs, so when BMEDIT shows the dialog modally
        // the handler types t and clicks OK instead of waiting for a user. t is captured by value
        // because the handler runs later.
        test::onModal([t](QWidget* w) { typeInto(qobject_cast<BM_EKLE_DLG*>(w), t); });
        win_->BMEDIT();
    }
    // Raw bytes of the three tables a save can write, so tests can compare before and after byte
    // for byte; KRVHATUKOD.DBF is left out.
    std::map<std::string, std::string> tableBytes() const {
        std::map<std::string, std::string> out;
        for (const char* f : {"KRVBMDESC.DBF", "KRVHTBMSPEC.DBF", "KRVREFMAT.DBF"})
            out[f] = test::readFile(path(f));
        return out;
    }

    // Members are destroyed in reverse order, so win_ goes before ui_, the temporary folders and
    // the clock.
    clock::FakeClock clock_;
    test::TempFolders tmp_;
    // Answers queued with answer() go to the message boxes in order, and each box shown is read
    // back through messages().
    test::ScopedScriptedUi ui_;
    paths::Path dir_;
    std::unique_ptr<BM_EDIT_WIN> win_;
};

// What each operation does to the two change flags and the blank-rows flag.
TEST_F(BmEditWinTest, EachOperationSetsItsFlags) {
    // bmChange is compared with BMCHANGE(), shortNames with ALAN3DEG() and blankRows with the
    // edits' blankRows flag.
    struct Case {
        const char* what;
        std::function<void(BmEditWinTest&)> act;
        bool bmChange, shortNames, blankRows;
    };
    const std::vector<Case> cases = {
        {"add", [](BmEditWinTest& t) { t.win_->PBEKLE(); }, false, false, true},
        {"insert", [](BmEditWinTest& t) { t.win_->goRow(4); t.win_->PBGIR(); }, false, false, true},
        {"unit only",
         [](BmEditWinTest& t) {
             t.win_->goRow(4);
             // Only the unit of CA (row 4) changes, so BMCHANGE is set while ALAN3DEG stays false.
             t.edit({"", "", "g/kg", ""});
         },
         true, false, false},
        {"short name given",
         [](BmEditWinTest& t) {
             t.win_->PBEKLE();
             t.edit({"Sulfur", "S", "%", "2"});
         },
         true, true, true},
        {"delete with a short name",
         [](BmEditWinTest& t) {
             // Two Yes answers are queued because this deletion asks twice; the scriptDone check
             // below fails if either answer was left unused.
             t.ui_->answer(ui::Answer::Yes);
             t.ui_->answer(ui::Answer::Yes);
             // Row 5 is NA, a row with a short name.
             t.win_->goRow(5);
             t.win_->PBSIL();
         },
         true, true, false},
        {"delete a blank row asks once",
         [](BmEditWinTest& t) {
             // PBEKLE leaves a blank current row, so PBSIL acts on it and a single Yes is enough.
             t.win_->PBEKLE();
             t.ui_->answer(ui::Answer::Yes);
             t.win_->PBSIL();
         },
         false, false, true},
        {"shift elsewhere",
         [](BmEditWinTest& t) {
             // P at row 6 is picked with BMSSEC and placed at row 4 with BMSKAYDIR, changing the
             // order, so both change flags are set.
             t.win_->goRow(6);
             t.win_->BMSSEC();
             t.win_->goRow(4);
             t.win_->BMSKAYDIR();
         },
         true, true, true},
        {"shift onto itself",
         [](BmEditWinTest& t) {
             t.win_->goRow(6);
             t.win_->BMSSEC();
             // BMSKAYDIR on the same row BMSSEC picked leaves the order as it was, so neither
             // change flag is set.
             t.win_->BMSKAYDIR();
         },
         false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pass clears recorded messages and reopens the editor, so no case sees another's
        // rows, answers or flags.
        ui_->clear();
        open();
        c.act(*this);
        EXPECT_EQ(win_->BMCHANGE(), c.bmChange);
        EXPECT_EQ(win_->ALAN3DEG(), c.shortNames);
        EXPECT_EQ(win_->edits().blankRows, c.blankRows);
        // A case that asked fewer questions than it queued answers fails here.
        EXPECT_TRUE(ui_->scriptDone());
        // Every question here deletes: Enter keeps the nutrient.
        for (const auto& m : ui_->messages()) EXPECT_EQ(m.defaultAnswer, ui::Answer::No) << m.text;
        // KOD is the row number in both lists, which stay the same length.
        const auto& e = win_->edits();
        ASSERT_EQ(e.definitions.rows.size(), e.lists.rows.size());
        for (std::size_t i = 0; i < e.definitions.rows.size(); ++i) {
            // Column 0 of each row is KOD; with seven rows plus one added, the rows read 1 to 8
            // after trimming.
            EXPECT_EQ(trimmed(e.definitions.rows[i][0]), std::to_string(i + 1));
            EXPECT_EQ(trimmed(e.lists.rows[i][0]), std::to_string(i + 1));
        }
        // Released here so the next pass builds a new editor from the unchanged tables.
        win_.reset();
    }
}

// Rows 1 (WEIGHT) and 2 (DM) are reserved; each refused operation shows exactly one Warning box
// and leaves the short names, BMCHANGE and the shift action as they were.
TEST_F(BmEditWinTest, ReservedNutrientsAreRefusedAndNothingChanges) {
    struct Case {
        // A pointer to member lets one loop drive PBSIL, PBGIR and BMSSEC.
        void (BM_EDIT_WIN::*op)();
        int row;
        std::string text;
    };
    const std::vector<Case> cases = {
        {&BM_EDIT_WIN::PBSIL, 1, "WEIGHT reserved field. Do not try to delete/change it..."},
        {&BM_EDIT_WIN::PBGIR, 2, "DM reserved field, don't try to delete/change it..."},
        {&BM_EDIT_WIN::BMSSEC, 1, "WEIGHT is reserved field, do not try to shift..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ui_->clear();
        open();
        const auto before = shorts();
        win_->goRow(c.row);
        (win_.get()->*c.op)();
        ASSERT_EQ(ui_->messages().size(), 1u);
        EXPECT_EQ(ui_->messages()[0].caption, "Warning...");
        EXPECT_EQ(ui_->messages()[0].text, c.text);
        EXPECT_EQ(shorts(), before);
        EXPECT_FALSE(win_->BMCHANGE());
        // A refused BMSSEC leaves the shift action disabled, so no later BMSKAYDIR can act on it.
        EXPECT_FALSE(win_->shiftAction()->isEnabled());
        win_.reset();
    }
    // Shift onto DM is refused with Insert's words and stays enabled.
    ui_->clear();
    open();
    // NA at row 5 is picked, then placing it on DM at row 2 is refused.
    win_->goRow(5);
    win_->BMSSEC();
    win_->goRow(2);
    win_->BMSKAYDIR();
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text, "DM reserved field, don't try to delete/change it...");
    EXPECT_TRUE(win_->shiftAction()->isEnabled());
}

// The decimals are one whole number DECIM holds (three digits), taken whole
// or refused with the grids' message, the decimals before it kept: "2.5"
// became 25, a pasted column its digits joined. A mark with zeros after it
// is no decimal: "2.0" is 2. The message names what the field takes.
TEST_F(BmEditWinTest, TheDecimalsAreOneWholeNumberTakenWholeOrRefused) {
    // The dialog starts with decimals "2"; every case below first replaces that with "3".
    BM_EKLE_DLG d(nullptr, {"Lysine", "", "%", "2"}, 11);
    d.show();
    d.activateWindow();
    QLineEdit* decimals = d.field("SLE_DESIM");
    QWidget* next = d.field("SLE_BMADI");
    // The refusal texts come from the same helpers the field uses, so the expectations follow
    // their wording rather than copies of it.
    const std::string incompatible = text::entryRefusal("1e6", text::NumberSign::Unsigned);
    const std::string whole = text::decimalsRefusal(0);
    const std::string wide = text::widthRefusal(3, 0);
    const struct {
        QString text;
        test::Entry how;
        const char* shown;  // nullptr: refused with `refusal`
        std::string refusal;
    } cases[] = {
        {"4", test::Entry::Typed, "          4", ""},
        {"4\n", test::Entry::Pasted, "          4", ""},
        {"4\r\n", test::Entry::Pasted, "          4", ""},
        {"999", test::Entry::Typed, "        999", ""},
        {"2.0", test::Entry::Typed, "          2", ""},
        {"12,00\n", test::Entry::Pasted, "         12", ""},
        {"2.5", test::Entry::Typed, nullptr, whole},
        {"2,5", test::Entry::Typed, nullptr, whole},
        {"1000", test::Entry::Typed, nullptr, wide},
        {QString::fromStdString("1" + std::string(309, '0')), test::Entry::Pasted, nullptr, wide},
        {"-1", test::Entry::Typed, nullptr, text::entryRefusal("-1", text::NumberSign::Unsigned)},
        {"1e6", test::Entry::Typed, nullptr, incompatible},
        {"12abc34", test::Entry::Pasted, nullptr, incompatible},
        {"2\n3\n", test::Entry::Pasted, nullptr, text::entryRefusal("2\n3\n", text::NumberSign::Signed)},
        {"   ", test::Entry::Typed, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(test::entryName(c.how)) + " \"" + c.text.left(20).toStdString() + "\"");
        // Typing "3" and moving focus to the next field shows it right-aligned in eleven
        // characters, the baseline a refused entry must leave untouched.
        ASSERT_TRUE(test::enterNumberField(decimals, next, "3", test::Entry::Typed).isEmpty());
        ASSERT_EQ(decimals->text(), "          3");
        // Returns the texts of any message boxes the entry raised; an empty list means the entry
        // was taken.
        const QStringList boxes = test::enterNumberField(decimals, next, c.text, c.how);
        if (c.shown) {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
            EXPECT_EQ(decimals->text(), c.shown);
        } else {
            // A refusal raises exactly one box, carrying the refusal in its display form.
            EXPECT_EQ(boxes, QStringList{gui::displayText(c.refusal)});
            EXPECT_EQ(decimals->text(), "          3");
        }
    }
}

// Each text of the definition is kept in the nutrient tables: a letter they
// cannot keep refuses it whole, with the field named.
TEST_F(BmEditWinTest, ATextTheTablesCannotKeepIsRefusedWhole) {
    // Each text field is paired with the words its refusal uses to name it.
    const std::pair<const char*, const char*> fields[] = {
        {"SLE_BMADI", "nutrient name"}, {"SLE_KISALTMA", "short name"}, {"SLE_BRIM", "unit"}};
    for (const auto& [field, what] : fields) {
        for (const test::TableName& name : test::kTableNames) {
            SCOPED_TRACE(std::string(field) + " " + name.typed);
            ui_->clear();
            // A fresh dialog per case, with the other fields given valid values, so only the field
            // under test can cause a refusal.
            BM_EKLE_DLG d(nullptr, {"", "", "", ""}, 11);
            d.show();
            for (const auto& [f, text] : {std::pair{"SLE_BMADI", "Lysine"}, std::pair{"SLE_KISALTMA", "LYS"},
                                          std::pair{"SLE_BRIM", "%"}, std::pair{"SLE_DESIM", "2"}}) {
                QLineEdit* e = d.field(f);
                e->setFocus();
                // Key by key with its text (the test library's key clicks
                // know only Latin-1 letters); a sign beyond the first 65536
                // comes in one key as its two halves.
                const QString typed = std::string(f) == field ? QString::fromUtf8(name.typed) : QString(text);
                for (const char32_t cp : typed.toUcs4()) {
                    // A key event carrying only text, with key code 0, so any character can reach
                    // the field.
                    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUcs4(&cp, 1));
                    QApplication::sendEvent(e, &press);
                }
            }
            d.findChild<QPushButton*>("PB_OK")->click();
            // A refused name keeps the dialog open with result 0 and the typed text still in the
            // field.
            if (!name.kept) {
                ASSERT_EQ(ui_->messages().size(), 1u);
                EXPECT_EQ(ui_->messages()[0].text, *paths::tableNameRefusal(name.typed, what));
                EXPECT_TRUE(d.isVisible());
                EXPECT_EQ(d.result(), 0);
                EXPECT_EQ(d.field(field)->text(), QString::fromUtf8(name.typed));
                continue;
            }
            EXPECT_TRUE(ui_->messages().empty());
            EXPECT_EQ(d.result(), 1);
            const std::string kept = name.kept;
            EXPECT_EQ(d.SBMADI, std::string(field) == "SLE_BMADI" ? kept : "Lysine");
            // The short name is compared in the form nutrientShortName gives for the kept text.
            EXPECT_EQ(d.SKISALTMA, std::string(field) == "SLE_KISALTMA" ? nutrientShortName(kept) : "LYS");
            EXPECT_EQ(d.SBRIM, std::string(field) == "SLE_BRIM" ? kept : "%");
        }
    }
}

TEST_F(BmEditWinTest, AShortNameInUseIsRefusedWholeButALongerOneIsNoMatch) {
    open();
    win_->PBEKLE();
    // The first added row takes CP.
    edit({"Crude protein", "CP", "%", "2"});  // CPX does not hold CP
    EXPECT_TRUE(ui_->messages().empty());
    EXPECT_EQ(shorts().back(), "CP");
    win_->PBEKLE();
    // currentRow counts from 1 while definitions.rows is indexed from 0: with CP at row 8, the
    // second blank row is 9, so rows[blank - 1] is the blank row itself and currentRow() == blank
    // - 1 is the row holding CP.
    const int blank = win_->currentRow();
    edit({"Other", "CP", "g", "1"});
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text, "The nutrient entered is available in the Reference Matrix!");
    // Nothing of the dialog is applied, and the row holding CP is current.
    EXPECT_EQ(trimmed(win_->edits().definitions.rows[blank - 1][1]), "");
    EXPECT_EQ(win_->currentRow(), blank - 1);
}

TEST_F(BmEditWinTest, AShortNameOfAFixedMatrixFieldIsRefusedAsAShortNameInUseIs) {
    // Fixed matrix field names are refused with the same message as a short name already in use.
    for (const char* name : {"FIATI", "KOD", "YM_ADI", "STOKDA", "GRUBU"}) {
        SCOPED_TRACE(name);
        ui_->clear();
        const auto before = tableBytes();
        open();
        win_->PBEKLE();
        const int blank = win_->currentRow();
        edit({"Price", name, "TL", "2"});
        ASSERT_EQ(ui_->messages().size(), 1u);
        EXPECT_EQ(ui_->messages()[0].text, "The nutrient entered is available in the Reference Matrix!");
        EXPECT_EQ(trimmed(win_->edits().definitions.rows[blank - 1][2]), "");
        EXPECT_EQ(trimmed(win_->edits().definitions.rows[blank - 1][1]), "");
        EXPECT_FALSE(win_->ALAN3DEG());
        EXPECT_FALSE(win_->BMCHANGE());
        // Nothing to save: matrix and definitions stay as they were.
        win_->PBKAYDET();
        EXPECT_EQ(ui_->messages().back().text, "No changes have been made yet...");
        // The bytes taken before the editor opened still match after the save attempt.
        EXPECT_EQ(tableBytes(), before);
        win_.reset();
    }
}

TEST_F(BmEditWinTest, AddReusesABlankRowAndShiftMovesTheListRowWithIt) {
    open();
    win_->goRow(4);
    // PBGIR at row 4 raises the row count from 7 to 8.
    win_->PBGIR();  // blank row 4
    win_->goRow(1);
    win_->PBEKLE();
    // PBEKLE from row 1 lands on the blank row 4 and the count stays 8, so the blank row was
    // reused instead of a new one appended.
    EXPECT_EQ(win_->currentRow(), 4);
    EXPECT_EQ(win_->edits().definitions.rows.size(), 8u);

    // Reopening reads the unsaved tables again, giving back the original seven rows.
    open();
    win_->goRow(7);  // K, whose list row carries mark "7"
    win_->BMSSEC();
    EXPECT_TRUE(win_->shiftAction()->isEnabled());
    win_->goRow(4);
    win_->BMSKAYDIR();
    EXPECT_EQ(shorts(), (std::vector<std::string>{"WEIGHT", "DM", "CPX", "K", "CA", "NA", "P"}));  // three up
    EXPECT_EQ(win_->currentRow(), 4);
    const auto& lists = win_->edits().lists.rows;
    EXPECT_EQ(trimmed(lists[3][2]), "K");
    // List column 2 is the short name and marks start at column 3, so type 7's mark sits at index
    // 3 + 6 = 9; "T" is the stored logical true.
    EXPECT_EQ(lists[3][3 + 6], "T");  // type 7's mark went with its row
    EXPECT_FALSE(win_->shiftAction()->isEnabled());
}

TEST_F(BmEditWinTest, AFailedSaveKeepsTheEditorAndItsRows) {
    open();
    win_->PBEKLE();
    edit({"Sulfur", "S", "%", "2"});
    const auto before = tableBytes();
    // Removing the matrix after the edit makes the save fail when it opens that table.
    fs::remove(path("KRVREFMAT.DBF").fs());
    win_->PBKAYDET();
    ASSERT_FALSE(ui_->messages().empty());
    // The message names the table and the cause after the step.
    const std::string message = ui_->messages().back().text;
    // rfind with position 0 returns 0 only when the message starts with that text.
    EXPECT_EQ(message.rfind("The existing Reference Matrix database could not be opened!\r\n\r\nKRVREFMAT.DBF: ", 0),
              0u)
        << message;
    EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
    EXPECT_TRUE(win_->BMCHANGE());
    EXPECT_EQ(shorts().back(), "S");
    // The definition table still holds its bytes from before the failed save.
    EXPECT_EQ(test::readFile(path("KRVBMDESC.DBF")), before.at("KRVBMDESC.DBF"));
}

// Escape or the close box at the save question (Cancel) keep the editor
// open with the nutrient added, by Cancel or by the close box, and write
// nothing.
TEST_F(BmEditWinTest, CancelAtTheSaveQuestionKeepsTheEditorAndItsRows) {
    open();
    // Shown so isVisible can tell whether Cancel or the close box closed the window.
    win_->QDialog::show();
    win_->PBEKLE();
    edit({"Sulfur", "S", "%", "2"});
    const auto before = tableBytes();
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        ui_->clear();
        ui_->answer(ui::Answer::Cancel);
        // The close box goes through close(), the other pass through PBIPTAL; both must raise the
        // same single question.
        if (closeBox) win_->close();
        else win_->PBIPTAL();
        ASSERT_EQ(ui_->messages().size(), 1u);
        EXPECT_EQ(ui_->messages()[0].text, "Nutrient definations changed!\n\nDo yo want to save them?");
        EXPECT_TRUE(win_->isVisible());
        EXPECT_TRUE(win_->BMCHANGE());
        EXPECT_EQ(shorts().back(), "S");
        EXPECT_EQ(tableBytes(), before);
    }
    // No at the save question closes the editor without saving.
    ui_->answer(ui::Answer::No);
    win_->PBIPTAL();
    EXPECT_FALSE(win_->isVisible());
}

// Another computer saves a table this editor read, between its opening and
// its save: the save asks, No the default, and No writes nothing and keeps
// the editor open with its change, by Save and exit or by the close's save
// question; Yes writes it. Each table the save writes is told by its name.
TEST_F(BmEditWinTest, ATableSavedElsewhereSinceTheEditorReadItIsWrittenOverOnlyOnYes) {
    const auto start = tableBytes();
    for (const char* table : {"KRVBMDESC.DBF", "KRVHTBMSPEC.DBF"}) {
        for (bool byClose : {false, true}) {
            SCOPED_TRACE(std::string(table) + (byClose ? " by the close" : " by save and exit"));
            // Each pass restores the starting bytes, so every pass begins from the same tables.
            for (const auto& [file, bytes] : start) ASSERT_TRUE(test::writeFile(path(file), bytes));
            ui_->clear();
            open();
            win_->QDialog::show();
            win_->goRow(4);
            edit({"", "", "g/kg", ""});
            {
                dbf::Table t;
                ASSERT_TRUE(t.open(path(table), dbf::Share::Shared, dbf::Access::ReadWrite));
                t.go(7);
                ASSERT_TRUE(t.put("ABRRE", "KX"));
                ASSERT_TRUE(t.commit());
            }
            const auto theirs = tableBytes();
            ui_->clear();
            // By the close, the first Yes answers the save question and the No answers the
            // overwrite question, giving two messages; by Save and exit only the overwrite
            // question is asked.
            if (byClose) ui_->answer(ui::Answer::Yes);  // save at the close's question
            ui_->answer(ui::Answer::No);
            if (byClose) win_->PBIPTAL();
            else win_->PBKAYDET();
            ASSERT_EQ(ui_->messages().size(), byClose ? 2u : 1u);
            const auto& asked = ui_->messages().back();
            EXPECT_EQ(asked.text.rfind(std::string(table) + " has been changed by another program or computer", 0), 0u)
                << asked.text;
            EXPECT_EQ(asked.defaultAnswer, ui::Answer::No);
            EXPECT_EQ(tableBytes(), theirs);
            EXPECT_TRUE(win_->isVisible());
            EXPECT_TRUE(win_->BMCHANGE());
            // Index 3 is row 4 (CA), column 3 its unit; the unsaved change survives the No.
            EXPECT_EQ(trimmed(win_->edits().definitions.rows[3][3]), "g/kg");

            ui_->clear();
            ui_->answer(ui::Answer::Yes);
            // The second save, answered Yes, writes over the other writer's tables and closes the
            // editor.
            win_->PBKAYDET();
            EXPECT_TRUE(ui_->scriptDone());
            EXPECT_FALSE(win_->isVisible());
            dbf::Table d;
            ASSERT_TRUE(d.open(path("KRVBMDESC.DBF"), dbf::Share::Shared, dbf::Access::ReadOnly));
            // Record 4 is CA, whose unit the edit changed to "g/kg".
            d.go(4);
            EXPECT_EQ(trimmed(d.get("UNIT")), "g/kg");
            win_.reset();
        }
    }
}

// A save with nothing changed elsewhere asks nothing.
TEST_F(BmEditWinTest, ASaveOfTablesNobodyElseChangedAsksNothing) {
    open();
    win_->goRow(4);
    edit({"", "", "g/kg", ""});
    ui_->clear();
    // With no other writer, the save shows only its confirmation and clears BMCHANGE.
    win_->PBKAYDET();
    std::vector<std::string> texts;
    for (const auto& m : ui_->messages()) texts.push_back(m.text);
    EXPECT_EQ(texts, std::vector<std::string>{"Changes saved!"});
    EXPECT_FALSE(win_->BMCHANGE());
}

// Through the maintenance window as a user would: the editor opens from
// BMEDITWIN, a new nutrient is saved with a backup, the matrix gains an
// empty column and keeps every value.
class BmEditFromMenuTest : public BmEditWinTest {
protected:
    // The base SetUp runs first so the folder and tables exist; shell registrations are reset
    // before the maintenance commands and the editor are registered, so the BMEDITWIN action
    // exists when the shell window is built.
    void SetUp() override {
        BmEditWinTest::SetUp();
        resetShellState();
        shell::resetShellRegistrations();
        shell::registerMaintenanceCommands();
        registerNutrientDefinitionEditor();
        shell_ = std::make_unique<SSHELLWINDOW>(nullptr, 2);
        shell_->show();
    }
    // The shell window goes first and pending events run before the registrations, the importer
    // and the base fixture are reset.
    void TearDown() override {
        shell_.reset();
        QApplication::processEvents();
        setReferenceImporter({});
        shell::resetShellRegistrations();
        resetShellState();
        BmEditWinTest::TearDown();
    }
    std::unique_ptr<SSHELLWINDOW> shell_;
};

TEST_F(BmEditFromMenuTest, CancelAfterAddOnlyAsksNothingAndWritesNothing) {
    const auto before = tableBytes();
    bool seen = false;
    // The action shows the editor modally, so all driving happens in this handler; seen proves it
    // ran.
    test::onModal([&](QWidget* w) {
        auto* editor = qobject_cast<BM_EDIT_WIN*>(w);
        ASSERT_NE(editor, nullptr);
        seen = true;
        editor->PBEKLE();
        // With only a PBEKLE done, PBIPTAL closes without any question.
        editor->findChild<QPushButton*>("PBIPTAL")->click();
    });
    shell_->action("BMEDITWIN")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(ui_->messages().empty());
    // No message box appeared and the tables are unchanged.
    EXPECT_EQ(tableBytes(), before);
}

TEST_F(BmEditFromMenuTest, ANewNutrientIsSavedWithABackupAndTheMatrixGainsAnEmptyColumn) {
    // The Yes is kept for the backup question, the only box here that asks.
    ui_->answer(ui::Answer::Yes);  // the backup
    test::onModal([&](QWidget* w) {
        auto* editor = qobject_cast<BM_EDIT_WIN*>(w);
        ASSERT_NE(editor, nullptr);
        // Saves an image of the editor to /tmp; nothing in the test reads it.
        editor->grab().save("/tmp/bm_edit_win.png");
        editor->PBEKLE();
        // Registered before BMEDIT so the dialog BMEDIT opens gets the typing; the short name "s"
        // is typed in lower case, and the new matrix column is named "S".
        test::onModal([](QWidget* d) {
            auto* dialog = qobject_cast<BM_EKLE_DLG*>(d);
            dialog->grab().save("/tmp/bm_ekle_dlg.png");
            typeInto(dialog, {"Sulfur", "s", "%", "2"});
        });
        editor->BMEDIT();
        editor->findChild<QPushButton*>("PBKAYDET")->click();
    });
    shell_->action("BMEDITWIN")->trigger();
    QApplication::processEvents();
    std::vector<std::string> texts;
    for (const auto& m : ui_->messages()) texts.push_back(m.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Changes saved!", "The equired changes in Referance Matrix is done...",
                                               "Backup changed database files?\n\nRecommended!"}));
    dbf::Table m;
    ASSERT_TRUE(m.open(path("KRVREFMAT.DBF"), dbf::Share::Shared, dbf::Access::ReadOnly));
    // field(fieldCount()) is the last field, the column the save appended.
    EXPECT_EQ(m.field(m.fieldCount()).name, "S");
    ASSERT_TRUE(m.go(1));
    EXPECT_EQ(m.get("CPX"), "    11.0000");
    EXPECT_EQ(m.get("CA"), "     0.0600");
    EXPECT_EQ(trimmed(m.get("S")), "");
    // Each table in referenceTableSet must have a copy in the backup set folder.
    for (const auto& name : referenceTableSet())
        EXPECT_TRUE(fs::exists(paths::join(backupSetFolder(), name).fs())) << name;
}

}  // namespace

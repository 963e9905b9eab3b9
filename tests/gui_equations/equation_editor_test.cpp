/*
 * Exercises the equation editor windows for the general and the ingredient-type equation tables,
 * each over a temporary system folder that SetUp fills with a nutrient definition table. Tests
 * write equation tables with writeGeneral or CREATEFORMULDBF, open an editor with open(), and
 * drive it through its pickers, its number field, its buttons and its list grid. The scripted UI
 * records every message, wait text and modal answer, so each test compares texts() against the
 * exact boxes shown. The order a test queues answers matters: ui_->answer must come before the
 * click or close that asks the question. Covered are composing a line, the refusals of Add, Save
 * and the list cells, moving and deleting rows, test data, saving with a backup, and help.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

#include "equations/formulas_win.h"
#include "equations/frml_yardim_dlg.h"
#include "equations/test_data_dlg.h"
#include "platform/text/number_entry.h"
#include "foundation/backup_set.h"
#include "foundation/equation_tables.h"
#include "foundation/numbers.h"
#include "foundation/ref_tables.h"
#include "foundation/tables.h"
#include "gui_dialogs/modal.h"
#include "gui_grid/grid_helpers.h"
#include "platform/clock/clock.h"
#include "platform/gui/grid/array_server.h"
#include "platform/gui/qtext.h"
#include "platform/paths/paths.h"
#include "shell/command_table.h"
#include "shell/maintenance_commands.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"
#include "support/child_process.h"
#include "support/number_fields.h"
#include "support/refused_edit.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using gridtest::key;
using gridtest::settle;

class EquationEditorTest : public ::testing::Test {
protected:
    // The fake clock and the reference folder source are installed first and undone last in
    // TearDown. KRVBMDESC gets five nutrients coded 1 to 5, the third with an empty abbreviation;
    // the pickers later offer only DM, MOIST and CP, so WEIGHT and the empty name are never
    // offered.
    void SetUp() override {
        clock::install(&clock_);
        resetShellState();
        shell::resetShellRegistrations();
        dir_ = folders_.path("sys");
        fs::create_directories(dir_.fs());
        paths::folders().GCSYSDATADIR = dir_;
        setReferenceFolderSource([this] { return dir_; });
        ASSERT_TRUE(BM_CREATEDATAFILE());
        dbf::Table t;
        ASSERT_TRUE(t.open(dir_ / "KRVBMDESC.DBF", dbf::Share::Exclusive));
        int n = 0;
        for (const char* abbr : {"WEIGHT", "DM", "", "MOIST", "CP"}) {
            ASSERT_TRUE(t.append());
            t.putNumber("KOD", ++n);
            t.put("ABRRE", abbr);
        }
    }
    // The editor and the shell are destroyed before events are processed, so no queued event
    // reaches a deleted window; registrations, shell state and table servers are reset only
    // afterwards.
    void TearDown() override {
        editor_.reset();
        shell_.reset();
        QApplication::processEvents();
        shell::resetShellRegistrations();
        resetShellState();
        resetTableServers();
        setReferenceFolderSource(nullptr);
        clock::install(nullptr);
    }
    paths::Path tablePath(EquationTableKind kind) const {
        return dir_ / equationTableInfo(kind).fileName;
    }
    // A general table whose rows answer the given responses.
    void writeGeneral(const std::vector<std::string>& responses) {
        ASSERT_TRUE(CREATEFORMULDBF(EquationTableKind::General, nullptr));
        dbf::Table t;
        ASSERT_TRUE(t.open(tablePath(EquationTableKind::General), dbf::Share::Exclusive));
        int n = 0;
        for (const std::string& r : responses) {
            ASSERT_TRUE(t.append());
            t.putNumber("NO", ++n);
            t.putLogical("CHK", false);
            t.put("CEV_BM", r);
            t.put("FORMUL", "[DM]*" + std::to_string(n));
        }
    }
    FORMULAS_WIN* open(const EquationEditorSpec& spec) {
        // Assigning the unique_ptr destroys any editor already open, so each call starts from the
        // table as it is on disk.
        editor_ = std::make_unique<FORMULAS_WIN>(nullptr, spec);
        editor_->show();
        settle();
        return editor_.get();
    }
    template <class T>
    T* child(const char* name) {
        // Returns nullptr when the editor has no child of that name; tests rely on this to tell
        // which widgets an editor has, such as the type box or the select-all button.
        return editor_->findChild<T*>(name);
    }
    void choose(const char* box, const QString& item) {
        auto* b = child<QComboBox>(box);
        const int i = b->findText(item);
        ASSERT_GE(i, 0) << item.toStdString();
        // In Qt, setCurrentIndex does not emit activated, which fires only on user interaction, so
        // the signal is emitted by hand to reach the editor's handler.
        b->setCurrentIndex(i);
        emit b->activated(i);
    }
    void typeNumber(const QString& text) {
        auto* e = child<QLineEdit>("SLE_RAKGIR");
        // Each character is sent as a key press whose key code is its upper-case form and whose
        // text is the character itself.
        for (QChar ch : text) key(e, ch.toUpper().unicode(), QString(ch));
    }
    void leaveNumberField() {
        // The focus-out event is sent straight to the field without moving focus, so it can be
        // repeated to check that leaving the field several times appends only once.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(child<QLineEdit>("SLE_RAKGIR"), &out);
    }
    void click(const char* button) {
        child<QPushButton>(button)->click();
        settle();
    }
    std::vector<std::string> column(const char* field) {
        std::vector<std::string> out;
        auto* list = editor_->list();
        // List records are numbered from 1, and each value is trimmed before it is compared.
        for (int r = 1; r <= list->recCount(); ++r) out.push_back(gui::ArrayServer::trimmed(list->get(r, field)));
        return out;
    }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const auto& m : ui_->messages()) out.push_back(m.caption + "|" + m.text);
        return out;
    }

    clock::FakeClock clock_;
    test::TempFolders folders_;
    test::ScopedScriptedUi ui_;
    paths::Path dir_;
    std::unique_ptr<SSHELLWINDOW> shell_;
    std::unique_ptr<FORMULAS_WIN> editor_;
};

TEST_F(EquationEditorTest, BothEditorsOpenFromTheMaintenanceWindow) {
    // The type table holds "Cereal" twice, once padded, plus an empty type; the expected box lists
    // "Cereal", "Oilseed meal" and "" in that order, so padded duplicates show once and the empty
    // type stays.
    registerEquationEditors();
    ASSERT_TRUE(CREATEFORMULDBF(EquationTableKind::IngredientType, nullptr));
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(tablePath(EquationTableKind::IngredientType), dbf::Share::Exclusive));
        for (const char* type : {"Cereal", "Oilseed meal", " Cereal ", ""}) {
            ASSERT_TRUE(t.append());
            t.put("INGTIP", type);
        }
    }
    shell_ = std::make_unique<SSHELLWINDOW>(nullptr, 2);
    shell_->show();
    struct Case {
        const char* command;
        const char* window;
        QString caption;
        QStringList types;  // the type box, when the editor has one
    };
    const Case cases[] = {
        {"GLOBAL_FORMULAS", "GLOBAL_FORMULAS_WIN", "General Equations Writing", {}},
        {"YMS_FORMULAS", "INGRE_FORMULAS_WIN", "Feed Ingredient Special Equation Writing",
         {"Cereal", "Oilseed meal", ""}},
    };
    for (const Case& c : cases) {
        QString name, caption;
        QStringList types;
        bool typeBox = false;
        // The handler runs once the editor comes up modal; it records the window's name, caption
        // and type items, then presses Cancel so that trigger() returns and the next case can run.
        test::onModal([&](QWidget* w) {
            name = w->objectName();
            caption = w->windowTitle();
            w->grab().save("/tmp/i29b_" + name + ".png");
            if (auto* box = w->findChild<QComboBox*>("CBE_YM_TIPI")) {
                typeBox = true;
                for (int i = 0; i < box->count(); ++i) types << box->itemText(i);
                EXPECT_EQ(box->currentText(), "");
            }
            w->findChild<QPushButton*>("PB_IPTAL")->click();
        });
        shell_->action(c.command)->trigger();
        settle();
        EXPECT_EQ(name, c.window);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(typeBox, !c.types.isEmpty());
        EXPECT_EQ(types, c.types);
    }
    // The missing general table was created on the way.
    EXPECT_TRUE(fs::exists(tablePath(EquationTableKind::General).fs()));
    // Opening either editor shows no message box.
    EXPECT_TRUE(texts().empty());
}

TEST_F(EquationEditorTest, PickersAndTheNumberFieldComposeTheLine) {
    struct Case {
        const EquationEditorSpec* spec;
        QStringList items;
    };
    // The general pickers follow the table's order, while the ingredient pickers come in the order
    // CP, DM, MOIST; both leave out WEIGHT and the empty abbreviation.
    const Case cases[] = {{&generalEquationEditor(), {"DM", "MOIST", "CP"}},
                          {&ingredientEquationEditor(), {"CP", "DM", "MOIST"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec->objectName);
        open(*c.spec);
        for (const char* box : {"CB_RESP", "CB_ISLEM"}) {
            QStringList items;
            auto* b = child<QComboBox>(box);
            for (int i = 0; i < b->count(); ++i) items << b->itemText(i);
            EXPECT_EQ(items, c.items);
            EXPECT_EQ(b->currentIndex(), 0);
        }
        EXPECT_EQ(child<QLineEdit>("SLE_RNAME")->text(), "");  // filling copies nothing
        choose("CB_RESP", "MOIST");
        EXPECT_EQ(child<QLineEdit>("SLE_RNAME")->text(), "MOIST");
        // Picking DM as the operand and then Plus makes the line "[DM]+", which the number checks
        // below extend.
        choose("CB_ISLEM", "DM");
        choose("CB_OPERAT", "Plus");
        // A letter is no part of a number: the text is refused whole when
        // left, nothing appended, never read as the 2 left without it.
        ui_->clear();
        typeNumber("2a");
        EXPECT_EQ(child<QLineEdit>("SLE_RAKGIR")->text(), "2a");
        leaveNumberField();
        settle();
        EXPECT_EQ(child<QLineEdit>("SLE_FORMUL")->text(), "[DM]+");
        // The refusal text comes from entryRefusal for a signed entry; after it the field is
        // emptied and the line keeps "[DM]+".
        EXPECT_EQ(texts(), std::vector<std::string>{"Error...|" + text::entryRefusal("2a", text::NumberSign::Signed)});
        EXPECT_EQ(child<QLineEdit>("SLE_RAKGIR")->text(), "");
        typeNumber("2");
        leaveNumberField();
        // The number goes onto the line trimmed and with four decimals, so "2" becomes "2.0000".
        EXPECT_EQ(child<QLineEdit>("SLE_FORMUL")->text(), "[DM]+2.0000");
        // A number goes in once per entry: leaving the field again adds
        // nothing (it was appended again, "2.00002.0000").
        leaveNumberField();
        EXPECT_EQ(child<QLineEdit>("SLE_FORMUL")->text(), "[DM]+2.0000");
        // Clear starts the line anew at its first character.
        click("PB_TEMIZ");
        // Clear leaves the line blank-filled to the table's formula width; the next picks write
        // from its first character, which is why the line then reads "[CP]1/^2" with no blanks.
        EXPECT_EQ(child<QLineEdit>("SLE_FORMUL")->text().size(), equationTableInfo(c.spec->kind).formulaWidth);
        // No response is left shown, in the field or in its picker.
        EXPECT_EQ(child<QLineEdit>("SLE_RNAME")->text().trimmed(), "");
        // The response picker shows an empty current text after Clear even though the item list is
        // unchanged.
        EXPECT_EQ(child<QComboBox>("CB_RESP")->currentText(), "");
        choose("CB_ISLEM", "CP");
        choose("CB_OPERAT", "Inverted square");
        // "Inverted square" puts "1/^2" right after the operand.
        EXPECT_EQ(child<QLineEdit>("SLE_FORMUL")->text(), "[CP]1/^2");
    }
}

// "Enter number" takes one number whole and appends it, or refuses the text
// with the grids' message and appends nothing: a pasted column was joined
// into 7.7582, "1.234,50" into 1.2345.
TEST_F(EquationEditorTest, TheNumberFieldAppendsOneNumberWholeOrNothing) {
    open(generalEquationEditor());
    auto* number = child<QLineEdit>("SLE_RAKGIR");
    auto* line = child<QLineEdit>("SLE_FORMUL");
    // Each input is signed and has four decimals, and carries the way it is entered plus either
    // the value taken or the refusal expected.
    for (const test::FieldInput& c : test::numberFieldInputs(true, 4)) {
        SCOPED_TRACE(std::string(test::entryName(c.how)) + " \"" + c.text.toStdString() + "\"");
        click("PB_TEMIZ");
        // Each case starts from a cleared line with 3 already entered, so a refused input must
        // leave "     3.0000" in the field and the line exactly as it was before.
        ASSERT_TRUE(test::enterNumberField(number, line, "3", test::Entry::Typed).isEmpty());
        ASSERT_EQ(number->text(), "     3.0000");
        const QString before = line->text();
        const QStringList boxes = test::enterNumberField(number, line, c.text, c.how);
        if (c.taken) {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
            // The field shows the value in SDAYA3's four-decimal, right-aligned form, and the line
            // gains that text trimmed.
            const std::string shown = SDAYA3(*c.taken, 4);
            EXPECT_EQ(number->text(), gui::toQ(shown));
            EXPECT_EQ(line->text(), before + gui::toQ(gui::ArrayServer::trimmed(shown)));
        } else {
            EXPECT_EQ(boxes, QStringList{c.shownRefusal()});
            EXPECT_EQ(number->text(), "     3.0000");
            EXPECT_EQ(line->text(), before);
        }
    }
}

// The number field appends what the user entered once, however often the
// focus leaves it: "-2" left twice made "[DM]+-2.0000-2.0000", a valid
// equation worth 4 less than the one meant. A new entry, even of the same
// number, is appended again.
TEST_F(EquationEditorTest, TheNumberFieldAppendsEachEntryOnce) {
    for (const EquationEditorSpec* spec : {&generalEquationEditor(), &ingredientEquationEditor()}) {
        SCOPED_TRACE(spec->objectName);
        open(*spec);
        auto* number = child<QLineEdit>("SLE_RAKGIR");
        auto* line = child<QLineEdit>("SLE_FORMUL");
        choose("CB_ISLEM", "DM");
        choose("CB_OPERAT", "Plus");
        typeNumber("-2");
        // Three focus-outs after one typed entry append "-2.0000" once; the field keeps the
        // right-aligned "    -2.0000".
        for (int i = 0; i < 3; ++i) leaveNumberField();
        EXPECT_EQ(line->text().toStdString(), "[DM]+-2.0000");
        EXPECT_EQ(number->text().toStdString(), "    -2.0000");
        // Through the real focus too: into the field and out again.
        ASSERT_TRUE(test::enterNumberField(number, line, "", test::Entry::Typed).isEmpty());
        EXPECT_EQ(line->text().toStdString(), "[DM]+-2.0000");
        choose("CB_OPERAT", "Times");
        // Selecting all makes the typed "-2" replace the shown text; that is a new entry, so it is
        // appended after "*" even though the number is the same.
        number->selectAll();
        typeNumber("-2");
        leaveNumberField();
        EXPECT_EQ(line->text().toStdString(), "[DM]+-2.0000*-2.0000");
    }
}

// Clear takes the number with the line it went into: a number left standing
// in "Enter number" looked entered, yet leaving it untouched appended
// nothing to the new line. Typed anew, it is appended whole.
TEST_F(EquationEditorTest, ClearEmptiesTheNumberWithTheLine) {
    for (const EquationEditorSpec* spec : {&generalEquationEditor(), &ingredientEquationEditor()}) {
        SCOPED_TRACE(spec->objectName);
        open(*spec);
        auto* number = child<QLineEdit>("SLE_RAKGIR");
        auto* line = child<QLineEdit>("SLE_FORMUL");
        choose("CB_ISLEM", "DM");
        choose("CB_OPERAT", "Plus");
        typeNumber("2");
        leaveNumberField();
        ASSERT_EQ(line->text().toStdString(), "[DM]+2.0000");
        click("PB_TEMIZ");
        // Clear empties the number field as well, so the later "2" is a fresh entry that goes
        // after "[CP]-" with no message shown.
        EXPECT_EQ(number->text(), "");
        choose("CB_ISLEM", "CP");
        choose("CB_OPERAT", "Minus");
        typeNumber("2");
        leaveNumberField();
        EXPECT_EQ(line->text().toStdString(), "[CP]-2.0000");
        EXPECT_TRUE(ui_->messages().empty());
    }
}

TEST_F(EquationEditorTest, AddRefusesWhatItCannotStoreWhole) {
    struct Case {
        const EquationEditorSpec* spec;
        std::string type, response, equation, message;
    };
    // Each string is one character over its editor's limit: 141 for the general editor and 121 for
    // the ingredient editor.
    const std::string long140(141, '1'), long120(121, '1');
    // Each case breaks one rule. A response that is empty or only blanks gets "not elected",
    // worded differently per editor; the equation "  " counts as no entry; the response is 13
    // characters and the type 31. " WEIGHT " is refused once trimmed, and ME is absent from
    // KRVBMDESC.
    const Case cases[] = {
        {&generalEquationEditor(), "", "", "[DM]", "Response nutrient was not elected..."},
        {&generalEquationEditor(), "", "ME", "  ", "Equation entry was not made..."},
        {&generalEquationEditor(), "", "ME", long140, "The equation is longer than 140 characters..."},
        {&generalEquationEditor(), "", "ABCDEFGHIJKLM", "[DM]",
         "The response nutrient name is longer than 12 characters..."},
        {&ingredientEquationEditor(), "", " ", "[DM]", "The response nutrient was not elected..."},
        {&ingredientEquationEditor(), "", "ME", long120, "The equation is longer than 120 characters..."},
        {&ingredientEquationEditor(), std::string(31, 'x'), "CP", "[DM]",
         "The feed ingredient type is longer than 30 characters..."},
        // A typed response keeps to what the pickers offer: never WEIGHT.
        {&generalEquationEditor(), "", " WEIGHT ", "[DM]*2",
         "WEIGHT reserved field, it cannot be the response of an equation..."},
        {&ingredientEquationEditor(), "", "WEIGHT", "[DM]*2",
         "WEIGHT reserved field, it cannot be the response of an equation..."},
        // ... nor a name the nutrient definitions do not hold.
        {&generalEquationEditor(), "", "ME", "[DM]*2",
         "ME is not a defined nutrient, it cannot be the response of an equation..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        open(*c.spec);
        ui_->clear();
        // Only the ingredient editor has the type box, so the general cases skip it.
        if (auto* box = child<QComboBox>("CBE_YM_TIPI")) box->setEditText(gui::toQ(c.type));
        child<QLineEdit>("SLE_RNAME")->setText(gui::toQ(c.response));
        child<QLineEdit>("SLE_FORMUL")->setText(gui::toQ(c.equation));
        click("PB_EKLE");
        EXPECT_EQ(texts(), (std::vector<std::string>{"Warning...|" + c.message}));
        EXPECT_EQ(editor_->list()->recCount(), 0);
        // A refused Add adds no row and leaves the editor unchanged, so a later exit asks nothing.
        EXPECT_FALSE(editor_->changed());
    }
}

// Add takes only an equation the evaluator reads, and refuses any other
// with the evaluator's own reason, as Calculate would have said it for each
// ingredient; the entry line keeps the text to be mended.
TEST_F(EquationEditorTest, AddRefusesAnEquationTheEvaluatorCannotRead) {
    struct Case {
        const EquationEditorSpec* spec;
        std::string equation;
        std::string message;  // empty: added
    };
    // The two editors' captions differ only in the case of "Error"; every refusal ends with two CR
    // LF pairs and the response MOIST.
    const std::string general = "Process error... :", type = "Process Error... :";
    const std::string check = "\r\n\r\nCheck the MOIST equation!";
    // "[DM]+2.00002.0000" is the line a number appended twice would give; here it is refused as a
    // malformed number.
    const Case cases[] = {
        {&generalEquationEditor(), "[DM]1/^2", general + "Operator expected" + check},
        {&generalEquationEditor(), "[DM]++3.0000", general + "Operand expected" + check},
        {&generalEquationEditor(), "([DM]", general + "Missing closing parenthesis" + check},
        {&generalEquationEditor(), "[DM]+2.00002.0000", general + "Malformed number" + check},
        {&generalEquationEditor(), "[DM]*2+[CP", general + "Missing closing bracket of a nutrient reference" + check},
        // A name no nutrient carries would compute with 0 in every form.
        {&generalEquationEditor(), "[DM]-[ME]", general + "Nutrient reference without a value: [ME]" + check},
        {&ingredientEquationEditor(), "[DM]++3.0000", type + "Operand expected" + check},
        {&ingredientEquationEditor(), "[DM]-[ME]", type + "Nutrient reference without a value: [ME]" + check},
        // What the evaluator reads goes in, a minus before a number too.
        {&generalEquationEditor(), "([DM]-[CP])*2+-2.0000", ""},
        {&ingredientEquationEditor(), "[DM]^0.5/[CP]", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.equation);
        open(*c.spec);
        ui_->clear();
        child<QLineEdit>("SLE_RNAME")->setText("MOIST");
        child<QLineEdit>("SLE_FORMUL")->setText(gui::toQ(c.equation));
        click("PB_EKLE");
        if (c.message.empty()) {
            EXPECT_TRUE(texts().empty());
            // An equation the evaluator accepts goes into the empty list as its only row, exactly
            // as typed.
            EXPECT_EQ(column("FORMUL"), std::vector<std::string>{c.equation});
            continue;
        }
        EXPECT_EQ(texts(), (std::vector<std::string>{"Warning...|" + c.message}));
        EXPECT_EQ(editor_->list()->recCount(), 0);
        EXPECT_FALSE(editor_->changed());
        // After a refusal the entry line keeps the text, so the user can correct it and press Add
        // again.
        EXPECT_EQ(gui::fromQ(child<QLineEdit>("SLE_FORMUL")->text()), c.equation);
    }
}

// Save writes only equations the evaluator reads: one typed into the list
// is refused at its cell, and one the table brought from before is named
// at Save, the list on its row and the table left as it was.
TEST_F(EquationEditorTest, SaveAndTheListTakeOnlyEquationsTheEvaluatorReads) {
    // Row 2 is given an equation the evaluator cannot read before the editor opens, and the file's
    // bytes are kept so the test can prove a refused Save writes nothing.
    writeGeneral({"A", "B"});
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(tablePath(EquationTableKind::General), dbf::Share::Exclusive));
        t.go(2);
        t.put("FORMUL", "[DM]++3.0000");
    }
    const std::string before = test::readFile(tablePath(EquationTableKind::General));
    open(generalEquationEditor());
    auto* grid = editor_->findChild<gui::Grid*>("BROWSER");
    ASSERT_NE(grid, nullptr);
    const int formula = grid->columnPos("FORMUL");
    // The cell rejects "([DM]" on Return, names row 1's response A, and keeps "[DM]*1"; the grid's
    // box shows each CR LF as one line break.
    const test::LeftCell typed = test::typeAndLeave(*grid, 1, formula, "([DM]", Qt::Key_Return);
    ASSERT_TRUE(typed.editorOpened);
    // The real box shows the line breaks as one character each.
    EXPECT_EQ(typed.boxes.join('|').toStdString(),
              "Process error... :Missing closing parenthesis\n\nCheck the A equation!");
    EXPECT_EQ(column("FORMUL"), (std::vector<std::string>{"[DM]*1", "[DM]++3.0000"}));

    // Selecting all marks the editor changed so Save has work to do; the cursor goes back to row 1
    // so the move to row 2 shows Save jumping to the bad row.
    click("PBHSEC");
    grid->gotoRecord(1);
    ui_->clear();
    click("PB_TAMAM");
    EXPECT_EQ(texts(), (std::vector<std::string>{"Warning...|Process error... :Operand expected\r\n\r\nCheck the B "
                                                 "equation!"}));
    EXPECT_EQ(grid->currentRecNo(), 2);
    EXPECT_TRUE(editor_->changed());
    EXPECT_FALSE(editor_->saved());
    EXPECT_EQ(test::readFile(tablePath(EquationTableKind::General)), before);

    // Mended, it is saved.
    const test::LeftCell mended = test::typeAndLeave(*grid, 2, formula, "[DM]+3", Qt::Key_Return);
    EXPECT_TRUE(mended.boxes.isEmpty()) << mended.boxes.join('|').toStdString();
    ui_->clear();
    click("PB_TAMAM");
    EXPECT_TRUE(editor_->saved());
    ui_->answer(ui::Answer::No);  // no backup
    editor_->close();
}

TEST_F(EquationEditorTest, JunkTypedOrPastedAsTestDataIsRefusedAndTheValueKept) {
    TEST_DATA_DLG d(nullptr, "[DM]*2");
    d.show();
    settle();
    ASSERT_GE(d.grid()->server()->recCount(), 1);
    // Column 3 of the first test-data row is the value cell the shared helper types and pastes
    // into.
    test::expectNumberJunkRefused(*d.grid(), 1, 3, true, [&d] { return d.grid()->server()->get(1, 3); });
}

// Test data keeps four decimals: 12.34567 was tried as 12.3456.
TEST_F(EquationEditorTest, TestDataTakesANumberWholeOrRefusesItAtFourDecimals) {
    TEST_DATA_DLG d(nullptr, "[DM]*2");
    d.show();
    settle();
    ASSERT_GE(d.grid()->server()->recCount(), 1);
    // The helper enters 3 first, so each refused input must leave that value in place.
    test::expectNumberCellTable(*d.grid(), 1, 3, true, 4, "3", [&d] { return d.grid()->server()->get(1, 3); });
}

// The response cell applies the same checks as Add. A refused entry keeps row 2's value and leaves
// the cursor on that cell. Each case reads the value before typing, so after the refusals "before"
// is still B until CP is stored.
TEST_F(EquationEditorTest, AResponseTypedIntoARowIsHeldToWhatAddTakes) {
    writeGeneral({"A", "B"});
    open(generalEquationEditor());
    auto* grid = editor_->findChild<gui::Grid*>("BROWSER");
    ASSERT_NE(grid, nullptr);
    const int response = grid->columnPos("CEV_BM");
    struct Case {
        QString typed;
        const char* box;  // nullptr: stored
    } cases[] = {
        {"WEIGHT", "WEIGHT reserved field, it cannot be the response of an equation..."},
        {"ME", "ME is not a defined nutrient, it cannot be the response of an equation..."},
        {" ", "Response nutrient was not elected..."},
        {"CP", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const std::string before = editor_->list()->get(2, "CEV_BM");
        const test::LeftCell left = test::typeAndLeave(*grid, 2, response, c.typed, Qt::Key_Return);
        ASSERT_TRUE(left.editorOpened);
        if (c.box) {
            EXPECT_EQ(left.boxes, QStringList{c.box});
            EXPECT_EQ(editor_->list()->get(2, "CEV_BM"), before);
            EXPECT_EQ(grid->currentRecNo(), 2);
            EXPECT_EQ(grid->currentColumn(), response);
        } else {
            EXPECT_TRUE(left.boxes.isEmpty());
            EXPECT_EQ(gui::ArrayServer::trimmed(editor_->list()->get(2, "CEV_BM")), "CP");
        }
    }
}

TEST_F(EquationEditorTest, AddAppendsTheEntryAsANewLastRow) {
    writeGeneral({"A"});
    open(generalEquationEditor());
    // Response and equation are given with blanks around them; the checks below show they are
    // stored trimmed.
    child<QLineEdit>("SLE_RNAME")->setText(" MOIST ");
    child<QLineEdit>("SLE_FORMUL")->setText(" [DM]-[CP] ");
    click("PB_EKLE");
    // Pressing Add twice appends two identical rows, numbered 2 and 3 after the existing row 1,
    // both unchecked.
    click("PB_EKLE");  // the entry keeps its text
    EXPECT_EQ(column("NO"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(column("CEV_BM"), (std::vector<std::string>{"A", "MOIST", "MOIST"}));
    EXPECT_EQ(column("FORMUL"), (std::vector<std::string>{"[DM]*1", "[DM]-[CP]", "[DM]-[CP]"}));
    EXPECT_EQ(column("CHK"), (std::vector<std::string>{"F", "F", "F"}));
    EXPECT_TRUE(editor_->changed());

    // The ingredient-type editor stores the typed type trimmed and lists it
    // only when it is opened again.
    open(ingredientEquationEditor());
    auto* types = child<QComboBox>("CBE_YM_TIPI");
    types->setEditText(" Cereal ");
    child<QLineEdit>("SLE_RNAME")->setText("CP");
    child<QLineEdit>("SLE_FORMUL")->setText("[DM]*2");
    click("PB_EKLE");
    EXPECT_EQ(column("INGTIP"), (std::vector<std::string>{"Cereal"}));
    // The new type "Cereal" is stored trimmed but not added to the box until the table is saved
    // and the editor is opened again.
    EXPECT_EQ(types->count(), 0);
    click("PB_TAMAM");
    ui_->answer(ui::Answer::No);  // no backup
    editor_->close();
    open(ingredientEquationEditor());
    ASSERT_EQ(child<QComboBox>("CBE_YM_TIPI")->count(), 1);
    EXPECT_EQ(child<QComboBox>("CBE_YM_TIPI")->itemText(0), "Cereal");
}

TEST_F(EquationEditorTest, ShiftMovesTheSelectedRowToTheCursor) {
    struct Case {
        int select, target;
        std::vector<std::string> order;
        int current;
        bool changed;
    };
    // Moving row 4 to row 2 puts D before B, and the cursor stays at 2. Moving row 2 down to row 5
    // puts B just before E, at 4. Moving a row onto itself changes nothing. In every case NO is
    // renumbered 1 to 5.
    const Case cases[] = {
        {4, 2, {"A", "D", "B", "C", "E"}, 2, true},
        {2, 5, {"A", "C", "D", "B", "E"}, 4, true},
        {3, 3, {"A", "B", "C", "D", "E"}, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select * 10 + c.target);
        // The table is deleted so writeGeneral creates it fresh for each case.
        fs::remove(tablePath(EquationTableKind::General).fs());
        writeGeneral({"A", "B", "C", "D", "E"});
        open(generalEquationEditor());
        // The shift button is enabled only between a select and the shift that uses it.
        EXPECT_FALSE(child<QPushButton>("PB_KAYDIR")->isEnabled());
        editor_->grid()->gotoRecord(c.select);
        click("PB_SEC");
        EXPECT_TRUE(child<QPushButton>("PB_KAYDIR")->isEnabled());
        editor_->grid()->gotoRecord(c.target);
        click("PB_KAYDIR");
        EXPECT_EQ(column("CEV_BM"), c.order);
        EXPECT_EQ(column("NO"), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
        EXPECT_EQ(editor_->grid()->currentRecNo(), c.current);
        EXPECT_EQ(editor_->changed(), c.changed);
        EXPECT_FALSE(child<QPushButton>("PB_KAYDIR")->isEnabled());
    }
}

TEST_F(EquationEditorTest, SelectNeedsTwoRowsAndShiftSurvivesADeletedSelection) {
    writeGeneral({"A"});
    open(generalEquationEditor());
    // With a single row, selecting does not enable the shift button.
    click("PB_SEC");
    EXPECT_FALSE(child<QPushButton>("PB_KAYDIR")->isEnabled());

    fs::remove(tablePath(EquationTableKind::General).fs());
    writeGeneral({"A", "B", "C"});
    open(generalEquationEditor());
    editor_->grid()->gotoRecord(3);
    click("PB_SEC");
    // Yes is queued for the delete confirmation; besides it the only message is a warning that the
    // selected row is being deleted.
    ui_->answer(ui::Answer::Yes);
    click("PB_SIL");  // the selected row itself goes
    EXPECT_EQ(texts(), (std::vector<std::string>{"Warning...|Selected equation is Deleting!"}));
    EXPECT_EQ(editor_->grid()->currentRecNo(), 2);  // the new last row
    editor_->grid()->gotoRecord(1);
    // With its selected row gone, shift moves nothing and the two remaining rows keep their order.
    click("PB_KAYDIR");
    EXPECT_EQ(column("CEV_BM"), (std::vector<std::string>{"A", "B"}));
}

TEST_F(EquationEditorTest, DeleteRenumbersAndKeepsThePosition) {
    writeGeneral({"A", "B", "C", "D"});
    open(generalEquationEditor());
    editor_->grid()->gotoRecord(2);
    // Answering No keeps all four rows; the question's default answer is No.
    ui_->answer(ui::Answer::No);
    click("PB_SIL");
    EXPECT_EQ(editor_->list()->recCount(), 4);
    EXPECT_EQ(ui_->messages().back().defaultAnswer, ui::Answer::No);  // Enter keeps the equation
    ui_->answer(ui::Answer::Yes);
    // Yes removes B, renumbers the rest from 1, and keeps the cursor at position 2, which now
    // holds C.
    click("PB_SIL");
    EXPECT_EQ(column("CEV_BM"), (std::vector<std::string>{"A", "C", "D"}));
    EXPECT_EQ(column("NO"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(editor_->grid()->currentRecNo(), 2);
    EXPECT_TRUE(editor_->changed());
}

TEST_F(EquationEditorTest, SelectAllAndDeselectAll) {
    open(generalEquationEditor());
    // Selecting all in an empty list leaves the editor unchanged.
    click("PBHSEC");
    EXPECT_FALSE(editor_->changed());

    writeGeneral({"A", "B"});
    open(generalEquationEditor());
    click("PBHSEC");
    EXPECT_EQ(column("CHK"), (std::vector<std::string>{"T", "T"}));
    EXPECT_TRUE(editor_->changed());
    click("PBHKALDIR");
    EXPECT_EQ(column("CHK"), (std::vector<std::string>{"F", "F"}));
    // The ingredient-type editor has neither button.
    open(ingredientEquationEditor());
    EXPECT_EQ(child<QPushButton>("PBHSEC"), nullptr);
}

// Test first warns when the line is empty; no dialog opens in that case.
TEST_F(EquationEditorTest, TestEvaluatesTheLineWithTheConfirmedValues) {
    open(generalEquationEditor());
    click("PB_TEST");
    EXPECT_EQ(texts(), (std::vector<std::string>{"Warning...|Equation entry not made..."}));
    ui_->clear();

    child<QLineEdit>("SLE_FORMUL")->setText("[DM]");
    test::onModal([](QWidget* w) {
        EXPECT_EQ(w->objectName(), "TEST_DATA_DLG");
        auto* grid = w->findChild<gui::Grid*>("BROWSER");
        grid->gotoRecord(1);
        grid->setCurrentColumn(3);
        grid->setFocus();
        // Column 3 of the first row is DM's value; "1,5" with a comma is taken as 1.5, so "[DM]"
        // evaluates to 1.5000.
        gridtest::typeText(*grid, "1,5");
        if (QLineEdit* e = gridtest::editor(*grid)) key(e, Qt::Key_Return, "\r");
        settle();
        w->findChild<QPushButton*>("PB_TAMAM")->click();
    });
    click("PB_TEST");
    EXPECT_EQ(child<QLineEdit>("SLE_TSONUC")->text(), "     1.5000");

    // Cancel evaluates nothing, even after typing.
    child<QLineEdit>("SLE_FORMUL")->setText("[DM]*2");
    // Cancel in the dialog evaluates nothing, so the earlier result stays even though 7 was typed.
    test::onModal([](QWidget* w) {
        auto* grid = w->findChild<gui::Grid*>("BROWSER");
        gridtest::typeText(*grid, "7");
        w->findChild<QPushButton*>("PB_IPTAL")->click();
    });
    click("PB_TEST");
    EXPECT_EQ(child<QLineEdit>("SLE_TSONUC")->text(), "     1.5000");

    // A failure shows the evaluator's words and keeps the result.
    child<QLineEdit>("SLE_FORMUL")->setText("[ DM ]+1");
    test::onModal([](QWidget* w) { w->findChild<QPushButton*>("PB_TAMAM")->click(); });
    click("PB_TEST");
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].caption, "Error...");
    EXPECT_EQ(ui_->messages()[0].text.rfind("Process error... :", 0), 0u);
    EXPECT_EQ(child<QLineEdit>("SLE_TSONUC")->text(), "     1.5000");
}

TEST_F(EquationEditorTest, ExitAndTheCloseBoxBothOfferTheBackupAfterASave) {
    writeGeneral({"A", "B"});
    ASSERT_TRUE(CREATEFORMULDBF(EquationTableKind::IngredientType, nullptr));
    // The rest of the set the backup writes.
    for (const char* name : {"KRVREFMAT.DBF", "KRVHTBMSPEC.DBF", "KRVHATUKOD.DBF"})
        ASSERT_TRUE(test::writeFile(paths::join(dir_, name), name));
    // Each pass saves, queues Yes for the backup question, and leaves either by Exit or by the
    // close box; both must show the saved text and then the backup question.
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        ui_->clear();
        open(generalEquationEditor());
        click("PBHSEC");
        click("PB_TAMAM");
        EXPECT_FALSE(editor_->changed());
        EXPECT_TRUE(editor_->saved());
        // Save shows the one wait text while it writes.
        EXPECT_EQ(ui_->waits(), (std::vector<std::string>{"Process is being carried out. Please wait!"}));
        ui_->answer(ui::Answer::Yes);
        if (closeBox) editor_->close();
        else click("PB_IPTAL");
        EXPECT_EQ(texts(), (std::vector<std::string>{"Warning...|" + std::string(generalEquationEditor().savedText),
                                                     "Warning...|Backup changed database files?\n\nRecomended!"}));
        // Both equation tables, whichever editor offered it.
        EXPECT_TRUE(fs::exists(paths::join(backupSetFolder(), "GBMFORMULAS.DBF").fs()));
        EXPECT_TRUE(fs::exists(paths::join(backupSetFolder(), "INGFORMULAS.DBF").fs()));
        // The backup folder is removed so the second pass proves its own backup.
        fs::remove_all(backupSetFolder().fs());
        EXPECT_FALSE(editor_->isVisible());
    }
}

// The caption a menu item shows, without its mnemonic mark.
std::string shownCaption(const std::vector<shell::MenuEntry>& menu, const char* command) {
    // The '&' marks are stripped so the caption compares as shown on screen. A missing command
    // returns a text naming it, so the check below fails and shows which command was missing.
    for (const shell::MenuEntry& e : menu) {
        if (e.name != command) continue;
        std::string shown;
        for (char c : e.caption)
            if (c != '&') shown += c;
        return shown;
    }
    return "(no " + std::string(command) + ")";
}

// A save changes no value already in the reference matrix: it says so, and
// names the way to compute them again by the captions the user finds.
TEST_F(EquationEditorTest, ASaveSaysTheMatrixKeepsItsValuesAndHowToComputeThemAgain) {
    writeGeneral({"A", "B"});
    ASSERT_TRUE(CREATEFORMULDBF(EquationTableKind::IngredientType, nullptr));
    // The general editor is changed by selecting all, which needs its check column; the ingredient
    // editor, without one, is changed by adding a row.
    for (const EquationEditorSpec* spec : {&generalEquationEditor(), &ingredientEquationEditor()}) {
        SCOPED_TRACE(spec->objectName);
        ui_->clear();
        open(*spec);
        if (spec->hasCheck) {
            click("PBHSEC");
        } else {
            child<QComboBox>("CBE_YM_TIPI")->setEditText("Cereal");
            child<QLineEdit>("SLE_RNAME")->setText("CP");
            child<QLineEdit>("SLE_FORMUL")->setText("[DM]*2");
            click("PB_EKLE");
        }
        click("PB_TAMAM");
        ASSERT_TRUE(editor_->saved());
        ASSERT_EQ(ui_->messages().size(), 1u);
        const auto& said = ui_->messages()[0];
        EXPECT_EQ(said.caption, "Warning...");
        EXPECT_EQ(said.icon, ui::Icon::Information);
        EXPECT_NE(said.text.find("The values already in the reference matrix stay"), std::string::npos);
        // The saved message must name the menu captions for the maintenance and editor commands,
        // taken from the menu tables, plus the fixed button words and the editor's own kind.
        for (const std::string& caption :
             {shownCaption(shell::maintenanceMenu(), "RM_YAZIM"), shownCaption(shell::editorMenu(), "RMEDIT"),
              std::string("For All Nut."), std::string("Calculate"),
              std::string(spec->hasCheck ? "General" : "Feed Ing. Spesific")})
            EXPECT_NE(said.text.find(caption), std::string::npos) << caption;
        // Nothing more is said until the editor is left.
        click("PB_TAMAM");
        EXPECT_EQ(ui_->messages().size(), 1u);
        ui_->answer(ui::Answer::No);  // no backup
        editor_->close();
    }
}

// Answering No to the save question closes the editor and leaves the file's bytes as they were.
TEST_F(EquationEditorTest, LeavingWithoutSavingLeavesTheTableAlone) {
    writeGeneral({"A", "B"});
    const std::string before = test::readFile(tablePath(EquationTableKind::General));
    open(generalEquationEditor());
    click("PBHSEC");
    ui_->answer(ui::Answer::No);
    click("PB_IPTAL");
    EXPECT_EQ(texts(), (std::vector<std::string>{"Warning...|There is change...\n\nDo you want to save?"}));
    EXPECT_EQ(test::readFile(tablePath(EquationTableKind::General)), before);
}

// Escape or the close box at the save question (Cancel) keep the editor
// open with its marks, whether Exit or the close box asked; no backup is
// offered, as nothing was written.
TEST_F(EquationEditorTest, CancelAtTheSaveQuestionKeepsTheEditorAndItsChanges) {
    // Cancel, from either the close box or Exit, keeps the editor visible with its marks and
    // writes nothing; the final No lets it close.
    writeGeneral({"A", "B"});
    const std::string before = test::readFile(tablePath(EquationTableKind::General));
    open(generalEquationEditor());
    click("PBHSEC");
    const std::vector<std::string> marked = column("CHK");
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        ui_->clear();
        ui_->answer(ui::Answer::Cancel);
        if (closeBox) editor_->close();
        else click("PB_IPTAL");
        settle();
        EXPECT_EQ(texts(), (std::vector<std::string>{"Warning...|There is change...\n\nDo you want to save?"}));
        EXPECT_TRUE(editor_->isVisible());
        EXPECT_TRUE(editor_->changed());
        EXPECT_EQ(column("CHK"), marked);
        EXPECT_EQ(test::readFile(tablePath(EquationTableKind::General)), before);
    }
    ui_->answer(ui::Answer::No);
    editor_->close();
    EXPECT_FALSE(editor_->isVisible());
}

TEST_F(EquationEditorTest, ASaveThatCannotOpenTheTableKeepsEverything) {
    writeGeneral({"A", "B"});
    open(generalEquationEditor());
    click("PBHSEC");
    const std::string before = test::readFile(tablePath(EquationTableKind::General));
    {
        // The helper process holds the table open exclusively and prints OPEN once it has it, so
        // Save runs only while the table is held.
        test::ChildProcess holder({test::siblingProgram("table_helper"), "hold",
                                   tablePath(EquationTableKind::General).native(), "exclusive"});
        ASSERT_EQ(holder.readLine(), "OPEN");
        click("PB_TAMAM");
        // Closing its input makes the helper release the table and exit; wait() ensures that
        // before the checks run.
        holder.closeInput();
        holder.wait();
    }
    ASSERT_EQ(ui_->messages().size(), 1u);
    // The failed save shows a single box captioned "Hata...", and the list, the marks and the file
    // are all kept.
    EXPECT_EQ(ui_->messages()[0].caption, "Hata...");
    EXPECT_TRUE(editor_->changed());
    EXPECT_FALSE(editor_->saved());
    EXPECT_EQ(column("CHK"), (std::vector<std::string>{"T", "T"}));
    EXPECT_EQ(test::readFile(tablePath(EquationTableKind::General)), before);
}

TEST_F(EquationEditorTest, HelpTextsAreLaidOutAsTheDialogShowsThem) {
    for (const EquationHelpLook* look : {&generalEquationHelp(), &ingredientEquationHelp()}) {
        const std::string text = equationHelpText(*look);
        // Each help text starts with CR LF and three spaces, does not end with CR LF, and has one
        // more paragraph than it has blank-line separators.
        EXPECT_EQ(text.rfind("\r\n   The following rules is applied", 0), 0u);
        EXPECT_NE(text.substr(text.size() - 2), "\r\n");
        std::size_t paragraphs = 1;
        for (std::size_t at = text.find("\r\n\r\n"); at != std::string::npos; at = text.find("\r\n\r\n", at + 4))
            ++paragraphs;
        EXPECT_EQ(paragraphs, look->paragraphs.size());
    }
    EXPECT_EQ(generalEquationHelp().paragraphs.size(), 7u);
    EXPECT_EQ(ingredientEquationHelp().paragraphs.size(), 8u);
    open(ingredientEquationEditor());
    test::onModal([](QWidget* w) {
        EXPECT_EQ(w->objectName(), "INGRE_FRML_YARDIM_DLG");
        EXPECT_EQ(w->windowTitle(), "Feed Ingredient Special-Equation Help");
        w->grab().save("/tmp/i29b_help.png");
        w->findChild<QPushButton*>("PB_TAMAM")->click();
    });
    // PB_HELP opens the ingredient help dialog, which the handler closes with PB_TAMAM;
    // CONTEXTHELP then sets the topic the editor reports.
    click("PB_HELP");
    editor_->CONTEXTHELP();
    EXPECT_EQ(editor_->helpTopic(), "Equation Writing");
}

}  // namespace
}  // namespace tarvo

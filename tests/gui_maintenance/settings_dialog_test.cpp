/*
 * Drives the settings dialog through its child widgets, found by object name. The tests check how
 * the controls are filled from the stored settings, which clicks and edits set the change mark,
 * and what Save, Cancel and the close box write to the store and to settingValues. The fixture
 * points the program folder at a temporary folder, writes a known set of store keys, and reloads
 * settingValues from them before each test builds its dialog. Results are read back per key with
 * stored, or as the raw store file with storeBytes, to prove that nothing was written. Later tests
 * cover refusals of the mixer capacity and which source a problem read uses for its matrix.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>
#include <filesystem>

#include "dialogs/kyparmgir_win.h"
#include "foundation/numbers.h"
#include "foundation/problem_file.h"
#include "foundation/problem_model.h"
#include "foundation/settings_store.h"
#include "platform/dbf/table.h"
#include "platform/gui/qtext.h"
#include "platform/launcher/launcher.h"
#include "platform/paths/paths.h"
#include "shell/settings_dialog.h"
#include "support/number_fields.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

using namespace tarvo;
namespace fs = std::filesystem;

namespace {

class SettingsDialogTest : public ::testing::Test {
protected:
    // The program folder must be set before any store is opened. richTextViewer names a program
    // that exists, so choosing WordPad passes its check. store followed by restart makes
    // settingValues match these keys; for example, VQRapEd "4" checks RB_HTML and VQRapFor "1,3,"
    // checks the first and third section boxes.
    void SetUp() override {
        paths::folders().GCPROGDIR = tmp_.path("prog");
        fs::create_directories(paths::folders().GCPROGDIR.fs());
        resetSettingValues();
        resetProblemModel();
        launcher::settings().richTextViewer = {"sh"};  // installed
        store({{"VQrmdo", "1"}, {"VQSakla", "0"}, {"VQRapEd", "4"}, {"VQRapFor", "1,3,"},
               {"VQParBir", "TL"}, {"VQAgrBir", "Kg"}, {"VQMixCapa", "2000.00"}, {"VQPrgUpd", "1"}});
        restart();
    }
    void TearDown() override {
        resetSettingValues();
        resetProblemModel();
        launcher::resetSettings();
    }
    // Opens a fresh store object on the program folder for each call and writes every pair with
    // PUTSTR.
    static void store(const std::vector<std::pair<std::string, std::string>>& values) {
        REGFREECONTROL s(paths::folders().GCPROGDIR, kSettingsStoreName);
        for (const auto& [k, v] : values) s.PUTSTR(k, v);
    }
    // Reads through a new store object, so it sees whatever the dialog's Save wrote.
    static std::string stored(const std::string& key) {
        REGFREECONTROL s(paths::folders().GCPROGDIR, kSettingsStoreName);
        return s.GETSTR(key);
    }
    // The settings as the next start reads them.
    static void restart() {
        // Values are reset first so a key that the load does not set cannot keep a value from an
        // earlier load.
        resetSettingValues();
        REGFREECONTROL s(paths::folders().GCPROGDIR, kSettingsStoreName);
        LOADSETTINGVALUES(s, settingValues());
    }
    // The whole store file as raw bytes, used to prove byte for byte that Save or Cancel wrote
    // nothing.
    static std::string storeBytes() {
        return test::readFile(paths::join(paths::folders().GCPROGDIR, "TARVO_Lun27E.OSF"));
    }
    template <class T>
    static T* get(QWidget& d, const char* name) {
        T* w = d.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Going through QAbstractButton lets both helpers work on check boxes, radio buttons and push
    // buttons alike.
    static void click(QWidget& d, const char* name) { get<QAbstractButton>(d, name)->click(); }
    static bool on(QWidget& d, const char* name) { return get<QAbstractButton>(d, name)->isChecked(); }

    test::TempFolders tmp_;
    test::ScopedScriptedUi ui_;
};

// Box i stands for number i+1 in VQRapFor. "1,3," turns on boxes 0 and 2, and ticking CB_YMGRUP
// (index 5) adds 6.
const char* const kSectionBoxes[7] = {"CB_CGIRYM", "CB_GMEYENYM", "CB_CBMAD", "CB_BMADOR",
                                      "CB_YMSINIR", "CB_YMGRUP", "CB_YMKOMBI"};
// Tool i stands for VQRapEd value i+1. "4" selects RB_HTML, RB_WNOTEPAD saves as "2" and
// RB_TEDITOR saves as "1".
const char* const kTools[6] = {"RB_TEDITOR", "RB_WNOTEPAD", "RB_WWORDPAD", "RB_HTML", "RB_PDF", "RB_EXCEL"};

TEST_F(SettingsDialogTest, ControlsAreSetUpFromTheValues) {
    AYARLAR_DLG_WIND d;
    EXPECT_EQ(d.windowTitle(), "Ayarlar Diyalogu");
    EXPECT_EQ(d.palette().color(QPalette::Window), QColor(202, 202, 255));
    EXPECT_TRUE(on(d, "CB_RMATRIS"));
    EXPECT_FALSE(on(d, "CB_VDOSYASI"));
    EXPECT_FALSE(on(d, "CBSAKLA"));
    EXPECT_TRUE(on(d, "CBSAKMA"));
    EXPECT_TRUE(on(d, "CB_GUNCELLE"));
    EXPECT_FALSE(on(d, "CB_GUNCELLEME"));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(on(d, kTools[i]), i == 3) << kTools[i];
    for (int i = 0; i < 7; ++i) EXPECT_EQ(on(d, kSectionBoxes[i]), i == 0 || i == 2) << kSectionBoxes[i];
    EXPECT_EQ(get<QComboBox>(d, "CB_PARABIR")->currentText(), "TL");
    EXPECT_EQ(get<QComboBox>(d, "CB_AGRBIR")->currentText(), "Kg");
    // The stored "2000.00" is at index 1 of the ten capacities offered.
    EXPECT_EQ(get<QComboBox>(d, "CBE_MIXCAPA")->currentIndex(), 1);
    EXPECT_EQ(get<QComboBox>(d, "CB_PARABIR")->itemText(0), gui::toQ("Kr\xFE"));
    EXPECT_EQ(get<QComboBox>(d, "CBE_MIXCAPA")->count(), 10);
    // A dialog that has only been built carries no change mark.
    EXPECT_FALSE(d.LCHANGEMARK());

    // Turkish tooltips, in 1254 in the program.
    EXPECT_EQ(get<QCheckBox>(d, "CB_RMATRIS")->toolTip(),
              gui::toQ("Verileri, fiyat dahil, i\xFEletme haz\xFDr matrisinden al"));
    EXPECT_EQ(get<QCheckBox>(d, "CB_GUNCELLEME")->toolTip(),
              gui::toQ("G\xFCncel kur dosyas\xFDn\xFD  indirmeye ara ver."));
    EXPECT_TRUE(get<QLabel>(d, "FT_ACIKLAMA")->text().contains("Changes need to be saved in order to take effect."));

    // Tab order: the template's order, without radio buttons and texts.
    std::vector<QString> chain;
    QWidget* w = get<QWidget>(d, "PBTAMAM");
    do {
        // Only enabled, named widgets that take Tab focus count. The walk goes once around the
        // chain, from PBTAMAM back to itself.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->objectName().isEmpty())
            chain.push_back(w->objectName());
        w = w->nextInFocusChain();
    } while (w != get<QWidget>(d, "PBTAMAM"));
    const std::vector<QString> expected = {
        "PBTAMAM", "PBIPTAL", "CB_RMATRIS", "CB_VDOSYASI", "CB_AGRBIR", "CB_PARABIR", "CBE_MIXCAPA",
        "CBSAKLA", "CBSAKMA", "CB_CGIRYM", "CB_GMEYENYM", "CB_CBMAD", "CB_BMADOR", "CB_YMSINIR",
        "CB_YMGRUP", "CB_YMKOMBI", "PB_HSEC", "PB_HKALDIR", "CB_GUNCELLE", "CB_GUNCELLEME"};
    EXPECT_EQ(chain, expected);
}

TEST_F(SettingsDialogTest, PairsActAsRadioButtonsAndEveryClickCounts) {
    const struct {
        const char* click;
        const char* other;
    } pairs[] = {
        {"CB_RMATRIS", "CB_VDOSYASI"}, {"CB_VDOSYASI", "CB_RMATRIS"}, {"CB_VDOSYASI", "CB_RMATRIS"},
        {"CBSAKMA", "CBSAKLA"},        {"CBSAKLA", "CBSAKMA"},        {"CB_GUNCELLE", "CB_GUNCELLEME"},
        {"CB_GUNCELLEME", "CB_GUNCELLE"},
    };
    for (const auto& p : pairs) {
        // A fresh dialog is built each time and never saved, so every case starts from the SetUp
        // values. CB_RMATRIS, CBSAKMA and CB_GUNCELLE start out on, so their clicks must still set
        // the mark.
        AYARLAR_DLG_WIND d;
        click(d, p.click);  // also on a box that is already on
        EXPECT_TRUE(on(d, p.click)) << p.click;
        EXPECT_FALSE(on(d, p.other)) << p.click;
        EXPECT_TRUE(d.LCHANGEMARK()) << p.click;
    }
}

TEST_F(SettingsDialogTest, AnotherListItemCountsAndIsStored) {
    for (const char* list : {"CB_AGRBIR", "CB_PARABIR", "CBE_MIXCAPA"}) {
        AYARLAR_DLG_WIND d;
        QComboBox* box = get<QComboBox>(d, list);
        // Setting the index that is already current emits no change, so the mark stays off.
        box->setCurrentIndex(box->currentIndex());  // the same item again: no change
        EXPECT_FALSE(d.LCHANGEMARK()) << list;
        // Flips between the first two items. The capacity moves from index 1 to index 0, which is
        // why "1000.00" is expected below.
        box->setCurrentIndex(box->currentIndex() == 0 ? 1 : 0);
        EXPECT_TRUE(d.LCHANGEMARK()) << list;
        click(d, "PBTAMAM");
    }
    EXPECT_EQ(stored("VQAgrBir"), "Ton");
    EXPECT_EQ(stored("VQParBir"), "Kr\xFE");
    EXPECT_EQ(stored("VQMixCapa"), "1000.00");
    // Save updates the in-memory value as well as the store.
    EXPECT_EQ(settingValues().GCCURRENCY, "Kr\xFE");
}

TEST_F(SettingsDialogTest, ChosenToolAloneIsStoredAndFlagged) {
    AYARLAR_DLG_WIND d;
    // Clicking a second radio button leaves only that one checked, and only its value and view
    // flag are saved.
    click(d, "RB_HTML");
    click(d, "RB_WNOTEPAD");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(on(d, kTools[i]), i == 1) << kTools[i];
    click(d, "PBTAMAM");
    EXPECT_EQ(stored("VQRapEd"), "2");
    const SettingValues& v = settingValues();
    EXPECT_TRUE(v.GLVIEWNOTEPAD);
    EXPECT_FALSE(v.GLVIEWPAD || v.GLVIEWWORDPAD || v.GLVIEWHTML || v.GLVIEWPDF || v.GLVIEWEXCEL);
}

TEST_F(SettingsDialogTest, WordPadMissingSelectsTheOwnEditor) {
    // A viewer name that cannot be found makes the WordPad choice fall back to the program's own
    // editor.
    launcher::settings().richTextViewer = {"no-such-viewer-for-tarvo"};
    AYARLAR_DLG_WIND d;
    click(d, "RB_WWORDPAD");
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].caption, "Mesage...");
    EXPECT_EQ(ui_->messages()[0].text,
              "WordPad is not exist in your system!\nLet's select the TARVO Editor instead of him...");
    EXPECT_TRUE(on(d, "RB_TEDITOR"));
    EXPECT_FALSE(on(d, "RB_WWORDPAD"));
    click(d, "PBTAMAM");
    EXPECT_EQ(stored("VQRapEd"), "1");
    EXPECT_TRUE(settingValues().GLVIEWPAD);
    // The count is still one, so Save showed no further message.
    EXPECT_EQ(ui_->messages().size(), 1u);
}

TEST_F(SettingsDialogTest, SectionsReadBackAsChosen) {
    {
        AYARLAR_DLG_WIND d;
        click(d, "PB_HSEC");
        click(d, "PBTAMAM");
        // The dialog's own value keeps a trailing comma, but the stored value has none. The
        // restart below shows that the stored form reads back as all seven boxes.
        EXPECT_EQ(d.CRAPFOR(), "1,2,3,4,5,6,7,");
    }
    EXPECT_EQ(stored("VQRapFor"), "1,2,3,4,5,6,7");
    restart();
    {
        AYARLAR_DLG_WIND d;
        for (const char* box : kSectionBoxes) EXPECT_TRUE(on(d, box)) << box;
        click(d, "PB_HKALDIR");
        click(d, "PBTAMAM");
    }
    // Clearing every box stores an empty list and turns the section flags off.
    EXPECT_EQ(stored("VQRapFor"), "");
    EXPECT_FALSE(settingValues().GLRPTSELYM || settingValues().GLRPTYMK);
}

TEST_F(SettingsDialogTest, NoToolChosenLeavesTheToolAlone) {
    store({{"VQRapEd", ""}});
    restart();
    AYARLAR_DLG_WIND d;
    // With VQRapEd empty, no tool is checked. Saving a change elsewhere leaves the tool value
    // empty and sets no view flag.
    for (const char* tool : kTools) EXPECT_FALSE(on(d, tool)) << tool;
    click(d, "CB_YMGRUP");
    click(d, "PBTAMAM");
    EXPECT_EQ(stored("VQRapEd"), "");
    EXPECT_EQ(stored("VQRapFor"), "1,3,6,");
    const SettingValues& v = settingValues();
    EXPECT_FALSE(v.GLVIEWPAD || v.GLVIEWNOTEPAD || v.GLVIEWWORDPAD || v.GLVIEWHTML || v.GLVIEWPDF ||
                 v.GLVIEWEXCEL);
}

TEST_F(SettingsDialogTest, SaveOrCancelWithoutAChangeWritesNothing) {
    const std::string before = storeBytes();
    // The store must exist before the comparison, otherwise an unchanged empty file would prove
    // nothing.
    ASSERT_FALSE(before.empty());
    for (const char* button : {"PBTAMAM", "PBIPTAL"}) {
        AYARLAR_DLG_WIND d;
        d.show();
        click(d, button);
        // Both Save and Cancel hide the dialog.
        EXPECT_FALSE(d.isVisible());
    }
    {
        // Cancel after changes writes nothing either.
        AYARLAR_DLG_WIND d;
        click(d, "CB_VDOSYASI");
        click(d, "PBIPTAL");
    }
    EXPECT_EQ(storeBytes(), before);
    // GLRMSOURCE keeps the value loaded from VQrmdo "1", so Cancel reverted the click in memory
    // too.
    EXPECT_TRUE(settingValues().GLRMSOURCE);
    EXPECT_TRUE(ui_->messages().empty());
}

TEST_F(SettingsDialogTest, ATypedCapacityCountsAndSurvivesARestart) {
    {
        AYARLAR_DLG_WIND d;
        // Showing and activating the dialog, then running events, lets the focus changes below
        // send the focus-out that normalises the field.
        d.show();
        d.activateWindow();
        QApplication::processEvents();
        QLineEdit* edit = get<QComboBox>(d, "CBE_MIXCAPA")->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, "123456,5");
        EXPECT_TRUE(d.LCHANGEMARK());
        get<QWidget>(d, "CB_RMATRIS")->setFocus();  // leaving the field normalises it
        QApplication::processEvents();
        // The comma is read as the decimal point. The text is padded to eleven characters with two
        // decimals, while the stored value has no padding.
        EXPECT_EQ(edit->text(), "  123456.50");
        click(d, "PBTAMAM");
    }
    EXPECT_EQ(settingValues().GCMIXCAPA, "123456.50");
    restart();
    EXPECT_EQ(settingValues().GCMIXCAPA, "123456.50");
    AYARLAR_DLG_WIND again;
    EXPECT_EQ(get<QComboBox>(again, "CBE_MIXCAPA")->currentText(), "123456.50");
    // Leaving the field without typing is no change.
    again.show();
    again.activateWindow();
    QApplication::processEvents();
    get<QComboBox>(again, "CBE_MIXCAPA")->lineEdit()->setFocus();
    // Focus goes in and out with no typing, so the field does not count as changed.
    get<QWidget>(again, "CB_RMATRIS")->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(again.LCHANGEMARK());
}

// Mixer Capacity takes one number whole or refuses the text with the grids'
// message (a real box), the capacity before it kept: "2000\n3000\n" was
// stored as 20003000.00, "12abc34" as 1234.00, "1e6" as 16.00, "-5" as -5.00.
TEST_F(SettingsDialogTest, MixerCapacityTakesOneNumberWholeOrKeepsTheOldOne) {
    AYARLAR_DLG_WIND d;
    d.show();
    d.activateWindow();
    QApplication::processEvents();
    QLineEdit* edit = get<QComboBox>(d, "CBE_MIXCAPA")->lineEdit();
    QWidget* next = get<QWidget>(d, "CB_RMATRIS");
    // Each case first puts 3000 into the field, so a refused entry can be seen to keep exactly "
    // 3000.00". A taken entry is shown with two decimals.
    for (const test::FieldInput& c : test::numberFieldInputs(false, report_information::kCapacityDecimals)) {
        SCOPED_TRACE(std::string(test::entryName(c.how)) + " \"" + c.text.toStdString() + "\"");
        ASSERT_TRUE(test::enterNumberField(edit, next, "3000", test::Entry::Typed).isEmpty());
        ASSERT_EQ(edit->text(), "    3000.00");
        const QStringList boxes = test::enterNumberField(edit, next, c.text, c.how);
        if (c.taken) {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
            EXPECT_EQ(edit->text(), gui::toQ(SDAYA(*c.taken, 2)));
        } else {
            EXPECT_EQ(boxes, QStringList{c.shownRefusal()});
            EXPECT_EQ(edit->text(), "    3000.00");
        }
    }
    // A column pasted and Save pressed with the field not left: refused, the
    // dialog stays open and the store keeps its capacity.
    ASSERT_TRUE(test::enterNumberField(edit, next, "3000", test::Entry::Typed).isEmpty());
    edit->setFocus();
    // The paste and the Save happen while focus stays in the field, so no focus-out has normalised
    // it before Save.
    QGuiApplication::clipboard()->setText("2000\n3000\n");
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    {
        // Collects the message boxes shown while it exists. settleEvents lets the refusal box
        // appear before the check.
        test::ShownBoxes boxes;
        click(d, "PBTAMAM");
        test::settleEvents();
        EXPECT_EQ(boxes.texts(), QStringList{gui::displayText(text::entryRefusal("2000\n3000\n", text::NumberSign::Signed))});
    }
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(edit->text(), "    3000.00");
    // The store still holds the SetUp capacity, because the refused Save wrote nothing.
    EXPECT_EQ(stored("VQMixCapa"), "2000.00");
    // Save now stores the capacity the field shows.
    click(d, "PBTAMAM");
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(stored("VQMixCapa"), "3000.00");
}

// "1000.999" was kept as 1000.99 and Save closed the dialog before the user
// could see it: the capacity keeps two decimals, so Save refuses it whole,
// the dialog stays and the capacity before it is kept.
TEST_F(SettingsDialogTest, SaveRefusesACapacityWithMoreDecimalsThanItKeeps) {
    AYARLAR_DLG_WIND d;
    d.show();
    d.activateWindow();
    QApplication::processEvents();
    QLineEdit* edit = get<QComboBox>(d, "CBE_MIXCAPA")->lineEdit();
    // Makes 1000 the capacity the field holds before the refused entry is typed.
    ASSERT_TRUE(test::enterNumberField(edit, get<QWidget>(d, "CB_RMATRIS"), "1000", test::Entry::Typed).isEmpty());
    const std::string before = stored("VQMixCapa");
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "1000.999");
    {
        test::ShownBoxes boxes;
        click(d, "PBTAMAM");
        test::settleEvents();
        EXPECT_EQ(boxes.texts(), QStringList{gui::displayText(text::decimalsRefusal(2))});
    }
    EXPECT_TRUE(d.isVisible());
    // The field returns to the last taken value, 1000, not to the stored one.
    EXPECT_EQ(edit->text(), "    1000.00");
    EXPECT_EQ(stored("VQMixCapa"), before);
}

TEST_F(SettingsDialogTest, TheCloseBoxAsksAboutAChange) {
    const std::string before = storeBytes();
    // Cancel (Escape or the close box at the question) keeps the dialog open
    // with the choice made.
    for (ui::Answer answer : {ui::Answer::Cancel, ui::Answer::No, ui::Answer::Yes}) {
        // Cleared for each run so that exactly one question is counted per close.
        ui_->clear();
        AYARLAR_DLG_WIND d;
        d.show();
        click(d, "CB_VDOSYASI");
        // The answer is queued before close, because the question is asked from within the close.
        ui_->answer(answer);
        d.close();
        EXPECT_EQ(d.isVisible(), answer == ui::Answer::Cancel);
        ASSERT_EQ(ui_->messages().size(), 1u);
        EXPECT_EQ(ui_->messages()[0].caption, "Warning...");
        EXPECT_EQ(ui_->messages()[0].text, "The selection has been made..!\n\nDo you want to save?");
        EXPECT_EQ(ui_->messages()[0].buttons, ui::Buttons::YesNo);
        if (answer != ui::Answer::Yes) {
            EXPECT_EQ(storeBytes(), before);
        }
    }
    EXPECT_EQ(stored("VQrmdo"), "0");
    EXPECT_FALSE(settingValues().GLRMSOURCE);
    // Without a change the close box asks nothing.
    ui_->clear();
    AYARLAR_DLG_WIND d;
    d.show();
    d.close();
    EXPECT_TRUE(ui_->messages().empty());
}

// The smallest problem file: two ingredients, two nutrients, the nutrient
// matrix written into the file.
void writeProblem(const paths::Path& path) {
    resetProblemModel();
    ProblemModel& m = model();
    // Builds a row with the given cell count, its code, and the name in cell 2.
    auto row = [](int cells, long code, const std::string& name) {
        ModelRow r(cells);
        r.code = code;
        r.cell(2) = name;
        return r;
    };
    m.GAYM.assign({row(kYmCells, 1, "CORN"), row(kYmCells, 2, "SOY")});
    m.GAYMNAMES.assign({"CORN", "SOY"});
    m.GAYMSTOK.assign({true, true});
    m.GABM.assign({row(kBmCells, 1, "WEIGHT"), row(kBmCells, 2, "CP")});
    m.GABMNAMES.assign({"WEIGHT", "CP"});
    m.GABMUNITS.assign({"Kg/Kg", "%"});
    // Rows are nutrients and columns are ingredients: WEIGHT is 1 for both, and CP is 8.5 for CORN
    // and 44 for SOY, each written with four decimals.
    m.GAAMAT.assign({{numberText(1, 4), numberText(1, 4)}, {numberText(8.5, 4), numberText(44, 4)}});
    m.GAYMG.assign({});
    m.GAYMGNAMES.assign({});
    m.GAYMGMAT.assign({});
    m.GABMO.assign({});
    m.GAYMK.assign({});
    m.GAYMKNAMES.assign({});
    m.GAYMKMAT.assign({});
    setNewProblemParameters("", "", "");
    // Every part is marked changed before the file is written.
    m.GLYMCHANGED = m.GLBMCHANGED = m.GLAMATCHANGED = m.GLPRMCHANGED = m.GLSTOKCHANGED = true;
    ASSERT_TRUE(DATAFILECREATE(path));
    dbf::Table t;
    ASSERT_TRUE(t.open(path, dbf::Share::Shared));
    PROBDBFUPDATE writer(t);
    ASSERT_TRUE(writer.RESULT);
}

TEST_F(SettingsDialogTest, DataFileSavedThenAProblemReadFollowsTheFile) {
    const paths::Path problem = tmp_.path("prog/TEST.VQD");
    writeProblem(problem);
    // A reference matrix with other contents for the same names.
    const paths::Path ref = tmp_.path("prog/KRVREFMAT.DBF");
    // The reference matrix uses the same ingredient and nutrient names with a CP of 99, so a value
    // read from it would show in the check at the end.
    ASSERT_TRUE(dbf::Table::create(ref, {{"KOD", 'N', 5, 0}, {"YM_ADI", 'C', 30, 0}, {"FIATI", 'C', 11, 0},
                                         {"STOKDA", 'L', 1, 0}, {"WEIGHT", 'C', 11, 0}, {"CP", 'C', 11, 0}}));
    dbf::Table refMatrix;
    ASSERT_TRUE(refMatrix.open(ref, dbf::Share::Exclusive));
    for (const char* name : {"CORN", "SOY"}) {
        ASSERT_TRUE(refMatrix.append());
        // CORN gets code 1 and SOY code 2, matching the codes in the problem file.
        refMatrix.putNumber("KOD", name[0] == 'C' ? 1 : 2);
        refMatrix.put("YM_ADI", name);
        refMatrix.put("WEIGHT", numberText(1, 4));
        refMatrix.put("CP", numberText(99, 4));
    }
    const paths::Path defsPath = tmp_.path("prog/KRVBMDESC.DBF");
    ASSERT_TRUE(dbf::Table::create(defsPath, {{"KOD", 'N', 3, 0}, {"ABRRE", 'C', 10, 0}, {"UNIT", 'C', 11, 0}}));
    dbf::Table defs;
    ASSERT_TRUE(defs.open(defsPath, dbf::Share::Exclusive));

    // Starting from true lets the test see that saving with CB_VDOSYASI chosen turns it off.
    model().GLRMSOURCE = true;  // as start-up left it
    {
        AYARLAR_DLG_WIND d;
        click(d, "CB_VDOSYASI");
        click(d, "PBTAMAM");
    }
    EXPECT_FALSE(model().GLRMSOURCE);
    dbf::Table t;
    ASSERT_TRUE(t.open(problem, dbf::Share::Shared));
    // Emptied so that the matrix can only come from the reader.
    model().GAAMAT.assign({});
    APRODIZOLUSTUR reader(nullptr, t, refMatrix, defs);
    ASSERT_EQ(reader.RESULT, 1);
    ASSERT_EQ(model().GAAMAT.size(), 2u);
    EXPECT_EQ(numberTextValue(model().GAAMAT[1][1]), 44.0);  // the file's CP, not the matrix's 99
}

}  // namespace

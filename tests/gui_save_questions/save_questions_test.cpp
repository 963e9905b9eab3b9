// Every window that asks "Do you want to save?" as it closes keeps its
// promise, on the program's real message boxes: Escape and the box's close
// box keep the window open with its edits; Yes with a save that is refused
// or fails keeps it open with its edits too, the refusal or failure said;
// No closes it with nothing saved; Yes with a save that works closes it
// with its edits saved. A value refused on the way out is said once, over
// its window and before the question, and the Yes after it says that
// nothing was saved. One row per window (two where a save can miss in two
// ways), over the shipped data with a problem open, each window opened and
// edited as the user does and closed by its own close box.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>

#include "dialogs/group_dialog.h"
#include "dialogs/ingredient_picker.h"
#include "dialogs/kod_gir_win.h"
#include "dialogs/komb_belir_dlg.h"
#include "dialogs/nutrient_picker.h"
#include "compact/ky_compact_win.h"
#include "dialogs/qt_ui_service.h"
#include "entry/bym_gir_win.h"
#include "equations/formulas_config.h"
#include "equations/formulas_win.h"
#include "foundation/equation_tables.h"
#include "foundation/feed_codes.h"
#include "foundation/matrix_handoff.h"
#include "foundation/member_lists.h"
#include "foundation/settings_store.h"
#include "gui_dialogs/combination_pick.h"
#include "gui_dialogs/modal.h"
#include "gui_grid/grid_helpers.h"
#include "panes/ingredient_commands.h"
#include "panes/pane_host.h"
#include "platform/gui/qtext.h"
#include "refdata/bm_edit_win.h"
#include "refdata/bm_ekle_dlg.h"
#include "refdata/bm_haytur_wind.h"
#include "refdata/fiat_stok_yaz_win.h"
#include "refdata/hay_tur_kod_wind.h"
#include "refdata/rm_edit_window.h"
#include "refdata/ym_yaz_wind.h"
#include "shell/padwin.h"
#include "shell/problem_files.h"
#include "shell/qorichedit.h"
#include "shell/report_editors.h"
#include "shell/settings_dialog.h"
#include "support/child_process.h"
#include "support/shell_window_fixture.h"
#include "twopane/two_pane_window.h"

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;
using gridtest::settle;

// How the close ends at the save question.
enum class Road { Escape, CloseBox, YesRefused, No, YesSaved };

const char* roadName(Road r) {
    switch (r) {
        case Road::Escape: return "Escape";
        case Road::CloseBox: return "the box's close box";
        case Road::YesRefused: return "Yes, the save refused or failed";
        case Road::No: return "No";
        case Road::YesSaved: return "Yes, the save working";
    }
    return "";
}

// Answers the real save question (a box whose text holds `question`) as the
// road says; every other box is left with Escape, the answer that keeps
// the user's work (Ok of a message, No of a backup offer, Cancel of a
// retry). Another modal window than `closing` (the window being closed,
// modal itself where its opener runs it so) that is no message box is
// closed and counted.
class QuestionAnswerer {
public:
    QuestionAnswerer(QString question, Road road, QWidget* closing) : closing_(closing) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this, question, road] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible() || w == last_ || w == closing_) return;
            last_ = w;
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box) {
                ++otherDialogs;
                w->close();
                return;
            }
            boxes.append(box->text());
            closingUp.append(closing_ && closing_->isVisible());
            if (!box->text().contains(question)) return escape(box);
            if (questionAt < 0) questionAt = boxes.size() - 1;
            ++questions;
            switch (road) {
                case Road::Escape: escape(box); break;
                case Road::CloseBox: box->close(); break;
                case Road::YesRefused:
                case Road::YesSaved: box->button(QMessageBox::Yes)->click(); break;
                case Road::No: box->button(QMessageBox::No)->click(); break;
            }
        });
        timer_.start();
    }

    QStringList boxes;
    QList<bool> closingUp;  // whether the window being closed was shown when each box came
    int questionAt = -1;    // the first question's place among the boxes
    int questions = 0;
    int otherDialogs = 0;

private:
    static void escape(QMessageBox* box) {
        QWidget* focused = QApplication::focusWidget();
        pressKey(focused && box->isAncestorOf(focused) ? focused : box, Qt::Key_Escape);
    }
    AwaitingBox waiting_;  // the close has to come back to its event loop for its boxes
    QPointer<QWidget> closing_;
    QTimer timer_;
    QPointer<QWidget> last_;
};

// Another program holding a table exclusively while it lives, or (`save`)
// its save lock, as another computer's save under way does.
class HeldTable {
public:
    enum class Hold { Open, Save };
    explicit HeldTable(const paths::Path& table, Hold hold = Hold::Open)
        : holder_(hold == Hold::Open
                      ? std::vector<std::string>{siblingProgram("table_helper"), "hold", table.native(), "exclusive"}
                      : std::vector<std::string>{siblingProgram("table_helper"), "savelock", table.native()}) {
        EXPECT_EQ(holder_.readLine(), hold == Hold::Open ? "OPEN" : "HELD");
    }

private:
    ChildProcess holder_;
};

// One window, opened and edited.
struct Opened {
    QPointer<QWidget> window;
    std::function<bool()> editKept;  // the edit is still in the open window
    std::function<bool()> saved;     // the edit reached where a save puts it
};

class SaveQuestionFixture;

// How a spoiled save misses.
enum class Miss {
    Fails,    // the save is tried and fails or is refused: the Yes says why
    Refused,  // a value is refused on the way out, before the question: the
              // Yes saves nothing and says so
};

struct WindowRow {
    const char* window;
    const char* question;  // a piece of the save question's text
    std::function<Opened(SaveQuestionFixture&)> open;
    // Makes the next save miss (refused or failed) while what it returns
    // lives, or on the open window itself.
    std::function<std::shared_ptr<void>(SaveQuestionFixture&, Opened&)> spoil;
    Miss miss = Miss::Fails;
};

// The main window over the shipped data with a problem open, its save
// questions on the program's real message boxes.
class SaveQuestionFixture : public ShellWindowTest<QWidget> {
public:
    void installWindows() override {
        registerReferenceMatrixEditor();
        registerNutrientListsEditor();
        shell::installReportEditor();
        entry::installIngredientWindow();
        compact::installCompactWindow();
        twopane::installTwoPaneWindows();
    }
    // No section window is opened here: each row opens its own window.
    const char* openCommand() const override { return ""; }
    const char* windowClass() const override { return ""; }

    void SetUp() override {
        ShellWindowTest::SetUp();
        resetSettingValues();
        resetMatrixHandOff();
        paths::folders().GCPROGDIR = data_.folders().path("Prog");
        fs::create_directories(paths::folders().GCPROGDIR.fs());
        ASSERT_TRUE(shell::DOOPENFILE(*shell_, data_.problem("LAYING_HEN.VQD"), "E"));
        ui_->clear();
    }
    void TearDown() override {
        for (auto& w : owned_) w.reset();
        for (const auto& e : ReportEditors::of(*shell_).APADWINDOWS())
            if (e) e->LCHANGE(false);
        if (auto* rm = qobject_cast<RM_EDIT_WINDOW*>(shell_->GETDWINDOW("RM_EDIT_WINDOW"))) rm->RMCHANGE(false);
        ShellWindowTest::TearDown();
        resetSettingValues();
        resetMatrixHandOff();
    }

    SSHELLWINDOW& shell() { return *shell_; }
    paths::Path reference(const std::string& table) const { return data_.sysData() / table; }
    paths::Path dataFolder() const { return data_.dataFolder(); }

    // A dialog the test shows as its opener would (without running it
    // modally), kept until the test ends.
    template <class Dialog>
    Dialog* own(Dialog* d) {
        owned_.emplace_back(d);
        static_cast<QWidget*>(d)->show();
        settle();
        return d;
    }
    // The reference-matrix editor, opened from the main window.
    RM_EDIT_WINDOW* matrixEditor() {
        if (auto* open = qobject_cast<RM_EDIT_WINDOW*>(shell_->GETDWINDOW("RM_EDIT_WINDOW"))) return open;
        shell_->runCommand("RM_YAZIM");
        settle();
        return qobject_cast<RM_EDIT_WINDOW*>(shell_->GETDWINDOW("RM_EDIT_WINDOW"));
    }

    // Closes a window kept open by a road, its edits dropped.
    void dispose(QPointer<QWidget> w) {
        if (w && w->isVisible()) {
            ui::ScopedService real(boxes_);
            QuestionAnswerer no("", Road::No, w);
            w->close();
            settle();
        }
        for (auto& owned : owned_)
            if (owned.get() == w.data()) owned.reset();
        if (w && !w->isVisible()) delete w.data();
        settle();
    }

    gui::QtUiService boxes_;
    std::vector<std::unique_ptr<QWidget>> owned_;
};

class SaveQuestionWindows : public SaveQuestionFixture, public ::testing::WithParamInterface<const WindowRow*> {};

// ---- typing as the user does

// Types into a grid cell and ends the edit with Enter.
void typeInto(gui::Grid& g, int rec, int pos, const QString& text) {
    g.gotoRecord(rec);
    g.setCurrentColumn(pos);
    g.setFocus();
    gridtest::typeText(g, text);
    if (QLineEdit* e = gridtest::editor(g)) gridtest::key(e, Qt::Key_Return, "\r");
    settle();
}
// Types into a grid cell and leaves the text in the cell's editor, as a
// user does who clicks the close box next.
void typeAndLeaveOpen(gui::Grid& g, int rec, int pos, const QString& text) {
    g.gotoRecord(rec);
    g.setCurrentColumn(pos);
    g.setFocus();
    static_cast<QAbstractItemView&>(g).edit(g.currentIndex());
    QLineEdit* e = gridtest::editor(g);
    ASSERT_NE(e, nullptr);
    e->selectAll();
    for (QChar ch : text) gridtest::key(e, ch.toUpper().unicode(), QString(ch));
}
std::string trimmed(const std::string& s) { return gui::ArrayServer::trimmed(s); }
// A text a table cannot keep: a letter Windows-1254 has not.
const QString kUnkept = QString::fromUtf8("\xE2\x9C\x93");

// Whether a table holds a record whose field reads `value` (trimmed).
bool tableHolds(const paths::Path& table, const char* field, const std::string& value) {
    dbf::Table t;
    if (!t.open(table, dbf::Share::Shared, dbf::Access::ReadOnly)) return false;
    for (std::uint32_t r = 1; r <= t.recCount(); ++r)
        if (t.go(r) && !t.deleted() && trimmed(t.get(field)) == value) return true;
    return false;
}
bool contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// ---- the windows

Opened reportEditor(SaveQuestionFixture& t) {
    const paths::Path file = t.dataFolder() / "NOTES.TXT";
    EXPECT_TRUE(writeFile(file, "first\r\n"));
    ReportEditors& editors = ReportEditors::of(t.shell());
    EXPECT_TRUE(editors.RE_NEWEDITWINDOW(file));
    PADWIN* w = editors.APADWINDOWS().back();
    w->ODCRICHEDIT()->setPlainText("typed");
    QPointer<PADWIN> p(w);
    return {w, [p] { return p && p->LCHANGE() && p->ODCRICHEDIT()->toPlainText() == "typed"; },
            [file] { return readFile(file).find("typed") != std::string::npos; }};
}
// The text's file is a folder now: the write fails.
std::shared_ptr<void> fileMadeAFolder(SaveQuestionFixture& t, Opened&) {
    const paths::Path file = t.dataFolder() / "NOTES.TXT";
    fs::remove(file.fs());
    fs::create_directory(file.fs());
    return std::shared_ptr<void>(nullptr, [file](void*) {
        fs::remove(file.fs());
        writeFile(file, "first\r\n");
    });
}

Opened settingsDialog(SaveQuestionFixture& t) {
    auto* d = t.own(new AYARLAR_DLG_WIND(&t.shell()));
    // The data source the settings do not hold now.
    auto* matrix = d->findChild<QAbstractButton*>("CB_RMATRIS");
    auto* file = d->findChild<QAbstractButton*>("CB_VDOSYASI");
    QAbstractButton* chosen = matrix->isChecked() ? file : matrix;
    const std::string value = chosen == matrix ? "1" : "0";
    chosen->click();
    QPointer<AYARLAR_DLG_WIND> p(d);
    return {d, [p, chosen] { return p && p->LCHANGEMARK() && chosen->isChecked(); }, [value] {
                REGFREECONTROL store(paths::folders().GCPROGDIR, kSettingsStoreName);
                return store.GETSTR("VQrmdo") == value;
            }};
}
std::shared_ptr<void> settingsStoreHeld(SaveQuestionFixture&, Opened&) {
    const paths::Path store = paths::folders().GCPROGDIR / (std::string(kSettingsStoreName) + kSettingsStoreExt);
    { REGFREECONTROL made(paths::folders().GCPROGDIR, kSettingsStoreName); }
    return std::make_shared<HeldTable>(store);
}
// A capacity with more decimals than it keeps, typed and not yet left.
std::shared_ptr<void> capacityRefused(SaveQuestionFixture&, Opened& o) {
    QLineEdit* e = o.window->findChild<QComboBox*>("CBE_MIXCAPA")->lineEdit();
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, "1000.999");
    return nullptr;
}

Opened codeWindow(SaveQuestionFixture& t) {
    // A problem file that came from outside the program: it has no code.
    const paths::Path outside = t.dataFolder() / "OUTSIDE.VQD";
    if (!fs::exists(outside.fs())) fs::copy_file((t.dataFolder() / "LAYING_HEN.VQD").fs(), outside.fs());
    auto* d = t.own(new KOD_GIR_WIN(&t.shell(), true));
    EXPECT_FALSE(d->wasClosedAtOnce());
    gui::ArrayServer* rows = d->BROWSER->server();
    int rec = 0;
    for (int r = 1; r <= rows->recCount(); ++r)
        if (trimmed(rows->get(r, "DFILE_NAME")) == "OUTSIDE.VQD") rec = r;
    EXPECT_NE(rec, 0);
    typeInto(*d->BROWSER, rec, d->BROWSER->columnPos("KOD_NAME"), "OUT-1");
    QPointer<KOD_GIR_WIN> p(d);
    return {d, [p, rec] { return p && p->changed() && trimmed(p->BROWSER->server()->get(rec, "KOD_NAME")) == "OUT-1"; },
            [] { return feedCodeRegistered("OUT-1"); }};
}
std::shared_ptr<void> catalogueHeld(SaveQuestionFixture& t, Opened&) {
    return std::make_shared<HeldTable>(t.reference("KRVFEEDKOD.DBF"));
}
// A second code, one the catalogue cannot keep, typed into the cell's
// editor and not yet left.
std::shared_ptr<void> codeRefused(SaveQuestionFixture&, Opened& o) {
    auto* d = static_cast<KOD_GIR_WIN*>(o.window.data());
    typeAndLeaveOpen(*d->BROWSER, d->BROWSER->currentRecNo(), d->BROWSER->columnPos("KOD_NAME"), "OUT" + kUnkept);
    return nullptr;
}

Opened ingredientPicker(SaveQuestionFixture& t) {
    auto* d = t.own(new DATADLGSENSITIVESEARCH(&t.shell()));
    // The first ingredient of the reference matrix the problem lacks.
    std::string name;
    for (int group = 1; group < d->CBGROUPS->count() && !d->selectionChanged(); ++group) {
        d->CBGROUPS->setCurrentIndex(group);
        settle();
        gui::ArrayServer* rows = d->BROWSER->server();
        for (int rec : rows->order()) {
            name = trimmed(rows->get(rec, "YMNAME"));
            if (contains(model().GAYMNAMES.get(), name)) continue;
            d->BROWSER->gotoRecord(rec);
            d->CHKSELECT();
            break;
        }
    }
    QPointer<DATADLGSENSITIVESEARCH> p(d);
    return {d, [p] { return p && p->selectionChanged(); },
            [name] { return contains(model().GAYMNAMES.get(), name); }};
}
// The problem is full: the add is refused.
std::shared_ptr<void> problemFull(SaveQuestionFixture&, Opened&) {
    ProblemModel& m = model();
    const std::size_t had = m.GAYMNAMES.size();
    while (m.GAYMNAMES.size() < static_cast<std::size_t>(kMaxIngredients)) {
        m.GAYMNAMES.make().push_back("FILLER " + std::to_string(m.GAYMNAMES.size()));
        m.GAYM.make().push_back(ModelRow(kYmCells));
    }
    return std::shared_ptr<void>(nullptr, [had](void*) {
        model().GAYMNAMES.make().resize(had);
        model().GAYM.make().resize(had);
    });
}

Opened nutrientPicker(SaveQuestionFixture& t) {
    auto* d = t.own(new BBESMADEKLE_DLG(&t.shell()));
    gui::ArrayServer* rows = d->BROWSER->server();
    std::string name;
    for (int rec : rows->order()) {
        name = trimmed(rows->get(rec, "BMNAME"));
        if (contains(model().GABMNAMES.get(), name)) continue;
        d->BROWSER->gotoRecord(rec);
        d->CHKSELECT();
        break;
    }
    QPointer<BBESMADEKLE_DLG> p(d);
    return {d, [p] { return p && p->checkChanged(); }, [name] { return contains(model().GABMNAMES.get(), name); }};
}

Opened groupDialog(SaveQuestionFixture& t) {
    auto* d = t.own(new GRUP_BELIR_DLG(&t.shell()));
    for (int rec : {1, 2}) {
        d->BROWSER->gotoRecord(rec);
        d->CHKSELECT();
    }
    d->SLE_GADI->setText("MIXGROUP");
    QPointer<GRUP_BELIR_DLG> p(d);
    return {d, [p] { return p && p->GETTOTSELNO() == 2; }, [p] { return p && p->RESULT == 1; }};
}
// No name typed.
std::shared_ptr<void> groupNameBlank(SaveQuestionFixture&, Opened& o) {
    static_cast<GRUP_BELIR_DLG*>(o.window.data())->SLE_GADI->clear();
    return nullptr;
}
// The name of a group the problem has, typed into the name field, the
// focus left there.
std::shared_ptr<void> groupNameInUse(SaveQuestionFixture&, Opened& o) {
    const std::size_t had = model().GAYMGNAMES.size();
    model().GAYMGNAMES.make().push_back("MINERALS");
    QLineEdit* name = static_cast<GRUP_BELIR_DLG*>(o.window.data())->SLE_GADI;
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "MINERALS");
    return std::shared_ptr<void>(nullptr, [had](void*) { model().GAYMGNAMES.make().resize(had); });
}

// Picks an ingredient from the name cell's drop-down of the combination dialog.
void pickName(KOMB_BELIR_DLG& d, int rec, const std::string& name) {
    test::pickCombinationIngredient(d, rec, name);
    settle();
}
Opened combinationDialog(SaveQuestionFixture& t) {
    auto* d = t.own(new KOMB_BELIR_DLG(&t.shell(), std::nullopt));
    pickName(*d, 1, model().GAYMNAMES[0]);
    typeInto(*d->BROWSER, 1, 3, "2");
    pickName(*d, 2, model().GAYMNAMES[1]);
    typeInto(*d->BROWSER, 2, 3, "3");
    d->SLE_KADI->setText("KX");
    QPointer<KOMB_BELIR_DLG> p(d);
    return {d,
            [p] {
                return p && p->changed() && trimmed(p->BROWSER->server()->get(1, 3)) == "2" &&
                       trimmed(p->BROWSER->server()->get(2, 3)) == "3";
            },
            [p] { return p && p->RESULT == 1; }};
}
// A level that is no number, typed into the cell's editor and not yet left.
std::shared_ptr<void> levelRefused(SaveQuestionFixture&, Opened& o) {
    typeAndLeaveOpen(*static_cast<KOMB_BELIR_DLG*>(o.window.data())->BROWSER, 1, 3, "abc");
    return nullptr;
}

Opened animalTypes(SaveQuestionFixture& t) {
    auto* d = t.own(new HAY_TUR_KOD_WIND(&t.shell()));
    EXPECT_TRUE(d->loaded());
    typeInto(*d->browser(), 1, d->browser()->columnPos("HTNAME"), "Turkey");
    QPointer<HAY_TUR_KOD_WIND> p(d);
    const paths::Path table = t.reference("KRVHATUKOD.DBF");
    return {d, [p] { return p && p->HTKCHANGE() && trimmed(p->server()->get(1, "HTNAME")) == "Turkey"; },
            [table] { return tableHolds(table, "HTNAME", "Turkey"); }};
}
std::shared_ptr<void> typesHeld(SaveQuestionFixture& t, Opened&) {
    return std::make_shared<HeldTable>(t.reference("KRVHATUKOD.DBF"));
}
// Another name, one the table cannot keep, typed into the cell's editor and
// not yet left.
std::shared_ptr<void> typeNameRefused(SaveQuestionFixture&, Opened& o) {
    auto* d = static_cast<HAY_TUR_KOD_WIND*>(o.window.data());
    typeAndLeaveOpen(*d->browser(), 2, d->browser()->columnPos("HTNAME"), "Goose" + kUnkept);
    return nullptr;
}

Opened nutrientLists(SaveQuestionFixture& t) {
    const paths::Path table = t.reference("KRVHTBMSPEC.DBF");
    const std::string before = readFile(table);
    t.shell().runCommand("HTBMSSELWIN");
    settle();
    auto* w = qobject_cast<BM_HAYTUR_WIND*>(t.shell().GETDWINDOW("BM_HAYTUR_WIND"));
    EXPECT_NE(w, nullptr);
    const bool ticked = w->server()->logical(1, 4);
    gridtest::clickCell(*w->browser(), 1, 4);
    QPointer<BM_HAYTUR_WIND> p(w);
    return {w, [p, ticked] { return p && p->HTBMCHANGE() && p->server()->logical(1, 4) != ticked; },
            [table, before] { return readFile(table) != before; }};
}
std::shared_ptr<void> listsHeld(SaveQuestionFixture& t, Opened&) {
    return std::make_shared<HeldTable>(t.reference("KRVHTBMSPEC.DBF"));
}

Opened nutrientDefinitions(SaveQuestionFixture& t) {
    auto* d = new BM_EDIT_WIN(&t.shell());
    EXPECT_TRUE(d->loaded());
    t.owned_.emplace_back(d);
    d->QDialog::show();
    d->PBEKLE();  // a blank row, typed into by Edit
    onModal([](QWidget* w) {
        auto* add = qobject_cast<BM_EKLE_DLG*>(w);
        ASSERT_NE(add, nullptr);
        const std::pair<const char*, const char*> fields[] = {
            {"SLE_BMADI", "Sulfur"}, {"SLE_KISALTMA", "S"}, {"SLE_BRIM", "%"}, {"SLE_DESIM", "2"}};
        for (const auto& [field, text] : fields) {
            add->field(field)->selectAll();
            QTest::keyClicks(add->field(field), text);
        }
        add->findChild<QPushButton*>("PB_OK")->click();
    });
    d->BMEDIT();
    settle();
    QPointer<BM_EDIT_WIN> p(d);
    const paths::Path table = t.reference("KRVBMDESC.DBF");
    return {d,
            [p] { return p && p->BMCHANGE() && trimmed(p->edits().definitions.rows.back()[2]) == "S"; },
            [table] { return tableHolds(table, "ABRRE", "S"); }};
}
std::shared_ptr<void> definitionsHeld(SaveQuestionFixture& t, Opened&) {
    return std::make_shared<HeldTable>(t.reference("KRVBMDESC.DBF"));
}

Opened equations(SaveQuestionFixture& t) {
    auto* d = t.own(new FORMULAS_WIN(&t.shell(), generalEquationEditor()));
    const paths::Path table = t.reference(equationTableInfo(EquationTableKind::General).fileName);
    const std::string before = readFile(table);
    d->findChild<QLineEdit*>("SLE_RNAME")->setText("DM");
    d->findChild<QLineEdit*>("SLE_FORMUL")->setText("[CP]*2");
    d->findChild<QPushButton*>("PB_EKLE")->click();
    settle();
    QPointer<FORMULAS_WIN> p(d);
    return {d, [p] { return p && p->changed() && p->list()->recCount() == 1; },
            [table, before] { return readFile(table) != before; }};
}
std::shared_ptr<void> equationsHeld(SaveQuestionFixture& t, Opened&) {
    return std::make_shared<HeldTable>(t.reference(equationTableInfo(EquationTableKind::General).fileName));
}
// A response no nutrient definition holds, typed into the row's cell and
// not yet left.
std::shared_ptr<void> responseRefused(SaveQuestionFixture&, Opened& o) {
    auto* d = static_cast<FORMULAS_WIN*>(o.window.data());
    typeAndLeaveOpen(*d->grid(), 1, d->list()->fieldPos("CEV_BM"), "NOSUCH");
    return nullptr;
}
// An equation that cannot be read, typed into the row's cell and not yet
// left.
std::shared_ptr<void> equationRefused(SaveQuestionFixture&, Opened& o) {
    auto* d = static_cast<FORMULAS_WIN*>(o.window.data());
    typeAndLeaveOpen(*d->grid(), 1, d->list()->fieldPos("FORMUL"), "[DM]++3");
    return nullptr;
}

Opened priceStock(SaveQuestionFixture& t) {
    resetMatrixHandOff();
    RM_EDIT_WINDOW* matrix = t.matrixEditor();
    EXPECT_NE(matrix, nullptr);
    auto* d = t.own(new FIAT_STOK_YAZ_WIN(&t.shell(), matrix->matrix(), 1));
    d->PBHKALDIR();  // none in stock
    QPointer<FIAT_STOK_YAZ_WIN> p(d);
    return {d,
            [p] {
                if (!p || !p->FSCHANGE()) return false;
                for (int rec = 1; rec <= p->list()->recCount(); ++rec)
                    if (p->list()->get(rec, 4) != "F") return false;
                return true;
            },
            [p] { return p && p->RESULT && !matrixHandOff().GARMYMVALUES.empty(); }};
}
// A price that is no number, typed into the cell's editor and not yet left.
std::shared_ptr<void> priceRefused(SaveQuestionFixture&, Opened& o) {
    typeAndLeaveOpen(*static_cast<FIAT_STOK_YAZ_WIN*>(o.window.data())->browser(), 1, 3, "abc");
    return nullptr;
}

Opened compositionForm(SaveQuestionFixture& t) {
    resetMatrixHandOff();
    RM_EDIT_WINDOW* matrix = t.matrixEditor();
    EXPECT_NE(matrix, nullptr);
    auto* d = t.own(new YM_YAZ_WIND(&t.shell(), matrix->matrix(), 1));
    typeInto(*d->browser(), 2, d->valueColumn(), "12");
    const std::string typed = d->rows()->get(2, d->valueColumn());
    QPointer<YM_YAZ_WIND> p(d);
    return {d, [p, typed] { return p && p->rows()->get(2, p->valueColumn()) == typed; },
            [p] { return p && p->RESULT && !matrixHandOff().GARMYMVALUES.empty(); }};
}
std::shared_ptr<void> valueRefused(SaveQuestionFixture&, Opened& o) {
    auto* d = static_cast<YM_YAZ_WIND*>(o.window.data());
    typeAndLeaveOpen(*d->browser(), 3, d->valueColumn(), "abc");
    return nullptr;
}

Opened referenceMatrix(SaveQuestionFixture& t) {
    const paths::Path table = t.reference("KRVREFMAT.DBF");
    const std::string before = readFile(table);
    RM_EDIT_WINDOW* w = t.matrixEditor();
    EXPECT_NE(w, nullptr);
    typeInto(*w->browser(), 1, 8, "5");
    const std::string typed = w->matrix()->get(1, 8);
    QPointer<RM_EDIT_WINDOW> p(w);
    return {w, [p, typed] { return p && p->RMCHANGE() && p->matrix()->get(1, 8) == typed; },
            [table, before] { return readFile(table) != before; }};
}
std::shared_ptr<void> matrixHeld(SaveQuestionFixture& t, Opened&) {
    return std::make_shared<HeldTable>(t.reference("KRVREFMAT.DBF"));
}
std::shared_ptr<void> matrixValueRefused(SaveQuestionFixture&, Opened& o) {
    typeAndLeaveOpen(*static_cast<RM_EDIT_WINDOW*>(o.window.data())->browser(), 2, 8, "abc");
    return nullptr;
}

const WindowRow kWindows[] = {
    {"report editor", "The text in the NOTES.TXT file has changed", reportEditor, fileMadeAFolder},
    {"settings, the store held", "The selection has been made", settingsDialog, settingsStoreHeld},
    {"settings, a capacity refused", "The selection has been made", settingsDialog, capacityRefused, Miss::Refused},
    {"formula codes, the catalogue held", "Code entered!", codeWindow, catalogueHeld},
    {"formula codes, a code refused", "Code entered!", codeWindow, codeRefused, Miss::Refused},
    {"add feed ingredients", "Would you add it to the active matrix?", ingredientPicker, problemFull},
    // Adding nutrients cannot be refused.
    {"add nutrients", "Would it be added to the active matrix", nutrientPicker, nullptr},
    {"group", "A new election has been held, will it be saved?", groupDialog, groupNameBlank},
    {"group, a name in use", "A new election has been held, will it be saved?", groupDialog, groupNameInUse,
     Miss::Refused},
    {"combination, a level refused", "Will the changes be saved?", combinationDialog, levelRefused, Miss::Refused},
    {"animal types, the table held", "Animal type and code defination changed", animalTypes, typesHeld},
    {"animal types, a name refused", "Animal type and code defination changed", animalTypes, typeNameRefused,
     Miss::Refused},
    {"animal type nutrient lists", "Animal type nutrient definations were changed", nutrientLists, listsHeld},
    {"nutrient definitions", "Nutrient definations changed", nutrientDefinitions, definitionsHeld},
    {"general equations, the table held", "There is change...", equations, equationsHeld},
    {"general equations, a response refused", "There is change...", equations, responseRefused, Miss::Refused},
    {"general equations, an equation refused", "There is change...", equations, equationRefused, Miss::Refused},
    {"price-stock, a price refused", "price-stock information has changed", priceStock, priceRefused, Miss::Refused},
    {"composition form, a value refused", "The content of the selected feed item has changed", compositionForm,
     valueRefused, Miss::Refused},
    {"reference matrix, the table held", "Referance matrix database (KRVREFMAT.DBF) changed", referenceMatrix,
     matrixHeld},
    {"reference matrix, a value refused", "Referance matrix database (KRVREFMAT.DBF) changed", referenceMatrix,
     matrixValueRefused, Miss::Refused},
};

TEST_P(SaveQuestionWindows, TheWindowStaysWithItsEditsUnlessItsSaveHappenedOrNoDroppedThem) {
    const WindowRow& row = *GetParam();
    for (Road road : {Road::Escape, Road::CloseBox, Road::YesRefused, Road::No, Road::YesSaved}) {
        if (road == Road::YesRefused && !row.spoil) continue;
        SCOPED_TRACE(std::string(row.window) + " / " + roadName(road));
        Opened w = row.open(*this);
        settle();
        ASSERT_TRUE(w.window);
        ASSERT_TRUE(w.editKept());
        ASSERT_FALSE(w.saved());
        std::shared_ptr<void> spoiled;
        if (road == Road::YesRefused) spoiled = row.spoil(*this, w);
        QStringList boxes;
        QList<bool> windowUp;
        int questionAt = -1;
        {
            ui::ScopedService real(boxes_);
            QuestionAnswerer answers(gui::toQ(row.question), road, w.window);
            w.window->close();  // the window's close box
            settle();
            boxes = answers.boxes;
            windowUp = answers.closingUp;
            questionAt = answers.questionAt;
            EXPECT_EQ(answers.questions, 1) << boxes.join(" | ").toStdString();
            EXPECT_EQ(answers.otherDialogs, 0);
        }
        const std::string shown = boxes.join(" | ").toStdString();
        spoiled.reset();
        const bool stays = road == Road::Escape || road == Road::CloseBox || road == Road::YesRefused;
        EXPECT_EQ(w.window && w.window->isVisible(), stays);
        if (stays) EXPECT_TRUE(w.editKept());
        EXPECT_EQ(w.saved(), road == Road::YesSaved);
        // A save that did not happen is said, after the Yes.
        if (road == Road::YesRefused) EXPECT_GT(boxes.size(), questionAt + 1) << shown;
        if (road == Road::YesRefused && row.miss == Miss::Refused) {
            // The refusal came first, over its window, once; the Yes said
            // that nothing was saved.
            EXPECT_GT(questionAt, 0) << shown;
            for (int i = 0; i < questionAt; ++i) EXPECT_TRUE(windowUp.value(i)) << shown;
            EXPECT_TRUE(boxes.back().startsWith("Nothing has been saved")) << shown;
            EXPECT_EQ(boxes.size(), questionAt + 2) << shown;
            EXPECT_EQ(QSet<QString>(boxes.begin(), boxes.end()).size(), boxes.size()) << shown;
        }
        dispose(w.window);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, SaveQuestionWindows, ::testing::ValuesIn([] {
                             std::vector<const WindowRow*> rows;
                             for (const WindowRow& r : kWindows) rows.push_back(&r);
                             return rows;
                         }()),
                         [](const ::testing::TestParamInfo<const WindowRow*>& info) {
                             std::string name;
                             for (const char* c = info.param->window; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// ---- a refused value that is the window's only change

// A value refused as its window is closed keeps the window even when it was
// the only change there: the refusal is said over the window, no question
// follows, and the user types the value again or closes once more. The
// data windows always stayed; the dialogs closed after the refusal.
struct RefusalOnlyRow {
    const char* window;
    const char* question;  // a piece of its save question, which must not come
    std::function<QWidget*(SaveQuestionFixture&)> open;  // nothing edited
    std::function<std::shared_ptr<void>(SaveQuestionFixture&, Opened&)> refuse;
    const char* reason = nullptr;  // a piece of the refusal's text
};

QWidget* storedCombination(SaveQuestionFixture& t) {
    ProblemModel& m = model();
    m.GAYMKNAMES.make().push_back("KX");
    const int row = static_cast<int>(m.GAYMKNAMES.size());
    YKKAYDET(row, m.GAYMNAMES[0], m.GAYMNAMES[1], "2", "3");
    return t.own(new KOMB_BELIR_DLG(&t.shell(), CombinationRef{row, "KX"}));
}
QWidget* untouchedComposition(SaveQuestionFixture& t) {
    resetMatrixHandOff();
    RM_EDIT_WINDOW* matrix = t.matrixEditor();
    EXPECT_NE(matrix, nullptr);
    return t.own(new YM_YAZ_WIND(&t.shell(), matrix->matrix(), 1));
}
QWidget* untouchedPriceStock(SaveQuestionFixture& t) {
    resetMatrixHandOff();
    RM_EDIT_WINDOW* matrix = t.matrixEditor();
    EXPECT_NE(matrix, nullptr);
    return t.own(new FIAT_STOK_YAZ_WIN(&t.shell(), matrix->matrix(), 1));
}
QWidget* untouchedMatrix(SaveQuestionFixture& t) { return t.matrixEditor(); }
QWidget* untouchedAnimalTypes(SaveQuestionFixture& t) { return t.own(new HAY_TUR_KOD_WIND(&t.shell())); }
QWidget* untouchedCodes(SaveQuestionFixture& t) {
    const paths::Path outside = t.dataFolder() / "OUTSIDE.VQD";
    if (!fs::exists(outside.fs())) fs::copy_file((t.dataFolder() / "LAYING_HEN.VQD").fs(), outside.fs());
    auto* d = t.own(new KOD_GIR_WIN(&t.shell(), true));
    gui::ArrayServer* rows = d->BROWSER->server();
    for (int r = 1; r <= rows->recCount(); ++r)
        if (trimmed(rows->get(r, "DFILE_NAME")) == "OUTSIDE.VQD") d->BROWSER->gotoRecord(r);
    return d;
}

const char* const kNotANumber = "This field takes a number only";
const RefusalOnlyRow kRefusalOnly[] = {
    {"combination", "Will the changes be saved?", storedCombination, levelRefused, kNotANumber},
    {"composition form", "The content of the selected feed item has changed", untouchedComposition, valueRefused,
     kNotANumber},
    {"price-stock", "price-stock information has changed", untouchedPriceStock, priceRefused, kNotANumber},
    {"formula codes", "Code entered!", untouchedCodes, codeRefused},
    {"animal types", "Animal type and code defination changed", untouchedAnimalTypes, typeNameRefused},
    {"reference matrix", "Referance matrix database (KRVREFMAT.DBF) changed", untouchedMatrix, matrixValueRefused,
     kNotANumber},
};

class RefusalOnlyWindows : public SaveQuestionFixture, public ::testing::WithParamInterface<const RefusalOnlyRow*> {};

TEST_P(RefusalOnlyWindows, TheRefusalIsSaidOverTheWindowWhichStaysWithoutAQuestion) {
    const RefusalOnlyRow& row = *GetParam();
    Opened w{row.open(*this), {}, {}};
    settle();
    ASSERT_TRUE(w.window);
    row.refuse(*this, w);
    QStringList boxes;
    QList<bool> windowUp;
    {
        ui::ScopedService real(boxes_);
        QuestionAnswerer answers(gui::toQ(row.question), Road::Escape, w.window);
        w.window->close();  // the window's close box
        settle();
        boxes = answers.boxes;
        windowUp = answers.closingUp;
        EXPECT_EQ(answers.questions, 0) << boxes.join(" | ").toStdString();
        EXPECT_EQ(answers.otherDialogs, 0);
    }
    const std::string shown = boxes.join(" | ").toStdString();
    ASSERT_EQ(boxes.size(), 1) << shown;
    EXPECT_TRUE(windowUp.value(0)) << shown;
    if (row.reason) EXPECT_TRUE(boxes[0].contains(row.reason)) << shown;
    EXPECT_TRUE(w.window && w.window->isVisible());
    dispose(w.window);
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, RefusalOnlyWindows, ::testing::ValuesIn([] {
                             std::vector<const RefusalOnlyRow*> rows;
                             for (const RefusalOnlyRow& r : kRefusalOnly) rows.push_back(&r);
                             return rows;
                         }()),
                         [](const ::testing::TestParamInfo<const RefusalOnlyRow*>& info) {
                             std::string name;
                             for (const char* c = info.param->window; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// ---- the price write-back as a section window closes

// The windows that edit the problem's ingredients and, as they close, offer
// the prices typed in them to the reference matrix.
struct PriceWindow {
    const char* kind;
    const char* command;  // the main window's command that opens it
    const char* window;   // its class name
};
const PriceWindow kPriceWindows[] = {
    {"entry", "YM_GIRIS", "BYM_GIR_WIN"},
    {"compact", "KMPKTPENCERE", "KY_COMPACT_WIN"},
    {"twopane", "YM_BM_BIR_GIRIS", "SPLIT_SCREEN_WIND"},
};

// Another computer keeps the write from happening: the matrix open there,
// or a save of it under way there (which never ends within the wait).
struct MatrixBusy {
    const char* how;
    HeldTable::Hold hold;
    const char* typed;   // CORN's price typed into the window
    const char* stored;  // the same as the matrix keeps it
};
const MatrixBusy kMatrixBusy[] = {
    {"the matrix open elsewhere", HeldTable::Hold::Open, "11,25", "11.250"},
    {"a save of the matrix under way elsewhere", HeldTable::Hold::Save, "12,75", "12.750"},
};

// The reference matrix's price of an ingredient, trimmed.
std::string referencePrice(const paths::Path& table, const std::string& name) {
    dbf::Table t;
    if (!t.open(table, dbf::Share::Shared, dbf::Access::ReadOnly)) return "(unreadable)";
    for (std::uint32_t r = 1; r <= t.recCount(); ++r)
        if (t.go(r) && !t.deleted() && trimmed(t.get("YM_ADI")) == name) return trimmed(t.get("FIATI"));
    return "(none)";
}

class PriceWriteBackOnClose : public SaveQuestionFixture,
                              public ::testing::WithParamInterface<const PriceWindow*> {};

// Yes at "Save to base matrix?" whose write did not happen keeps the window
// with the typed price in its grid and still pending, as the failure's box
// says; once the other computer is done, the next close offers the price
// again and Yes stores it.
TEST_P(PriceWriteBackOnClose, AYesWhoseWriteDidNotHappenKeepsTheWindowAndALaterYesStoresThePrice) {
    const PriceWindow& row = *GetParam();
    const paths::Path matrix = reference("KRVREFMAT.DBF");
    ASSERT_TRUE(model().GLRMSOURCE);
    for (const MatrixBusy& busy : kMatrixBusy) {
        SCOPED_TRACE(std::string(row.kind) + " / " + busy.how);
        const std::string before = referencePrice(matrix, "CORN");
        ASSERT_NE(before, busy.stored);
        shell().runCommand(row.command);
        settle();
        QPointer<DataWindow> w = shell().GETDWINDOW(row.window);
        ASSERT_TRUE(w);
        auto* host = dynamic_cast<panes::PaneHost*>(w.data());
        ASSERT_TRUE(host && host->ingredientCommands());
        panes::IngredientCommands& prices = *host->ingredientCommands();
        panes::SectionPane& pane = *prices.pane();
        const int corn = recordOf(pane, "CORN");
        ASSERT_GT(corn, 0);
        typeInto(*pane.BROWSER(), corn, pane.BROWSER()->columnPos("YMPRICE"), busy.typed);
        ASSERT_EQ(trimmed(pane.cell(corn, 3)), busy.stored);

        QStringList boxes;
        {
            HeldTable other(matrix, busy.hold);
            ui::ScopedService real(boxes_);
            QuestionAnswerer answers(QStringLiteral("Save to base matrix?"), Road::YesRefused, w);
            w->runCommand("CLOSE");
            settle();
            boxes = answers.boxes;
            EXPECT_EQ(answers.questions, 1) << boxes.join(" | ").toStdString();
        }
        EXPECT_GT(boxes.size(), 1) << "the failure was not said: " << boxes.join(" | ").toStdString();
        ASSERT_TRUE(w) << "the window went, and the typed price with it";
        EXPECT_EQ(shell().GETDWINDOW(row.window), w.data());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(trimmed(pane.cell(corn, 3)), busy.stored);
        EXPECT_TRUE(prices.pricesChanged());
        EXPECT_EQ(referencePrice(matrix, "CORN"), before);

        {
            ui::ScopedService real(boxes_);
            QuestionAnswerer answers(QStringLiteral("Save to base matrix?"), Road::YesSaved, w);
            w->runCommand("CLOSE");
            settle();
            EXPECT_EQ(answers.questions, 1) << answers.boxes.join(" | ").toStdString();
        }
        EXPECT_EQ(shell().GETDWINDOW(row.window), nullptr);
        EXPECT_EQ(referencePrice(matrix, "CORN"), busy.stored);
        settle();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, PriceWriteBackOnClose, ::testing::ValuesIn([] {
                             std::vector<const PriceWindow*> rows;
                             for (const PriceWindow& r : kPriceWindows) rows.push_back(&r);
                             return rows;
                         }()),
                         [](const ::testing::TestParamInfo<const PriceWindow*>& info) {
                             return std::string(info.param->kind);
                         });

}  // namespace
}  // namespace tarvo::test

/*
 * Checks the main window of both applications, formulation (mode 1) and maintenance (mode 2),
 * against tables of the menus, toolbars, keys and navigation bar it must build, then drives its
 * commands, child-window list and closing. The windows read global state (the problem model, the
 * problem table server, last-report and shell registrations), so the ShellTest fixture resets all
 * of it around each test. Commands and data windows are registered before the SSHELLWINDOW is
 * built, and the problem is opened before too, because the window sets its enabled items from that
 * state. RecordingWindow and MenuChild stand as children that log what the shell does to them.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QTest>
#include <QWidgetAction>
#include <map>
#include <memory>
#include <set>

#include "foundation/problem_model.h"
#include "foundation/tables.h"
#include "shell/shell_settings.h"
#include "platform/clock/clock.h"
#include "platform/gui/qtext.h"
#include "shell/nav_dialog.h"
#include "shell/start_dialog.h"
#include "foundation/files.h"
#include "platform/launcher/launcher.h"
#include <QPointer>
#include "shell/shell_child.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"
#include "gui_shell/toolbar_pictures.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

namespace tarvo {
namespace {

using gui::toQ;

// One line of a menu as the program's menu definition gives it: top-level
// menu title, item caption, shortcut text, method name, status-bar text,
// enabled when the window opens. An empty caption is a separator.
struct Row {
    const char* menu;
    const char* caption;
    const char* key;
    const char* name;
    const char* status;
    // The enabled flag is the state with no problem open, because the fixture resets the model and
    // no test that checks menus opens one.
    bool enabled;
};

// Rows are compared by position, so their order is the menu order. Ctrl+P and Ctrl+K each appear
// on two items; kFormulationKeys binds them only to FILECLOSE and KAYDET, and the second items
// (KMPKTPENCERE and YMK_GIRIS) show the key in their text without owning it.
const Row kFormulation[] = {
    {"&File", "&New...", "Ctrl+Y", "YENIDOSYAGIR", "Create new data file and open for use", true},
    {"&File", "", "", "", "", true},
    {"&File", "&Open", "Ctrl+A", "FILEOPEN", "Open an existing data file for use", true},
    {"&File", "&Close", "Ctrl+P", "FILECLOSE", "Close open data file", false},
    {"&File", "", "", "", "", true},
    {"&File", "&Save...", "Ctrl+K", "KAYDET", "Save changed data to disk", false},
    {"&File", "&Save As", "Ctrl+F", "FKAYDET", "Save open data file to any directory or media", false},
    {"&File", "", "", "", "", true},
    {"&File", "&Exit...", "Ctrl+X", "FILEEXIT", "End of program", true},
    {"Active Problem &Inputs", "&Feed Ingredient", "Ctrl+V", "YM_GIRIS", "Feed ingredient data input", false},
    {"Active Problem &Inputs", "&Nutrient Requirement", "Ctrl+B", "BM_GIRIS", "Nutrient requirements data input", false},
    {"Active Problem &Inputs", "", "", "", "", true},
    {"Active Problem &Inputs", "Active &Matrix Editing", "Ctrl+M", "AMAT_GIRIS", "Active matrix writing window", false},
    {"Active Problem &Inputs", "", "", "", "", true},
    {"Active Problem &Inputs", "Feed Ing. + Nutrient &Req.", "Ctrl+D", "YM_BM_BIR_GIRIS",
     "Input Feed Ingredient and Nutrient Requirement data together", false},
    {"Active Problem &Inputs", "Feed Ing. + Feed Ing. &Groups", "Ctrl+E", "YM_YMG_GIR",
     "Input Feed ingredient and Feed Inredient Groups data together", false},
    {"Active Problem &Inputs", "Feed Ing. + Feed Ing. &Combinations", "Ctrl+S", "YM_YMK_GIR",
     "Input Feed Ingredient-Ingredient Combination data together", false},
    {"Active Problem &Inputs", "Nutrient Req. + Nutrient Ra&tios", "Ctrl+I", "BM_BMO_GIR",
     "Input Nutrient requrement and Nutrient Ratios data together", false},
    {"Active Problem &Inputs", "", "", "", "", true},
    {"Active Problem &Inputs", "Nutrient Ra&tios", "Ctrl+O", "BMO_GIRIS", "Nutrient requiremens ratios defining window", false},
    {"Active Problem &Inputs", "Feed &Ingredient Groups", "Ctrl+G", "YMGRUBU", "Set feed ingredient groups", false},
    {"Active Problem &Inputs", "Feed Ingredient Co&mbinations", "Ctrl+K", "YMK_GIRIS", "Feed inredient combination window", false},
    {"Active Problem &Inputs", "", "", "", "", true},
    {"Active Problem &Inputs", "Input All &Data in Five Sub Windows", "Ctrl+P", "KMPKTPENCERE",
     "Data input in all sub windows togetther", false},
    {"&Reports", "Feed &Formula", "Alt+F", "VQ_COZUM", "Start solution iteration for feed formulations (LP)", false},
    {"&Reports", "", "", "", "", true},
    {"&Reports", "&Active Matrix", "", "AMATREPORT", "Prepare active matrix raport", false},
    {"&Reports", "", "", "", "", true},
    {"&Reports", "&Ingredient Prices", "", "HMFIATLIST", "Ingredient price report", true},
    {"&Results", "In Editor/Viewer", "Ctrl+T", "CURRENTVIEWER", "View result in text editor/viewer and print", true},
    {"&Formulas", "Add &Formula Codes", "", "EXDOKODEKLE", " Code input for data files that added from outside the program", true},
    {"&Formulas", "", "", "", "", true},
    {"&Formulas", "View &Registered Formulas", "", "EXDOKODFILESHOW", "", true},
    {"&Help", "&Index", "F1", "HELPINDEX", "Help index", true},
    {"&Help", "&Contents Help", "F2", "HELPCONTENTS", "Help Contents", true},
    {"&Help", "", "", "", "", true},
    {"&Help", "&About...", "F4", "OHAKKINDA", "Get kredits about TARVO_Lun 2.7E program", true},
};

// Here Alt+F is bound to YMS_FORMULAS and the exit item uses Alt+F4; items with an empty key have
// no accelerator.
const Row kMaintenance[] = {
    {"&File", "&Exit...", "Alt+F4", "FILEEXIT2", "End of Application", true},
    {"Data &Inputs", "Nutrient &Definations", "Alt+B", "BMEDITWIN",
     "Referans matris besin maddesi alan tan\xFDmlar\xFD", true},
    {"Data &Inputs", "&Referance Matrix Edit", "Alt+M", "RM_YAZIM", "Referans matrix nutrient content edit and related tasks", true},
    {"Data &Inputs", "", "", "", "", true},
    {"Data &Inputs", "Animal &Code-Name Edit", "Alt+K", "HTKODEDITWIN", "Animal  type code-name writing", true},
    {"Data &Inputs", "Nutrient Specs &Definations", "Alt+O", "HTBMSSELWIN", "Animal type nutrient specification defination", true},
    {"Data &Inputs", "", "", "", "", true},
    {"Data &Inputs", "&General Equations", "Alt+G", "GLOBAL_FORMULAS", "", true},
    {"Data &Inputs", "&Feed Ingredient Equations", "Alt+F", "YMS_FORMULAS", "", true},
    {"&Databases", "&Backup...", "", "TUMDBF_YEDEKLE", "Backup all KRV_Lun 2.7E DBF files", true},
    {"&Databases", "", "", "", "", true},
    {"&Databases", "&Get From The Backup", "", "VQ_27DONUS", "Get all KRV_Lun 2.7E database files from the backup location", true},
    {"&Settings", "&Do Settings", "", "OAYARYAP", "", true},
    {"&Tools", "Program &Update", "Ctrl+G", "KRVFTP", "Call the program update wizard", true},
    {"&Tools", "", "", "", "", true},
    {"&Tools", "Append &New User", "", "ADDNEWUSER", "New  TARVO_Lun user add", true},
    {"&Tools", "Change User Name-&Pasword", "", "CHANGEUANDP", "Change aktive user name and pasword ", true},
    {"&Help", "&Index", "F1", "HELPINDEX", "Help index", true},
    {"&Help", "Help &Contents", "F2", "HELPCONTENTS", "Help contents list", true},
    {"&Help", "", "", "", "", true},
    {"&Help", "&About...", "F4", "HAKKINDA", "About TARVO_Bak 1.0 application", true},
};

// Toolbars: {method name, tooltip}; an empty name is a separator.
struct Button {
    // name is the object name of the action the button uses, so it matches the menu rows' name
    // field.
    const char* name;
    const char* tip;
};
// Compared by position including separators, so the count must match the built toolbar exactly.
const Button kFormulationBar[] = {
    {"FILEEXIT", "Exit..."}, {"", ""},
    {"YENIDOSYAGIR", "Open new datafle"}, {"FILEOPEN", "Open a data file exist"},
    {"FILECLOSE", "Close open data file"}, {"KAYDET", "Save changed data"}, {"FKAYDET", "Save As"}, {"", ""},
    {"YM_GIRIS", "Feed ingredients data"}, {"BM_GIRIS", "Nutrient Requirement Data"},
    {"AMAT_GIRIS", "Active matrix riting window"}, {"", ""},
    {"YM_BM_BIR_GIRIS", "Feed ingredient and nutrient requirement data input together"},
    {"YM_YMG_GIR", "Feed ingredient and FI groups together"},
    {"YM_YMK_GIR", "Feed Ingredient- Feed Ing. combination data input together"},
    {"BM_BMO_GIR", "Nutrient Req. + Nutrient  Ratio Together"}, {"", ""},
    {"BMO_GIRIS", "Nutrient ratios"}, {"YMGRUBU", "Feed ingredient groups"},
    {"YMK_GIRIS", "Feed ingredient combinations"}, {"", ""},
    {"KMPKTPENCERE", "Dat input in all windows together"}, {"", ""},
    {"VQ_COZUM", "Solution report"}, {"CURRENTVIEWER", "Editor/Viewer"}, {"", ""},
    {"HELPINDEX", "Help Index"},
};
const Button kMaintenanceBar[] = {
    {"FILEEXIT2", "Exit"}, {"", ""},
    {"BMEDITWIN", "Writing nutrient definitions"}, {"RM_YAZIM", "Referans matrix writing"},
    {"HTKODEDITWIN", "Animal  type code-name writing"}, {"HTBMSSELWIN", "Animal type nutrient specification defination"},
    {"", ""}, {"GLOBAL_FORMULAS", "General equations"}, {"YMS_FORMULAS", "Feed ingredient equations"},
    {"", ""}, {"TUMDBF_YEDEKLE", "Backup"}, {"", ""}, {"KRVFTP", "Program update"}, {"", ""},
    {"OAYARYAP", "Do settings"}, {"", ""}, {"HELPINDEX", "Help"},
};

// Accelerator keys and the command each one runs.
const std::map<QString, QString> kFormulationKeys = {
    {"Ctrl+Y", "YENIDOSYAGIR"}, {"Ctrl+A", "FILEOPEN"}, {"Ctrl+P", "FILECLOSE"}, {"Ctrl+K", "KAYDET"},
    {"Ctrl+F", "FKAYDET"},      {"Ctrl+X", "FILEEXIT"}, {"Ctrl+V", "YM_GIRIS"},  {"Ctrl+B", "BM_GIRIS"},
    {"Ctrl+M", "AMAT_GIRIS"},   {"Ctrl+D", "YM_BM_BIR_GIRIS"}, {"Ctrl+E", "YM_YMG_GIR"},
    {"Ctrl+S", "YM_YMK_GIR"},   {"Ctrl+I", "BM_BMO_GIR"}, {"Ctrl+O", "BMO_GIRIS"}, {"Ctrl+G", "YMGRUBU"},
    {"Alt+F", "VQ_COZUM"},      {"Ctrl+T", "CURRENTVIEWER"}, {"F1", "HELPINDEX"}, {"F2", "HELPCONTENTS"},
    {"F4", "OHAKKINDA"},
};
// checkKeys compares the full map, so every bound key must be listed here and nothing more;
// commands such as ADDNEWUSER have no key and are absent.
const std::map<QString, QString> kMaintenanceKeys = {
    {"Alt+F4", "FILEEXIT2"}, {"Alt+B", "BMEDITWIN"}, {"Alt+M", "RM_YAZIM"}, {"Alt+K", "HTKODEDITWIN"},
    {"Alt+O", "HTBMSSELWIN"}, {"Alt+G", "GLOBAL_FORMULAS"}, {"Alt+F", "YMS_FORMULAS"},
    {"Ctrl+G", "KRVFTP"}, {"F1", "HELPINDEX"}, {"F2", "HELPCONTENTS"}, {"F4", "HAKKINDA"},
};

// Every test starts and ends with the shared models, registrations and problem server empty, so
// none sees another's problem or commands.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock::install(&clock_);
        resetShellState();
        shell::resetShellRegistrations();
        resetProblemModel();
        shell::resetSettings();
    }
    void TearDown() override {
        shell::resetShellRegistrations();
        resetShellState();
        resetProblemModel();
        // openProblem installs a problem server; leaving it would make the next test start with a
        // problem open.
        tableServers().GOPROBSERVER.reset();
        clock::install(nullptr);
    }
    // A problem with `ingredients` ingredients, `nutrients` nutrients and a
    // full matrix.
    static void openProblem(int ingredients, int nutrients) {
        ProblemModel& m = model();
        for (int i = 0; i < ingredients; ++i) m.GAYMNAMES.make().push_back("YM" + std::to_string(i));
        for (int n = 0; n < nutrients; ++n) {
            m.GABMNAMES.make().push_back("BM" + std::to_string(n));
            // One matrix row per nutrient, each with one cell per ingredient.
            m.GAAMAT.make().push_back(TextRow(static_cast<std::size_t>(ingredients), "     1.0000"));
        }
        // The presence of this server is what counts as an open problem:
        // ClosingTheProblemResetsTheModelAndCaption closes it by resetting this pointer alone.
        tableServers().GOPROBSERVER = std::make_unique<DBSERVERR>();
    }

    clock::FakeClock clock_;
    // Holds the folders for files a test writes, such as the report NotepadGetsTheLastReport
    // creates.
    test::TempFolders folders_;
    test::ScopedScriptedUi ui_;
};

void checkMenus(SSHELLWINDOW& w, const Row* rows, std::size_t count) {
    // Walk the built menu bar in order and compare line by line.
    std::vector<std::pair<QString, QAction*>> built;
    for (QAction* top : w.menuBar()->actions())
        for (QAction* a : top->menu()->actions()) built.emplace_back(top->text(), a);
    // ASSERT, not EXPECT, because the loop below indexes built by the table's count.
    ASSERT_EQ(built.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        const Row& r = rows[i];
        QAction* a = built[i].second;
        SCOPED_TRACE(std::string(r.menu) + " / " + r.caption);
        EXPECT_EQ(built[i].first, toQ(r.menu));
        // A row with an empty caption stands for a separator; its other fields are not checked.
        if (!*r.caption) {
            EXPECT_TRUE(a->isSeparator());
            continue;
        }
        EXPECT_EQ(a->objectName(), QString(r.name));
        EXPECT_EQ(a->statusTip(), toQ(r.status));
        EXPECT_EQ(a->isEnabled(), r.enabled);
        // The shortcut text shows in the item; the key itself is bound to
        // the item unless another command owns it.
        const QString shown = a->shortcut().isEmpty() ? a->text().section('\t', 1) : a->shortcut().toString();
        EXPECT_EQ(a->text().section('\t', 0, 0), toQ(r.caption));
        EXPECT_EQ(shown, QString(r.key));
        // The window's lookup by name must give this very action, so commands triggered by name
        // and by menu are the same.
        EXPECT_EQ(w.action(QString(r.name)), a);
    }
}

void checkToolbar(SSHELLWINDOW& w, const Button* buttons, std::size_t count) {
    const QList<QAction*> acts = w.toolBar()->actions();
    ASSERT_EQ(static_cast<std::size_t>(acts.size()), count);
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(buttons[i].name);
        if (!*buttons[i].name) {
            EXPECT_TRUE(acts[static_cast<int>(i)]->isSeparator());
            continue;
        }
        // The button is the menu item's own action.
        EXPECT_EQ(acts[static_cast<int>(i)], w.action(QString(buttons[i].name)));
        EXPECT_EQ(acts[static_cast<int>(i)]->toolTip(), QString(buttons[i].tip));
        EXPECT_FALSE(acts[static_cast<int>(i)]->icon().isNull());
    }
}

void checkKeys(SSHELLWINDOW& w, const std::map<QString, QString>& keys) {
    std::map<QString, QString> bound;
    // findChildren searches every level, so actions inside the menus are included along with any
    // others the window owns.
    for (QAction* a : w.findChildren<QAction*>()) {
        if (a->shortcut().isEmpty()) continue;
        const QString k = a->shortcut().toString();
        // A key bound to two actions is reported, since Qt would treat it as ambiguous and run
        // neither.
        EXPECT_FALSE(bound.count(k)) << "key bound twice: " << k.toStdString();
        bound[k] = a->objectName();
    }
    EXPECT_EQ(bound, keys);
}

TEST_F(ShellTest, FormulationMenuToolbarAndKeysAreTheProgramsOwn) {
    SSHELLWINDOW w(nullptr, 1);
    checkMenus(w, kFormulation, std::size(kFormulation));
    checkToolbar(w, kFormulationBar, std::size(kFormulationBar));
    checkKeys(w, kFormulationKeys);
    // Popups carry their names and status texts.
    const QList<QAction*> tops = w.menuBar()->actions();
    // Six menus: File, Active Problem Inputs, Reports, Results, Formulas and Help, so index 5 is
    // Help.
    ASSERT_EQ(tops.size(), 6);
    EXPECT_EQ(tops[0]->menu()->objectName(), "FILE");
    EXPECT_EQ(tops[0]->statusTip(), toQ("Dosya i\xFE" "lemleri"));
    EXPECT_EQ(tops[1]->menu()->objectName(), "_ACTIVE_PROBLEM_INPUTS");
    EXPECT_EQ(tops[5]->menu()->objectName(), "HELP");
    EXPECT_EQ(w.windowTitle(), "TARVO_Lun 2.7E - Least Cost Mixed Feed Formulation Program");
    // The formula-code band.
    ASSERT_NE(w.OCB(), nullptr);
    EXPECT_EQ(w.OCB()->count(), 1);
    EXPECT_EQ(w.OCB()->currentText(), "< Mixed feed codes >");
    EXPECT_EQ(w.OCB()->toolTip(), "Fast reach to data file by formula codes");
    auto* band = w.findChild<QToolBar*>("FFIND");
    ASSERT_NE(band, nullptr);
    // The navigation dialog that holds the navigation bar; the maintenance test expects none.
    EXPECT_NE(w.GETOBDLG(), nullptr);
    // The clock label is filled when the window is built, not only when some later update runs.
    EXPECT_FALSE(w.clockLabel()->text().isEmpty());
}

TEST_F(ShellTest, TheToolbarsShowOnlyThePicturesOfOurCatalogue) {
    test::NoIconTheme bare;
    test::ScopedScriptedUi ui;
    const std::vector<QImage> ours = test::catalogue();
    for (int mode : {1, 2}) {
        SSHELLWINDOW w(nullptr, mode);
        int buttons = 0;
        for (QToolBar* bar : w.findChildren<QToolBar*>()) {
            for (QAction* a : bar->actions()) {
                // Separators and widget actions such as the formula-code box have no picture to
                // check.
                if (a->isSeparator() || qobject_cast<QWidgetAction*>(a)) continue;
                ++buttons;
                SCOPED_TRACE(std::to_string(mode) + ": " + a->toolTip().toStdString());
                ASSERT_FALSE(a->icon().isNull());
                const QImage shown = test::imageOf(a->icon());
                // Each shown icon must equal one image of the catalogue pixel for pixel; a picture
                // from any other source fails.
                EXPECT_NE(std::find(ours.begin(), ours.end(), shown), ours.end());
            }
        }
        // Guards against passing with no toolbar buttons found at all.
        EXPECT_GT(buttons, 0) << mode;
    }
}

TEST_F(ShellTest, MaintenanceMenuToolbarAndKeysAreTheProgramsOwn) {
    SSHELLWINDOW w(nullptr, 2);
    checkMenus(w, kMaintenance, std::size(kMaintenance));
    checkToolbar(w, kMaintenanceBar, std::size(kMaintenanceBar));
    checkKeys(w, kMaintenanceKeys);
    EXPECT_EQ(w.menuBar()->actions()[0]->statusTip(), toQ("Referans matris dosya i\xFE" "lemleri"));
    EXPECT_EQ(w.windowTitle(), "Maintenance Application of TARVO_Lun 2.7E Program ");
    // The maintenance application builds neither the formula-code box, its band nor the navigation
    // dialog.
    EXPECT_EQ(w.OCB(), nullptr);
    EXPECT_EQ(w.findChild<QToolBar*>("FFIND"), nullptr);
    EXPECT_EQ(w.GETOBDLG(), nullptr);
}

// Alt+F is also the "&File" mnemonic; the accelerator wins.
TEST_F(ShellTest, AltFReachesItsCommandInBothApplications) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        int runs = 0;
        const QString command = mode == 1 ? "VQ_COZUM" : "YMS_FORMULAS";
        // Registered before the window is built, so the window's action finds this handler when it
        // runs.
        shell::registerShellCommand(command, [&runs](SSHELLWINDOW&) { ++runs; });
        SSHELLWINDOW w(nullptr, mode);
        // With no problem open VQ_COZUM starts disabled, so it is enabled here to test the key
        // alone.
        w.action(command)->setEnabled(true);
        w.show();
        QWidget* target = w.mdiArea();
        QKeyEvent over(QEvent::ShortcutOverride, Qt::Key_F, Qt::AltModifier);
        // Only the ShortcutOverride event is sent; accepting it shows the window claims Alt+F from
        // the File menu's mnemonic, and runs going to 1 shows the command ran on that event.
        QApplication::sendEvent(target, &over);
        EXPECT_TRUE(over.isAccepted());
        EXPECT_EQ(runs, 1);
        // A disabled command's key does nothing.
        w.action(command)->setEnabled(false);
        QKeyEvent again(QEvent::ShortcutOverride, Qt::Key_F, Qt::AltModifier);
        QApplication::sendEvent(target, &again);
        // A second Alt+F with the action disabled leaves runs at 1.
        EXPECT_EQ(runs, 1);
        w.hide();
    }
}

struct EnableCase {
    const char* what;
    int ingredients;
    int nutrients;
    bool open;
    // A subset of fileBound: the file-bound items expected enabled; every other file-bound item
    // must be disabled.
    std::set<QString> enabledMenu;  // of the file-bound menu items
    // Navigation-bar item names expected enabled; every other item must be disabled.
    std::set<QString> enabledBar;
    // The value GLDATAREADY must have once the window is built.
    bool dataReady;
};

TEST_F(ShellTest, MenuAndNavigationBarFollowTheOpenProblem) {
    const std::set<QString> fileBound = {"FILECLOSE", "KAYDET", "FKAYDET", "YM_GIRIS", "BM_GIRIS",
                                         "AMAT_GIRIS", "YM_BM_BIR_GIRIS", "YM_YMG_GIR", "YM_YMK_GIR",
                                         "BM_BMO_GIR", "BMO_GIRIS", "YMGRUBU", "YMK_GIRIS",
                                         "KMPKTPENCERE", "VQ_COZUM", "AMATREPORT"};
    const std::set<QString> always = {"YENIDOSYAGIR", "FILEOPEN", "FILEEXIT", "HMFIATLIST", "CURRENTVIEWER",
                                      "EXDOKODEKLE", "EXDOKODFILESHOW", "HELPINDEX", "HELPCONTENTS", "OHAKKINDA"};
    // Items the cases show enabled only with the two-by-two problem and disabled with one
    // ingredient and three nutrients.
    const std::set<QString> lists = {"AMAT_GIRIS", "BMO_GIRIS", "YMGRUBU", "YMK_GIRIS", "YM_BM_BIR_GIRIS",
                                     "BM_BMO_GIR", "YM_YMG_GIR", "YM_YMK_GIR", "KMPKTPENCERE"};
    std::set<QString> twoByTwoMenu = {"FILECLOSE", "KAYDET", "FKAYDET", "YM_GIRIS", "BM_GIRIS",
                                      "VQ_COZUM", "AMATREPORT"};
    twoByTwoMenu.insert(lists.begin(), lists.end());
    std::set<QString> twoByTwoBar = {"YM_GIRIS", "BM_GIRIS", "VQ_COZUM", "AMATREPORT", "HMFIATLIST"};
    twoByTwoBar.insert(lists.begin(), lists.end());

    // With no file only HMFIATLIST is enabled on the bar; one ingredient enables save and the two
    // single-list inputs; two by two adds the list windows, solution and matrix report and sets
    // GLDATAREADY.
    const EnableCase cases[] = {
        {"no file", 0, 0, false, {}, {"HMFIATLIST"}, false},
        {"one ingredient", 1, 3, true, {"FILECLOSE", "KAYDET", "FKAYDET", "YM_GIRIS", "BM_GIRIS"},
         {"YM_GIRIS", "BM_GIRIS", "HMFIATLIST"}, false},
        {"two by two", 2, 2, true, twoByTwoMenu, twoByTwoBar, true},
    };
    for (const EnableCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The model and server are cleared before each case so the previous case's problem does
        // not carry over; the window is built after, from the state at that moment.
        resetProblemModel();
        tableServers().GOPROBSERVER.reset();
        if (c.open) openProblem(c.ingredients, c.nutrients);
        SSHELLWINDOW w(nullptr, 1);
        for (const QString& n : fileBound) EXPECT_EQ(w.action(n)->isEnabled(), c.enabledMenu.count(n) == 1) << n.toStdString();
        for (const QString& n : always) EXPECT_TRUE(w.action(n)->isEnabled()) << n.toStdString();
        EXPECT_EQ(model().GLDATAREADY, c.dataReady);
        int items = 0;
        for (const auto& h : w.GETOBDLG()->ODCOOBAR()->headers())
            for (const auto& i : h->items()) {
                ++items;
                EXPECT_EQ(i->ISENABLED(), c.enabledBar.count(i->NAMESYM()) == 1) << i->NAMESYM().toStdString();
            }
        // Every navigation item is visited: 6 + 4 + 1 + 1 + 2 = 14, the groups listed in
        // NavigationBarHasTheGroupsAndItemsInOrder.
        EXPECT_EQ(items, 14);
    }
}

TEST_F(ShellTest, ClosingTheProblemResetsTheModelAndCaption) {
    openProblem(2, 2);
    model().GFTOTAL = 100.0;
    model().GNSOLCOUNT = 3;
    SSHELLWINDOW w(nullptr, 1);
    w.setWindowTitle("TARVO_Lun 2.7E - A.VQD");
    // Dropping the server is what closes the problem; MI_ENADISABLE then sees no problem and
    // resets the model and caption.
    tableServers().GOPROBSERVER.reset();
    w.MI_ENADISABLE();
    EXPECT_TRUE(model().GAYMNAMES.empty());
    EXPECT_TRUE(model().GAAMAT.empty());
    EXPECT_EQ(model().GNSOLCOUNT, 0);
    // The total is not among the values reset, so it keeps 100.0 while names, matrix and solution
    // count are cleared.
    EXPECT_EQ(model().GFTOTAL, 100.0);
    EXPECT_EQ(w.windowTitle(), "TARVO_Lun 2.7E - Least Cost Mixed Feed Formulation Program");
    EXPECT_FALSE(w.action("VQ_COZUM")->isEnabled());
}

TEST_F(ShellTest, NavigationBarHasTheGroupsAndItemsInOrder) {
    SSHELLWINDOW w(nullptr, 1);
    OUTLOOKBAR* bar = w.GETOBDLG()->ODCOOBAR();
    EXPECT_EQ(bar->objectName(), "OOBAR");
    EXPECT_EQ(bar->imageList().size(), 20u);
    struct G {
        const char* name;
        const char* caption;
        int value;
        int image;
        std::vector<std::tuple<const char*, const char*, int>> items;
    };
    const G groups[] = {
        {"AKTIF_PROBLEM_GIRISLERI", "Active Problem Inputs", 100, 15,
         {{"YM_GIRIS", "Feed Ingredients", 1}, {"BM_GIRIS", "Nutrient Requirements", 2},
          {"AMAT_GIRIS", "Active Matrix Writing", 3}, {"BMO_GIRIS", "Nutrient Ratios", 4},
          {"YMGRUBU", "Feed Ingredient Groups", 5}, {"YMK_GIRIS", "Feed Ingredient Combinations", 6}}},
        {"IKILI_PENCERELER", "Dual Entry Windows", 101, 16,
         {{"YM_BM_BIR_GIRIS", "Feed Ingredients + Nutrients", 7}, {"BM_BMO_GIR", "Nutrient Req.+ Nutrient Ratios", 8},
          {"YM_YMG_GIR", "Feed Ingredients + FI Groups", 9}, {"YM_YMK_GIR", "Feed Ingredients + FI Combinations", 10}}},
        {"COKLU_PENCERELER", "Multiple Entry Window", 102, 19, {{"KMPKTPENCERE", "Data Entry in Five Sub Windows", 20}}},
        {"COZUM_ISLEMI", "Solution Report", 103, 17, {{"VQ_COZUM", "Feed Formula", 11}}},
        {"VERI_RAPORU", "Data Reports", 104, 18, {{"AMATREPORT", "Aktive Matrix", 12}, {"HMFIATLIST", "Raw Material Prices", 14}}},
    };
    ASSERT_EQ(bar->headers().size(), std::size(groups));
    for (std::size_t g = 0; g < std::size(groups); ++g) {
        const auto& h = bar->headers()[g];
        EXPECT_EQ(h->NAMESYM(), groups[g].name);
        EXPECT_EQ(h->CAPTION(), groups[g].caption);
        EXPECT_EQ(h->VALUE(), groups[g].value);
        EXPECT_EQ(h->IMAGEINDEX(), groups[g].image);
        ASSERT_EQ(h->items().size(), groups[g].items.size());
        for (std::size_t i = 0; i < h->items().size(); ++i) {
            EXPECT_EQ(h->items()[i]->NAMESYM(), std::get<0>(groups[g].items[i]));
            EXPECT_EQ(h->items()[i]->CAPTION(), std::get<1>(groups[g].items[i]));
            EXPECT_EQ(h->items()[i]->IMAGEINDEX(), std::get<2>(groups[g].items[i]));
        }
    }
    EXPECT_EQ(bar->ACTIVEHEADER(), "AKTIF_PROBLEM_GIRISLERI");
    EXPECT_EQ(bar->ITEMSPACING(), 10);
    EXPECT_EQ(bar->HEADERHEIGHT(), 35);
    EXPECT_EQ(bar->BACKGROUNDCOLOR(), QColor(127, 127, 127));
    // The bar fills its dialog 2 pixels inside.
    w.show();
    w.GETOBDLG()->resize(180, 400);
    QApplication::processEvents();
    // The bar keeps a 2-pixel margin on each side: 180 - 2*2 = 176 wide and 400 - 2*2 = 396 high,
    // at 2,2.
    EXPECT_EQ(bar->geometry(), QRect(2, 2, 176, 396));
    w.hide();
}

// Sends a press at down and a release at up, both in w's coordinates, straight to w without the
// event queue.
void click(QWidget* w, QPoint down, QPoint up) {
    QMouseEvent press(QEvent::MouseButtonPress, down, w->mapToGlobal(down), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, up, w->mapToGlobal(up), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

TEST_F(ShellTest, NavigationBarClicksRunEnabledItemsOnly) {
    std::vector<QString> ran;
    // Registered before the window is built so the bar's items reach these handlers.
    for (const char* n : {"YM_GIRIS", "BM_GIRIS", "HMFIATLIST"})
        shell::registerShellCommand(n, [&ran, n](SSHELLWINDOW&) { ran.push_back(n); });
    // With one ingredient and one nutrient YM_GIRIS and BM_GIRIS are enabled and AMAT_GIRIS is
    // not.
    openProblem(1, 1);
    SSHELLWINDOW w(nullptr, 1);
    w.resize(900, 700);
    w.show();
    QApplication::processEvents();
    OUTLOOKBAR* bar = w.GETOBDLG()->ODCOOBAR();
    auto* first = bar->GETHEADERFROMSYMBOL("AKTIF_PROBLEM_GIRISLERI");
    const QPoint ym = bar->itemRect(first->GETITEMFROMSYMBOL("YM_GIRIS")).center();
    const QPoint bm = bar->itemRect(first->GETITEMFROMSYMBOL("BM_GIRIS")).center();
    const QPoint amat = bar->itemRect(first->GETITEMFROMSYMBOL("AMAT_GIRIS")).center();
    click(bar, ym, ym);
    // A click counts only when press and release fall on the same item; released on BM_GIRIS it
    // runs neither.
    click(bar, ym, bm);      // released on another item: nothing
    click(bar, amat, amat);  // disabled: nothing
    EXPECT_EQ(ran, std::vector<QString>{"YM_GIRIS"});

    // Opening another group and then a problem file brings the first back.
    auto* reports = bar->GETHEADERFROMSYMBOL("VERI_RAPORU");
    const QPoint head = bar->headerRect(reports).center();
    click(bar, head, head);
    EXPECT_EQ(bar->ACTIVEHEADER(), "VERI_RAPORU");
    const QPoint prices = bar->itemRect(reports->GETITEMFROMSYMBOL("HMFIATLIST")).center();
    click(bar, prices, prices);
    EXPECT_EQ(ran.back(), "HMFIATLIST");
    // OBFIRST brings back the first group, the one the bar shows when it opens.
    w.OBFIRST();
    EXPECT_EQ(bar->ACTIVEHEADER(), "AKTIF_PROBLEM_GIRISLERI");
    w.hide();
}

// A data window that records what happens to it.
class RecordingWindow : public DataWindow {
public:
    // The log is not owned; it must outlive the window.
    RecordingWindow(SSHELLWINDOW* owner, const QString& name, std::vector<QString>* log)
        : DataWindow(owner, name), log_(log) {
        setWidget(new QWidget);
        resize(300, 200);
    }
    bool runCommand(const QString& n) override {
        // Only KAYDET and CUT are taken; returning false passes any other command back to the main
        // window, as CommandsGoToTheActiveChildFirst shows.
        if (n != "KAYDET" && n != "CUT") return false;
        log_->push_back(NAMESYM() + ":" + n);
        return true;
    }

protected:
    // Logs whether the window was still visible when SONKONT ran, so tests can see if it was
    // hidden first.
    void SONKONT() override { log_->push_back(NAMESYM() + ":SONKONT:" + (isVisible() ? "shown" : "hidden")); }

private:
    std::vector<QString>* log_;
};

TEST_F(ShellTest, ChildListAddsOnceAndClosesOldestFirstAfterHidingAll) {
    std::vector<QString> log;
    SSHELLWINDOW w(nullptr, 1);
    w.show();
    auto* a = new RecordingWindow(&w, "A", &log);
    auto* b = new RecordingWindow(&w, "B", &log);
    auto* c = new RecordingWindow(&w, "C", &log);
    for (auto* x : {a, b, c}) {
        w.mdiArea()->addSubWindow(x);
        x->show();
        w.ADDCHILD(x);
    }
    // Adding a listed window again leaves the list at three entries.
    w.ADDCHILD(a);
    EXPECT_EQ(w.GETDATAWINDOWS().size(), 3u);
    EXPECT_EQ(w.GETDWINDOW("B"), b);
    EXPECT_EQ(w.GETDWINDOW("Z"), nullptr);
    w.CLOSECHILDREN();
    // SONKONT ran for A, B and C in the order they were added, each already hidden.
    EXPECT_EQ(log, (std::vector<QString>{"A:SONKONT:hidden", "B:SONKONT:hidden", "C:SONKONT:hidden"}));
    EXPECT_TRUE(w.GETDATAWINDOWS().empty());
    w.CLOSECHILDREN();  // nothing left: nothing happens
    // Deleting a window not in the list, and closing an empty list, both leave things unchanged.
    w.DELETECHILD(a);   // not listed: nothing happens
    QApplication::processEvents();
    w.hide();
}

TEST_F(ShellTest, MainWindowDeletedWithChildrenOpenTakesThemAlong) {
    std::vector<QString> log;
    auto* w = new SSHELLWINDOW(nullptr, 1);
    w->show();
    QPointer<RecordingWindow> a = new RecordingWindow(w, "A", &log);
    QPointer<RecordingWindow> b = new RecordingWindow(w, "B", &log);
    for (RecordingWindow* x : {a.data(), b.data()}) {
        w->mdiArea()->addSubWindow(x);
        x->show();
        w->ADDCHILD(x);
    }
    w->mdiArea()->setActiveSubWindow(b);
    // Deleting the main window also deletes its open children, so both guarded pointers become
    // null.
    delete w;
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());
    // Runs anything deletion queued, so nothing left from this test fires later.
    QApplication::processEvents();
}

TEST_F(ShellTest, OneInputWindowRuleShowsTheNoticeOrClosesTheOtherWindow) {
    std::vector<QString> log;
    int made = 0;
    shell::registerDataWindow("YM_GIRIS", [&](SSHELLWINDOW* o) {
        ++made;
        return new RecordingWindow(o, "BYM_GIR_WIN", &log);
    });
    shell::registerDataWindow("BM_GIRIS", [&](SSHELLWINDOW* o) {
        ++made;
        return new RecordingWindow(o, "BBM_GIR_WIN", &log);
    });
    openProblem(1, 1);
    SSHELLWINDOW w(nullptr, 1);
    w.show();
    w.route("YM_GIRIS");
    EXPECT_EQ(made, 1);
    EXPECT_EQ(w.noticesShown(), 0);
    // The same input window asked for again: no second window, the notice is shown instead.
    w.route("YM_GIRIS");
    EXPECT_EQ(made, 1);
    EXPECT_EQ(w.noticesShown(), 1);
    // The notice stays for half a second of the fake clock, so no real time passes in the test.
    EXPECT_EQ(clock_.nowMs(), 500);  // the notice stays half a second
    // A different input window closes the open one first: YM's window runs SONKONT hidden, and
    // only BM's window stays listed.
    w.route("BM_GIRIS");
    EXPECT_EQ(made, 2);
    ASSERT_EQ(w.GETDATAWINDOWS().size(), 1u);
    EXPECT_EQ(w.GETDATAWINDOWS()[0]->NAMESYM(), "BBM_GIR_WIN");
    EXPECT_EQ(log, std::vector<QString>{"BYM_GIR_WIN:SONKONT:hidden"});
    QApplication::processEvents();
    w.hide();
}

TEST_F(ShellTest, CommandsGoToTheActiveChildFirst) {
    std::vector<QString> log;
    std::vector<QString> shellRan;
    shell::registerShellCommand("KAYDET", [&](SSHELLWINDOW&) { shellRan.push_back("KAYDET"); });
    shell::registerShellCommand("FILEOPEN", [&](SSHELLWINDOW&) { shellRan.push_back("FILEOPEN"); });
    openProblem(2, 2);
    SSHELLWINDOW w(nullptr, 1);
    w.show();
    // Without a child the main window runs the command.
    w.action("KAYDET")->trigger();
    EXPECT_EQ(shellRan, std::vector<QString>{"KAYDET"});
    auto* child = new RecordingWindow(&w, "BYM_GIR_WIN", &log);
    w.mdiArea()->addSubWindow(child);
    w.ADDCHILD(child);
    child->show();
    w.mdiArea()->setActiveSubWindow(child);
    w.action("KAYDET")->trigger();     // the child has it
    // The child takes KAYDET; FILEOPEN, which it returns false for, goes on to the shell's
    // handler.
    w.action("FILEOPEN")->trigger();   // the child lacks it
    EXPECT_EQ(log, std::vector<QString>{"BYM_GIR_WIN:KAYDET"});
    EXPECT_EQ(shellRan, (std::vector<QString>{"KAYDET", "FILEOPEN"}));
    // A command neither child nor shell knows makes route return false.
    EXPECT_FALSE(w.route("NO_SUCH_COMMAND"));
    w.CLOSECHILDREN();
    QApplication::processEvents();
    w.hide();
}

// After login the focus rests in the Formula Codes box: the program's keys
// still run their commands there rather than the box's select-all and cut;
// typing stays the box's.
TEST_F(ShellTest, TheFormulaCodesBoxLeavesTheProgramsKeysToItsCommands) {
    std::vector<QString> ran;
    for (const char* command : {"FILEOPEN", "FILEEXIT"})
        shell::registerShellCommand(command, [&ran, command](SSHELLWINDOW&) { ran.push_back(command); });
    SSHELLWINDOW w(nullptr, 1);
    w.show();
    // The window is made active and the box focused, as after login, so the keys arrive where the
    // user's would.
    QApplication::setActiveWindow(&w);
    QLineEdit* box = w.OCB()->lineEdit();
    ASSERT_NE(box, nullptr);
    box->setFocus();
    QApplication::processEvents();
    box->setText("ABC");
    // Ctrl+A and Ctrl+X run FILEOPEN and FILEEXIT rather than the line edit's select-all and cut,
    // so the text stays ABC.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(ran, (std::vector<QString>{"FILEOPEN", "FILEEXIT"}));
    EXPECT_EQ(box->text(), "ABC");  // neither selected nor cut
    // A plain D key types lowercase d, giving ABCd.
    QTest::keyClick(box, Qt::Key_D);  // typing stays the box's
    EXPECT_EQ(box->text(), "ABCd");
    w.hide();
}

TEST_F(ShellTest, CommandsWithoutTheirWindowSaySoAndDisabledOnesDoNothing) {
    openProblem(2, 2);
    SSHELLWINDOW w(nullptr, 1);
    // No data window is registered for YM_GIRIS, so route still returns true but shows one "not
    // available yet" message.
    EXPECT_TRUE(w.route("YM_GIRIS"));
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_NE(ui_->messages()[0].text.find("not available yet"), std::string::npos);
    // After the problem closes, YM_GIRIS is disabled: route returns true but adds no message.
    tableServers().GOPROBSERVER.reset();
    w.MI_ENADISABLE();
    EXPECT_TRUE(w.route("YM_GIRIS"));
    EXPECT_EQ(ui_->messages().size(), 1u);
}

// A child with its own menu: the menus swap while it is active, and commands
// it lacks still reach the main window.
class MenuChild : public DataWindow, public MenuProvider {
public:
    // The menu is a child of the window, so it is deleted with it.
    explicit MenuChild(SSHELLWINDOW* o) : DataWindow(o, "RM_EDIT_WINDOW"), menu_(new QMenu("&Window", this)) {
        setWidget(new QWidget);
        menu_->addAction("Cascade")->setObjectName("WINDOWCASCADE");
    }
    std::vector<QMenu*> childMenus() override { return {menu_}; }
    QMenu* menu_;
};

TEST_F(ShellTest, MenusSwapWithTheActiveChild) {
    SSHELLWINDOW w(nullptr, 2);
    w.show();
    auto* child = new MenuChild(&w);
    w.mdiArea()->addSubWindow(child);
    w.ADDCHILD(child);
    child->show();
    w.mdiArea()->setActiveSubWindow(child);
    // While the child is active the menu bar shows only the child's menu, and the toolbar is
    // hidden.
    ASSERT_EQ(w.menuBar()->actions().size(), 1);
    EXPECT_EQ(w.menuBar()->actions()[0]->text(), "&Window");
    EXPECT_FALSE(w.toolBar()->isVisible());
    w.mdiArea()->tileSubWindows();
    child->resize(50, 50);
    // The child has no handler for WINDOWCASCADE, so the main window cascades the sub-windows and
    // the 50x50 child grows.
    child->menu_->actions()[0]->trigger();  // falls through to the main window: cascade
    EXPECT_GT(child->width(), 50);
    w.CLOSECHILDREN();
    QApplication::processEvents();
    // Once the child closes the six maintenance menus come back: File, Data Inputs, Databases,
    // Settings, Tools and Help.
    EXPECT_EQ(w.menuBar()->actions().size(), 6);
    EXPECT_TRUE(w.toolBar()->isVisible());
    w.hide();
}

}  // namespace
}  // namespace tarvo

namespace tarvo {
namespace {

TEST_F(ShellTest, QuittingTheFormulationApplicationClosesTheProblem) {
    openProblem(2, 2);
    SSHELLWINDOW w(nullptr, 1);
    w.show();
    // Answering No refuses the close, and the problem server stays.
    ui_->answer(ui::Answer::No);
    EXPECT_FALSE(w.close());
    EXPECT_NE(tableServers().GOPROBSERVER, nullptr);
    ui_->answer(ui::Answer::Yes);
    EXPECT_TRUE(w.close());
    // Both close attempts asked; the second message is the quit question answered Yes.
    ASSERT_EQ(ui_->messages().size(), 2u);
    EXPECT_EQ(ui_->messages()[1].caption, "Exit...");
    EXPECT_EQ(ui_->messages()[1].text, "Are you sure you want to quit the formulation app?");
    // Closing the application also closes the problem: the server is released and the model
    // cleared.
    EXPECT_EQ(tableServers().GOPROBSERVER, nullptr);
    EXPECT_TRUE(model().GAYMNAMES.empty());
}

TEST_F(ShellTest, TheFivePaneWindowHidesTheLeftPane) {
    std::vector<QString> log;
    shell::registerDataWindow("KMPKTPENCERE", [&](SSHELLWINDOW* o) {
        return new RecordingWindow(o, "KY_COMPACT_WIN", &log);
    });
    openProblem(2, 2);
    SSHELLWINDOW w(nullptr, 1);
    w.show();
    EXPECT_TRUE(w.SHOWLEFTPANE());
    // Opening the five-pane window hides the left pane and maximizes that window.
    w.route("KMPKTPENCERE");
    EXPECT_FALSE(w.SHOWLEFTPANE());
    ASSERT_EQ(w.GETDATAWINDOWS().size(), 1u);
    EXPECT_TRUE(w.GETDATAWINDOWS()[0]->isMaximized());
    w.CLOSECHILDREN();
    QApplication::processEvents();
    w.hide();
}

TEST_F(ShellTest, TheNoticeAndTheSplashCloseThemselves) {
    SSHELLWINDOW w(nullptr, 1);
    ACIKYADLG notice(&w);
    // exec returns 0 at once, without a modal loop.
    EXPECT_EQ(notice.exec(), 0);  // never a modal loop
    auto* text = notice.findChild<QLabel*>("FT_MESS");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Allready open!");
    EXPECT_TRUE(text->font().bold());
    EXPECT_TRUE(text->font().underline());

    auto* splash = new SPLASHSCREEN(nullptr);
    QPointer<SPLASHSCREEN> alive(splash);
    splash->SHOW();
    // SHOW takes half a second of the fake clock.
    EXPECT_EQ(clock_.nowMs(), 500);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    auto* title = splash->findChild<QLabel*>("SPLASHTEXT");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "TARVO_Lun 2.7E - Least Cost Mixed Feed Formulation Program");
    ASSERT_NE(splash->findChild<QLabel*>("SPLASHBMP"), nullptr);
    EXPECT_FALSE(splash->findChild<QLabel*>("SPLASHBMP")->pixmap().isNull());
    splash->grab().save(gui::pathToQ(tarvo::test::picturePath("splash")));
    // close queues a deferred delete, which sendPostedEvents then runs; the guarded pointer going
    // null shows the splash deleted itself.
    splash->close();  // what its timer does
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(ShellTest, NotepadGetsTheLastReport) {
    launcher::RecordingLauncher rec;
    launcher::install(&rec);
    SSHELLWINDOW w(nullptr, 1);
    lastReport().GCLASTREPORT = folders_.path("My Report.TXT");
    w.WNOTEPAD();  // no such file yet: an empty editor
    test::writeFile(lastReport().GCLASTREPORT, "x");
    w.WNOTEPAD();
    // The launcher and last report are reset before the asserts, so a failing ASSERT cannot leave
    // them installed for later tests.
    launcher::install(nullptr);
    resetLastReport();
    ASSERT_EQ(rec.calls.size(), 2u);
    // With no report file the editor was started without one; once the file exists its path, space
    // included, is passed as the second argument.
    EXPECT_EQ(rec.calls[0].size(), 1u);
    ASSERT_EQ(rec.calls[1].size(), 2u);
    EXPECT_EQ(rec.calls[1][1], folders_.path("My Report.TXT").native());
}

}  // namespace
}  // namespace tarvo

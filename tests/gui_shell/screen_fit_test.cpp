// Every window of both applications, opened as a user opens it, on the
// smallest screen the program is made for (the test program's offscreen
// screen is 1366x768): the window lies inside the screen's free area and
// every button it shows can be reached.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compact/ky_compact_win.h"
#include "compact/ym_kombin_wind.h"
#include "entry/bamat_gir_win.h"
#include "entry/bbm_gir_win.h"
#include "entry/bbmo_gir_win.h"
#include "entry/bym_gir_win.h"
#include "entry/bym_grubu_win.h"
#include "entry/entry_window.h"
#include "classlib/tip_of_day.h"
#include "dialogs/about_box.h"
#include "dialogs/kyparmgir_win.h"
#include "dialogs/password_dialogs.h"
#include "dialogs/small_dialogs.h"
#include "equations/formulas_win.h"
#include "equations/frml_yardim_dlg.h"
#include "equations/test_data_dlg.h"
#include "gui_dialogs/modal.h"
#include "gui_grid/grid_helpers.h"
#include "platform/clock/clock.h"
#include "platform/gui/qtext.h"
#include "refdata/bm_edit_win.h"
#include "refdata/bm_haytur_wind.h"
#include "refdata/hay_tur_kod_wind.h"
#include "refdata/rm_edit_window.h"
#include "shell/folder_dialogs.h"
#include "shell/help_about.h"
#include "shell/maintenance_commands.h"
#include "shell/settings_dialog.h"
#include "shell/problem_files.h"
#include "shell/shell_settings.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"
#include "support/scripted_ui.h"
#include "support/shipped_data.h"
#include "twopane/two_pane_window.h"
#include "update/copy_new_dll.h"
#include "update/ftp_window.h"
#include "update/update_url_dialog.h"
#include "refdata/yardim_dlg.h"

namespace tarvo {
namespace {

// The buttons of `window` that do not lie wholly inside `area` (global
// coordinates): each could not be clicked.
std::vector<std::string> buttonsOutside(QWidget* window, const QRect& area) {
    // Collects one line per unreachable button, giving its name and its global rectangle, so that
    // a failing comparison against an empty vector prints exactly which buttons fell off and
    // where.
    std::vector<std::string> out;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        // Buttons hidden inside the window and zero-size ones are skipped, because the user never
        // sees them and so cannot miss them.
        if (!b->isVisibleTo(window) || b->size().isEmpty()) continue;
        // Mapping the top-left corner to global coordinates and keeping the size puts every button
        // in the screen's frame; e.g. a 75x23 button whose corner maps to 1300,740 gives 1300,740
        // 75x23.
        const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
        // contains needs the whole rectangle inside, so one pixel past the edge counts: the
        // 1300,740 75x23 button ends at x 1374 and y 762, and with the 1366-wide area it is
        // reported.
        if (!area.contains(r)) {
            // The object name is preferred because captions may be empty or repeated; the caption
            // is used only when no name was set.
            const QString name = b->objectName().isEmpty() ? b->text() : b->objectName();
            out.push_back(gui::fromQ(name) + " at " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
                          std::to_string(r.width()) + "x" + std::to_string(r.height()));
        }
    }
    return out;
}

// The rectangle of the widget itself, without any window frame, in global coordinates; used both
// for windows and for the MDI viewport.
QRect globalRect(QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// A top-level window lies inside the screen's free area, and so do its buttons.
void expectOnScreen(QWidget* w, const QRect& area) {
    // frameGeometry includes the title bar and borders, so a window whose client area fits but
    // whose caption lies above the screen still fails.
    const QRect frame = w->frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                      << frame.height();
    // Buttons are checked against the part of the screen that the window's own client area covers,
    // so a button clipped by the window's edge fails even if it would lie on the screen.
    EXPECT_EQ(buttonsOutside(w, area.intersected(globalRect(w))), std::vector<std::string>{});
}

// One parameter of ScreenFit: which command to trigger, in which application, and how its result
// is checked.
struct WindowCase {
    const char* command;  // the main window's command that opens it
    // Passed straight to the SSHELLWINDOW constructor, which builds that application's menus and
    // commands.
    int application;      // 1 formulation, 2 reference data
    bool modal;           // a dialog with its own event loop
    // Left null in most cases; only the cases that set it go on to open a dialog from inside the
    // opened window.
    const char* inWindow = nullptr;  // a command of the opened window that opens a dialog
};

class WindowsOnTheScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // An ASSERT in SetUp ends the test at once, so no window is built without the shipped data
        // files.
        ASSERT_TRUE(data_.installed());
        // The fake clock goes in before any window exists and is taken out last in TearDown, so
        // nothing built by the test ever runs on a clock that is gone.
        clock::install(&clock_);
        // Shared state is reset before the registrations below, so each case starts from the same
        // empty set of commands and windows.
        resetShellState();
        shell::resetShellRegistrations();
        resetProblemModel();
        shell::resetSettings();
        shell::installProblemFiles();
        shell::registerMaintenanceCommands();
        // Each register and install call makes one family of windows reachable through the shell's
        // commands; a case whose window is not registered here has nothing to open.
        registerReferenceMatrixEditor();
        registerEquationEditors();
        registerNutrientDefinitionEditor();
        registerAnimalTypesEditor();
        registerNutrientListsEditor();
        entry::installMatrixWindow();
        entry::installIngredientWindow();
        entry::installNutrientWindow();
        entry::installGroupWindow();
        entry::installRatioWindow();
        twopane::installTwoPaneWindows();
        installCombinationWindow();
        compact::installCompactWindow();
    }
    void TearDown() override {
        // Children are closed while the main window still exists, and settle runs what that
        // queues, before the main window itself is destroyed.
        if (shell_) shell_->CLOSECHILDREN();
        gridtest::settle();
        shell_.reset();
        // Registrations and global models are cleared again so the next case, in this or another
        // suite, does not inherit them.
        shell::resetShellRegistrations();
        resetShellState();
        resetTableServers();
        resetProblemModel();
        clock::install(nullptr);
    }

    clock::FakeClock clock_;
    test::ScopedScriptedUi ui_;
    test::ShippedData data_;
    // Owned by the fixture, not by the test body, so that TearDown can close its children even
    // after a failed assertion returned early.
    std::unique_ptr<SSHELLWINDOW> shell_;
};

// Each entry of kWindows runs as its own test through the shared fixture.
class ScreenFit : public WindowsOnTheScreen, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(ScreenFit, TheWindowAndItsButtonsLieOnTheScreen) {
    const WindowCase& c = GetParam();
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // availableGeometry excludes areas the platform reserves, such as a task bar, so windows are
    // measured against the space they may really use.
    const QRect area = screen->availableGeometry();
    // Guards the premise: on a screen of another size a pass would say nothing about the smallest
    // screen supported.
    ASSERT_EQ(area.size(), QSize(1366, 768));

    shell_ = std::make_unique<SSHELLWINDOW>(nullptr, c.application);
    shell_->show();
    // settle lets pending layout and show events run, so frameGeometry below is the final one.
    gridtest::settle();
    // The main window as it first opens lies on the screen...
    EXPECT_TRUE(area.contains(shell_->frameGeometry())) << shell_->frameGeometry().width();
    // ...and the windows are tried with it as large as the screen allows.
    shell_->showMaximized();
    gridtest::settle();
    QApplication::setActiveWindow(shell_.get());
    // Formulation windows work on an open problem; without one their commands are disabled, as the
    // enable tests in shell_window_test show, and trigger would open nothing.
    if (c.application == 1) {
        ASSERT_TRUE(shell::DOOPENFILE(*shell_, data_.problem("BROILER_STARTER.VQD"), "E"));
    }
    // A null action means the command is not in this application's menus, so the case is listed
    // under the wrong application.
    QAction* open = shell_->action(c.command);
    ASSERT_NE(open, nullptr) << c.command;

    if (c.modal) {
        bool seen = false;
        // The handler runs while the modal dialog's own loop is running; done(0) ends that loop so
        // that trigger returns and the test can go on.
        test::onModal([&](QWidget* w) {
            seen = true;
            expectOnScreen(w, area);
            if (auto* d = qobject_cast<QDialog*>(w)) d->done(0);
        });
        open->trigger();
        // false means no modal window appeared at all, so the command opened nothing or opened it
        // without a loop.
        EXPECT_TRUE(seen);
        return;
    }
    open->trigger();
    gridtest::settle();
    // The window just opened is taken as the active sub-window; if the command opened nothing this
    // is null and the assert stops the case.
    QMdiSubWindow* sub = shell_->mdiArea()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    // The canvas is the MDI viewport clipped to the screen: the only part where a sub-window can
    // be seen.
    const QRect canvas = globalRect(shell_->mdiArea()->viewport()).intersected(area);
    const QRect placed = globalRect(sub);
    EXPECT_TRUE(canvas.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                        << placed.height() << " in " << canvas.width() << "x" << canvas.height();
    // Buttons must lie in the part of the sub-window that is on the canvas, so a sub-window larger
    // than the canvas fails through its hidden buttons too.
    EXPECT_EQ(buttonsOutside(sub, canvas.intersected(placed)), std::vector<std::string>{});
    if (!c.inWindow) return;
    bool seen = false;
    test::onModal([&](QWidget* w) {
        seen = true;
        expectOnScreen(w, area);
        if (auto* d = qobject_cast<QDialog*>(w)) d->done(0);
    });
    // The sub-window itself must take commands; a window that does not derive from CommandTarget
    // gives null here.
    auto* target = dynamic_cast<CommandTarget*>(sub);
    ASSERT_NE(target, nullptr);
    // Runs the window's own command as its menu item would; the onModal handler set just above
    // checks the dialog it opens.
    target->runCommand(c.inWindow);
    gridtest::settle();
    EXPECT_TRUE(seen) << c.inWindow;
}

// RM_YAZIM appears three times: alone, and with each of two commands of its window; the name
// generator below keeps their test names apart.
const WindowCase kWindows[] = {
    // Formulation.
    {"YM_GIRIS", 1, false},
    {"BM_GIRIS", 1, false},
    {"AMAT_GIRIS", 1, false},
    {"BMO_GIRIS", 1, false},
    {"YMGRUBU", 1, false},
    {"YM_BM_BIR_GIRIS", 1, false},
    {"YM_YMG_GIR", 1, false},
    {"BM_BMO_GIR", 1, false},
    {"YM_YMK_GIR", 1, false},
    {"YMK_GIRIS", 1, false},
    {"KMPKTPENCERE", 1, false},
    {"OAYARYAP", 2, true},
    // Reference data.
    {"RM_YAZIM", 2, false},
    {"RM_YAZIM", 2, false, "RMEDIT"},  // the composition form
    {"RM_YAZIM", 2, false, "YM_EKLE"},  // the form of a new ingredient
    {"HTBMSSELWIN", 2, false},
    {"GLOBAL_FORMULAS", 2, true},
    {"YMS_FORMULAS", 2, true},
    {"BMEDITWIN", 2, true},
    {"HTKODEDITWIN", 2, true},
};

// The dialogs the windows open, each over the main window as large as the
// screen allows, shown where Qt or the program puts it.
struct DialogCase {
    const char* name;
    // Each maker gets the maximized main window as parent and returns a new dialog that the test
    // then owns.
    std::function<QDialog*(QWidget*)> make;
};

class DialogScreenFit : public WindowsOnTheScreen {};

// The list is built once, on the first call, and shared by later calls.
const std::vector<DialogCase>& dialogs() {
    static const std::vector<DialogCase> list = {
        {"GeneralEquationHelp", [](QWidget* o) { return new FRML_YARDIM_DLG(o, generalEquationHelp()); }},
        {"IngredientEquationHelp", [](QWidget* o) { return new FRML_YARDIM_DLG(o, ingredientEquationHelp()); }},
        {"GeneralTestData", [](QWidget* o) { return new TEST_DATA_DLG(o, "[DM]*2", generalTestLook()); }},
        {"IngredientTestData", [](QWidget* o) { return new TEST_DATA_DLG(o, "[DM]*2", ingredientTestLook()); }},
        {"Settings", [](QWidget* o) { return new AYARLAR_DLG_WIND(o); }},
        {"Backup", [](QWidget* o) { return new QOFOLDERDIALOGWINDOW(o, ""); }},
        {"Import", [](QWidget* o) { return new QOFDLGFORRMDONUS(o, "KRVREFMAT.DBF"); }},
        {"MaintenanceAbout", [](QWidget* o) { return new HELPABOUT(o); }},
        {"About", [](QWidget* o) { return new KRVHAKKINDA(o); }},
        {"Ftp", [](QWidget* o) { return new FTPWIN(o); }},
        {"UpdateAddress", [](QWidget* o) { return new DLGSETUPDATEURL(o); }},
        {"Download", [](QWidget* o) { return new COPYNEWDLL(o); }},
        {"TipOfTheDay", [](QWidget* o) { return new classlib::WINTIPOFDAY(o); }},
        {"ReportInformation", [](QWidget* o) { return new KYPARMGIR_WIN(o); }},
        {"NewFile", [](QWidget* o) { return new YENIDOSYADLG(o); }},
        {"NewUser", [](QWidget* o) { return new NEWPASSWORDDIALOG(o, "Add New User", true); }},
        {"Logon", [](QWidget* o) { return new LOGONDIALOG(o); }},
        {"MatrixHelp", [](QWidget* o) { return new YARDIM_DLG(o); }},
    };
    return list;
}

TEST_F(DialogScreenFit, EveryDialogAndItsButtonsLieOnTheScreen) {
    // Unlike ScreenFit this does not check for a null primary screen first.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(area.size(), QSize(1366, 768));
    shell_ = std::make_unique<SSHELLWINDOW>(nullptr, 1);
    // Dialogs are placed relative to their parent, so the parent is made as large as the screen
    // allows before any dialog is made.
    shell_->showMaximized();
    gridtest::settle();
    for (const DialogCase& c : dialogs()) {
        SCOPED_TRACE(c.name);
        // The unique_ptr deletes each dialog at the end of its pass, so only one dialog exists at
        // a time.
        std::unique_ptr<QDialog> d(c.make(shell_.get()));
        ASSERT_NE(d, nullptr);
        // show rather than exec: no loop is entered, and the dialog stays where Qt or its own code
        // placed it.
        d->show();
        gridtest::settle();
        expectOnScreen(d.get(), area);
        d->hide();
    }
}

// gtest needs a distinct name per case; e.g. {"RM_YAZIM", 2, false, "RMEDIT"} becomes
// RM_YAZIM_RMEDIT and the plain RM_YAZIM case stays RM_YAZIM.
INSTANTIATE_TEST_SUITE_P(Windows, ScreenFit, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             const WindowCase& c = info.param;
                             return std::string(c.command) + (c.inWindow ? std::string("_") + c.inWindow : "");
                         });

}  // namespace
}  // namespace tarvo

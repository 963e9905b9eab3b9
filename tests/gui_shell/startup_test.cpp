/*
 * Tests the program's start: the single-instance lock, the program-folder check, loading settings,
 * preparing tables, the start dialog's login and application choice, the loop of main windows, and
 * the update check. Fake users, environment and update service record each call QOAPP::START
 * makes, so tests can compare the exact order and see where a start stopped. The StartTest fixture
 * installs a fake clock and a scripted UI and resets global shell, settings, problem and session
 * state around each test. A Driver on a zero-interval timer answers each modal start dialog from a
 * queue of passes and closes each main window, so START's blocking loop runs to its end. Later
 * tests drive TOP_DLG_WIND directly, check address and command-line parsing, and run the whole
 * start through the real environment in temporary folders.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <functional>
#include <map>

#include "foundation/problem_model.h"
#include "foundation/text_helpers.h"
#include "foundation/users.h"
#include "platform/clock/clock.h"
#include "platform/gui/qtext.h"
#include "shell/app.h"
#include "shell/shell_settings.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"
#include "shell/start_dialog.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

namespace tarvo {
namespace {

using gui::toQ;

// Users as the users table keeps them: Turkish upper case.
class FakeUsers : public UserDirectory {
public:
    // Name and password pairs, both stored already normalised. Lookups scan in order and the first
    // row with a matching name decides, so a duplicate name only ever uses its first password.
    std::vector<std::pair<std::string, std::string>> rows;
    // Row order is list order; the dialog's user list shows these, two entries with the fixture's
    // rows.
    std::vector<std::string> userNames() override {
        std::vector<std::string> names;
        for (const auto& r : rows) names.push_back(r.first);
        return names;
    }
    // Exact, case-sensitive match with no trimming, so any normalising has to happen before this
    // is called.
    bool hasUser(const std::string& name) override {
        for (const auto& r : rows)
            if (r.first == name) return true;
        return false;
    }
    // Lets the padlock test prove that key presses alone never reach the password check.
    int checks = 0;  // password checks asked for
    // Counted even for an unknown name, which gives false. The tests type lower case with blanks
    // and still match the upper-case rows, so the dialog must trim and upper-case before calling.
    bool passwordMatches(const std::string& name, const std::string& typed) override {
        ++checks;
        for (const auto& r : rows)
            if (r.first == name) return r.second == typed;
        return false;
    }
};

// Each start step appends a tag to calls, so a test sees which steps ran, in what order, and where
// the start stopped.
class FakeEnvironment : public StartupEnvironment {
public:
    // False makes acquireInstance fail, as when another copy already holds the lock.
    bool instanceFree = true;
    // Returned as the program folder; "" or all blanks make START end with the not-installed
    // message.
    std::string folder = "/opt/tarvo";
    // False makes loadSettings fail and leaves the caller's values untouched.
    bool settingsOpen = true;
    // Copied into the caller's values only when settingsOpen; the update tests set GLUPDATEATSTART
    // here.
    SettingValues stored;
    std::vector<std::string> calls;
    FakeUsers userTable;

    // The lock is requested before anything else: tests that end early see "lock TARVO_Lun27E" as
    // the only call.
    bool acquireInstance(const std::string& name) override {
        calls.push_back("lock " + name);
        return instanceFree;
    }
    paths::Path programFolder() override { return paths::Path(folder); }
    // Records the folder START passes on, so a test can check it is the one programFolder
    // returned.
    void setProgramFolders(const paths::Path& f) override { calls.push_back("folders " + f.native()); }
    bool loadSettings(SettingValues& values) override {
        calls.push_back("settings");
        if (settingsOpen) values = stored;
        return settingsOpen;
    }
    void prepareUsersTable() override { calls.push_back("users"); }
    void prepareFormulaCodeTable() override { calls.push_back("codes"); }
    void createDataRoot() override { calls.push_back("dataroot"); }
    UserDirectory& users() override { return userTable; }
    void showSplash() override { calls.push_back("splash"); }
};

class FakeUpdates : public UpdateService {
public:
    // Returned by readUpdateAddress; iniRead shows that it was asked for.
    std::string ini;
    bool iniRead = false;
    std::vector<std::string> written;
    // With no value the address dialog reports Cancel and saves nothing.
    std::optional<std::string> dialogSaves;  // what the address dialog saves
    int dialogs = 0;
    bool connects = true;
    std::vector<std::string> calls;

    std::string readUpdateAddress() override {
        iniRead = true;
        return ini;
    }
    void writeUpdateAddress(const std::string& a) override { written.push_back(a); }
    // A saved text goes through app.UPDATEURL like any address, so " x/ " is later connected to as
    // "x".
    bool askUpdateAddress(QOAPP& app) override {
        ++dialogs;
        if (!dialogSaves) return false;
        app.UPDATEURL(*dialogSaves);
        return true;
    }
    // Recorded before the result, so a failed connect still shows in calls.
    bool connect(const std::string& address) override {
        calls.push_back("connect " + address);
        return connects;
    }
    void checkSetupFile(const std::string& name) override { calls.push_back("check " + name); }
    void disconnect() override { calls.push_back("disconnect"); }
};

// The fixture resets global state before and after each test, because START and the dialog work on
// shared shell, settings, problem and session state.
class StartTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock::install(&clock_);
        resetShellState();
        shell::resetShellRegistrations();
        shell::resetSettings();
        resetProblemModel();
        resetSessionUser();
        // Passwords are stored upper-cased through TRUPPERQO, as the table keeps them, so only the
        // dialog's own normalising lets lower-case typing match.
        env_.userTable.rows = {{"ADMIN", TRUPPERQO("gizli")}, {TRUPPERQO("ibrahim"), TRUPPERQO("\xFE" "ifre")}};
    }
    void TearDown() override {
        // The file opener is set through a static member; clearing it keeps later tests from
        // recording into gOpened.
        QOAPP::setFileOpener(nullptr);
        resetShellState();
        resetSessionUser();
        shell::resetSettings();
        clock::install(nullptr);
        // A real start moves into the program folder, which goes with the
        // temporary folders; later tests in this process need a folder that
        // still exists.
        std::error_code ec;
        // The error_code overload keeps a failed change of folder from throwing out of TearDown.
        std::filesystem::current_path(startFolder_, ec);
    }
    // Captured when the fixture is built, before SetUp or the test can change the working folder.
    std::filesystem::path startFolder_ = std::filesystem::current_path();
    clock::FakeClock clock_;
    test::TempFolders folders_;
    // Records every message shown and supplies the answers queued for questions; answers are given
    // per test.
    test::ScopedScriptedUi ui_;
    FakeEnvironment env_;
};

TEST_F(StartTest, MissingProgramFolderEndsWithTheInstallMessage) {
    // Both an empty and an all-blank folder count as not installed, so the folder is trimmed
    // before the check.
    for (const char* blank : {"", "   "}) {
        env_.folder = blank;
        ui_->clear();
        env_.calls.clear();
        // A fresh application each pass, with no update service.
        QOAPP app(env_, nullptr);
        app.START(std::nullopt);
        ASSERT_EQ(ui_->messages().size(), 1u);
        EXPECT_EQ(ui_->messages()[0].text,
                  "The program is not fully installed!\r\r"
                  "First, install the program with KRV_Lun27E-setup.EXE from CD/Flash Disk.");
        EXPECT_EQ(app.OSHELLWINDOW(), nullptr);
        // Only the lock was taken: the folder check comes after it and before the folders are set.
        EXPECT_EQ(env_.calls, std::vector<std::string>{"lock TARVO_Lun27E"});
    }
}

TEST_F(StartTest, SecondInstanceWarnsAndEnds) {
    env_.instanceFree = false;
    QOAPP app(env_, nullptr);
    // A file on the command line changes nothing: the lock refusal ends the start first.
    app.START(paths::Path("/tmp/a.VQD"));
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].caption, "Warning...");
    EXPECT_EQ(ui_->messages()[0].text,
              "TARVO_Lun 2.7E program already working on the system.\nIt can be on the task bar!");
    EXPECT_EQ(ui_->messages()[0].icon, ui::Icon::Warning);
    EXPECT_EQ(env_.calls, std::vector<std::string>{"lock TARVO_Lun27E"});
    EXPECT_EQ(app.OSHELLWINDOW(), nullptr);
}

TEST_F(StartTest, SettingsStoreThatCannotOpenEndsTheProgramSilently) {
    env_.settingsOpen = false;
    QOAPP app(env_, nullptr);
    app.START(std::nullopt);
    EXPECT_TRUE(ui_->messages().empty());
    // No message is shown; calls stop at "settings", so no tables, splash or dialog follow.
    EXPECT_EQ(env_.calls, (std::vector<std::string>{"lock TARVO_Lun27E", "folders /opt/tarvo", "settings"}));
}

// What the start dialog does on each pass, and what the test does with the
// main window it gets.
struct Pass {
    // Matched exactly against the list entries, so names must be given as the table stores them.
    std::string user;      // text chosen in the list ("" keeps the current)
    std::string password;  // typed password (UTF-8); empty keeps the field
    // 1 clicks PBPROGRAM and 2 PBBAKIM; the main windows' mode() reports the same numbers.
    int application;       // 1, 2, or 0 for Cancel
};

// Drives the mode loop: answers each start dialog from `passes` and closes
// each main window, recording what it saw.
class Driver : public QObject {
public:
    // A zero-interval timer fires whenever the event loop runs, including inside the modal
    // dialogs' and main windows' nested loops, so the Driver must exist before START blocks.
    Driver(std::deque<Pass> passes, test::ScriptedUi& ui) : passes_(std::move(passes)), ui_(ui) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { step(); });
        timer_.start();
    }
    // Set when a login is expected to be refused; a dialog met a second time is then cancelled
    // without a test failure.
    bool expectRefusal = false;
    // A window's mode is recorded only when it is visible with no modal widget above it.
    std::vector<int> windows;               // modes of the main windows seen
    std::vector<std::string> prefilled;     // password field on each dialog
    std::vector<bool> unlockedShown;

private:
    // One action per tick: answer a new start dialog, or close a visible main window with no modal
    // widget open.
    void step() {
        if (auto* d = qobject_cast<TOP_DLG_WIND*>(QApplication::activeModalWidget())) {
            // The "seen" property marks a dialog already answered; meeting it again means Ok did
            // not close it.
            if (d->property("seen").toBool()) {
                // A dialog that stays after its turn: the script expected
                // otherwise. Leave rather than wait for ever.
                if (!expectRefusal) ADD_FAILURE() << "the start dialog stayed open";
                d->PBEXIT()->click();
                return;
            }
            d->setProperty("seen", true);
            // Field and padlock are read before anything is changed, so they show what the dialog
            // offered on arrival.
            prefilled.push_back(gui::fromQ(d->SLEPASWORD()->text()));
            unlockedShown.push_back(d->UNLOCKEDBMP()->isVisibleTo(d));
            // Each new dialog uses one pass, so the queue needs exactly as many passes as START
            // shows dialogs.
            const Pass p = passes_.front();
            passes_.pop_front();
            if (p.application == 0) {
                d->PBEXIT()->click();
                return;
            }
            if (!p.user.empty()) {
                // findText gives -1 for a name not in the list. setCurrentIndex does not emit
                // activated, so it is emitted by hand to run the dialog's reaction to a chosen
                // user.
                d->CBUSER()->setCurrentIndex(d->CBUSER()->findText(toQ(p.user)));
                emit d->CBUSER()->activated(d->CBUSER()->currentIndex());
            }
            if (!p.password.empty()) d->SLEPASWORD()->setText(QString::fromUtf8(p.password.c_str()));
            (p.application == 1 ? d->PBPROGRAM() : d->PBBAKIM())->click();
            d->PBTAMAM()->click();
                    return;
        }
        if (SSHELLWINDOW* w = shellState().mainWindow; w && w->isVisible() && !QApplication::activeModalWidget()) {
            windows.push_back(w->mode());
            // Yes is queued first, so the quit question that close raises lets the window close
            // and START moves on.
            ui_.answer(ui::Answer::Yes);  // "Are you sure you want to quit ...?"
            w->close();
        }
    }
    std::deque<Pass> passes_;
    test::ScriptedUi& ui_;
    QTimer timer_;
};

// One entry per opened file: window mode, path and flag, separated by blanks.
std::vector<std::string> gOpened;
bool recordOpen(SSHELLWINDOW& w, const paths::Path& name, const std::string& flag) {
    gOpened.push_back(std::to_string(w.mode()) + " " + name.native() + " " + flag);
    // Returns true, as if the file opened.
    return true;
}

TEST_F(StartTest, CancelAtTheFirstDialogEndsWithoutAMainWindow) {
    Driver driver({{"", "", 0}}, *ui_);
    QOAPP app(env_, nullptr);
    app.START(std::nullopt);
    EXPECT_TRUE(driver.windows.empty());
    EXPECT_EQ(app.OSHELLWINDOW(), nullptr);
    // The order up to the first dialog: users, codes, splash, then dataroot, after the splash.
    EXPECT_EQ(env_.calls, (std::vector<std::string>{"lock TARVO_Lun27E", "folders /opt/tarvo", "settings", "users",
                                                    "codes", "splash", "dataroot"}));
}

TEST_F(StartTest, TheCommandLineFileOpensInTheFirstFormulationPassOnly) {
    gOpened.clear();
    QOAPP::setFileOpener(&recordOpen);
    // Passes: maintenance, formulation, formulation, then Cancel; the password is typed again on
    // each pass.
    Driver driver({{"ADMIN", "gizli", 2}, {"", "gizli", 1}, {"", "gizli", 1}, {"", "", 0}}, *ui_);
    QOAPP app(env_, nullptr);
    app.START(paths::Path("/data/My Feed.VQD"));
    EXPECT_EQ(driver.windows, (std::vector<int>{2, 1, 1}));
    // Only the first formulation window gets the file, with flag "E"; the maintenance pass before
    // it and the formulation pass after it get none.
    EXPECT_EQ(gOpened, std::vector<std::string>{"1 /data/My Feed.VQD E"});
    // Later passes come with the last user chosen and the password to type
    // again: whoever sits down after an Exit does not enter as that user.
    EXPECT_EQ(driver.prefilled, (std::vector<std::string>{"", "", "", ""}));
    // The padlock is closed on every arrival, since no password is filled in.
    EXPECT_EQ(driver.unlockedShown, (std::vector<bool>{false, false, false, false}));
    // The session user stays as the last one to log in, even after the final Cancel.
    EXPECT_EQ(sessionUser().GCUSERID, "ADMIN");
    EXPECT_EQ(app.OSHELLWINDOW(), nullptr);
}

TEST_F(StartTest, WrongPasswordsNeverOpenAnApplication) {
    // The dialog refuses and stays open; the driver then cancels it.
    Driver driver({{"ADMIN", "nope", 1}}, *ui_);
    driver.expectRefusal = true;
    QOAPP app(env_, nullptr);
    app.START(std::nullopt);
    EXPECT_TRUE(driver.windows.empty());
    ASSERT_FALSE(ui_->messages().empty());
    // The message text is compared exactly, spelling included.
    EXPECT_EQ(ui_->messages().back().text, "Invalid pasword!");
}

// --- The start dialog on its own ----------------------------------------------

struct LoginCase {
    const char* what;
    std::string user;      // 1254
    const char* password;  // typed, UTF-8
    bool ok;
};

// Ends the padlock's pause in typing now and lets its check run.
void waitForLockCheck(TOP_DLG_WIND& d) {
    auto* timer = d.findChild<QTimer*>("LOCKCHECK");
    // ASSERT in a void helper leaves only the helper; the calling test goes on.
    ASSERT_NE(timer, nullptr);
    if (timer->isActive()) timer->start(0);  // the pause is over at once
    while (timer->isActive()) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST_F(StartTest, LoginComparesTrimmedTurkishUpperCase) {
    const LoginCase cases[] = {
        {"exact", "ADMIN", "GİZLİ", true},
        {"dotless capital I is another letter", "ADMIN", "GIZLI", false},
        {"lower case with blanks", "ADMIN", "  gizli ", true},
        {"Turkish lower case", TRUPPERQO("ibrahim"), "şifre", true},
        {"Turkish mixed case", TRUPPERQO("ibrahim"), "ŞiFRE", true},
        {"dotless i is another letter", TRUPPERQO("ibrahim"), "ŞıFRE", false},
        {"another user's password", TRUPPERQO("ibrahim"), "gizli", false},
    };
    for (const LoginCase& c : cases) {
        SCOPED_TRACE(c.what);
        ui_->clear();
        // No remembered user or password, so nothing is prefilled.
        TOP_DLG_WIND d(env_.userTable, "", "");
        d.CBUSER()->setCurrentIndex(d.CBUSER()->findText(toQ(c.user)));
        emit d.CBUSER()->activated(d.CBUSER()->currentIndex());
        d.SLEPASWORD()->setText(QString::fromUtf8(c.password));
        // setText does not emit textEdited; emitting it by hand starts the pause that leads to the
        // padlock check.
        emit d.SLEPASWORD()->textEdited(d.SLEPASWORD()->text());
        waitForLockCheck(d);
        EXPECT_EQ(d.UNLOCKEDBMP()->isVisibleTo(&d), c.ok);
        // A refusal shows one error message and clears the field; an accepted login sets result 1,
        // since CBPROGRAM is checked by default.
        d.PBTAMAMCLICK();
        EXPECT_EQ(d.LOGONOK(), c.ok);
        EXPECT_EQ(d.result(), c.ok ? 1 : 0);
        if (c.ok) {
            EXPECT_EQ(d.LOGONID(), c.user);
            EXPECT_TRUE(ui_->messages().empty());
        } else {
            ASSERT_EQ(ui_->messages().size(), 1u);
            EXPECT_EQ(ui_->messages()[0].caption, "Error...");
            EXPECT_EQ(ui_->messages()[0].text, "Invalid pasword!");
            EXPECT_TRUE(d.SLEPASWORD()->text().isEmpty());
        }
    }
}

// The password check is slow: keys only restart the pause, the padlock
// follows once typing stops, and Ok checks by itself.
TEST_F(StartTest, ThePadlockWaitsForAPauseInTyping) {
    TOP_DLG_WIND d(env_.userTable, "", "");
    env_.userTable.checks = 0;
    // Five edits, each only restarting the pause, so no password check runs yet.
    for (const char* typed : {"g", "gi", "giz", "gizl", "gizli"}) {
        d.SLEPASWORD()->setText(typed);
        emit d.SLEPASWORD()->textEdited(d.SLEPASWORD()->text());
    }
    EXPECT_EQ(env_.userTable.checks, 0);
    EXPECT_FALSE(d.UNLOCKEDBMP()->isVisibleTo(&d));
    // Once the pause ends, exactly one check runs and the padlock opens for the right password.
    waitForLockCheck(d);
    EXPECT_EQ(env_.userTable.checks, 1);
    EXPECT_TRUE(d.UNLOCKEDBMP()->isVisibleTo(&d));

    d.SLEPASWORD()->setText("gizlix");
    emit d.SLEPASWORD()->textEdited(d.SLEPASWORD()->text());
    // Ok before the pause ends stops the timer and checks at once; "gizlix" is refused.
    d.PBTAMAMCLICK();  // before the pause ran out
    EXPECT_FALSE(d.findChild<QTimer*>("LOCKCHECK")->isActive());
    EXPECT_EQ(ui_->messages().size(), 1u);  // "Invalid pasword!"
}

// A later pass after the name or the password changed: nothing stale is
// shown, and the padlock stays closed.
TEST_F(StartTest, ALaterPassShowsOnlyALoginThatStillHolds) {
    // The dialog gets the last user and password; it shows them and opens the padlock only while
    // the pair still matches the table.
    const struct {
        const char* what;
        std::string user, password;
        QString shownUser, shownPassword;
        bool open;
    } cases[] = {
        {"unchanged", "ADMIN", TRUPPERQO("gizli"), "ADMIN", toQ(TRUPPERQO("gizli")), true},
        {"password changed", "ADMIN", "OLD", "ADMIN", "", false},
        {"user renamed", "ADMINX", TRUPPERQO("gizli"), "ADMIN", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui_->clear();
        TOP_DLG_WIND d(env_.userTable, c.user, c.password);
        EXPECT_EQ(d.CBUSER()->currentText(), c.shownUser);
        EXPECT_EQ(d.SLEPASWORD()->text(), c.shownPassword);
        EXPECT_EQ(d.UNLOCKEDBMP()->isVisibleTo(&d), c.open);
        EXPECT_TRUE(ui_->messages().empty());
    }
}

TEST_F(StartTest, ApplicationChoiceWorksLikeAPairOfRadioButtons) {
    TOP_DLG_WIND d(env_.userTable, "", "");
    EXPECT_TRUE(d.CBPROGRAM()->isChecked());
    EXPECT_FALSE(d.CBBAKIM()->isChecked());
    // The button sets the maintenance box and clears the formulation box, like a radio pair.
    d.PBBAKIM()->click();
    EXPECT_FALSE(d.CBPROGRAM()->isChecked());
    EXPECT_TRUE(d.CBBAKIM()->isChecked());
    d.CBBAKIM()->click();  // a checked box stays checked
    EXPECT_TRUE(d.CBBAKIM()->isChecked());
    // An empty password only takes the focus.
    d.PBTAMAMCLICK();
    EXPECT_EQ(d.result(), 0);
    EXPECT_TRUE(ui_->messages().empty());
    d.SLEPASWORD()->setText("gizli");
    // No textEdited here: Ok checks by itself; result 2 follows the maintenance choice.
    d.PBTAMAMCLICK();
    EXPECT_EQ(d.result(), 2);
    EXPECT_EQ(d.LOGONID(), "ADMIN");
    // PASWORD gives the upper-cased form, as stored, not the typed text.
    EXPECT_EQ(d.PASWORD(), TRUPPERQO("gizli"));
}

TEST_F(StartTest, ThreeWrongPasswordsLeaveOnlyCancel) {
    TOP_DLG_WIND d(env_.userTable, "", "");
    // After each of the first two refusals the dialog is still usable; the third locks it.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(d.locked());
        d.SLEPASWORD()->setText("wrong");
        d.PBTAMAMCLICK();
    }
    EXPECT_EQ(ui_->messages().size(), 3u);
    EXPECT_TRUE(d.locked());
    EXPECT_FALSE(d.PBTAMAM()->isEnabled());
    EXPECT_FALSE(d.SLEPASWORD()->isEnabled());
    // Only Cancel stays enabled; it closes with result 0.
    EXPECT_TRUE(d.PBEXIT()->isEnabled());
    // Even the right password is no longer taken.
    d.SLEPASWORD()->setText("gizli");
    d.PBTAMAMCLICK();
    EXPECT_FALSE(d.LOGONOK());
    EXPECT_EQ(d.result(), 0);
    d.PBEXIT()->click();
    EXPECT_EQ(d.result(), 0);
}

TEST_F(StartTest, NoUsersSaysUserNotFound) {
    FakeUsers none;
    // With an empty table the warning comes while the dialog is built, before any typing.
    TOP_DLG_WIND d(none, "", "");
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].caption, "Warning...");
    EXPECT_EQ(ui_->messages()[0].text, "User not found!");
    d.SLEPASWORD()->setText("x");
    d.PBTAMAMCLICK();
    EXPECT_EQ(ui_->messages().back().text, "Invalid pasword!");
    EXPECT_EQ(d.result(), 0);
}

TEST_F(StartTest, DialogTextsAndControls) {
    TOP_DLG_WIND d(env_.userTable, "", "");
    EXPECT_EQ(d.windowTitle(), "TARVO_Lun 2.7E - Application Selection Dialog");
    EXPECT_EQ(d.CBPROGRAM()->text(), "Feed Formulation");
    EXPECT_EQ(d.CBBAKIM()->text(), "Maintenance App");
    EXPECT_EQ(d.PBTAMAM()->toolTip(), "Okey");
    EXPECT_EQ(d.PBEXIT()->toolTip(), "Cancel");
    EXPECT_EQ(d.SLEPASWORD()->toolTip(), "Enter pasword ");
    EXPECT_EQ(d.SLEPASWORD()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(d.CBUSER()->count(), 2);
    EXPECT_FALSE(d.CBUSER()->isEditable());
    EXPECT_TRUE(d.LOCKEDBMP()->isVisibleTo(&d));
    EXPECT_FALSE(d.UNLOCKEDBMP()->isVisibleTo(&d));
    // The grab is saved under picturePath so the dialog's look can be checked by eye.
    const QPixmap pm = d.grab();
    pm.save(gui::pathToQ(tarvo::test::picturePath("start_dialog")));
}

// --- Update check -------------------------------------------------------------

TEST_F(StartTest, UpdateCheckIsLeftAloneWhenSwitchedOff) {
    FakeUpdates updates;
    // With the check off the address is still read when the application is made, but nothing is
    // written, asked or connected.
    env_.stored.GLUPDATEATSTART = false;
    Driver driver({{"", "", 0}}, *ui_);
    QOAPP app(env_, &updates);
    app.START(std::nullopt);
    // The application object reads the address when it is made; with the
    // check off nothing more happens.
    EXPECT_TRUE(updates.iniRead);
    EXPECT_TRUE(updates.written.empty());
    EXPECT_TRUE(updates.calls.empty());
    EXPECT_EQ(updates.dialogs, 0);
}

struct UpdateCase {
    const char* what;
    std::string ini;
    std::optional<std::string> dialogSaves;
    bool connects;
    // Expected number of address dialogs; with dialogSaves empty a dialog saves nothing.
    int dialogs;
    std::vector<std::string> calls;
    std::string failure;  // message shown, "" for none
};

TEST_F(StartTest, UpdateCheckAtStart) {
    // An 8-character address asks for a new one, and a cancelled dialog connects nowhere; 9
    // characters connect, check the setup file and disconnect. A saved short address is still
    // tried. A failed connect shows one message with no check or disconnect, and the address loses
    // its trailing slash first.
    const UpdateCase cases[] = {
        {"8 characters ask for an address", "abcdefgh", std::nullopt, true, 1, {}, ""},
        {"9 characters connect", "abcdefghi", std::nullopt, true, 0,
         {"connect abcdefghi", "check KRV_Lun27E-setup.exe", "disconnect"}, ""},
        {"saved short address is still tried", "", std::string(" x/ "), true, 1,
         {"connect x", "check KRV_Lun27E-setup.exe", "disconnect"}, ""},
        {"connection failure", "http://updates.example/", std::nullopt, false, 0,
         {"connect http://updates.example"}, "Connection failed..."},
    };
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.what);
        ui_->clear();
        FakeUpdates updates;
        updates.ini = c.ini;
        updates.dialogSaves = c.dialogSaves;
        updates.connects = c.connects;
        env_.stored.GLUPDATEATSTART = true;
        Driver driver({{"", "", 0}}, *ui_);
        QOAPP app(env_, &updates);
        app.START(std::nullopt);
        EXPECT_TRUE(updates.iniRead);
        EXPECT_EQ(updates.dialogs, c.dialogs);
        EXPECT_EQ(updates.calls, c.calls);
        if (c.failure.empty()) {
            EXPECT_TRUE(ui_->messages().empty());
        } else {
            ASSERT_EQ(ui_->messages().size(), 1u);
            EXPECT_EQ(ui_->messages()[0].text, c.failure);
        }
    }
}

// Blanks are trimmed and every trailing slash removed, but a bare scheme keeps its slashes; letter
// case is kept, and all blanks gives "".
TEST(UpdateAddress, IsNormalisedWhenAssigned) {
    EXPECT_EQ(NOFORWARDSLASH("  http://a.b/setup/ "), "http://a.b/setup");
    EXPECT_EQ(NOFORWARDSLASH("http://"), "http://");
    EXPECT_EQ(NOFORWARDSLASH("ftp://a.b//"), "ftp://a.b");
    EXPECT_EQ(NOFORWARDSLASH("HTTP://a.b/"), "HTTP://a.b");
    EXPECT_EQ(NOFORWARDSLASH("   "), "");
}

// Only the first argument counts; surrounding quotes are stripped, empty or blank ones give
// nothing, and the text is kept as written, never expanded.
TEST(CommandLine, TheFileNameIsTakenAsPlainText) {
    EXPECT_EQ(commandLineFile({}), std::nullopt);
    EXPECT_EQ(commandLineFile({"   "}), std::nullopt);
    EXPECT_EQ(commandLineFile({"\"\""}), std::nullopt);
    EXPECT_EQ(commandLineFile({"/data/My Feed.VQD"}), paths::Path("/data/My Feed.VQD"));
    EXPECT_EQ(commandLineFile({"\"/data/My Feed.VQD\""}), paths::Path("/data/My Feed.VQD"));
    EXPECT_EQ(commandLineFile({"$(rm -rf x).VQD", "second"}), paths::Path("$(rm -rf x).VQD"));
}

}  // namespace
}  // namespace tarvo

#include "platform/paths/paths.h"
#include "platform/registry/registry.h"
#include "shell/real_environment.h"
#include "foundation/tables.h"

namespace tarvo {
namespace {

// The whole start through the program's own environment: registry, settings
// store, users table with its first account, formula-code table, folders.
TEST_F(StartTest, RealStartLogsInWithTheFirstAccount) {
    const paths::Path prog = folders_.path("prog");
    std::filesystem::create_directories(prog.fs());
    CLASS_HKLM registry;
    registry.WORKING_SUBKEY(paths::kSettingsKey);
    // WRITESTRING returns 0 on success; the registry value is where the real environment looks for
    // the program folder.
    ASSERT_EQ(registry.WRITESTRING("", paths::kProgramFolderValue, prog.native()), 0);

    // The reference-database folder as an installation leaves it.
    paths::setProgramFolders(prog);
    const paths::Path sysData = paths::folders().GCSYSDATADIR;
    std::filesystem::create_directories(sysData.fs());

    shell::RealStartupEnvironment env;
    const SettingValues defaults;
    // The default password is padded with blanks to show the real start trims it too.
    Driver driver({{defaults.defaultUserName, "  " + defaults.defaultUserPassword + " ", 2}, {"", "", 0}}, *ui_);
    QOAPP app(env, nullptr);
    app.START(std::nullopt);
    // One maintenance window and no other, since the second pass cancels.
    EXPECT_EQ(driver.windows, std::vector<int>{2});
    EXPECT_EQ(paths::folders().GCPROGDIR, prog);
    EXPECT_TRUE(std::filesystem::exists((prog / "KULLANICIID.DBF").fs()));
    EXPECT_TRUE(std::filesystem::exists((prog / "TARVO_Lun27E.OSF").fs()));
    EXPECT_TRUE(std::filesystem::exists((sysData / "KRVFEEDKOD.DBF").fs()));
    EXPECT_EQ(referenceFolder(), sysData);
    EXPECT_TRUE(std::filesystem::is_directory(paths::dataRoot().fs()));
    EXPECT_TRUE(std::filesystem::is_directory((paths::dataRoot() / "RMD_Yed").fs()));
    // Only messages with a lone Ok button count as failures; questions the Driver answers do not.
    for (const auto& m : ui_->messages())
        if (m.buttons == ui::Buttons::Ok) ADD_FAILURE() << "unexpected message: " << m.text;
    // Global folders, reference source and table servers are reset so later tests do not see this
    // test's files.
    paths::resetFolders();
    setReferenceFolderSource({});
    resetTableServers();
}

}  // namespace
}  // namespace tarvo

namespace tarvo {
namespace {

// A new installation: the first account, typed in lower case, opens the
// formulation application; the next pass comes back with the account
// chosen and, its password typed again, opens the maintenance application.
TEST_F(StartTest, RealStartReachesBothApplicationsWithTheFirstAccount) {
    const paths::Path prog = folders_.path("prog");
    std::filesystem::create_directories(prog.fs());
    CLASS_HKLM registry;
    registry.WORKING_SUBKEY(paths::kSettingsKey);
    ASSERT_EQ(registry.WRITESTRING("", paths::kProgramFolderValue, prog.native()), 0);
    paths::setProgramFolders(prog);
    std::filesystem::create_directories(paths::folders().GCSYSDATADIR.fs());

    shell::RealStartupEnvironment env;
    // The account is typed in lower case; the second pass types the password again and chooses
    // maintenance.
    Driver driver({{"BQWX", "pm63", 1}, {"", "pm63", 2}, {"", "", 0}}, *ui_);
    QOAPP app(env, nullptr);
    app.START(std::nullopt);
    EXPECT_EQ(driver.windows, (std::vector<int>{1, 2}));
    // No password is prefilled on any of the three dialogs.
    EXPECT_EQ(driver.prefilled, (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(sessionUser().GCUSERID, "BQWX");
    for (const auto& m : ui_->messages())
        if (m.buttons == ui::Buttons::Ok) ADD_FAILURE() << "unexpected message: " << m.text;
    paths::resetFolders();
    setReferenceFolderSource({});
    resetTableServers();
}

TEST_F(StartTest, RealInstanceLockRefusesASecondStart) {
    // Two real environments in one process: the second cannot take the name while the first holds
    // it.
    shell::RealStartupEnvironment first;
    shell::RealStartupEnvironment second;
    EXPECT_TRUE(first.acquireInstance("TARVO_Lun27E_test"));
    EXPECT_FALSE(second.acquireInstance("TARVO_Lun27E_test"));
    QOAPP app(second, nullptr);
    // CHECKSINGLEINSTANCE refuses and shows one warning.
    EXPECT_FALSE(app.CHECKSINGLEINSTANCE("TARVO_Lun27E_test"));
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].caption, "Warning...");
}

}  // namespace
}  // namespace tarvo

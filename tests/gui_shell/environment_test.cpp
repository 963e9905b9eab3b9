/*
 * Tests start-up's handling of program-wide state against a temporary program folder: settings
 * read from the settings store into the shared values, a users table locked by another process,
 * the main window's rectangle kept in the store, and what a crashed save left in the data folders.
 * StoreTest points the program folder at a fresh temporary folder, clears the shared settings and
 * installs a fake clock before each test, then clears them again afterwards so no test sees
 * another's state. Tests write the store through store() and then let the real start-up code read
 * it back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <filesystem>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <map>

#include "foundation/settings_store.h"
#include "foundation/users.h"
#include "platform/clock/clock.h"
#include "platform/files/file_io.h"
#include "platform/files/owned_files.h"
#include "platform/paths/paths.h"
#include "shell/real_environment.h"
#include "shell/shell_settings.h"
#include "shell/shell_window.h"
#include "shell/window_rect.h"
#include "support/child_process.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

namespace tarvo {
namespace {

// The settings store of a temporary program folder, through start-up's own
// reading.
class StoreTest : public ::testing::Test {
protected:
    // The program folder is set before anything reads it, and the settings are cleared so values
    // an earlier test loaded are gone; the fake clock is what the lock wait of the users-table
    // test is measured on.
    void SetUp() override {
        paths::folders().GCPROGDIR = folders_.path("prog");
        std::filesystem::create_directories(paths::folders().GCPROGDIR.fs());
        shell::resetSettings();
        clock::install(&clock_);
    }
    // The window tests register a position store that lives on their own stack, so it is
    // unregistered here before it goes out of scope.
    void TearDown() override {
        shell::resetSettings();
        shell::setScreenPositionStore(nullptr);
        clock::install(nullptr);
    }
    // Opens the named store in the program folder, fails the test unless RESULT() is 1, puts each
    // pair as text and closes it with KAPAT(); an empty map opens and closes the store and writes
    // nothing.
    void store(const std::map<std::string, std::string>& values) {
        REGFREECONTROL s(paths::folders().GCPROGDIR, kSettingsStoreName);
        ASSERT_EQ(s.RESULT(), 1);
        for (const auto& [k, v] : values) s.PUTSTR(k, v);
        s.KAPAT();
    }
    test::TempFolders folders_;
    test::ScopedScriptedUi ui_;
    clock::FakeClock clock_;
};

// One stored key set, and a check on the values start-up reads from it; `what` names the case in a
// failure.
struct SettingCase {
    const char* what;
    std::map<std::string, std::string> stored;
    std::function<bool(const SettingValues&)> holds;
};

TEST_F(StoreTest, SettingsAreReadIntoTheProgramWideValues) {
    // Each case starts from a store holding only its own pairs, so an absent key shows the
    // default: with no pairs at all, GLRMSOURCE reads true and every report section reads false.
    const SettingCase cases[] = {
        {"empty VQrmdo is the reference matrix", {}, [](const SettingValues& v) { return v.GLRMSOURCE; }},
        {"VQrmdo 0", {{"VQrmdo", "0"}}, [](const SettingValues& v) { return !v.GLRMSOURCE; }},
        {"VQSakla 1", {{"VQSakla", "1"}}, [](const SettingValues& v) { return v.GLSAVEONEXIT; }},
        {"VQSakla 2", {{"VQSakla", "2"}}, [](const SettingValues& v) { return !v.GLSAVEONEXIT; }},
        {"VQRapEd 3 is WordPad only", {{"VQRapEd", "3"}},
         [](const SettingValues& v) {
             return !v.GLVIEWPAD && !v.GLVIEWNOTEPAD && v.GLVIEWWORDPAD && !v.GLVIEWHTML && !v.GLVIEWPDF &&
                    !v.GLVIEWEXCEL;
         }},
        {"VQRapEd 7 is none", {{"VQRapEd", "7"}},
         [](const SettingValues& v) {
             return !v.GLVIEWPAD && !v.GLVIEWNOTEPAD && !v.GLVIEWWORDPAD && !v.GLVIEWHTML && !v.GLVIEWPDF &&
                    !v.GLVIEWEXCEL;
         }},
        {"VQRapFor 2, 5", {{"VQRapFor", "2, 5"}},
         [](const SettingValues& v) {
             return !v.GLRPTSELYM && v.GLRPTUNSELYM && !v.GLRPTBM && !v.GLRPTBMO && v.GLRPTYMLIM && !v.GLRPTYMG &&
                    !v.GLRPTYMK;
         }},
        {"empty VQRapFor switches every section off", {},
         [](const SettingValues& v) {
             return !v.GLRPTSELYM && !v.GLRPTUNSELYM && !v.GLRPTBM && !v.GLRPTBMO && !v.GLRPTYMLIM &&
                    !v.GLRPTYMG && !v.GLRPTYMK;
         }},
        {"units as stored", {{"VQParBir", "TL"}, {"VQAgrBir", "kg"}, {"VQMixCapa", "1000"}},
         [](const SettingValues& v) { return v.GCCURRENCY == "TL" && v.GCWEIGHTUNIT == "kg" && v.GCMIXCAPA == "1000"; }},
        {"VQPrgUpd 1", {{"VQPrgUpd", "1"}}, [](const SettingValues& v) { return v.GLUPDATEATSTART; }},
        {"VQPrgUpd 0", {{"VQPrgUpd", "0"}}, [](const SettingValues& v) { return !v.GLUPDATEATSTART; }},
    };
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is emptied and made again so keys stored by the previous case cannot be read
        // in this one.
        std::filesystem::remove_all(paths::folders().GCPROGDIR.fs());
        std::filesystem::create_directories(paths::folders().GCPROGDIR.fs());
        store(c.stored);
        // Cleared after storing and before loading, so a value the load leaves unset cannot carry
        // over from the previous case.
        shell::resetSettings();
        shell::RealStartupEnvironment env;
        ASSERT_TRUE(env.loadSettings(shell::settings()));
        EXPECT_TRUE(c.holds(shell::settings()));
    }
}

// Another copy of the program hung while writing the users table holds its
// write lock for good: start-up gives up after a bounded wait and says why,
// rather than freezing or only finding no user.
TEST_F(StoreTest, AUsersTableHeldElsewhereIsNamedAtTheStart) {
    // The users table is made first so the helper has a file to lock; the messages from making it
    // are cleared.
    ASSERT_TRUE(KONTPWDBF(paths::folders().GCPROGDIR));
    ui_->clear();
    const paths::Path table = paths::folders().GCPROGDIR / "KULLANICIID.DBF";
    // The helper takes the write lock and prints HELD; waiting for that line ensures the lock is
    // held before start-up reads.
    test::ChildProcess holder({test::siblingProgram("table_helper"), "writelock", table.native()});
    ASSERT_EQ(holder.readLine(), "HELD");
    shell::UsersTableDirectory users;
    EXPECT_TRUE(users.userNames().empty());
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_NE(ui_->messages()[0].text.find("Opening protection file failed: KULLANICIID.DBF is in use elsewhere"),
              std::string::npos)
        << ui_->messages()[0].text;
    // The bounded wait has run to at least kLockWaitMs on the fake clock before start-up gave up.
    EXPECT_GE(clock_.nowMs(), files::kLockWaitMs);
    // Closing the helper's input lets it release the lock and exit with 0; the same directory then
    // finds users without any message, so only the lock made the first read fail.
    holder.closeInput();
    EXPECT_EQ(holder.wait(), 0);
    ui_->clear();
    EXPECT_FALSE(users.userNames().empty());
    EXPECT_TRUE(ui_->messages().empty());
}

TEST(WindowRect, StoredTextIsReadAndWritten) {
    // A field that is not a number reads as 0, while an empty text or fewer than four fields gives
    // no rectangle.
    EXPECT_EQ(shell::parseScreenPosition("100,50,800,600"), QRect(100, 50, 800, 600));
    EXPECT_EQ(shell::parseScreenPosition("x,50,,600"), QRect(0, 50, 0, 600));
    EXPECT_EQ(shell::parseScreenPosition(""), std::nullopt);
    EXPECT_EQ(shell::parseScreenPosition("1,2,3"), std::nullopt);
    // Negative coordinates are written as 0.
    EXPECT_EQ(shell::formatScreenPosition(QRect(-8, -8, 1040, 790)), "0,0,1040,790");
    const QRect area(0, 0, 1280, 1000);
    EXPECT_EQ(shell::clampToScreen(QRect(100, 50, 800, 600), area), QRect(100, 50, 800, 600));
    EXPECT_EQ(shell::clampToScreen(QRect(-300, -40, 900, 700), area), QRect(0, 0, 900, 700));
    // A rectangle smaller than 400 x 300 grows to that size and is moved to fit: 1280 - 400 = 880
    // and 1000 - 300 = 700.
    EXPECT_EQ(shell::clampToScreen(QRect(1200, 900, 10, 0), area), QRect(880, 700, 400, 300));
    // A rectangle larger than the area shrinks to the whole area.
    EXPECT_EQ(shell::clampToScreen(QRect(0, 0, 5000, 5000), area), area);
}

TEST_F(StoreTest, TheMainWindowRectangleGoesThroughTheSettingsStore) {
    shell::SettingsStorePosition positions;
    shell::setScreenPositionStore(&positions);
    store({{"VQScrPos", "10,20,500,400"}});
    // Both window modes take the stored rectangle as their frame; saving after a move writes the
    // new place, and writing the first value back gives the next mode the same start.
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        SSHELLWINDOW w(nullptr, mode);
        w.RESETSHELLPOSITION();
        w.show();
        QApplication::processEvents();
        EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(10, 20));
        EXPECT_EQ(w.frameGeometry().size(), QSize(500, 400));
        w.move(30, 40);
        w.SAVESCREENSIZEPOS();
        EXPECT_EQ(positions.readScreenPosition(), "30,40,500,400");
        positions.writeScreenPosition("10,20,500,400");
        w.hide();
    }
    // An empty value leaves the window where it was made.
    store({{"VQScrPos", ""}});
    SSHELLWINDOW w(nullptr, 1);
    const QRect before = w.geometry();
    w.RESETSHELLPOSITION();
    EXPECT_EQ(w.geometry(), before);
}

// GLSAVEONEXIT decides whether closing saves the rectangle; the save must already be there when
// the user answers No and the window stays.
TEST_F(StoreTest, CloseSavesTheRectangleOnlyWhenAskedToAndBeforeTheQuestion) {
    shell::SettingsStorePosition positions;
    shell::setScreenPositionStore(&positions);
    for (bool save : {false, true}) {
        SCOPED_TRACE(save);
        // The stored rectangle is emptied each round, so only this round's close can fill it.
        store({{"VQScrPos", ""}});
        shell::settings().GLSAVEONEXIT = save;
        SSHELLWINDOW w(nullptr, 2);
        w.setGeometry(60, 70, 640, 480);
        w.show();
        QApplication::processEvents();
        ui_->answer(ui::Answer::No);  // stay
        EXPECT_FALSE(w.close());
        ASSERT_FALSE(ui_->messages().empty());
        EXPECT_EQ(ui_->messages().back().text, "Are you sure you want to quit the maintenance app?");
        EXPECT_EQ(ui_->messages().back().caption, "Exit...");
        // The outer rectangle: the frame around the 640 x 480 window.
        const QRect outer = w.frameGeometry();
        // Built in the same x,y,width,height form that formatScreenPosition writes.
        const std::string expected = std::to_string(outer.x()) + "," + std::to_string(outer.y()) + "," +
                                     std::to_string(outer.width()) + "," + std::to_string(outer.height());
        EXPECT_EQ(positions.readScreenPosition(), save ? expected : std::string());
        ui_->answer(ui::Answer::Yes);
        EXPECT_TRUE(w.close());
    }
}

// The start (either application: both pass through it) settles what a
// crashed save left in the table folders before any window reads them: what
// the program's record names, and nothing that merely has a leftover's name.
TEST_F(StoreTest, TheStartRemovesWhatACrashedSaveLeftBehind) {
    // A process id that no running process has; names built from it look like leftovers but are in
    // no record.
    const long gone = test::goneProcessId();
    ASSERT_GT(gone, 0);
    paths::folders().GCSYSDATADIR = folders_.path("sys");
    std::filesystem::create_directories(paths::folders().GCSYSDATADIR.fs());
    std::filesystem::create_directories(paths::dataRoot().fs());
    // The child records each intent before writing, then leaves through _exit without cleaning up,
    // as a save that crashed would; once it has been waited for, its id belongs to no process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string me = std::to_string(::getpid());
        const paths::Path leftover = paths::folders().GCSYSDATADIR / ("KRVREFMAT.DBF.tmp" + me + "_Ab3xYz");
        owned::recordIntent(leftover);
        test::writeFile(leftover, "x");
        const paths::Path folder = paths::dataRoot() / ("rollback-" + me + "_0");
        owned::recordIntent(folder, owned::Kind::Folder);
        if (owned::makeOwnedFolder(folder, ::getpid()) >= 0) test::writeFile(folder / "KRVBMDESC.DBF", "x");
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string c = std::to_string(child);
    const paths::Path leftover = paths::folders().GCSYSDATADIR / ("KRVREFMAT.DBF.tmp" + c + "_Ab3xYz");
    const paths::Path folder = paths::dataRoot() / ("rollback-" + c + "_0");
    // Confirms the child got as far as filling its folder, so the start has something real to
    // remove.
    ASSERT_TRUE(std::filesystem::exists((folder / "KRVBMDESC.DBF").fs()));
    // Same name forms with the gone id, never recorded: the start must leave both.
    const paths::Path lookalike = paths::folders().GCSYSDATADIR / ("KRVREFMAT.DBF.tmp" + std::to_string(gone) + "_Ab3xYz");
    const paths::Path userFolder = paths::dataRoot() / ("rollback-" + std::to_string(gone) + "_0");
    ASSERT_TRUE(test::writeFile(lookalike, "x"));
    ASSERT_TRUE(test::writeFile(userFolder / "KRVBMDESC.DBF", "x"));
    // Both removals happen here, and nothing recorded is left unsettled, so no message is
    // expected.
    shell::RealStartupEnvironment().createDataRoot();
    EXPECT_FALSE(std::filesystem::exists(leftover.fs()));
    EXPECT_FALSE(std::filesystem::exists(folder.fs()));
    EXPECT_TRUE(std::filesystem::exists(lookalike.fs()));
    EXPECT_TRUE(std::filesystem::exists((userFolder / "KRVBMDESC.DBF").fs()));
    EXPECT_TRUE(ui_->messages().empty());
}

// A real start over a home whose data root holds a user's backup folder
// named "rollback-yedek" (backups are offered into the data root) and a
// journal that is not one this program wrote: the backup survives whole,
// nothing the journal names is touched, and the start names the journal.
TEST_F(StoreTest, TheStartKeepsAUsersBackupAndNamesAForeignJournal) {
    paths::folders().GCSYSDATADIR = folders_.path("sys");
    std::filesystem::create_directories(paths::folders().GCSYSDATADIR.fs());
    // This name carries no process id, so it must not be taken for a save's leftover.
    const paths::Path backup = paths::dataRoot() / "rollback-yedek";
    const char* tables[] = {"KRVBMDESC.DBF", "KRVREFMAT.DBF", "KRVHTBMSPEC.DBF",
                            "KRVHATUKOD.DBF", "KRVYMGRUP.DBF", "KRVFKOD.DBF"};
    for (const char* t : tables) ASSERT_TRUE(test::writeFile(backup / t, std::string("backup of ") + t));
    const paths::Path letter = folders_.path("Belgelerim/mektup.doc");
    ASSERT_TRUE(test::writeFile(letter, "a letter"));
    // Its writer is gone: only what it names decides.
    const std::string pid = std::to_string(test::goneProcessId());
    // Journal and folder names built from a gone process id, so no living writer can be consulted.
    const paths::Path journal = paths::dataRoot() / ("replace-" + pid + "_0.journal");
    const paths::Path folder = paths::dataRoot() / ("rollback-" + pid + "_0");
    // The journal's lines hold the paths as the file system names them.
    ASSERT_TRUE(test::writeFile(journal, "tarvo table set replace\npid\t" + pid + "\nphase\trollingback\nfolder\t" +
                                             folder.native() + "\nprivate\t1\ntable\t" + letter.native() + "\t" +
                                             letter.native() + ".~stg" + pid + "_0\t\nend\n"));
    shell::RealStartupEnvironment().createDataRoot();
    for (const char* t : tables) EXPECT_EQ(test::readFile(backup / t), std::string("backup of ") + t) << t;
    EXPECT_EQ(test::readFile(letter), "a letter");
    EXPECT_TRUE(std::filesystem::exists(journal.fs()));
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_NE(ui_->messages()[0].text.find("replace-" + pid + "_0.journal"), std::string::npos)
        << ui_->messages()[0].text;
    EXPECT_NE(ui_->messages()[0].text.find("mektup.doc"), std::string::npos) << ui_->messages()[0].text;
}

}  // namespace
}  // namespace tarvo

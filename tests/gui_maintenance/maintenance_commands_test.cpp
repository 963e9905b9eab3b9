/*
 * Runs the maintenance menu commands through a real shell window and checks what each one does:
 * which dialog it opens, whether it closes open data windows, what it copies or hands on, and what
 * it tells the user. SetUp installs a fake clock and resets shell state, registrations and
 * settings. It then registers the maintenance commands and writes each reference table into a
 * temporary system data folder. Tests use openWindow() and stillOpen() to see whether a command
 * closes windows, and run() to work the modal dialog a command opens. TearDown destroys the shell
 * first, then restores the working directory, importer, registrations, state, session user and
 * clock, so nothing leaks into the next test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>
#include <filesystem>

#include "dialogs/path_field.h"
#include "foundation/reference_backup.h"
#include "foundation/settings_store.h"
#include "foundation/users.h"
#include "gui_dialogs/modal.h"
#include "platform/clock/clock.h"
#include "platform/dbf/table.h"
#include "platform/paths/paths.h"
#include "shell/maintenance_commands.h"
#include "shell/shell_settings.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

using namespace tarvo;
namespace fs = std::filesystem;

namespace {

// An open data window, to see which commands close the open windows.
class OpenWindow : public DataWindow {
public:
    // stillOpen() looks this window up in the shell by the name BM_HAYTUR_WIND. The inner widget
    // and size give the subwindow something to show.
    explicit OpenWindow(SSHELLWINDOW* owner) : DataWindow(owner, "BM_HAYTUR_WIND") {
        setWidget(new QWidget);
        resize(200, 150);
    }
};

class MaintenanceCommandsTest : public ::testing::Test {
protected:
    // The commands are registered after registrations and settings are reset, otherwise the reset
    // would wipe them. The shell is built last so it sees them.
    void SetUp() override {
        clock::install(&clock_);
        resetShellState();
        shell::resetShellRegistrations();
        shell::resetSettings();
        shell::registerMaintenanceCommands();
        paths::folders().GCPROGDIR = tmp_.path("prog");
        paths::folders().GCSYSDATADIR = tmp_.path("Docs/SysData");
        fs::create_directories(paths::folders().GCPROGDIR.fs());
        // Each table's content is its own file name, so a copy can be proven by reading that name
        // back from the destination.
        for (const ReferenceTable& t : referenceTables())
            ASSERT_TRUE(test::writeFile(paths::join(paths::folders().GCSYSDATADIR, t.file), t.file));
        shell_ = std::make_unique<SSHELLWINDOW>(nullptr, 2);
        shell_->show();
    }
    void TearDown() override {
        // The shell is destroyed and pending events are flushed before the registrations and state
        // it used are reset.
        shell_.reset();
        QApplication::processEvents();
        // A backup moves the working directory into the program folder, so it is moved to the
        // system temp folder before the temporary folders go away.
        fs::current_path(fs::temp_directory_path());
        setReferenceImporter({});
        shell::resetShellRegistrations();
        resetShellState();
        resetSessionUser();
        clock::install(nullptr);
    }
    // Adds the window both to the MDI area and to the shell's child list. The returned QPointer
    // turns null if a command deletes the window.
    QPointer<DataWindow> openWindow() {
        auto* w = new OpenWindow(shell_.get());
        shell_->mdiArea()->addSubWindow(w);
        shell_->ADDCHILD(w);
        w->show();
        return w;
    }
    // Whether the window opened by openWindow() is still open.
    bool stillOpen(const QPointer<DataWindow>& w) const {
        // Two conditions are needed: the QPointer is null once the window is deleted, and the
        // shell lookup fails once the window has left the shell's list.
        return w && shell_->GETDWINDOW("BM_HAYTUR_WIND") == w.data();
    }
    // Runs `command` from the menu; `act` works the modal dialog it opens.
    void run(const char* command, std::function<void(QDialog*)> act) {
        QString seen;
        // The handler must be registered before the action fires, because the command opens its
        // dialog modally. act is captured by copy.
        test::onModal([&, act](QWidget* w) { act(qobject_cast<QDialog*>(w)); });
        shell_->action(command)->trigger();
        QApplication::processEvents();
    }
    // Sets the path directly through TEXTVALUE rather than by typing, then presses Ok.
    static void typePath(QDialog* d, const paths::Path& path) {
        d->findChild<PBFILESLE*>()->TEXTVALUE(path);
        d->findChild<QPushButton*>("PBTAMAM")->click();
    }

    clock::FakeClock clock_;
    test::TempFolders tmp_;
    test::ScopedScriptedUi ui_;
    std::unique_ptr<SSHELLWINDOW> shell_;
};

// The folder is chosen with a trailing '/', yet the success message shows the bare folder. The
// command shows exactly one wait and leaves the program folder as the working directory.
TEST_F(MaintenanceCommandsTest, BackupClosesTheWindowsAndCopiesIntoTheChosenFolder) {
    fs::create_directories(tmp_.path("Backup").fs());
    QPointer<DataWindow> open = openWindow();
    std::string caption;
    run("TUMDBF_YEDEKLE", [&](QDialog* d) {
        caption = d->windowTitle().toStdString();
        typePath(d, tmp_.path("Backup").withSuffix("/"));
    });
    EXPECT_EQ(caption, "Database (dBF) Backup Service");
    EXPECT_FALSE(stillOpen(open));
    for (const ReferenceTable& t : referenceTables())
        EXPECT_EQ(test::readFile(paths::join(tmp_.path("Backup"), t.file)), t.file);
    // It says that it succeeded, and where to.
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text,
              "The database files have been backed up to\n" + paths::shown(tmp_.path("Backup")));
    EXPECT_EQ(ui_->waits().size(), 1u);
    EXPECT_EQ(fs::current_path(), paths::folders().GCPROGDIR.fs());
}

// Cancel stays silent. Choosing the system data folder, which is the copy's own source, is refused
// with a message and no wait.
TEST_F(MaintenanceCommandsTest, BackupCancelledOrIntoTheReferenceFolderCopiesNothing) {
    run("TUMDBF_YEDEKLE", [](QDialog* d) { d->findChild<QPushButton*>("PBIPTAL")->click(); });
    EXPECT_TRUE(ui_->messages().empty());
    run("TUMDBF_YEDEKLE", [](QDialog* d) { typePath(d, paths::folders().GCSYSDATADIR); });
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text, "It is not selected diferent drive/directory...");
    EXPECT_TRUE(ui_->waits().empty());
}

// A recording importer stands in for the real one. Of the three attempts (the default path whose
// file is missing, a file inside the system data folder, and a browsed folder holding the file),
// only the third reaches it, with kind VQ_27 and the full file path.
TEST_F(MaintenanceCommandsTest, ImportEntryChecksThePathAndHandsItOn) {
    std::vector<std::string> handed;
    setReferenceImporter([&](ui::Owner owner, const paths::Path& path, const std::string& kind) {
        EXPECT_EQ(owner, static_cast<QWidget*>(shell_.get()));
        handed.push_back(kind + " " + path.native());
    });
    QPointer<DataWindow> open = openWindow();
    // Unchanged: the default backup folder's reference matrix, missing here.
    paths::Path shown;
    run("VQ_27DONUS", [&](QDialog* d) {
        shown = d->findChild<PBFILESLE*>()->TEXTVALUE();
        d->findChild<QPushButton*>("PBTAMAM")->click();
    });
    EXPECT_EQ(shown, paths::join(paths::dataRoot(), "RMD_Yed/KRVREFMAT.DBF"));
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text, "TARVO_Lun 2.7E RM datbase files not found in selected directory!");

    run("VQ_27DONUS", [](QDialog* d) {
        typePath(d, paths::join(paths::folders().GCSYSDATADIR, "KRVREFMAT.DBF"));
    });
    ASSERT_EQ(ui_->messages().size(), 2u);
    EXPECT_EQ(ui_->messages()[1].text, "It is not selected out of program data directory!!");

    // The file is written before the browse, so the existence check made on Ok succeeds.
    ASSERT_TRUE(test::writeFile(tmp_.path("Old/KRVREFMAT.DBF"), "old"));
    ui_->file(tmp_.path("Old"));
    run("VQ_27DONUS", [](QDialog* d) {
        d->findChild<PBFILESLE*>()->MOUSEBUTTONDOUBLECLICK();  // browsed to the folder
        d->findChild<QPushButton*>("PBTAMAM")->click();
    });
    EXPECT_EQ(handed, std::vector<std::string>{"VQ_27 " + tmp_.path("Old/KRVREFMAT.DBF").native()});
    // The count stays at two because a handed-on import adds no message of its own.
    EXPECT_EQ(ui_->messages().size(), 2u);
    EXPECT_TRUE(stillOpen(open));  // the import closes no window
}

// Adding a user keeps the logged-in default user, while changing name and password replaces the
// default so it is no longer found. The changed user still logs in with the upper-case spelling of
// what was typed in lower case.
TEST_F(MaintenanceCommandsTest, AddedUserLogsInAndTheUserChangesNameAndPassword) {
    ASSERT_TRUE(KONTPWDBF(paths::folders().GCPROGDIR));
    sessionUser().GCUSERID = settingValues().defaultUserName;
    const std::string password = settingValues().defaultUserPassword;
    QPointer<DataWindow> open = openWindow();
    // Types the current password, the new password twice and the user name with QTest key clicks,
    // setting focus on the fields as it goes, then presses Ok.
    auto fill = [&](QDialog* d, const char* fresh, const char* name) {
        auto edit = [d](const char* n) { return d->findChild<QLineEdit*>(n); };
        d->activateWindow();
        QApplication::processEvents();
        edit("CURRENTPASSWORDSLE")->setFocus();
        QTest::keyClicks(edit("CURRENTPASSWORDSLE"), QString::fromStdString(password));
        QTest::keyClicks(edit("NEWPASSWORDSLE"), fresh);
        edit("RETYPEPASSWORDSLE")->setFocus();
        QTest::keyClicks(edit("RETYPEPASSWORDSLE"), fresh);
        edit("SLENEWUSER")->setFocus();
        QTest::keyClicks(edit("SLENEWUSER"), name);
        d->findChild<QPushButton*>("PBTAMAM")->click();
    };
    std::vector<QString> captions;
    run("ADDNEWUSER", [&](QDialog* d) {
        captions.push_back(d->windowTitle());
        fill(d, "sekiz", "mert");
    });
    EXPECT_TRUE(checkLogin(paths::folders().GCPROGDIR, "mert", "sekiz").ok);
    EXPECT_TRUE(checkLogin(paths::folders().GCPROGDIR, settingValues().defaultUserName, password).ok);

    run("CHANGEUANDP", [&](QDialog* d) {
        captions.push_back(d->windowTitle());
        fill(d, "dokuz", "ayse");
    });
    EXPECT_TRUE(checkLogin(paths::folders().GCPROGDIR, "AYSE", "DOKUZ").ok);
    EXPECT_FALSE(checkLogin(paths::folders().GCPROGDIR, settingValues().defaultUserName, password).found);
    EXPECT_EQ(captions, (std::vector<QString>{"Add New User", "User Name and Pasword Change"}));
    EXPECT_TRUE(stillOpen(open));
    EXPECT_TRUE(ui_->messages().empty());
}

// About opens its own dialog, shows a fixed title and text, and leaves the data window open.
TEST_F(MaintenanceCommandsTest, AboutShowsTheMaintenanceTitleAndClosesNothing) {
    QPointer<DataWindow> open = openWindow();
    QString title, text;
    run("HAKKINDA", [&](QDialog* d) {
        title = d->windowTitle();
        text = d->findChild<QLabel*>("FIXEDTEXT1")->text();
        d->findChild<QPushButton*>("PB_OK")->click();
    });
    EXPECT_EQ(title, "About...");
    EXPECT_EQ(text, "  TARVO_Bak 1.0");
    EXPECT_TRUE(stillOpen(open));
}

// With no dialog registered, each command closes the open window and reports that it is not
// available yet. Once a factory is registered for GLOBAL_FORMULAS, that dialog runs modally
// centred on the shell and is deleted after it closes.
TEST_F(MaintenanceCommandsTest, DialogFramedEditorsCloseTheWindowsAndWaitForTheirDialog) {
    for (const char* command : {"BMEDITWIN", "HTKODEDITWIN", "GLOBAL_FORMULAS", "YMS_FORMULAS", "KRVFTP"}) {
        // Clears the previous command's messages so each command's count starts at zero.
        ui_->clear();
        QPointer<DataWindow> open = openWindow();
        shell_->action(command)->trigger();
        EXPECT_FALSE(stillOpen(open)) << command;
        ASSERT_EQ(ui_->messages().size(), 1u) << command;
        EXPECT_NE(ui_->messages()[0].text.find("not available yet"), std::string::npos);
    }
    QPointer<QDialog> made;
    shell::registerMaintenanceDialog("GLOBAL_FORMULAS", [&](SSHELLWINDOW& owner) {
        made = new QDialog(&owner);
        made->setObjectName("GLOBAL_FORMULAS_WIN");
        made->resize(200, 100);
        return made.data();
    });
    QPointer<DataWindow> open = openWindow();
    QPoint centre;
    run("GLOBAL_FORMULAS", [&](QDialog* d) {
        centre = d->geometry().center();
        d->accept();
    });
    EXPECT_FALSE(stillOpen(open));
    EXPECT_TRUE(made.isNull());  // run modally, then deleted
    EXPECT_TRUE(shell_->GETDATAWINDOWS().empty());
    // Centring is checked horizontally only, within 2 pixels of the shell's centre.
    EXPECT_LE(std::abs(centre.x() - shell_->geometry().center().x()), 2);
}

// The settings command opens Ayarlar_Dlg_Wind. The help file is the maintenance one, joined onto
// the program folder.
TEST_F(MaintenanceCommandsTest, SettingsOpenFromTheMenuAndTheHelpFileIsTheMaintenanceOne) {
    QString name;
    run("OAYARYAP", [&](QDialog* d) {
        name = d->objectName();
        d->findChild<QPushButton*>("PBIPTAL")->click();
    });
    EXPECT_EQ(name, "Ayarlar_Dlg_Wind");
    EXPECT_EQ(shellState().helpFile, paths::join(paths::folders().GCPROGDIR, "TARVO_Bak10E.chm"));
}

}  // namespace

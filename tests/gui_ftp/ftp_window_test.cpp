// The "Program Update Interface" window against our FTP server on
// 127.0.0.1: settings, connect and disconnect, what the lists show, the
// update check, downloads and uploads, and commands asked mid-transfer.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>

#include "foundation/ftp_settings.h"
#include "foundation/server_account.h"
#include "foundation/settings_store.h"
#include "platform/gui/qtext.h"
#include "platform/paths/paths.h"
#include "platform/ui/pump.h"
#include "shell/shell_state.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"
#include "support/without_write_access.h"
#include "support/test_server.h"
#include "update/ftp_window.h"
#include "update/my_list_view.h"

namespace tarvo {
namespace {

// The setup file's name on the server and in the setup folder. The lists and the update check look
// for this name, so other.txt on the server stays out of the list.
constexpr const char* kSetup = "KRV_Lun27-setup.exe";

// Sets a file's modification time to an hour (noon unless told) UTC of a day.
void setDay(const paths::Path& path, int y, int m, int d, int hour = 12) {
    // The zero-initialised tm leaves minutes and seconds at 0. tm_year counts from 1900 and tm_mon
    // from 0, so setDay(p, 2024, 5, 6) gives tm_year 124, tm_mon 4, tm_mday 6 and tm_hour 12.
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = hour;
    // timegm reads the fields as UTC rather than local time, so the dates the window compares do
    // not move with the machine's time zone.
    const timespec when{timegm(&tm), 0};
    // utimensat takes the access time first and the modification time second; both are set to the
    // same moment.
    const timespec times[2] = {when, when};
    // AT_FDCWD with flags 0 resolves a relative path against the current folder and follows a
    // symlink. A failing ASSERT here returns only from setDay, not from the test.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path.native();
}

// Each test gets fresh temporary folders and a scripted UI that records message boxes instead of
// showing them. It also gets a local FTP server serving folders_/ftp, with the account settings
// pointed at that server.
class FtpWindowTest : public ::testing::Test {
public:
    void SetUp() override {
        // The settings are reset in SetUp and again in TearDown, so an account, host or cipher
        // value left by one test never reaches the next.
        resetSettingValues();
        // The body is 5000 bytes cycling through 'a' to 'w' (23 letters, so byte 23 is 'a' again).
        // A byte-for-byte compare then catches a shifted or cut download. The 5000 is the size the
        // listings show.
        body_ = std::string(5000, 'n');
        for (std::size_t i = 0; i < body_.size(); ++i) body_[i] = char('a' + i % 23);
        // The server's root folder public_html holds the setup file and other.txt; the second file
        // shows that the list keeps only the setup file.
        ASSERT_TRUE(test::writeFile(folders_.path("ftp/public_html/" + std::string(kSetup)), body_));
        ASSERT_TRUE(test::writeFile(folders_.path("ftp/public_html/other.txt"), "x"));
        // The server's setup file is dated 6 May 2024, noon UTC: the date every update-check case
        // compares against.
        setDay(folders_.path("ftp/public_html/" + std::string(kSetup)), 2024, 5, 6);
        // The server starts only after its files are written; it serves folders_/ftp and logs to
        // ftp.log.
        server_ = std::make_unique<test::TestServer>("ftp_server.py", folders_.path("ftp"), folders_.path("ftp.log"));
        // A port of 0 or less means the server did not come up, and every later step would fail on
        // connect.
        ASSERT_GT(server_->port(), 0);
        // The host carries an explicit port, because the test server listens on whatever port it
        // was given.
        account("tester", "T3st!pass", "127.0.0.1:" + std::to_string(server_->port()));
        // The installed program, named as it is installed (no ".EXE").
        ASSERT_TRUE(test::writeFile(folders_.path("prog/tarvo"), "program"));
        // The installed program is dated 1 May, before the server's file, so by default Get
        // Updates treats the server's setup as newer and downloads it.
        setDay(folders_.path("prog/tarvo"), 2024, 5, 1);
        // The settings file lies beside the program. The setup folder does not exist yet; opening
        // the window creates it, as the first test checks.
        places_.settingsFile = folders_.path("prog/KRVFTP.INI");
        places_.programFile = folders_.path("prog/tarvo");
        places_.setupFolder = folders_.path("KRV-Setup");
    }
    void TearDown() override { resetSettingValues(); }

    // Only the stored form of the password goes into the settings, made with the current
    // ftpCipherKey. Tests call this before open(), so the new window reads the account when it is
    // built.
    void account(const std::string& user, const std::string& password, const std::string& host) {
        SettingValues& v = settingValues();
        v.serverUserName = user;
        v.serverPasswordStored = storedPassword(password, v.ftpCipherKey);
        v.ftpHost = host;
    }
    // Each call builds a new window with no parent and the fixture's places. The saved-settings
    // test relies on that, because each new window reads the settings again.
    std::unique_ptr<FTPWIN> open() { return std::make_unique<FTPWIN>(nullptr, places_); }

    template <class T>
    static T* child(FTPWIN& w, const char* name) {
        // The widget is found by its object name. EXPECT_NE records a failure naming the missing
        // widget.
        T* c = w.findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static bool enabled(FTPWIN& w, const char* name) { return child<QPushButton>(w, name)->isEnabled(); }
    static std::string field(FTPWIN& w, const char* name) { return gui::fromQ(child<QLineEdit>(w, name)->text()); }
    // Connect, Disconnect, Get Updates enabled.
    static std::string buttons(FTPWIN& w) {
        // One letter per button, or '-' when it is disabled. "C--" is the disconnected state;
        // "-DG" is connected, with Disconnect and Get Updates enabled.
        return std::string(enabled(w, "FTPCONNECT") ? "C" : "-") + (enabled(w, "FTPDISCONNECT") ? "D" : "-") +
               (enabled(w, "FTPGUNCELLE") ? "G" : "-");
    }
    // The test's view of the downloaded setup file in the setup folder, compared with body_ or
    // with the earlier copy's text.
    std::string setupCopy() const { return test::readFile(folders_.path("KRV-Setup/" + std::string(kSetup))); }

    // The temporary root under which the ftp, www, prog, setup and cwd folders of every test are
    // made.
    test::TempFolders folders_;
    // Records each message box with its caption, text, icon and buttons, and answers questions
    // with whatever the test set.
    test::ScopedScriptedUi ui_;
    // Held by pointer so that a test can destroy the server in the middle of a transfer.
    std::unique_ptr<test::TestServer> server_;
    // The paths handed to each window: settings file, installed program and setup folder.
    FtpWindowPlaces places_;
    // The 5000-byte patterned content of the server's setup file, filled in SetUp.
    std::string body_;
};

// Opening alone fills the fields from the account, masks the password, makes the server field
// read-only and creates the setup folder. It writes no settings file.
TEST_F(FtpWindowTest, OpensWithTheBuiltInAccountAndMakesTheSetupFolder) {
    auto w = open();
    EXPECT_EQ(gui::fromQ(w->windowTitle()), "Program Update Interface");
    EXPECT_EQ(field(*w, "FTPUSER"), "tester");
    EXPECT_EQ(field(*w, "FTPPASSWORD"), "T3st!pass");
    EXPECT_EQ(child<QLineEdit>(*w, "FTPPASSWORD")->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(child<QLineEdit>(*w, "FTPSERVER")->isReadOnly());
    EXPECT_EQ(field(*w, "FTPPROXY"), "");
    EXPECT_FALSE(child<QCheckBox>(*w, "USEHTTP")->isChecked());
    EXPECT_EQ(field(*w, "CURDIR"), "public_html");
    EXPECT_EQ(w->statusText(), "No connection");
    EXPECT_EQ(buttons(*w), "C--");
    EXPECT_TRUE(std::filesystem::is_directory(places_.setupFolder.fs()));
    // LOCALDIR is compared with the canonical path, so the window shows the setup folder with
    // symlinks and relative parts resolved.
    EXPECT_EQ(w->LOCALDIR(), paths::Path(std::filesystem::canonical(places_.setupFolder.fs())));
    EXPECT_EQ(w->LOCALBOX()->rowCountShown(), 0);
    EXPECT_FALSE(std::filesystem::exists(places_.settingsFile.fs()));  // opening writes no settings
    EXPECT_TRUE(ui_->messages().empty());
}

TEST_F(FtpWindowTest, ConnectListsOnlyTheSetupFileAndDisconnectEmptiesTheList) {
    auto w = open();
    w->FTPCONNECT();
    // On failure the stream shows the first message box's text, which names the cause.
    ASSERT_TRUE(w->connectedFlag()) << (ui_->messages().empty() ? "" : ui_->messages()[0].text);
    EXPECT_EQ(w->statusText(), "Connected");
    EXPECT_EQ(buttons(*w), "-DG");
    // The folder as the server names it, as every later listing shows it.
    EXPECT_EQ(field(*w, "CURDIR"), "/public_html");
    // Only one row, though other.txt is in the same folder.
    ASSERT_EQ(w->FILEBOX()->rowCountShown(), 1);
    EXPECT_EQ(w->FILEBOX()->row(0).namePart, "KRV_Lun27-setup");
    EXPECT_EQ(w->FILEBOX()->row(0).ext, "exe");
    // The date is shown as day/month/year: 06/05/2024 is the 6 May that setDay gave the file.
    EXPECT_EQ(w->FILEBOX()->row(0).date, "06/05/2024");
    std::uint64_t size = 0;
    // Returns the selected row's full name and writes its byte size through the pointer.
    EXPECT_EQ(w->CURRENTREMOTEFILE(false, &size), kSetup);
    EXPECT_EQ(size, 5000u);

    w->FTPCONNECT();  // while connected: nothing
    EXPECT_TRUE(w->connectedFlag());

    // Disconnecting empties the remote list and brings the buttons back to "C--".
    w->FTPDISCONNECT();
    EXPECT_FALSE(w->connectedFlag());
    EXPECT_EQ(w->statusText(), "Disconnected");
    EXPECT_EQ(buttons(*w), "C--");
    EXPECT_EQ(w->FILEBOX()->rowCountShown(), 0);
    EXPECT_TRUE(ui_->messages().empty());
}

TEST_F(FtpWindowTest, AnEmptyFolderFieldTakesTheServersFolder) {
    auto w = open();
    // An empty folder field before connect. After connect the field shows "/", the folder the
    // server reports.
    w->CURDIR("");
    w->FTPCONNECT();
    ASSERT_TRUE(w->connectedFlag());
    EXPECT_EQ(field(*w, "CURDIR"), "/");
    EXPECT_EQ(w->FILEBOX()->rowCountShown(), 0);  // the setup file is one folder down
}

TEST_F(FtpWindowTest, AFailedConnectShowsTheErrorAndDisconnects) {
    // Port 1 on the loopback address has nothing listening, so the connect is refused at once.
    account("tester", "T3st!pass", "127.0.0.1:1");
    auto w = open();
    w->FTPCONNECT();
    EXPECT_FALSE(w->connectedFlag());
    EXPECT_EQ(w->statusText(), "Disconnected");
    EXPECT_EQ(buttons(*w), "C--");
    ASSERT_EQ(ui_->messages().size(), 1u);
    // rfind with position 0 can match only at the start, so this checks that the caption starts
    // with "FTP error", whatever error number follows.
    EXPECT_EQ(ui_->messages()[0].caption.rfind("FTP error", 0), 0u);
    EXPECT_EQ(ui_->messages()[0].icon, ui::Icon::None);
}

TEST_F(FtpWindowTest, UseHttpWithAnUnreachableServerFailsToConnect) {
    // With HTTP ticked, the host is used as a URL, and the error number follows "FTP error" in the
    // caption with no space.
    account("tester", "T3st!pass", "http://127.0.0.1:1/upd");  // nothing listens there
    auto w = open();
    child<QCheckBox>(*w, "USEHTTP")->setChecked(true);
    w->FTPCONNECT();
    EXPECT_FALSE(w->connectedFlag());
    EXPECT_EQ(buttons(*w), "C--");
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].caption, "FTP error12029");
    EXPECT_EQ(ui_->messages()[0].text.rfind("A connection with the server could not be established", 0), 0u)
        << ui_->messages()[0].text;
}

TEST_F(FtpWindowTest, AnEmptyUserMakesConnectDoNothing) {
    // With an empty user name, connect returns before any network step: the status keeps its
    // opening text and no box appears.
    account("", "T3st!pass", "127.0.0.1:" + std::to_string(server_->port()));
    auto w = open();
    w->FTPCONNECT();
    EXPECT_FALSE(w->connectedFlag());
    EXPECT_EQ(w->statusText(), "No connection");
    EXPECT_TRUE(ui_->messages().empty());
}

TEST_F(FtpWindowTest, ExitWhileConnectedClosesTheConnection) {
    auto w = open();
    w->FTPCONNECT();
    ASSERT_TRUE(w->connectedFlag());
    // OKBUTTON exits the window and closes the connection. Both the window's flag and the
    // connection object report it closed, and the dialog result is 0.
    w->OKBUTTON();
    EXPECT_FALSE(w->connectedFlag());
    EXPECT_FALSE(w->connection()->connected());
    EXPECT_EQ(w->result(), 0);
}

TEST_F(FtpWindowTest, FolderFieldsShowLongTextsShortened) {
    auto w = open();
    // The 40-character local folder is shown whole. The 41-character remote folder is shown with a
    // leading "...", while the CURDIR() getter still returns the full text.
    const std::string forty(40, 'f');
    w->LOCALDIR(paths::Path(forty));
    EXPECT_EQ(field(*w, "LOCALDIR"), forty);
    w->CURDIR("g" + forty);
    EXPECT_EQ(field(*w, "CURDIR"), "...g" + forty);
    EXPECT_EQ(w->CURDIR(), "g" + forty);
}

TEST_F(FtpWindowTest, SavedSettingsAreReadBackAndAForeignAccountIsRewritten) {
    {
        auto w = open();
        child<QLineEdit>(*w, "FTPPROXY")->setText(" proxy:3128");
        child<QCheckBox>(*w, "USEHTTP")->setChecked(true);
        // The inner scope destroys the window before the file is read, so the check sees what
        // SAVESETUP wrote.
        w->SAVESETUP();
    }
    const std::string saved = test::readFile(places_.settingsFile);
    EXPECT_EQ(saved.find("T3st!pass"), std::string::npos);  // only the stored form
    // The line must hold the stored form made with the key the test passes, followed by CRLF.
    EXPECT_NE(saved.find("PASSWORD=" + storedPassword("T3st!pass", "mqz") + "\r\n"), std::string::npos) << saved;
    {
        auto w = open();
        // The leading space in the proxy text survives the round trip through the file.
        EXPECT_EQ(field(*w, "FTPPROXY"), " proxy:3128");
        EXPECT_TRUE(child<QCheckBox>(*w, "USEHTTP")->isChecked());
    }
    // USEHTTP 2 ticks the box too.
    SETINISTRING("FTP", "USEHTTP", places_.settingsFile, "2");
    EXPECT_TRUE(child<QCheckBox>(*open(), "USEHTTP")->isChecked());

    // A different user in the file is taken as another account. The next window shows the built-in
    // user, drops the proxy and unticks HTTP, and the file is rewritten.
    SETINISTRING("FTP", "USER", places_.settingsFile, "someone");
    {
        auto w = open();
        EXPECT_EQ(field(*w, "FTPUSER"), "tester");
        EXPECT_EQ(field(*w, "FTPPROXY"), "");
        EXPECT_FALSE(child<QCheckBox>(*w, "USEHTTP")->isChecked());
    }
    const FtpSetup rewritten = GETFTPSETUP(places_.settingsFile);
    // The rewritten file holds the built-in user in slot 0. Slots 4 and 5 read back empty and "0",
    // matching the cleared proxy and the unticked box.
    EXPECT_EQ(rewritten[0], "tester");
    EXPECT_EQ(rewritten[4], "");
    EXPECT_EQ(rewritten[5], "0");
}

TEST_F(FtpWindowTest, GetUpdatesDownloadsANewerSetupFileWithTheAdvice) {
    auto w = open();
    w->FTPCONNECT();
    ASSERT_TRUE(w->connectedFlag());
    std::vector<int> bar;
    // The pump is called during the transfer; the lambda records the progress bar's value at each
    // call.
    ui::setPump([&] { bar.push_back(w->FTPBAR()->value()); });
    w->FTPGUNCELLE();
    ui::setPump(nullptr);
    EXPECT_EQ(setupCopy(), body_);
    EXPECT_EQ(w->lastProgressMaximum(), 4);  // 5000 bytes: range 1..4
    EXPECT_EQ(w->FTPBAR()->value(), w->FTPBAR()->minimum() - 1);  // reset
    EXPECT_EQ(w->statusText(), "File received");
    ASSERT_EQ(w->LOCALBOX()->rowCountShown(), 1);
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].caption, "Status...");
    EXPECT_EQ(ui_->messages()[0].text, "After exiting the program, pass to the <" + paths::shown(places_.setupFolder) +
                                           "> directory,\r\nreinstall the program by running the downloaded "
                                           "<Setup> file...");
    // After a good download only the setup file remains; the ".part~" temporary name is gone.
    EXPECT_FALSE(std::filesystem::exists((places_.setupFolder / kSetup).withSuffix(".part~").fs()));
    // The list refreshed after the download names the folder as the connect did.
    EXPECT_EQ(field(*w, "CURDIR"), "/public_html");
}

TEST_F(FtpWindowTest, SettingsSavedAfterMovingAboutAreTheAccountsAndKeepTheProxy) {
    {
        auto w = open();
        w->FTPCONNECT();
        ASSERT_TRUE(w->connectedFlag());
        // A download also refreshes the remote list. The folder saved next is "public_html",
        // without the leading slash the server's listing shows.
        w->FTPGETFILE();  // refreshes the remote list
        child<QLineEdit>(*w, "FTPPROXY")->setText("proxy:3128");
        w->SAVESETUP();
    }
    EXPECT_EQ(GETFTPSETUP(places_.settingsFile)[2], "public_html");
    auto w = open();
    EXPECT_EQ(field(*w, "FTPPROXY"), "proxy:3128");  // not taken for a foreign account and rewritten
    EXPECT_EQ(field(*w, "CURDIR"), "public_html");
}

// A link planted under the temporary name the download once used must not
// carry the download out of the setup folder, nor become the setup file.
TEST_F(FtpWindowTest, ALinkInTheSetupFolderDoesNotRedirectTheDownload) {
    // The link's target lies outside the setup folder, and its text must still read "precious"
    // after the download.
    const paths::Path outside = folders_.path("outside/precious.txt");
    ASSERT_TRUE(test::writeFile(outside, "precious"));
    const paths::Path link = (places_.setupFolder / kSetup).withSuffix(".part~");
    std::filesystem::create_directories(places_.setupFolder.fs());
    std::filesystem::create_symlink(outside.fs(), link.fs());
    auto w = open();
    w->FTPCONNECT();
    ASSERT_TRUE(w->connectedFlag());
    // The download must write a regular file with the full body in the setup folder, neither
    // through the link nor as the link.
    w->FTPGETFILE();
    EXPECT_EQ(test::readFile(outside), "precious");
    const paths::Path copy = places_.setupFolder / kSetup;
    EXPECT_FALSE(std::filesystem::is_symlink(copy.fs()));
    EXPECT_EQ(setupCopy(), body_);
    // Not the program's own: left as it was.
    EXPECT_TRUE(std::filesystem::is_symlink(link.fs()));
    EXPECT_EQ(paths::Path(std::filesystem::read_symlink(link.fs())), outside);
}

TEST_F(FtpWindowTest, AFailedDownloadSaysSoOnTheStatusLine) {
    auto w = open();
    w->FTPCONNECT();
    ASSERT_TRUE(w->connectedFlag());
    // Gone from the server after the list was read.
    std::filesystem::remove(folders_.path("ftp/public_html/" + std::string(kSetup)).fs());
    w->FTPGETFILE();
    EXPECT_EQ(w->statusText(), std::string("File ") + kSetup + " could not be received");
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].caption.rfind("FTP error", 0), 0u);
    // A failed download leaves no setup file behind, not even a partial one.
    EXPECT_FALSE(std::filesystem::exists((places_.setupFolder / kSetup).fs()));
}

TEST_F(FtpWindowTest, UpdateCheckByFileDates) {
    const paths::Path local = places_.setupFolder / kSetup;
    // Each case sets the program's time and an optional earlier download. The window then decides
    // whether to fetch the server's file, dated 6 May at noon.
    const struct {
        const char* what;
        int programDay;  // of May 2024; the server's file is of the 6th, noon
        int programHour;
        int localDay;    // 0: no local setup file
        const char* message;  // "" : downloaded
    } cases[] = {
        {"no local setup file", 6, 12, 0, ""},
        {"program of the server's hour", 6, 12, 1, "Your program is up to date ..."},
        // Dates and times are compared, not days.
        {"program of the server's day, earlier", 6, 8, 1, ""},
        {"local setup as new", 1, 12, 7, " setup file is update..."},
        {"both older", 1, 12, 2, ""},
    };
    // Each case starts from an empty setup folder and a new window, so one case's download cannot
    // count as another case's earlier copy.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(places_.setupFolder.fs());
        std::filesystem::create_directories(places_.setupFolder.fs());
        if (c.localDay) {
            ASSERT_TRUE(test::writeFile(local, "old"));
            setDay(local, 2024, 5, c.localDay);
        }
        // The program dated 6 May at 08:00 is older than the server's 12:00 file and gets a
        // download. At 12:00, the same moment, the program counts as up to date.
        setDay(places_.programFile, 2024, 5, c.programDay, c.programHour);
        ui_->clear();
        auto w = open();
        w->FTPCONNECT();
        ASSERT_TRUE(w->connectedFlag());
        w->FTPGETFILE();
        ASSERT_EQ(ui_->messages().size(), 1u);
        // An empty message marks a case that expects the download and a "Status..." box; any other
        // text must appear in a warning, with the old copy kept.
        if (*c.message == 0) {
            EXPECT_EQ(setupCopy(), body_);
            EXPECT_EQ(ui_->messages()[0].caption, "Status...");
        } else {
            EXPECT_EQ(setupCopy(), "old");
            EXPECT_EQ(ui_->messages()[0].caption, "Warning...");
            EXPECT_NE(ui_->messages()[0].text.find(c.message), std::string::npos) << ui_->messages()[0].text;
        }
    }
}

// No setup file on the server: nothing to compare, so nothing is called
// current, with or without an earlier download.
TEST_F(FtpWindowTest, NoSetupFileOnTheServerIsSaidAsSuch) {
    // Both with and without an earlier download, the same warning must appear; neither case may
    // report the program as current.
    for (const bool earlier : {true, false}) {
        SCOPED_TRACE(earlier);
        std::filesystem::remove_all(places_.setupFolder.fs());
        if (earlier) {
            ASSERT_TRUE(test::writeFile(places_.setupFolder / kSetup, "old"));
        }
        ui_->clear();
        auto w = open();
        // The root folder holds no setup file (it is one folder down), so the list is empty after
        // connect.
        w->CURDIR("/");
        w->FTPCONNECT();
        ASSERT_EQ(w->FILEBOX()->rowCountShown(), 0);
        w->FTPGETFILE();
        ASSERT_EQ(ui_->messages().size(), 1u);
        EXPECT_EQ(ui_->messages()[0].caption, "Warning...");
        EXPECT_EQ(ui_->messages()[0].text, std::string(kSetup) + " is not in the server's folder.\r\nNothing was downloaded ...");
    }
}

// The server's listing fails (FTP MLSD answered 426, an HTTP listing page
// answered 500, a redirect to a host that answers 401): the cause is shown
// at connect, and Get Updates says it cannot compare instead of calling the
// earlier download current.
// A download cut part way is one failure and says so in one box.
TEST_F(FtpWindowTest, ADownloadCutPartWayIsSaidOnce) {
    const paths::Path remote = folders_.path("ftp/public_html/" + std::string(kSetup));
    // 4 << 20 is 4 MiB, large enough for the transfer to still be running when the first pump
    // arrives.
    ASSERT_TRUE(test::writeFile(remote, std::string(4 << 20, 'b')));
    setDay(remote, 2024, 5, 6);
    auto w = open();
    w->FTPCONNECT();
    ASSERT_TRUE(w->connectedFlag());
    int pumps = 0;
    ui::setPump([&] {
        // On the first pump the server object is destroyed mid-transfer. Later pumps leave the
        // already empty pointer alone.
        if (++pumps == 1) server_.reset();
    });
    w->FTPGETFILE();
    ui::setPump(nullptr);
    EXPECT_EQ(w->statusText(), std::string("File ") + kSetup + " could not be received");
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].caption.rfind("FTP error", 0), 0u) << ui_->messages()[0].caption;
    EXPECT_FALSE(std::filesystem::exists((places_.setupFolder / kSetup).fs()));
}

TEST_F(FtpWindowTest, AFailedListingShowsItsCauseAndNothingCountsAsCurrent) {
    // A second server started with --fail-listings, sharing the ftp folder but with its own log.
    test::TestServer failing("ftp_server.py", folders_.path("ftp"), folders_.path("failing.log"), {"--fail-listings"});
    ASSERT_GT(failing.port(), 0);
    ASSERT_TRUE(test::writeFile(folders_.path("www/public_html/" + std::string(kSetup)), body_));
    test::TestServer web("http_server.py", folders_.path("www"), folders_.path("www.log"));
    ASSERT_GT(web.port(), 0);
    // Base URL of the HTTP test server; the /status/500 and /redirect/auth paths are what the HTTP
    // cases ask for.
    const std::string webBase = "http://127.0.0.1:" + std::to_string(web.port());
    const struct {
        const char* what;
        std::string host;
        bool http;
        const char* cause;  // in the box's text
    } cases[] = {
        {"MLSD answered 426", "127.0.0.1:" + std::to_string(failing.port()), false, "426"},
        {"listing page answered 500", webBase + "/status/500", true, "status 500"},
        {"redirect to a host answering 401", webBase + "/redirect/auth", true, "status 401"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier download, dated after the server's file.
        ASSERT_TRUE(test::writeFile(places_.setupFolder / kSetup, "old"));
        setDay(places_.setupFolder / kSetup, 2024, 5, 7);
        account("tester", "T3st!pass", c.host);
        ui_->clear();
        auto w = open();
        child<QCheckBox>(*w, "USEHTTP")->setChecked(c.http);
        w->FTPCONNECT();
        ASSERT_TRUE(w->connectedFlag());
        // The connect still succeeds even though the list could not be read; only the status line
        // and one box tell of the failure.
        EXPECT_EQ(w->statusText(), "The folder list could not be read");
        ASSERT_EQ(ui_->messages().size(), 1u);
        EXPECT_EQ(ui_->messages()[0].caption.rfind("FTP error", 0), 0u);
        EXPECT_NE(ui_->messages()[0].text.find(c.cause), std::string::npos) << ui_->messages()[0].text;
        // A listing is no download: the message does not name RETR.
        EXPECT_EQ(ui_->messages()[0].text.find("RETR"), std::string::npos) << ui_->messages()[0].text;
        ui_->clear();
        w->FTPGUNCELLE();
        ASSERT_EQ(ui_->messages().size(), 1u);
        EXPECT_EQ(ui_->messages()[0].caption, "Warning...");
        EXPECT_EQ(ui_->messages()[0].text,
                  "The list of the server's folder could not be read, so the setup file cannot be compared.\r\n"
                  "Nothing was downloaded ...");
        EXPECT_EQ(setupCopy(), "old");
    }
}

// A download that cannot be written says so once, naming the file or folder
// in the user's letters and the system's reason, and the status line says
// the file was not received.
TEST_F(FtpWindowTest, AFolderWhereTheFileGoesFailsTheDownloadWithoutHarm) {
    // A folder with the setup file's name stands where the download would be written.
    std::filesystem::create_directories((places_.setupFolder / kSetup).fs());
    auto w = open();
    w->FTPCONNECT();
    w->FTPGETFILE();
    EXPECT_EQ(w->statusText(), std::string("File ") + kSetup + " could not be received");
    // The window's connection keeps the error number that the caption then shows.
    EXPECT_EQ(w->connection()->ERROR(), 12016);
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].caption, "FTP error12016");
    EXPECT_EQ(ui_->messages()[0].text, std::string("The file ") + kSetup + " could not be written: " +
                                           paths::shown(places_.setupFolder / kSetup) + ": " + std::strerror(EISDIR));
    EXPECT_TRUE(std::filesystem::is_directory((places_.setupFolder / kSetup).fs()));
}

TEST_F(FtpWindowTest, AReadOnlySetupFolderIsNamedWithTheSystemsReason) {
    std::filesystem::create_directories(places_.setupFolder.fs());
    // The lambda joins the status and every box's caption and text into one string, so a single
    // compare checks them all. "not connected" marks a failed connect.
    const std::string seen = test::runWithoutWriteAccess(folders_.root(), places_.setupFolder, [&] {
        ui_->clear();
        auto w = open();
        w->FTPCONNECT();
        if (!w->connectedFlag()) return std::string("not connected");
        w->FTPGETFILE();
        std::string out = w->statusText();
        for (const auto& m : ui_->messages()) out += "|" + m.caption + "|" + m.text;
        return out;
    });
    // The lambda never returns an empty string, so an empty result can only come from the helper.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen, std::string("File ") + kSetup + " could not be received|FTP error12016|The file " + kSetup +
                        " could not be written: " + paths::shown(places_.setupFolder) + ": " + std::strerror(EACCES));
    EXPECT_FALSE(std::filesystem::exists((places_.setupFolder / kSetup).fs()));
}

TEST_F(FtpWindowTest, ASetupFolderThatCannotBeMadeIsNamedAndNothingIsDownloaded) {
    // A plain file stands where the setup folder should be made.
    ASSERT_TRUE(test::writeFile(places_.setupFolder, "not a folder"));
    const auto before = std::filesystem::current_path();
    std::filesystem::create_directories(folders_.path("cwd").fs());
    // The current folder is moved to an empty one. The check that it is still empty shows that the
    // window did not write the download into the current folder instead.
    std::filesystem::current_path(folders_.path("cwd").fs());
    auto w = open();
    const std::string problem = "The folder " + paths::shown(places_.setupFolder) + " cannot be used: a file is in its place";
    // The problem is known at opening and shown on the status line before any connect.
    EXPECT_EQ(w->statusText(), problem);
    w->FTPCONNECT();
    ASSERT_TRUE(w->connectedFlag());
    w->FTPGUNCELLE();
    // The current folder is restored before the message checks, so a failed check does not leave
    // later tests in the cwd folder.
    std::filesystem::current_path(before);
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].caption, "Error...");
    EXPECT_EQ(ui_->messages()[0].text, problem + "\r\nThe setup file is not downloaded ...");
    EXPECT_TRUE(std::filesystem::is_empty(folders_.path("cwd").fs()));
    EXPECT_EQ(test::readFile(places_.setupFolder), "not a folder");
}

// A new build put on the server while the window shows the old list is not
// the file listed: the download is refused, the earlier copy kept, and the
// list shown as the server has it now, so that Get Updates fetches it.
TEST_F(FtpWindowTest, AFileReplacedOnTheServerAfterListingIsRefusedAndTheListRefreshed) {
    ASSERT_TRUE(test::writeFile(places_.setupFolder / kSetup, "old"));
    setDay(places_.setupFolder / kSetup, 2024, 5, 2);
    auto w = open();
    w->FTPCONNECT();
    ASSERT_TRUE(w->connectedFlag());
    // The list read at connect shows the 5000 bytes the server had then.
    ASSERT_EQ(w->FILEBOX()->row(0).sizeText, "5000");
    const std::string replaced(7300, 'r');
    // The server's file becomes 7300 bytes with the same date after the list was read, so only its
    // size differs from what was listed.
    ASSERT_TRUE(test::writeFile(folders_.path("ftp/public_html/" + std::string(kSetup)), replaced));
    setDay(folders_.path("ftp/public_html/" + std::string(kSetup)), 2024, 5, 6);
    w->FTPGETFILE();
    EXPECT_EQ(setupCopy(), "old");
    EXPECT_EQ(w->statusText(), std::string("File ") + kSetup + " could not be received");
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].caption, "FTP error12003");
    EXPECT_EQ(ui_->messages()[0].text,
              std::string(kSetup) + " on the server grew past the 5000 bytes listed; the download was stopped");
    ASSERT_EQ(w->FILEBOX()->rowCountShown(), 1);
    EXPECT_EQ(w->FILEBOX()->row(0).sizeText, "7300");

    ui_->clear();
    // The refreshed list now shows 7300, so the second download fetches the new file and succeeds.
    w->FTPGETFILE();
    EXPECT_EQ(setupCopy(), replaced);
    EXPECT_EQ(w->statusText(), "File received");
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].caption, "Status...");
    EXPECT_FALSE(std::filesystem::exists((places_.setupFolder / kSetup).withSuffix(".part~").fs()));
}

// Bent servers: a SIZE reply other than the file, a file replaced after the
// list was read or between SIZE and RETR, a server without SIZE. A byte
// count other than the listed and the announced size is a failed download:
// the earlier copy stays byte for byte, nothing else is left in the folder,
// and the box says what came. Only a file of both sizes is received.
TEST_F(FtpWindowTest, ADownloadOfAnotherSizeThanListedAndAnnouncedKeepsTheEarlierCopy) {
    const std::string remote = "ftp/public_html/" + std::string(kSetup);
    // Each case starts a server with its own options and may replace the server's file. An earlier
    // copy must survive any failure byte for byte.
    const struct {
        const char* what;
        std::vector<std::string> options;
        // Zero leaves the server's file as it was listed.
        std::size_t afterListing;  // the server's file is replaced by one of this size after the list was read
        std::size_t atRetr;        // ... or by one of this size between SIZE and RETR
        const char* caption;       // "Status..." when the file is received
        std::string text;
        // The size the list shows after the download attempt; it differs from "5000" only where
        // the window refreshed the list from a replaced file.
        const char* listedAfter;
    } cases[] = {
        {"as listed and announced", {}, 0, 0, "Status...", "", "5000"},
        {"no SIZE, as listed", {"--no-size"}, 0, 0, "Status...", "", "5000"},
        // libcurl alone stops at the SIZE reply's count and calls it done.
        {"SIZE smaller than the file", {"--size-offset", "-1000"}, 0, 0, "FTP error12003",
         "The server sent more bytes than it announced: the server announced 4000 bytes and sent 5000", "5000"},
        {"SIZE larger than the file", {"--size-offset", "1000"}, 0, 0, "FTP error12030",
         "The connection with the server was ended: the server announced 6000 bytes and sent 5000", "5000"},
        // (A longer one: AFileReplacedOnTheServerAfterListingIsRefusedAndTheListRefreshed.)
        {"replaced after listing, shorter", {}, 3000, 0, "FTP error12030",
         std::string(kSetup) + " came with 3000 bytes, not the 5000 listed", "3000"},
        {"replaced between SIZE and RETR, shorter", {"--swap-at-retr"}, 0, 3000, "FTP error12030",
         "The connection with the server was ended: the server announced 5000 bytes and sent 3000", "5000"},
        {"replaced between SIZE and RETR, longer", {"--swap-at-retr"}, 0, 7300, "FTP error12003",
         "The server sent more bytes than it announced: the server announced 5000 bytes and sent 7300", "5000"},
        // Nothing announced: the listed size alone holds the file.
        {"no SIZE, replaced after listing, longer", {"--no-size"}, 7300, 0, "FTP error12003",
         std::string(kSetup) + " on the server grew past the 5000 bytes listed; the download was stopped", "7300"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(test::writeFile(folders_.path(remote), body_));
        setDay(folders_.path(remote), 2024, 5, 6);
        // The file of this size is written beside the setup file under a ".next" suffix, for the
        // server run with --swap-at-retr.
        if (c.atRetr) {
            ASSERT_TRUE(test::writeFile(folders_.path(remote + ".next"), std::string(c.atRetr, 'r')));
        }
        ASSERT_TRUE(test::writeFile(places_.setupFolder / kSetup, "old"));
        setDay(places_.setupFolder / kSetup, 2024, 5, 2);
        // A new server for each case, with the case's options; the account is pointed at its port.
        test::TestServer bent("ftp_server.py", folders_.path("ftp"), folders_.path("bent.log"), c.options);
        ASSERT_GT(bent.port(), 0);
        account("tester", "T3st!pass", "127.0.0.1:" + std::to_string(bent.port()));
        ui_->clear();
        auto w = open();
        w->FTPCONNECT();
        ASSERT_TRUE(w->connectedFlag());
        ASSERT_EQ(w->FILEBOX()->row(0).sizeText, "5000");
        if (c.afterListing) {
            ASSERT_TRUE(test::writeFile(folders_.path(remote), std::string(c.afterListing, 'r')));
            setDay(folders_.path(remote), 2024, 5, 6);
        }
        w->FTPGETFILE();
        // A case counts as received only when its caption is "Status...".
        const bool received = std::string(c.caption) == "Status...";
        EXPECT_EQ(setupCopy(), received ? body_ : "old");
        EXPECT_EQ(w->statusText(), received ? std::string("File received")
                                            : std::string("File ") + kSetup + " could not be received");
        ASSERT_EQ(ui_->messages().size(), 1u);
        EXPECT_EQ(ui_->messages()[0].caption, c.caption);
        if (!received) {
            EXPECT_EQ(ui_->messages()[0].text, c.text);
        }
        // Only the setup file may be in the folder: no temporary or partial file is left by any
        // case.
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(places_.setupFolder.fs()))
            names.push_back(e.path().filename());
        EXPECT_EQ(names, std::vector<std::string>{kSetup});
        ASSERT_EQ(w->FILEBOX()->rowCountShown(), 1);
        EXPECT_EQ(w->FILEBOX()->row(0).sizeText, c.listedAfter);
        // Exiting closes the connection before the case's server goes out of scope at the end of
        // the loop body.
        w->OKBUTTON();
        // The ".next" file is removed so that the next case's server does not find it.
        std::filesystem::remove(folders_.path(remote + ".next").fs());
    }
}

TEST_F(FtpWindowTest, ListingTheLocalSideNeverMovesTheCurrentFolder) {
    const auto before = std::filesystem::current_path();
    auto w = open();
    const paths::Path shown = w->LOCALDIR();
    // A folder that does not exist leaves the shown local folder as it was.
    w->__FILLLOCALBOX(folders_.path("no/such/folder"));
    EXPECT_EQ(w->LOCALDIR(), shown);  // a folder that cannot be entered keeps the previous one
    w->__FILLLOCALBOX(folders_.path("prog"));
    EXPECT_EQ(w->LOCALDIR(), paths::Path(std::filesystem::canonical(folders_.path("prog").fs())));
    // Neither the failed nor the successful listing changed the process's current folder.
    EXPECT_EQ(std::filesystem::current_path(), before);
}

// An empty file on the server, listed and announced as such, is no setup:
// the download is refused and told, and the setup file the folder held (or
// none) is what it holds after.
TEST_F(FtpWindowTest, AnEmptySetupFileOnTheServerIsToldAndTheOldOneKept) {
    const paths::Path remote = folders_.path("ftp/public_html/" + std::string(kSetup));
    for (const bool old : {true, false}) {
        SCOPED_TRACE(old ? "a setup file in the folder" : "none in the folder");
        // The server's file is empty and dated as usual, so listing and SIZE both report 0 bytes.
        ASSERT_TRUE(test::writeFile(remote, ""));
        setDay(remote, 2024, 5, 6);
        std::filesystem::remove((places_.setupFolder / kSetup).fs());
        if (old) {
            ASSERT_TRUE(test::writeFile(places_.setupFolder / kSetup, "the good setup"));
            setDay(places_.setupFolder / kSetup, 2024, 5, 2);
        }
        ui_->clear();
        auto w = open();
        w->FTPCONNECT();
        ASSERT_TRUE(w->connectedFlag());
        w->FTPGETFILE();
        EXPECT_EQ(w->statusText(), std::string("File ") + kSetup + " could not be received");
        ASSERT_EQ(ui_->messages().size(), 1u);
        EXPECT_EQ(ui_->messages()[0].caption, "FTP error12003");
        EXPECT_EQ(ui_->messages()[0].text, std::string(kSetup) +
                                               " on the server is empty: an empty file is no setup file, and "
                                               "nothing was written into the setup folder");
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(places_.setupFolder.fs()))
            names.push_back(e.path().filename());
        // The folder holds the earlier setup file if there was one, and otherwise nothing.
        EXPECT_EQ(names, old ? std::vector<std::string>{kSetup} : std::vector<std::string>{});
        if (old) EXPECT_EQ(setupCopy(), "the good setup");
        w->OKBUTTON();
    }
}

TEST_F(FtpWindowTest, ExitAskedMidTransferWaitsForItsEndAndSaysSo) {
    auto w = open();
    w->FTPCONNECT();
    ASSERT_TRUE(w->connectedFlag());
    int pumps = 0;
    std::string statusAfterExit;
    // On the first pump, while the download runs, the lambda asks for another download, then exit,
    // then close, and records the status line at that moment.
    ui::setPump([&] {
        if (++pumps == 1) {
            w->runCommand("FTPGETFILE");     // refused while busy
            w->runCommand("OKBUTTON");       // done when the transfer ends
            w->close();
            statusAfterExit = w->statusText();
        }
    });
    w->FTPGETFILE();
    ui::setPump(nullptr);
    EXPECT_GT(pumps, 0);
    EXPECT_EQ(statusAfterExit, "Waiting for the transfer to end, then the window closes ...");
    // The download that was running finishes in full before the exit takes effect, and the exit
    // then disconnects and clears the busy state.
    EXPECT_EQ(setupCopy(), body_);
    EXPECT_FALSE(w->connectedFlag());
    EXPECT_FALSE(w->busy());
    EXPECT_EQ(w->result(), 0);
}

TEST_F(FtpWindowTest, DisconnectMidTransferStopsItAndKeepsTheOldCopy) {
    ASSERT_TRUE(test::writeFile(places_.setupFolder / kSetup, "old"));
    setDay(places_.setupFolder / kSetup, 2024, 5, 2);
    auto w = open();
    w->FTPCONNECT();
    ASSERT_TRUE(w->connectedFlag());
    int pumps = 0;
    ui::setPump([&] {
        // Clicking Disconnect through the button, on the first pump, stops the running transfer.
        if (++pumps == 1) child<QPushButton>(*w, "FTPDISCONNECT")->click();
    });
    w->FTPGETFILE();
    ui::setPump(nullptr);
    EXPECT_EQ(setupCopy(), "old");
    // The earlier copy and nothing else is left; the stopped download leaves no partial file.
    EXPECT_EQ(std::vector<std::string>{kSetup}, [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(places_.setupFolder.fs()))
            names.push_back(e.path().filename());
        return names;
    }());
    EXPECT_FALSE(w->connectedFlag());
    EXPECT_FALSE(w->busy());
    EXPECT_EQ(w->statusText(), "Transfer stopped, disconnected");
    EXPECT_EQ(buttons(*w), "C--");
    EXPECT_TRUE(ui_->messages().empty());
    // A new connection works as before.
    w->FTPCONNECT();
    ASSERT_TRUE(w->connectedFlag());
    w->FTPGETFILE();
    EXPECT_EQ(setupCopy(), body_);
}

TEST_F(FtpWindowTest, ListColumnsAreWideEnoughForTheSetupFilesTexts) {
    auto w = open();
    w->FTPCONNECT();
    ASSERT_TRUE(w->connectedFlag());
    MYLISTVIEW* list = w->FILEBOX();
    ASSERT_EQ(list->rowCountShown(), 1);
    // For each column of the single row, the column width is at least the pixel width of its text
    // in the list's font.
    for (int c = 0; c < list->columnCount(); ++c) {
        const QString text = list->item(0, c)->text();
        EXPECT_GE(list->columnWidth(c), list->fontMetrics().horizontalAdvance(text)) << text.toStdString();
    }
}

TEST_F(FtpWindowTest, AReadOnlyUsersUploadIsRefused) {
    ASSERT_TRUE(test::writeFile(places_.setupFolder / kSetup, "local"));
    // A read-only account on the same server; its upload attempt must leave the server's setup
    // file unchanged.
    account("reader", "r3ad", "127.0.0.1:" + std::to_string(server_->port()));
    auto w = open();
    w->FTPCONNECT();
    ASSERT_TRUE(w->connectedFlag());
    w->FTPPUTFILE();
    EXPECT_EQ(w->statusText(), "File could not be sent!");
    EXPECT_EQ(w->connection()->ERROR(), 12016);
    EXPECT_EQ(test::readFile(folders_.path("ftp/public_html/" + std::string(kSetup))), body_);
}

TEST_F(FtpWindowTest, ServerCommandsNeedAConnection) {
    auto w = open();
    // Each server command, run without a connection, shows one error box with its own text and no
    // icon.
    const struct {
        const char* command;
        const char* text;
    } cases[] = {
        {"FTPPUTFILE", "Connection Filed ..."},
        {"FTPDELETEFILE", "Connection could not be established ..."},
        {"FTPREMOVEDIR", "Connection could not be established ..."},
        {"FTPCREATEDIR", "Connection could not be established ..."},
        {"FTPGETFILE", "Connection failed ..."},
    };
    for (const auto& c : cases) {
        ui_->clear();
        // runCommand returning true shows that the window knows the command even though it cannot
        // carry it out.
        ASSERT_TRUE(w->runCommand(c.command));
        ASSERT_EQ(ui_->messages().size(), 1u) << c.command;
        EXPECT_EQ(ui_->messages()[0].caption, "Error...");
        EXPECT_EQ(ui_->messages()[0].text, c.text);
        EXPECT_EQ(ui_->messages()[0].icon, ui::Icon::None);
    }
}

TEST_F(FtpWindowTest, DeleteSetupFileErasesTheSelectedLocalFile) {
    ASSERT_TRUE(test::writeFile(places_.setupFolder / kSetup, "local"));
    auto w = open();
    // The one local row is the selection DELETEFILE acts on.
    ASSERT_EQ(w->LOCALBOX()->rowCountShown(), 1);
    w->DELETEFILE();
    EXPECT_FALSE(std::filesystem::exists((places_.setupFolder / kSetup).fs()));
    EXPECT_EQ(w->LOCALBOX()->rowCountShown(), 0);
    // With the list now empty there is no selection, so the call deletes nothing and shows no box.
    w->DELETEFILE();  // nothing selected: nothing happens
    EXPECT_TRUE(ui_->messages().empty());
}

TEST_F(FtpWindowTest, UseHttpListsAndDownloadsButRefusesTheRest) {
    ASSERT_TRUE(test::writeFile(folders_.path("www/public_html/" + std::string(kSetup)), body_));
    ASSERT_TRUE(test::writeFile(folders_.path("www/public_html/other.txt"), "x"));
    test::TestServer web("http_server.py", folders_.path("www"), folders_.path("www.log"));
    ASSERT_GT(web.port(), 0);
    // The /s/apache path on the HTTP test server answers with a directory listing page that the
    // window reads as its file list.
    account("tester", "T3st!pass", "http://127.0.0.1:" + std::to_string(web.port()) + "/s/apache");
    auto w = open();
    child<QCheckBox>(*w, "USEHTTP")->setChecked(true);
    w->FTPCONNECT();
    ASSERT_TRUE(w->connectedFlag()) << (ui_->messages().empty() ? "" : ui_->messages()[0].text);
    ASSERT_EQ(w->FILEBOX()->rowCountShown(), 1);
    EXPECT_EQ(w->FILEBOX()->row(0).fullName, kSetup);
    w->FTPGETFILE();
    EXPECT_EQ(setupCopy(), body_);
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].caption, "Status...");

    // Over HTTP only listing and downloading work; each of the four other commands shows a warning
    // with its own text.
    const std::pair<const char*, const char*> refused[] = {
        {"FTPPUTFILE", "Transaction is not possible via HTTP..."},
        {"FTPDELETEFILE", "Transaction is not possible via HTTP..."},
        {"FTPREMOVEDIR", "Transaction is not possible via HTTP ..."},
        {"FTPCREATEDIR", "Transaction is not possible via HTTP ..."},
    };
    for (const auto& [command, text] : refused) {
        ui_->clear();
        w->runCommand(command);
        ASSERT_EQ(ui_->messages().size(), 1u) << command;
        EXPECT_EQ(ui_->messages()[0].caption, "Warning...");
        EXPECT_EQ(ui_->messages()[0].text, text);
    }
    // The web server's log shows that no PUT request was made.
    EXPECT_EQ(web.log().find("PUT"), std::string::npos);
}

// Over HTTP the list comes from the server's listing page: sizes rounded
// ("4.9K" for 5000 bytes) and, on current servers, ISO dates.
TEST_F(FtpWindowTest, UseHttpFetchesANewerSetupFileFromRoundedAndIsoDatedListings) {
    // Each case serves one listing line with a different date format. The program's date decides
    // whether Get Updates fetches the file.
    const struct {
        const char* what;
        const char* line;
        int programDay;  // of May 2024; the listed file is of the 6th
        bool fetched;
    } cases[] = {
        {"older style dates", "<a href=\"KRV_Lun27-setup.exe\">KRV_Lun27-setup.exe</a>  06-May-2024 10:00  4.9K  ", 1,
         true},
        {"ISO dates", "<a href=\"KRV_Lun27-setup.exe\">KRV_Lun27-setup.exe</a>  2024-05-06 10:00  4.9K  ", 1, true},
        {"ISO dates, program as new", "<a href=\"KRV_Lun27-setup.exe\">KRV_Lun27-setup.exe</a>  2024-05-06 10:00  4.9K  ",
         6, false},
        {"dotted day-first dates", "<a href=\"KRV_Lun27-setup.exe\">KRV_Lun27-setup.exe</a>  06.05.2024 10:00  4.9K  ", 1,
         true},
    };
    ASSERT_TRUE(test::writeFile(folders_.path("www/public_html/" + std::string(kSetup)), body_));
    test::TestServer web("http_server.py", folders_.path("www"), folders_.path("www.log"));
    ASSERT_GT(web.port(), 0);
    account("tester", "T3st!pass", "http://127.0.0.1:" + std::to_string(web.port()) + "/s/apache");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The listing page is rewritten for each case, so every new window reads that case's line.
        ASSERT_TRUE(test::writeFile(folders_.path("www/public_html/index.html"),
                                    "<html><body><pre>\n" + std::string(c.line) + "\n</pre></body></html>\n"));
        setDay(places_.programFile, 2024, 5, c.programDay);
        // An earlier download, older than the listed file.
        ASSERT_TRUE(test::writeFile(places_.setupFolder / kSetup, "old"));
        setDay(places_.setupFolder / kSetup, 2024, 5, 2);
        ui_->clear();
        auto w = open();
        child<QCheckBox>(*w, "USEHTTP")->setChecked(true);
        w->FTPCONNECT();
        ASSERT_TRUE(w->connectedFlag());
        ASSERT_EQ(w->FILEBOX()->rowCountShown(), 1);
        // Every readable format is shown as the same day/month/year date.
        EXPECT_EQ(w->FILEBOX()->row(0).date, "06/05/2024");
        w->FTPGUNCELLE();
        ASSERT_EQ(ui_->messages().size(), 1u);
        if (c.fetched) {
            EXPECT_EQ(setupCopy(), body_);
            EXPECT_EQ(ui_->messages()[0].caption, "Status...");
        } else {
            EXPECT_EQ(setupCopy(), "old");
            // With the program dated the listed day, the check reports the program as current and
            // keeps the old copy.
            EXPECT_EQ(ui_->messages()[0].text, "Your program is up to date ...");
        }
    }
}

// A listed date the reader cannot read: the program cannot tell, asks
// whether to download anyway, and never calls the file up to date.
TEST_F(FtpWindowTest, AnUnreadableListedDateAsksInsteadOfCallingTheFileCurrent) {
    ASSERT_TRUE(test::writeFile(folders_.path("www/public_html/" + std::string(kSetup)), body_));
    ASSERT_TRUE(test::writeFile(folders_.path("www/public_html/index.html"),
                                "<html><body><pre>\n<a href=\"KRV_Lun27-setup.exe\">KRV_Lun27-setup.exe</a>  "
                                "6th May 2024  10:00  4.9K\n</pre></body></html>\n"));
    test::TestServer web("http_server.py", folders_.path("www"), folders_.path("www.log"));
    ASSERT_GT(web.port(), 0);
    account("tester", "T3st!pass", "http://127.0.0.1:" + std::to_string(web.port()) + "/s/apache");
    // The program and the earlier copy are both dated 7 May, after the server's file. A date
    // wrongly read as old would report the program as current; the question must be asked instead.
    setDay(places_.programFile, 2024, 5, 7);
    for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
        SCOPED_TRACE(answer == ui::Answer::Yes ? "Yes" : "No");
        ASSERT_TRUE(test::writeFile(places_.setupFolder / kSetup, "old"));
        setDay(places_.setupFolder / kSetup, 2024, 5, 7);
        ui_->clear();
        auto w = open();
        child<QCheckBox>(*w, "USEHTTP")->setChecked(true);
        w->FTPCONNECT();
        ASSERT_TRUE(w->connectedFlag());
        ASSERT_EQ(w->FILEBOX()->rowCountShown(), 1);
        // The unreadable date leaves the row's date blank.
        EXPECT_EQ(w->FILEBOX()->row(0).date, "");
        ui_->answer(answer);
        w->FTPGUNCELLE();
        ASSERT_GE(ui_->messages().size(), 1u);
        EXPECT_EQ(ui_->messages()[0].buttons, ui::Buttons::YesNo);
        EXPECT_EQ(ui_->messages()[0].text, std::string("The date of ") + kSetup +
                                               " on the server cannot be told, so it cannot be compared with your "
                                               "program and the downloaded setup file.\r\nDownload it anyway?");
        // No box, before or after the answer, may say the program is up to date.
        for (const auto& m : ui_->messages()) EXPECT_EQ(m.text.find("up to date"), std::string::npos);
        if (answer == ui::Answer::Yes) {
            EXPECT_EQ(setupCopy(), body_);
            EXPECT_EQ(ui_->messages().back().caption, "Status...");
        } else {
            EXPECT_EQ(setupCopy(), "old");
            // Answering No ends it: the question is the only box and the old copy stays.
            EXPECT_EQ(ui_->messages().size(), 1u);
        }
    }
}

}  // namespace
}  // namespace tarvo

namespace tarvo {
namespace {

TEST(FtpWindowRegistration, TheMaintenanceCommandOpensTheWindow) {
    // Clearing the registrations first shows that KRVFTP exists only after registerFtpWindow.
    // Clearing them again at the end keeps the command from reaching other tests.
    shell::resetShellRegistrations();
    EXPECT_FALSE(shell::shellCommand("KRVFTP"));
    registerFtpWindow();
    EXPECT_TRUE(shell::shellCommand("KRVFTP"));
    shell::resetShellRegistrations();
}

}  // namespace
}  // namespace tarvo

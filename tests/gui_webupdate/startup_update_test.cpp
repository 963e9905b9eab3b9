// The update check at start, end to end: the application object with the
// web update service, the address in a temporary "TARVO.INI", the dialogs
// driven offscreen and our web server on 127.0.0.1.
#include <QByteArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/server_account.h"
#include "foundation/update_address.h"
#include "shell/shell_settings.h"
#include "shell/start_dialog.h"
#include "update/update_url_dialog.h"
#include "update/web_update.h"
#include "web_update_fixture.h"

namespace tarvo {
namespace {

using test::kSetupName;
using test::readFile;
using test::setupBody;
using test::writeFile;

// The same empty user directory: no names, no user found, no password matches.
class NoUsers : public UserDirectory {
public:
    std::vector<std::string> userNames() override { return {}; }
    bool hasUser(const std::string&) override { return false; }
    bool passwordMatches(const std::string&, const std::string&) override { return false; }
};

// Notes how many requests the server had seen when the splash showed.
class SplashEnvironment : public StartupEnvironment {
public:
    // Returns the server's request log; SetUp sets it, and it is called when the splash is shown.
    std::function<std::string()> serverLog;
    // Empty until showSplash runs; it then holds the request log of that moment, which tells
    // whether the update request came before the splash.
    std::optional<std::string> logAtSplash;
    NoUsers none;
    bool acquireInstance(const std::string&) override { return true; }
    paths::Path programFolder() override { return paths::Path("/opt/tarvo"); }
    void setProgramFolders(const paths::Path&) override {}
    bool loadSettings(SettingValues&) override { return true; }
    void prepareUsersTable() override {}
    void prepareFormulaCodeTable() override {}
    void createDataRoot() override {}
    UserDirectory& users() override { return none; }
    void showSplash() override { logAtSplash = serverLog(); }
};

// Each test starts from reset shell settings and a server that publishes a 3000-byte setup file
// under "upd/". TearDown resets the settings again, so a change made by one test does not reach
// the next.
class StartupUpdateTest : public test::WebUpdateTest {
protected:
    void SetUp() override {
        WebUpdateTest::SetUp();
        shell::resetSettings();
        // Captures this, so the lambda reads whichever server_ the fixture holds when the splash
        // runs.
        env_.serverLog = [this] { return server_->log(); };
        // Published under "upd/", so an address ending in "/upd" finds the file.
        serve("upd/" + std::string(kSetupName), setupBody(3000));
    }
    void TearDown() override {
        shell::resetSettings();
        WebUpdateTest::TearDown();
    }
    paths::Path iniPath() const { return paths::configFolder() / "TARVO.INI"; }
    // Replaces the whole INI file with one section and one UpdateURL key, in CRLF lines.
    void storeAddress(const std::string& address) {
        ASSERT_TRUE(writeFile(iniPath(), "[VQLunE_Update]\r\nUpdateURL=" + address + "\r\n"));
    }
    // Reads through the same INI macro, section and key as the dialog's service.
    std::string storedAddress() const { return XGETINISTRING(kUpdateSection, kUpdateKey, kUpdateIniFile); }

    SplashEnvironment env_;
    WebUpdateService service_;
};

TEST_F(StartupUpdateTest, TheStoredAddressIsNormalisedAndAskedBeforeTheSplash) {
    // Stored with spaces and trailing slashes; INITIALIZE must write back the normalised form.
    storeAddress("  " + base_ + "/upd// ");
    // A local copy of the served size (3000 bytes), so the check ends as up to date.
    ASSERT_TRUE(writeFile(localCopy(), setupBody(3000)));
    shell::settings().GLUPDATEATSTART = true;
    QOAPP app(env_, &service_);
    app.INITIALIZE();
    EXPECT_EQ(storedAddress(), base_ + "/upd");
    EXPECT_EQ(app.UPDATEURL(), base_ + "/upd");
    ASSERT_TRUE(env_.logAtSplash.has_value());
    // The setup file's GET was already in the log when the splash showed, so the check runs before
    // it.
    EXPECT_NE(env_.logAtSplash->find("GET /upd/KRV_Lun27E-setup.exe "), std::string::npos);
    // The server asks for no account, so the built-in one is not sent.
    const SettingValues& values = shell::settings();
    EXPECT_EQ(values.serverUserName.size(), 8u);
    // No 401 challenge came, so no Basic credentials appear in the log.
    EXPECT_EQ(server_->log().find("Basic "), std::string::npos);
    // An equal local copy: the notice, and the connection closed after.
    EXPECT_EQ(ui_->waits().back(), "Setup file is upto date!");
    ASSERT_NE(service_.client(), nullptr);
    EXPECT_FALSE(service_.client()->connected());
    EXPECT_TRUE(ui_->messages().empty());
}

// With the check switched off, the INI file stays byte for byte as it was, no request is made and
// the service creates no client.
TEST_F(StartupUpdateTest, SwitchedOffNothingIsWrittenNorAsked) {
    storeAddress("  " + base_ + "/upd// ");
    const std::string before = readFile(iniPath());
    shell::settings().GLUPDATEATSTART = false;
    QOAPP app(env_, &service_);
    app.INITIALIZE();
    EXPECT_EQ(readFile(iniPath()), before);
    EXPECT_EQ(server_->log(), "");
    EXPECT_EQ(service_.client(), nullptr);
}

// Construction normalises the address only in memory. CAPPPATH is the current directory with a
// trailing backslash added.
TEST_F(StartupUpdateTest, ConstructionReadsTheAddressAndWritesNothing) {
    storeAddress("  " + base_ + "/upd// ");
    const std::string before = readFile(iniPath());
    QOAPP app(env_, &service_);
    EXPECT_EQ(app.UPDATEURL(), base_ + "/upd");
    EXPECT_EQ(readFile(iniPath()), before);
    EXPECT_FALSE(app.CAPPPATH.empty());
    EXPECT_EQ(app.CAPPPATH.native().back(), '\\');
    EXPECT_EQ(app.CAPPPATH.native(), ADDBACKSLASH(std::filesystem::current_path().string()));
}

TEST_F(StartupUpdateTest, AShortAddressAsksForOne) {
    const struct {
        const char* what;
        bool save;
    } cases[] = {{"Save goes on", true}, {"Close asks nothing", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        storeAddress("http://x");  // 8 characters
        std::filesystem::remove(folders_.path("log.txt").fs());
        shell::settings().GLUPDATEATSTART = true;
        QOAPP app(env_, &service_);
        // Called for each modal dialog in turn: first the URL dialog, then, after Save, the offer.
        test::ModalWatcher watcher([&](QWidget* w) {
            // The offer that follows a saved address is declined.
            if (auto* offer = qobject_cast<COPYNEWDLL*>(w)) {
                EXPECT_EQ(offer->OFTDOWNLOADSITE->text().toStdString(), base_ + "/upd");
                offer->PBNO();
                return;
            }
            auto* dialog = qobject_cast<DLGSETUPDATEURL*>(w);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->OSLEDOWNLOADPATH->text().toStdString(), "http://x");
            if (c.save) {
                dialog->OSLEDOWNLOADPATH->setText(QString::fromStdString(base_ + "/upd/"));
                dialog->PBSAVE();
            } else {
                dialog->PBCLOSE();
            }
        });
        app.INITIALIZE();
        EXPECT_EQ(watcher.seen(), c.save ? 2 : 1);
        if (c.save) {
            EXPECT_EQ(storedAddress(), base_ + "/upd");
            EXPECT_EQ(requestsFor("/upd/KRV_Lun27E-setup.exe"), 1);
        } else {
            EXPECT_EQ(storedAddress(), "http://x");
            EXPECT_EQ(server_->log(), "");
        }
        EXPECT_TRUE(ui_->messages().empty());
    }
}

// An ftp address gives the "Connection failed..." message without any HTTP request, and the stored
// address is kept as it was.
TEST_F(StartupUpdateTest, AnFtpAddressFailsToConnect) {
    const std::string ftp = "ftp://127.0.0.1:" + std::to_string(server_->port()) + "/upd";
    storeAddress(ftp);
    shell::settings().GLUPDATEATSTART = true;
    QOAPP app(env_, &service_);
    app.INITIALIZE();
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text, "Connection failed...");
    EXPECT_EQ(server_->log(), "");
    EXPECT_EQ(storedAddress(), ftp);
}

TEST_F(StartupUpdateTest, AServerThatAsksForTheAccountGetsItInAnswer) {
    const SettingValues& values = shell::settings();
    // The account is the "user:password" pair taken from the shell settings, which the guarded
    // server is started with.
    const std::string account = values.serverUserName + ":" + serverPassword(values);
    test::TestServer guarded("http_server.py", folders_.path("www"), folders_.path("guarded.log"),
                             {"--user", values.serverUserName, "--password", serverPassword(values)});
    ASSERT_GT(guarded.port(), 0);
    storeAddress("http://127.0.0.1:" + std::to_string(guarded.port()) + "/auth/upd");
    ASSERT_TRUE(writeFile(localCopy(), setupBody(3000)));
    shell::settings().GLUPDATEATSTART = true;
    QOAPP app(env_, &service_);
    app.INITIALIZE();
    EXPECT_EQ(ui_->waits().back(), "Setup file is upto date!");
    EXPECT_TRUE(ui_->messages().empty());
    // Asked first without the account; the 401 challenge is answered with it.
    const std::string log = guarded.log();
    // The expected header: "Basic " followed by the Base64 of the account.
    const std::string basic = "Basic " + QByteArray::fromStdString(account).toBase64().toStdString();
    // The first request, logged with " -", carries no account; the Basic header must appear later
    // in the log than that request.
    const auto plain = log.find("GET /auth/upd/KRV_Lun27E-setup.exe 127.0.0.1:" + std::to_string(guarded.port()) + " -");
    ASSERT_NE(plain, std::string::npos) << log;
    EXPECT_NE(log.find(basic, plain), std::string::npos) << log;
}

TEST_F(StartupUpdateTest, AnUnreachableServerIsAFailedConnection) {
    // Nothing listens on port 1 of this machine.
    storeAddress("http://127.0.0.1:1/upd");
    shell::settings().GLUPDATEATSTART = true;
    QOAPP app(env_, &service_);
    app.INITIALIZE();
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text, "Connection failed...");
    // A failed connect is reported only by the message box, never as the setup check's "Internet
    // connection failed..." notice, and no local copy is created.
    EXPECT_TRUE(std::none_of(ui_->waits().begin(), ui_->waits().end(),
                             [](const std::string& w) { return w == "Internet connection failed..."; }));
    EXPECT_FALSE(std::filesystem::exists(localCopy().fs()));
}

}  // namespace
}  // namespace tarvo

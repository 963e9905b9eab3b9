// The FTP window's connections, their status texts and error display, and
// the built-in server account.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "foundation/ftp_connections.h"
#include "foundation/server_account.h"
#include "platform/registry/registry_store.h"
#include "platform/net/net_errors.h"
#include "platform/paths/paths.h"
#include "platform/ui/pump.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"
#include "support/test_server.h"

namespace tarvo {
namespace {

// Stands in for the FTP window: every text passed to FTPSTATUS is kept in arrival order, so a test
// can check both which texts came and how many.
struct RecordingOwner : FtpStatusOwner {
    std::vector<std::string> texts;
    void FTPSTATUS(const std::string& text) override { texts.push_back(text); }
};

// Installs a counting callback as the UI pump for its own lifetime and removes it on destruction,
// so each test counts only its own pump calls; `action`, when set, runs inside each pump call,
// which lets a test act while a connection call is still in progress.
class PumpCounter {
public:
    PumpCounter() { ui::setPump([this] { ++count; if (action) action(); }); }
    ~PumpCounter() { ui::setPump(nullptr); }
    int count = 0;
    std::function<void()> action;
};

TEST(FtpStatus, TextsGoToTheOwnerThenThePumpRuns) {
    struct Case {
        std::uint32_t code;
        const char* text;  // nullptr: nothing shown, no pump
    } cases[] = {
        {10, "Resolving Name ..."},
        {20, "SConnecting to Server ..."},
        {50, "Closing Connection  ..."},
        {60, nullptr},
        {80, "Unkown FTP Status"},
    };
    // A fresh pump, owner and connection per case keep counts from one code out of the next; a
    // code with a text must reach the owner once and be followed by exactly one pump call, while
    // code 60 shows nothing and does not pump, and 80 gets the generic unknown-status text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        PumpCounter pump;
        RecordingOwner owner;
        MYFTP ftp(&owner, "TARVO FTP Receiver");
        // Calls the status callback directly with the connection's own status context, with no
        // info buffer (nullptr, length 0).
        ftp.INTERNETSTATUS(ftp.__GETSTATUSCONTEXT(), c.code, nullptr, 0);
        if (c.text) {
            EXPECT_EQ(owner.texts, std::vector<std::string>{c.text});
            EXPECT_EQ(pump.count, 1);
        } else {
            EXPECT_TRUE(owner.texts.empty());
            EXPECT_EQ(pump.count, 0);
        }
    }
}

// Zero gives an empty text, 2 goes through strerror, and other numbers get the fixed prefix with
// the number in decimal; 0xFFFFFFFF prints unsigned as 4294967295, not as -1.
TEST(FtpErrors, TextsOfErrorNumbers) {
    EXPECT_EQ(INETERRORMSG(0), "");
    EXPECT_EQ(INETERRORMSG(2), std::strerror(2));
    EXPECT_EQ(INETERRORMSG(12007), "Internet error... 12007");
    EXPECT_EQ(INETERRORMSG(0xFFFFFFFFu), "Internet error... 4294967295");
}

TEST(FtpErrors, RaiseShowsTheConnectionsErrorInAPlainBox) {
    test::ScopedScriptedUi ui;
    // With no connection, or a connection with no stored error, RAISEFTPERROR returns 0; the
    // single message expected further down shows that neither call opened a box.
    EXPECT_EQ(RAISEFTPERROR(nullptr), 0);  // before any connect
    MYFTP ftp(nullptr, "TARVO FTP Receiver");
    EXPECT_EQ(RAISEFTPERROR(&ftp), 0);
    // Stores the error by hand; RAISEFTPERROR then returns it (12007) and shows one Ok-only box
    // without an icon, captioned "FTP error" joined to the number with no blank, whose text is
    // net::errorText of that number.
    ftp.ERROR(net::error::kNameNotResolved);
    EXPECT_EQ(RAISEFTPERROR(&ftp), 12007);
    ASSERT_EQ(ui->messages().size(), 1u);
    const auto& m = ui->messages()[0];
    EXPECT_EQ(m.caption, "FTP error12007");
    EXPECT_EQ(m.text, net::errorText(12007));
    EXPECT_EQ(m.icon, ui::Icon::None);
    EXPECT_EQ(m.buttons, ui::Buttons::Ok);
}

class LiveFtp : public ::testing::Test {
protected:
    // Each live test gets a new temp tree holding a 5000-byte file served by the local test
    // server; the host text carries the server's port, and a port of 0 stops the test before any
    // connect.
    void SetUp() override {
        test::writeFile(folders_.path("ftp/f5000.bin"), std::string(5000, 'z'));
        server_ = std::make_unique<test::TestServer>("ftp_server.py", folders_.path("ftp"), folders_.path("ftp.log"));
        ASSERT_GT(server_->port(), 0);
        host_ = "127.0.0.1:" + std::to_string(server_->port());
    }
    test::TempFolders folders_;
    std::unique_ptr<test::TestServer> server_;
    std::string host_;
};

TEST_F(LiveFtp, AConnectReportsItsStepsAndErrorsAreShown) {
    test::ScopedScriptedUi ui;
    PumpCounter pump;
    RecordingOwner owner;
    MYFTP ftp(&owner, "TARVO FTP Receiver");
    ASSERT_TRUE(ftp.CONNECTREMOTE(host_, "tester", "T3st!pass"));
    auto has = [&](const char* text) {
        return std::find(owner.texts.begin(), owner.texts.end(), text) != owner.texts.end();
    };
    EXPECT_TRUE(has("Resolving Name ..."));
    EXPECT_TRUE(has("SConnecting to Server ..."));
    EXPECT_TRUE(has("Connected to Server ..."));
    EXPECT_TRUE(has("CTL Response received"));
    // One pump call per status text: a text reported without pumping, or a pump without a text,
    // would make the counts differ.
    EXPECT_EQ(pump.count, static_cast<int>(owner.texts.size()));
    // No status text may carry any part of the password.
    for (const auto& t : owner.texts) EXPECT_EQ(t.find("T3st"), std::string::npos);
    ftp.CLOSEREMOTE();
    EXPECT_EQ(owner.texts.back(), "Connection closed");

    // A second connection with a wrong password fails with kIncorrectPassword stored, and raising
    // it shows exactly one box captioned with 12014.
    MYFTP wrong(&owner, "TARVO FTP Receiver");
    EXPECT_FALSE(wrong.CONNECTREMOTE(host_, "tester", "nope"));
    EXPECT_EQ(RAISEFTPERROR(&wrong), net::error::kIncorrectPassword);
    ASSERT_EQ(ui->messages().size(), 1u);
    EXPECT_EQ(ui->messages()[0].caption, "FTP error12014");
}

TEST_F(LiveFtp, ACloseAskedForByThePumpWaitsForTheRunningCall) {
    RecordingOwner owner;
    MYFTP ftp(&owner, "TARVO FTP Receiver");
    ASSERT_TRUE(ftp.CONNECTREMOTE(host_, "tester", "T3st!pass"));
    PumpCounter pump;
    int refusedWith = -1;
    // The pump runs while OPENFILE reports its steps; the first call asks for a close, which is
    // held back while the open runs: the connection still counts as connected, DIRECTORY returns
    // nothing, and ERROR reads kInvalidOperation. Once refusedWith is set, later pump calls return
    // at once.
    pump.action = [&] {
        if (refusedWith >= 0) return;
        ftp.CLOSEREMOTE();
        EXPECT_TRUE(ftp.connected());  // not yet: the open is running
        EXPECT_TRUE(ftp.DIRECTORY().empty());
        refusedWith = ftp.ERROR();
    };
    // When OPENFILE returns, the held-back close has happened, so reading its handle gives false
    // with 0 bytes and the current folder text is empty.
    const net::HINTERNET f = ftp.OPENFILE("f5000.bin", net::kGenericRead);
    EXPECT_EQ(refusedWith, net::error::kInvalidOperation);
    EXPECT_FALSE(ftp.connected());  // closed when the open returned
    char buf[2500];
    std::uint32_t got = 0;
    EXPECT_FALSE(ftp.READFILE(f, buf, sizeof buf, &got));
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(ftp.GETCURDIR(), "");
}

// The built-in account has an 8-character user name and a stored password form that does not
// contain the plain text; storing the plain password with key "mqz" reproduces that same form, and
// plainPassword gives an empty text for input it cannot read.
TEST(ServerAccount, OneStoredFormOfThePassword) {
    const SettingValues defaults;
    EXPECT_EQ(defaults.serverUserName.size(), 8u);
    EXPECT_EQ(serverPassword(defaults), "KoTuVeL!4726*");
    EXPECT_EQ(defaults.serverPasswordStored.find("KoTuVeL"), std::string::npos);
    EXPECT_EQ(storedPassword("KoTuVeL!4726*", "mqz"), defaults.serverPasswordStored);
    EXPECT_EQ(plainPassword("not hex", "mqz"), "");
    EXPECT_NE(defaults.ftpHost.find("example.org"), std::string::npos);
}

TEST(ServerAccount, TheRegistryReplacesTheBuiltInValues) {
    struct Case {
        std::map<std::string, std::string> registry;
        const char* user;
        const char* password;
        const char* host;
    } cases[] = {
        {{}, "tarvoupd", "KoTuVeL!4726*", "ftp.example.org"},
        {{{kServerUserValue, "other"}}, "tarvoupd", "KoTuVeL!4726*", "ftp.example.org"},  // half an account
        {{{kServerUserValue, "other"}, {kServerPasswordValue, storedPassword("pw2", "mqz")}}, "other", "pw2",
         "ftp.example.org"},
        {{{kFtpHostValue, " ftp.example.net "}, {kFtpCipherKeyValue, "abc"}}, "tarvoupd", "KoTuVeL!4726*",
         "ftp.example.net"},
    };
    // Each case answers from its own map through a fake reader that must only be asked under
    // paths::kSettingsKey; a user name without a stored password leaves the built-in account in
    // place, the host is taken without its surrounding blanks, and a cipher key value alone
    // changes neither user nor password.
    for (const Case& c : cases) {
        SettingValues v;
        readServerAccount(
            [&](const std::string& key, const std::string& name) -> std::string {
                EXPECT_EQ(key, paths::kSettingsKey);
                const auto it = c.registry.find(name);
                return it == c.registry.end() ? std::string() : it->second;
            },
            v);
        EXPECT_EQ(v.serverUserName, c.user);
        EXPECT_EQ(serverPassword(v), c.password);
        EXPECT_EQ(v.ftpHost, c.host);
    }
}

// Uses the registry store of its own temp folders and runs twice, first with no cipher key value
// and then with "abc"; storeServerAccount answers 0 on success, the stored value never holds the
// plain password, and an empty user name gets a nonzero answer.
TEST(ServerAccount, AnAccountStoredByTheSetupProgramIsReadBack) {
    test::TempFolders folders;  // its own registry store
    const auto reader = [](const std::string& key, const std::string& name) {
        registry::Value v;
        return registry::getValue(registry::Root::LocalMachine, key, name, v) == 0 ? v.data : std::string();
    };
    for (const char* cipherKey : {"", "abc"}) {
        SCOPED_TRACE(cipherKey);
        if (*cipherKey) {
            ASSERT_EQ(registry::setValue(registry::Root::LocalMachine, paths::kSettingsKey, kFtpCipherKeyValue,
                                         registry::stringValue(cipherKey)),
                      0);
        }
        ASSERT_EQ(storeServerAccount("mill7", "S3cret pass!"), 0);
        SettingValues v;
        readServerAccount(reader, v);
        EXPECT_EQ(v.serverUserName, "mill7");
        EXPECT_EQ(serverPassword(v), "S3cret pass!");
        EXPECT_EQ(reader(paths::kSettingsKey, kServerPasswordValue).find("S3cret"), std::string::npos);
    }
    EXPECT_NE(storeServerAccount("", "x"), 0);
}

TEST(ServerAccount, TheSetupProgramNamesWhatIsWrongWithAnAccount) {
    const struct {
        const char* user;
        const char* password;
        const char* refusal;
    } cases[] = {
        {"mill7", "S3cret pass!", ""},
        {"", "x", "the user name is empty"},
        {"   ", "x", "the user name is empty"},
        // Taken whole or refused: never trimmed into another name.
        {" mill7", "x", "the user name \" mill7\" begins or ends with a blank"},
        {"mill7", "", "the password (the first line of the standard input) is empty"},
    };
    // serverAccountRefusal returns an empty text for an acceptable account and otherwise a
    // sentence naming the fault; a user name of blanks only counts as empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        EXPECT_EQ(serverAccountRefusal(c.user, c.password), c.refusal);
    }
}

}  // namespace
}  // namespace tarvo

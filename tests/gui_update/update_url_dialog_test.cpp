// "Set Update Source URL" offscreen: the default address, Save and Close.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "platform/gui/qtext.h"
#include "platform/ini/ini.h"
#include "platform/ui/pump.h"
#include "shell/app.h"
#include "shell/start_dialog.h"
#include "support/temp_folders.h"
#include "update/update_url_dialog.h"

namespace tarvo {
namespace {

// A user directory that is always empty: it lists no names, finds no user and matches no password.
class NoUsers : public UserDirectory {
public:
    std::vector<std::string> userNames() override { return {}; }
    bool hasUser(const std::string&) override { return false; }
    bool passwordMatches(const std::string&, const std::string&) override { return false; }
};

// A startup environment in which each step succeeds or does nothing, so a QOAPP can be built
// without touching real folders, settings or a splash; users() hands out the empty member `none`.
class QuietEnvironment : public StartupEnvironment {
public:
    NoUsers none;
    bool acquireInstance(const std::string&) override { return true; }
    paths::Path programFolder() override { return {}; }
    void setProgramFolders(const paths::Path&) override {}
    bool loadSettings(SettingValues&) override { return true; }
    void prepareUsersTable() override {}
    void prepareFormulaCodeTable() override {}
    void createDataRoot() override {}
    UserDirectory& users() override { return none; }
    void showSplash() override {}
};

// Stores the address in the INI file, as the web update does.
class IniUpdates : public UpdateService {
public:
    // Every address passed to writeUpdateAddress, in call order, so a test can tell what Save
    // stored and that Close stored nothing.
    std::vector<std::string> written;
    // Reads with the same section, key and file the write uses, so an address saved here is the
    // one the next dialog reads back.
    std::string readUpdateAddress() override { return XGETINISTRING(kUpdateSection, kUpdateKey, kUpdateIniFile); }
    void writeUpdateAddress(const std::string& address) override {
        written.push_back(address);
        PUTINISTRING(kUpdateSection, kUpdateKey, kUpdateIniFile, address);
    }
    // Asking, connecting and the setup check all do nothing or fail here, so these tests never
    // reach a network.
    bool askUpdateAddress(QOAPP&) override { return false; }
    bool connect(const std::string&) override { return false; }
    void checkSetupFile(const std::string&) override {}
    void disconnect() override {}
};

TEST(UpdateUrlDialog, ShowsTheBuiltInAddressWithoutAnApplication) {
    // The test needs no application object to exist; without one the dialog falls back to
    // kDefaultUpdateAddress.
    ASSERT_EQ(MYAPPOBJECT(), nullptr);
    DLGSETUPDATEURL dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Set Update Source URL");
    EXPECT_EQ(dialog.OSLEDOWNLOADPATH->text(), kDefaultUpdateAddress);
    EXPECT_EQ(dialog.OPBSAVE->text(), "Save");
    EXPECT_EQ(dialog.OPBCLOSE->text(), "Close");
    EXPECT_TRUE(dialog.OPBSAVE->font().bold());
}

TEST(UpdateUrlDialog, SaveStoresTheNormalisedAddressAndCloseNothing) {
    // Declared first, so it is destroyed last, after the application and every dialog of the test.
    test::TempFolders folders;
    QuietEnvironment env;
    IniUpdates updates;
    QOAPP app(env, &updates);
    {
        // A blank address shows the built-in one.
        DLGSETUPDATEURL dialog(nullptr);
        EXPECT_EQ(dialog.OSLEDOWNLOADPATH->text(), kDefaultUpdateAddress);
        // Leading and trailing spaces around an address that ends in doubled slashes.
        dialog.OSLEDOWNLOADPATH->setText("  http://127.0.0.1:8080/upd// ");
        EXPECT_EQ(dialog.WEBSITE(), "http://127.0.0.1:8080/upd//");
        // Close rejects the dialog (result 0) and writes nothing through the service.
        dialog.PBCLOSE();
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_TRUE(updates.written.empty());
    }
    {
        DLGSETUPDATEURL dialog(nullptr);
        dialog.OSLEDOWNLOADPATH->setText("  http://127.0.0.1:8080/upd// ");
        // A click on Save accepts the dialog (result 1) and stores the address.
        dialog.OPBSAVE->click();
        EXPECT_EQ(dialog.result(), 1);
    }
    EXPECT_EQ(updates.written, std::vector<std::string>{"http://127.0.0.1:8080/upd"});
    EXPECT_EQ(app.UPDATEURL(), "http://127.0.0.1:8080/upd");
    // Read straight from the INI file, with an empty default and a 255 limit, so the file itself
    // holds the address and not only the service's record.
    EXPECT_EQ(ini::readString(kUpdateSection, kUpdateKey, "", paths::Path(kUpdateIniFile), 255),
              "http://127.0.0.1:8080/upd");
    // The stored address is shown the next time.
    DLGSETUPDATEURL again(nullptr);
    EXPECT_EQ(again.OSLEDOWNLOADPATH->text(), "http://127.0.0.1:8080/upd");
}

// EXEC in Pending mode runs the installed pump exactly once and returns true.
TEST(UpdateUrlDialog, ExecPumpModeRunsThePump) {
    QuietEnvironment env;
    QOAPP app(env, nullptr);
    int pumps = 0;
    ui::setPump([&] { ++pumps; });
    EXPECT_TRUE(app.EXEC(QOAPP::ExecMode::Pending));
    // The pump is removed before the count is checked, so later code does not call a lambda that
    // holds references to this test's locals.
    ui::setPump(nullptr);
    EXPECT_EQ(pumps, 1);
}

}  // namespace
}  // namespace tarvo

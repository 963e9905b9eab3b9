#pragma once
// The program's own start-up environment: the instance lock, the registry,
// the settings store, the users and formula-code tables, the splash screen.
#include <memory>

#include "shell/app.h"
#include "shell/shell_state.h"
#include "shell/start_dialog.h"

namespace tarvo::shell {

// The users table (KULLANICIID.DBF in the program folder) for the start
// dialog; the table is opened for each look-up and closed again.
class UsersTableDirectory : public UserDirectory {
public:
    std::vector<std::string> userNames() override;
    bool hasUser(const std::string& name) override;
    bool passwordMatches(const std::string& name, const std::string& typed) override;
};

// VQScrPos in the settings store of the program folder.
class SettingsStorePosition : public ScreenPositionStore {
public:
    std::optional<std::string> readScreenPosition() override;
    bool writeScreenPosition(const std::string& value) override;
};

class RealStartupEnvironment : public StartupEnvironment {
public:
    bool acquireInstance(const std::string& name) override;
    bool instanceDeclined() const override { return declined_; }
    paths::Path programFolder() override;
    void setProgramFolders(const paths::Path& folder) override;
    bool loadSettings(SettingValues& values) override;
    void prepareUsersTable() override;
    void prepareFormulaCodeTable() override;
    void createDataRoot() override;
    UserDirectory& users() override { return users_; }
    void showSplash() override;

private:
    bool declined_ = false;
    UsersTableDirectory users_;
};

}  // namespace tarvo::shell

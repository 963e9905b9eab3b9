#include "shell/real_environment.h"

#include <cstring>

#include <filesystem>

#include "dialogs/grids.h"
#include "foundation/feed_codes.h"
#include "foundation/files.h"
#include "foundation/messages.h"
#include "foundation/problem_files.h"
#include "foundation/problem_model.h"
#include "foundation/replace_journal.h"
#include "foundation/settings_store.h"
#include "foundation/tables.h"
#include "foundation/users.h"
#include "platform/lock/instance_lock.h"
#include "platform/paths/paths.h"
#include "platform/registry/registry.h"
#include "platform/ui/ui_service.h"

namespace tarvo::shell {

std::vector<std::string> UsersTableDirectory::userNames() {
    std::vector<std::string> names;
    KSERVER users;
    if (!users.isOpen()) {
        // Said here, where start-up first reads the table; otherwise the
        // user would only hear that no user was found (say, while another
        // copy of the program holds the table's write lock).
        const dbf::Status& st = users.status();
        UYARI(nullptr, std::string("Error..."),
              "Opening protection file failed: " + (st.description.empty() ? st.caption : st.description));
        return names;
    }
    return loginUserNames(users);
}

bool UsersTableDirectory::hasUser(const std::string& name) {
    KSERVER users;
    return users.isOpen() && users.seekUser(name);
}

bool UsersTableDirectory::passwordMatches(const std::string& name, const std::string& typed) {
    KSERVER users;
    return users.isOpen() && users.seekUser(name) && users.checkPassword(typed);
}

std::optional<std::string> SettingsStorePosition::readScreenPosition() {
    REGFREECONTROL store(paths::folders().GCPROGDIR, kSettingsStoreName);
    if (store.RESULT() == 0) return std::nullopt;
    std::string value = store.GETSTR("VQScrPos");
    store.KAPAT();
    return value;
}

bool SettingsStorePosition::writeScreenPosition(const std::string& value) {
    REGFREECONTROL store(paths::folders().GCPROGDIR, kSettingsStoreName);
    if (store.RESULT() == 0) return false;
    store.PUTSTR("VQScrPos", value);
    store.KAPAT();
    return true;
}

bool RealStartupEnvironment::acquireInstance(const std::string& name) {
    const lock::Outcome outcome = lock::acquire(name);
    if (outcome != lock::Outcome::Failed) return outcome == lock::Outcome::Acquired;
    // Whether another copy runs on this home cannot be told: the user is
    // told so and decides, rather than two copies starting unknowingly.
    const int err = errno;
    declined_ = ui::current().message({"Warning...",
                                  "The program cannot tell whether it is already running for this user: its lock "
                                  "file\r\n" + paths::shown(lock::lockFile(name)) + "\r\ncannot be made (" +
                                      std::string(std::strerror(err)) +
                                      ").\r\n\r\nTwo copies working on the same data can overwrite each "
                                      "other's changes.\r\n\r\nStart it anyway?",
                                  ui::Icon::Question, ui::Buttons::YesNo, nullptr}) != ui::Answer::Yes;
    return !declined_;
}

paths::Path RealStartupEnvironment::programFolder() { return registry::readProgramFolder(); }

void RealStartupEnvironment::setProgramFolders(const paths::Path& folder) {
    paths::setProgramFolders(folder);
    // The shared tables live in the reference-database folder.
    setReferenceFolderSource([] { return paths::folders().GCSYSDATADIR; });
    // The file helpers name the open problem file through its server.
    setProblemFileSource([] {
        const auto& server = tableServers().GOPROBSERVER;
        return server ? server->path() : paths::Path();
    });
    // Ingredient grids mark out-of-stock rows in the order shown on screen.
    setStockViewSource([]() -> const std::vector<bool>* { return &model().GAYMSTOKVIEW.get(); });
    // Files named without a folder are the program folder's.
    KRVDEFAULTS();
}

bool RealStartupEnvironment::loadSettings(SettingValues& values) {
    CLASS_HKLM registry;
    if (!readSettingsAtStart(registryReader(registry))) return false;
    if (&values != &settingValues()) values = settingValues();
    return true;
}

void RealStartupEnvironment::prepareUsersTable() { KONTPWDBF(); }

void RealStartupEnvironment::prepareFormulaCodeTable() { FKODDFKONTROL(); }

void RealStartupEnvironment::createDataRoot() {
    std::error_code ec;
    const paths::Path root = paths::dataRoot();
    if (!root.empty() && !std::filesystem::is_directory(root.fs(), ec))
        std::filesystem::create_directories(root.fs(), ec);
    // A replace of the reference tables that a crash interrupted is carried
    // to its end before any window reads the tables (the journal lives in
    // the data root), and what crashed saves left beside the tables and the
    // problems goes.
    const paths::Folders& f = paths::folders();
    // Leftovers of killed writes are known from the program's own records,
    // wherever they lie.
    const RecoveryReport report = finishInterruptedReplaces({f.GCSYSDATADIR, f.GCDATADIR, f.GCPROGDIR});
    for (const paths::Path& kept : report.kept)
        MESS2("An interrupted change of the reference tables could not be finished.\r\n\r\nThe copies of the "
              "old tables are kept in:\r\n" + paths::shown(kept));
    // One box for all of them, however many there are.
    if (report.anySetAside()) ui::current().message(setAsideMessage(report));
}

void RealStartupEnvironment::showSplash() {
    auto* splash = new SPLASHSCREEN(nullptr);
    splash->SHOW();
}

}  // namespace tarvo::shell

#pragma once
// The application object and the start-up sequence: conventions, single
// instance, program folder and settings, preparation, the command-line
// file and the loop between the start dialog and the main window.
#include <QObject>
#include <optional>
#include <string>
#include <vector>

#include "foundation/settings_store.h"
#include "foundation/update_address.h"
#include "platform/paths/paths.h"

namespace tarvo {

class SSHELLWINDOW;
class UserDirectory;

// What start-up needs of the rest of the system.
class StartupEnvironment {
public:
    virtual ~StartupEnvironment() = default;
    // Takes the named single-instance lock; false when another instance
    // holds it. When whether another runs cannot be told (no lock can be
    // made), the user has been asked; instanceDeclined() then tells that
    // the user chose not to start.
    virtual bool acquireInstance(const std::string& name) = 0;
    virtual bool instanceDeclined() const { return false; }
    // The program folder (registry value VQpath); empty when not installed.
    virtual paths::Path programFolder() = 0;
    // Makes the folders derived from the program folder the program's own.
    virtual void setProgramFolders(const paths::Path& folder) = 0;
    // Opens the settings store, carries the previous version's values over,
    // reads the settings into `values` and closes the store. False when the
    // store cannot be opened (it has said why).
    virtual bool loadSettings(SettingValues& values) = 0;
    // Makes sure the users table and the formula-code table exist.
    virtual void prepareUsersTable() = 0;
    virtual void prepareFormulaCodeTable() = 0;
    // Creates the default data folder when it is missing, and finishes a
    // table-set replace that a crash interrupted (its journal is there).
    virtual void createDataRoot() = 0;
    virtual UserDirectory& users() = 0;
    // Shows the splash screen (returns after about half a second).
    virtual void showSplash() = 0;
};

// The start-up update check's neighbours: the update address in the INI
// file, the address dialog and the HTTP client with the setup-file check.
class UpdateService {
public:
    virtual ~UpdateService() = default;
    // Section VQLunE_Update, key UpdateURL of "TARVO.INI" (trimmed; empty
    // when missing) and its writing.
    virtual std::string readUpdateAddress() = 0;
    virtual void writeUpdateAddress(const std::string& address) = 0;
    // The "Set Update Source URL" dialog; true when the user saved (the
    // dialog stores the address through the application's UPDATEURL).
    virtual bool askUpdateAddress(class QOAPP& app) = 0;
    // Connects with the built-in account; false when that fails.
    virtual bool connect(const std::string& address) = 0;
    // Compares the server's setup file with the local copy and offers the
    // download; then the connection is closed.
    virtual void checkSetupFile(const std::string& setupName) = 0;
    virtual void disconnect() = 0;
};

// Opens a problem file in the main window (name, origin flag "E" for the
// command line); installed by the problem-file commands.
using FileOpener = bool (*)(SSHELLWINDOW& shell, const paths::Path& name, const std::string& flag);

class QOAPP : public QObject {
    Q_OBJECT
public:
    // `updates` may be null: then the update check is not available.
    // Reads the update address through it (writing nothing) and takes the
    // working folder as CAPPPATH until INITIALIZE.
    QOAPP(StartupEnvironment& env, UpdateService* updates);
    ~QOAPP() override;

    // The update address, always normalised; writing stores it in the INI
    // file too.
    const std::string& UPDATEURL() const { return cUpdateUrl_; }
    void UPDATEURL(const std::string& value);
    void BRINGINFILESFROMWEB();

    // EXEC's pump mode: runs the window events that are waiting and
    // returns (ui::YIELD, the pump of long operations).
    enum class ExecMode { Pending };
    bool EXEC(ExecMode mode);

    // Start-up and the mode loop; returns when the program is to end.
    // `commandLineFile` is the problem file named on the command line.
    void START(const std::optional<paths::Path>& commandLineFile);
    void INITIALIZE();
    bool CHECKSINGLEINSTANCE(const std::string& name);
    bool LOADPRGSETTINGS();

    paths::Path CAPPPATH;
    paths::Path CTEMPPATH;
    SSHELLWINDOW* OSHELLWINDOW() const { return shell_; }

    // The pending command-line file (tests).
    const std::optional<paths::Path>& pendingFile() const { return pendingFile_; }
    // Why START returned, in words for the program's log.
    const std::string& endReason() const { return endReason_; }

    static void setFileOpener(FileOpener opener);

private:
    void runModeLoop();
    void fixConventions();

    StartupEnvironment& env_;
    UpdateService* updates_;
    std::string cUpdateUrl_;
    SSHELLWINDOW* shell_ = nullptr;
    std::optional<paths::Path> pendingFile_;
    std::string endReason_ = "start-up did not run";
};

// The program ends only by returning from START. Qt's own roads to an end
// (the last window closing, a quit request of the window system) are shut:
// quit-on-last-window-closed is off, and every quit event sent to the
// application is refused and logged. The filter lives as a child of `owner`.
void guardProgramEnd(QObject& owner);

// The program's application object (null before START's object exists).
QOAPP* MYAPPOBJECT();

// The problem file named by the program's arguments (those after the
// program's own name): the first argument taken as plain text, surrounding
// double quotes removed; nothing when there is none or it is blank.
std::optional<paths::Path> commandLineFile(const std::vector<std::string>& arguments);

// The program's fixed names.
inline constexpr const char* kMutexName = "TARVO_Lun27E";
inline constexpr const char* kSetupFileName = "KRV_Lun27E-setup.exe";

}  // namespace tarvo

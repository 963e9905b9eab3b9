/*
 * Runs the program's start-up and then alternates between the start dialog and a main window until
 * the user picks Exit in the dialog. START's steps run in order: fixed number and date
 * conventions, the single-instance lock, settings from the program folder, then INITIALIZE's
 * optional update check and table preparation. A failed step returns at once and leaves its reason
 * in endReason_. The application object publishes itself through MYAPPOBJECT. It owns the current
 * main window through a raw pointer, deleting it and creating a new one on each pass of the mode
 * loop.
 */
#include "shell/app.h"

#include <QApplication>
#include <QEventLoop>
#include <QLocale>
#include <clocale>
#include <filesystem>

#include "foundation/messages.h"
#include "foundation/users.h"
#include "platform/log/program_log.h"
#include "platform/ui/pump.h"
#include "platform/ui/ui_service.h"
#include "shell/shell_settings.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"
#include "shell/start_dialog.h"

namespace tarvo {

namespace {
QOAPP* gApp = nullptr;
FileOpener gOpener = nullptr;

// Strips only spaces, not tabs. Text made only of spaces gives an empty string, and "  a b " gives
// "a b".
std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}
}  // namespace

QOAPP* MYAPPOBJECT() { return gApp; }

namespace {

class QuitRefusal : public QObject {
public:
    using QObject::QObject;

protected:
    // Swallows the event only when it is a Quit sent to the application object itself; every other
    // event passes on unchanged.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == QCoreApplication::instance() && e->type() == QEvent::Quit) {
            programlog::line("a request to quit the application was refused: the program ends through its own Exit");
            return true;
        }
        return false;
    }
};

}  // namespace

void guardProgramEnd(QObject& owner) {
    QApplication::setQuitOnLastWindowClosed(false);
    // The filter has `owner` as its Qt parent, so it is deleted together with `owner`.
    QCoreApplication::instance()->installEventFilter(new QuitRefusal(&owner));
}

std::optional<paths::Path> commandLineFile(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return std::nullopt;
    std::string name = trimmed(arguments.front());
    // The quotes are removed only when both ends carry one, and the inside is trimmed again. For
    // example, `  " a.prb "  ` becomes `a.prb`, while a lone `"` is kept as it is.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = trimmed(name.substr(1, name.size() - 2));
    if (name.empty()) return std::nullopt;
    // The argument is the system's text (UTF-8).
    return paths::Path(std::move(name));
}

QOAPP::QOAPP(StartupEnvironment& env, UpdateService* updates) : env_(env), updates_(updates) {
    // The destructor clears this pointer only while it still points at this object.
    gApp = this;
    // Until INITIALIZE knows the installed folder, the program folder is the
    // one the program was started in.
    std::error_code ec;
    // `ec` is not examined. If the working folder cannot be read, current_path yields an empty
    // path.
    CAPPPATH = paths::Path(ADDBACKSLASH(std::filesystem::current_path(ec).string()));
    // The address is known from the start (the download dialog shows it);
    // only the check at start writes it back.
    if (updates_) cUpdateUrl_ = NOFORWARDSLASH(updates_->readUpdateAddress());
}

QOAPP::~QOAPP() {
    delete shell_;
    if (gApp == this) gApp = nullptr;
}

void QOAPP::setFileOpener(FileOpener opener) { gOpener = opener; }

void QOAPP::UPDATEURL(const std::string& value) {
    cUpdateUrl_ = NOFORWARDSLASH(value);
    if (updates_) updates_->writeUpdateAddress(cUpdateUrl_);
}

bool QOAPP::EXEC(ExecMode) { return ui::YIELD(); }

void QOAPP::BRINGINFILESFROMWEB() {
    if (!updates_) return;
    std::string address = UPDATEURL();
    // An address shorter than 9 characters counts as unusable, so the user is asked for one. If
    // the dialog is not saved, the check is skipped. The address is read again afterwards because
    // the dialog stores it through UPDATEURL.
    if (address.size() < 9) {
        if (!updates_->askUpdateAddress(*this)) return;
        address = UPDATEURL();
    }
    if (updates_->connect(address)) {
        updates_->checkSetupFile(kSetupFileName);
        // Disconnect is called only after a successful connect.
        updates_->disconnect();
    } else {
        ERRMESS(shell_, std::nullopt, "Connection failed...");
    }
}

void QOAPP::fixConventions() {
    // Dates day/month/year with a four-digit year, 24-hour times, "." and
    // "," as decimal and thousands separators, whatever the user's locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // Makes C-library number formatting and parsing use "." as the decimal point, whatever the
    // environment's locale.
    std::setlocale(LC_NUMERIC, "C");
}

bool QOAPP::CHECKSINGLEINSTANCE(const std::string& name) {
    if (env_.acquireInstance(name)) return true;
    // When the user already chose not to start, no second warning is shown.
    if (env_.instanceDeclined()) return false;
    ui::Message m;
    m.caption = "Warning...";
    m.text = "TARVO_Lun 2.7E program already working on the system.\nIt can be on the task bar!";
    m.icon = ui::Icon::Warning;
    m.buttons = ui::Buttons::Ok;
    ui::current().message(m);
    return false;
}

bool QOAPP::LOADPRGSETTINGS() {
    const paths::Path folder = env_.programFolder();
    if (folder.isBlank()) {
        MESS2("The program is not fully installed!\r\r"
              "First, install the program with KRV_Lun27E-setup.EXE from CD/Flash Disk.");
        return false;
    }
    env_.setProgramFolders(folder);
    return env_.loadSettings(shell::settings());
}

void QOAPP::INITIALIZE() {
    CAPPPATH = env_.programFolder();
    // The update check runs only when the setting is on and an update service exists, before the
    // tables are prepared.
    if (shell::settings().GLUPDATEATSTART && updates_) {
        UPDATEURL(updates_->readUpdateAddress());
        BRINGINFILESFROMWEB();
    }
    env_.prepareUsersTable();
    env_.prepareFormulaCodeTable();
    env_.showSplash();
    env_.createDataRoot();
}

void QOAPP::START(const std::optional<paths::Path>& commandLineFile) {
    fixConventions();
    if (!CHECKSINGLEINSTANCE(kMutexName)) {
        endReason_ = "another copy of the program is running";
        return;
    }
    if (!LOADPRGSETTINGS()) {
        endReason_ = "the program's settings could not be loaded";
        return;
    }
    INITIALIZE();
    pendingFile_ = commandLineFile;
    runModeLoop();
}

void QOAPP::runModeLoop() {
    // The last login of this run: the start dialog's next pass selects the
    // user. The password is typed again: the dialog comes back when the main
    // window is left, often to whoever sits down next at the mill's computer.
    SessionUser& state = sessionUser();
    for (;;) {
        int mode = 0;
        std::string id;
        std::string password;
        {
            // The dialog is scoped so it is destroyed before the main window is built. It is
            // prefilled with the last user's id and an empty password.
            TOP_DLG_WIND dialog(env_.users(), state.GCUSERID, std::string());
            mode = dialog.exec();
            // Only a good login opens an application.
            if (mode != 0 && !dialog.LOGONOK()) mode = 0;
            id = dialog.LOGONID();
            password = dialog.PASWORD();
        }
        if (mode == 0) {
            delete shell_;
            shell_ = nullptr;
            endReason_ = "Exit in the start dialog";
            return;
        }
        state.GCUSERID = id;
        state.GCUSERPW = password;

        // Deleting the previous window here also covers the case where none exists yet, since
        // shell_ starts null.
        delete shell_;
        shell_ = new SSHELLWINDOW(this, mode);
        shell_->RESETSHELLPOSITION();
        if (mode == 2) shell_->SHOWLEFTPANE(false);
        shell_->show();
        if (mode == 1 && pendingFile_) {
            // The file is copied and cleared before opening, so it is opened at most once, on the
            // first mode-1 pass.
            const paths::Path name = *pendingFile_;
            pendingFile_.reset();
            if (gOpener)
                gOpener(*shell_, name, "E");
            else
                MESS("Opening problem files is not available yet.");
        }
        // Waits in a nested loop for the window's closed signal, then hides the window and returns
        // to the start dialog. If the window is not visible, the wait is skipped.
        if (shell_->isVisible()) {
            QEventLoop loop;
            connect(shell_, &SSHELLWINDOW::closed, &loop, &QEventLoop::quit);
            loop.exec();
        }
        shell_->hide();
    }
}

}  // namespace tarvo

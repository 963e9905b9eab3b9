/*
 * Builds and runs the modal update dialog: a fixed server account, a local and a remote file list,
 * and a status line. Every button, menu item and double click passes a busy gate, so only one
 * connect or transfer runs at a time. The constructor builds the form, reads the settings file
 * when it exists, and makes sure the setup folder exists before listing it. FTPCONNECT picks an
 * FTP or HTTP session, connects with busy_ set, then lists the remote folder; afterBusy then runs
 * any Exit, close or stop asked meanwhile. The listing helpers keep the raw entries so that a size
 * can be looked up later by the shown name.
 */
#include "update/ftp_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "classlib/core/log_file.h"
#include "foundation/ftp_settings.h"
#include "foundation/local_listing.h"
#include "foundation/messages.h"
#include "foundation/server_account.h"
#include "foundation/settings_store.h"
#include "foundation/web_listings.h"
#include "platform/files/resolve.h"
#include "platform/gui/dialog_units.h"
#include "platform/gui/images.h"
#include "platform/gui/qtext.h"
#include "platform/paths/paths.h"
#include "platform/text/bounded_number.h"
#include "platform/ui/pump.h"
#include "platform/ui/ui_service.h"
#include "shell/maintenance_commands.h"
#include "update/my_list_view.h"

namespace tarvo {

namespace fs = std::filesystem;

namespace {

// Remote folder of the built-in account; READSETUP accepts a settings file only when it names this
// folder.
const char* const kBuiltInFolder = "public_html";
// Agent name given to both kinds of session.
const char* const kAgent = "TARVO FTP Receiver";

// Strips trailing spaces only, not tabs or leading spaces: "user  " gives "user", and a field of
// only spaces becomes empty, which FTPCONNECT treats as a missing field.
std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Needs a built widget, so it is only useful after buildForm has run.
std::string fieldText(const QLineEdit* e) { return gui::fromQ(e->text()); }

// Font used for the list headings, folder fields and status line.
QFont boldSans(int points) {
    QFont f(QStringLiteral("MS Sans Serif"), points);
    f.setBold(true);
    return f;
}

}  // namespace

// The settings file sits in GCPROGDIR; callers such as tests can pass other places to the
// constructor instead.
FtpWindowPlaces FtpWindowPlaces::defaults() {
    FtpWindowPlaces p;
    p.settingsFile = paths::join(paths::folders().GCPROGDIR, kFtpSettingsFile);
    p.programFile = classlib::executablePath();
    p.setupFolder = paths::setupFolder();
    return p;
}

// The form is built and the buttons set to the disconnected state before READSETUP, which writes
// into those fields.
FTPWIN::FTPWIN(QWidget* owner, FtpWindowPlaces places) : QDialog(owner), places_(std::move(places)) {
    buildForm();
    setConnectedButtons(false);
    // stat only tests that the settings file exists; without it the fields keep the built-in
    // account set by buildForm.
    struct stat st{};
    if (::stat(places_.settingsFile.c_str(), &st) == 0) READSETUP();
    std::error_code ec, made;
    // A failing is_directory returns false, so creation is still tried; `made` keeps the creation
    // error for the message below.
    if (!fs::is_directory(places_.setupFolder.fs(), ec)) fs::create_directories(places_.setupFolder.fs(), made);
    if (!fs::is_directory(places_.setupFolder.fs(), ec)) {
        // No download may land elsewhere than the folder the advice names.
        const bool fileInPlace = fs::exists(places_.setupFolder.fs(), ec);
        // The text names a file in its place when something exists at the path or creation
        // reported no error; otherwise it gives the creation error's message. Returning here
        // leaves the local list empty and localDir_ unset.
        setupFolderProblem_ = "The folder " + paths::shown(places_.setupFolder) + " cannot be used: " +
                              (fileInPlace || !made ? std::string("a file is in its place") : made.message());
        FTPSTATUS(setupFolderProblem_);
        return;
    }
    // Lists the setup folder as a new folder, so its first row is selected.
    __FILLLOCALBOX(places_.setupFolder, true);
}

FTPWIN::~FTPWIN() {
    // Ended while the status line still exists: closing reports to it.
    if (connection_) connection_->CLOSEREMOTE();
    connection_.reset();
}

// Each widget is a child of the dialog and is deleted with it; positions are in dialog units
// converted by dluRect, and the window size is fixed.
void FTPWIN::buildForm() {
    setObjectName("FTPWIN");
    setWindowTitle(QStringLiteral("Program Update Interface"));
    setWindowIcon(gui::loadIcon("MAYMUNCUK"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(202, 202, 255));
    setPalette(pal);
    setFixedSize(gui::dluSize(420, 285));

    auto label = [this](const char* name, const char* caption, QRect r) {
        auto* l = new QLabel(QString::fromLatin1(caption), this);
        l->setObjectName(name);
        l->setGeometry(r);
        return l;
    };
    auto edit = [this](const char* name, QRect r) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setGeometry(r);
        return e;
    };
    // Each button runs through one gate: Disconnect while busy becomes a stop request, and any
    // other click runs its command only when no command is running, so a click during a transfer
    // is dropped. setAutoDefault(false) keeps Enter from pressing the button.
    auto button = [this](const char* name, const char* caption, QRect r, void (FTPWIN::*command)()) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(name);
        b->setGeometry(r);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, command] {
            if (command == &FTPWIN::FTPDISCONNECT && busy_) requestStop();
            else if (startCommand()) (this->*command)();
        });
        return b;
    };
    using gui::dluRect;
    label("FIXEDTEXT4", "Server:", dluRect(8, 10, 40, 10));
    server_ = edit("FTPSERVER", dluRect(50, 8, 250, 12));
    connect_ = button("FTPCONNECT", "Connect to Server", dluRect(310, 7, 102, 14), &FTPWIN::FTPCONNECT);
    label("FIXEDTEXT7", "Proxy:", dluRect(8, 28, 40, 10));
    proxy_ = edit("FTPPROXY", dluRect(50, 26, 250, 12));
    update_ = button("FTPGUNCELLE", "Get Updates", dluRect(310, 25, 102, 14), &FTPWIN::FTPGUNCELLE);
    label("FIXEDTEXT5", "User:", dluRect(8, 46, 40, 10));
    user_ = edit("FTPUSER", dluRect(50, 44, 90, 12));
    label("FIXEDTEXT6", "Pasword:", dluRect(150, 46, 40, 10));
    password_ = edit("FTPPASSWORD", dluRect(192, 44, 90, 12));
    password_->setEchoMode(QLineEdit::Password);
    useHttp_ = new QCheckBox(QStringLiteral("Use HTTP"), this);
    useHttp_->setObjectName("USEHTTP");
    useHttp_->setGeometry(dluRect(310, 45, 80, 10));
    label("FIXEDTEXT10", "Status:", dluRect(8, 64, 40, 10));
    status_ = label("FTPSTATUS", "No connection", dluRect(50, 64, 362, 10));
    bar_ = new QProgressBar(this);
    bar_->setObjectName("FTPBAR");
    bar_->setGeometry(dluRect(8, 78, 404, 8));
    bar_->setTextVisible(false);
    // A range of 0..1 at value 0 shows an empty bar until a transfer sets its own range.
    bar_->setRange(0, 1);
    bar_->setValue(0);
    auto* localHead = label("FIXEDTEXT8", "Local Files:", dluRect(8, 92, 198, 10));
    auto* remoteHead = label("FIXEDTEXT9", "Remote Files:", dluRect(214, 92, 198, 10));
    localDirField_ = edit("LOCALDIR", dluRect(8, 103, 198, 12));
    curDirField_ = edit("CURDIR", dluRect(214, 103, 198, 12));
    for (QWidget* w : std::initializer_list<QWidget*>{localHead, remoteHead, localDirField_, curDirField_, status_})
        w->setFont(boldSans(8));
    // The folder fields only display a folder; LOCALDIR and CURDIR fill them.
    localDirField_->setEnabled(false);
    curDirField_->setEnabled(false);
    localBox_ = new MYLISTVIEW(this);
    localBox_->setObjectName("LOCALBOX");
    localBox_->setGeometry(dluRect(8, 118, 198, 115));
    fileBox_ = new MYLISTVIEW(this);
    fileBox_->setObjectName("FILEBOX");
    fileBox_->setGeometry(dluRect(214, 118, 198, 115));
    save_ = button("SAVESETUP", "Save Settings", dluRect(8, 245, 80, 16), &FTPWIN::SAVESETUP);
    disconnect_ = button("FTPDISCONNECT", "Disconnect", dluRect(250, 245, 75, 16), &FTPWIN::FTPDISCONNECT);
    // Exit is connected straight to OKBUTTON without the busy gate, because OKBUTTON defers itself
    // while a command runs.
    okButton_ = new QPushButton(QStringLiteral("&Exit..."), this);
    okButton_->setObjectName("OKBUTTON");
    okButton_->setToolTip(QStringLiteral("Ok"));
    okButton_->setGeometry(dluRect(335, 242, 77, 22));
    QFont exitFont(QStringLiteral("Microsoft Sans Serif"), 12);
    exitFont.setBold(true);
    okButton_->setFont(exitFont);
    okButton_->setAutoDefault(false);
    connect(okButton_, &QPushButton::clicked, this, &FTPWIN::OKBUTTON);

    // Context menus: one popup "File" each, the item running the method of its name.
    struct MenuItem {
        MYLISTVIEW* list;
        const char* objectName;
        const char* caption;
        const char* command;
    };
    for (const MenuItem& m : {MenuItem{localBox_, "LBMenu", "Delete &Setup File...", "DELETEFILE"},
                              MenuItem{fileBox_, "FBMenu", "&Get Current...", "FTPGETFILE"}}) {
        m.list->setContextMenuPolicy(Qt::CustomContextMenu);
        // The loop's MenuItem is a temporary, so the lambda captures copies of its texts rather
        // than the struct.
        const std::string command = m.command;
        const QString caption = QString::fromLatin1(m.caption);
        const QString objectName = QString::fromLatin1(m.objectName);
        connect(m.list, &QWidget::customContextMenuRequested, this, [this, list = m.list, command, caption,
                                                                    objectName](const QPoint& at) {
            QMenu menu(this);
            menu.setObjectName(objectName);
            QAction* item = menu.addAction(caption);
            item->setObjectName(QString::fromStdString(command));
            // exec blocks until the menu closes and returns null when it is dismissed, so only
            // choosing the item runs it, through runCommand and its busy gate.
            if (menu.exec(list->viewport()->mapToGlobal(at)) == item) runCommand(command);
        });
    }
    for (MYLISTVIEW* list : {localBox_, fileBox_}) {
        // Row and column are ignored; the list's current item decides which folder is entered.
        connect(list, &QTableWidget::cellDoubleClicked, this, [this, list](int, int) {
            if (startCommand()) openFolderOf(list);
        });
        // The clicked section index is cast to ListColumn, so the header sections are taken to be
        // in ListColumn order.
        connect(list->horizontalHeader(), &QHeaderView::sectionClicked, this, [list](int section) {
            list->COLUMNNAME(static_cast<ListColumn>(section));
        });
    }

    // The built-in account.
    const SettingValues& values = settingValues();
    // The account fields are read-only and show the built-in values; the password is decrypted
    // with the configured cipher key.
    server_->setText(gui::toQ(values.ftpHost));
    server_->setReadOnly(true);
    user_->setText(gui::toQ(values.serverUserName));
    user_->setReadOnly(true);
    password_->setText(gui::toQ(plainPassword(values.serverPasswordStored, values.ftpCipherKey)));
    password_->setReadOnly(true);
    // The remote folder starts at the built-in folder; READSETUP may replace it from the file.
    CURDIR(kBuiltInFolder);
}

// Connect is enabled exactly when Disconnect and Get Updates are not.
void FTPWIN::setConnectedButtons(bool connected) {
    disconnect_->setEnabled(connected);
    update_->setEnabled(connected);
    connect_->setEnabled(!connected);
}

// Only tests busy_ and sets nothing; a long command must set busy_ itself and end through
// afterBusy.
bool FTPWIN::startCommand() { return !busy_; }

// Looks the name up in a fixed table of member pointers. Disconnect while busy becomes a stop
// request, OKBUTTON runs even while busy because it defers itself, and any other known name runs
// only when idle. The result says whether the name is known, not whether it ran: "FTPGETFILE"
// during a transfer returns true and does nothing.
bool FTPWIN::runCommand(const std::string& name) {
    static const std::pair<const char*, void (FTPWIN::*)()> commands[] = {
        {"FTPCONNECT", &FTPWIN::FTPCONNECT},     {"FTPDISCONNECT", &FTPWIN::FTPDISCONNECT},
        {"SAVESETUP", &FTPWIN::SAVESETUP},       {"FTPGUNCELLE", &FTPWIN::FTPGUNCELLE},
        {"FTPGETFILE", &FTPWIN::FTPGETFILE},     {"FTPPUTFILE", &FTPWIN::FTPPUTFILE},
        {"DELETEFILE", &FTPWIN::DELETEFILE},     {"FTPDELETEFILE", &FTPWIN::FTPDELETEFILE},
        {"FTPREMOVEDIR", &FTPWIN::FTPREMOVEDIR}, {"FTPCREATEDIR", &FTPWIN::FTPCREATEDIR},
        {"REMOVEDIR", &FTPWIN::REMOVEDIR},       {"CREATEDIR", &FTPWIN::CREATEDIR},
        {"OKBUTTON", &FTPWIN::OKBUTTON}};
    if (name == "FTPDISCONNECT" && busy_) {
        requestStop();
        return true;
    }
    for (const auto& [n, f] : commands)
        if (name == n) {
            if (name == "OKBUTTON" || startCommand()) (this->*f)();
            return true;
        }
    return false;
}

// The end of a connect or transfer: an Exit or close asked meanwhile runs now.
void FTPWIN::afterBusy() {
    busy_ = false;
    waitNote_.clear();
    // The pending flags are copied and cleared before the calls below, because FTPDISCONNECT,
    // OKBUTTON and close may read them again.
    const bool exit = exitPending_;
    const bool close = closePending_;
    exitPending_ = closePending_ = false;
    // The stop message is set after FTPDISCONNECT so it replaces that method's "Disconnected";
    // Exit or close follows the stop.
    if (stopPending_) {
        stopPending_ = false;
        FTPDISCONNECT();
        FTPSTATUS("Transfer stopped, disconnected");
    }
    if (exit) OKBUTTON();
    else if (close) this->close();
}

// While a wait note is set, each status text, including those the session reports, is replaced by
// the note, so the reason for waiting stays shown.
void FTPWIN::FTPSTATUS(const std::string& t) { status_->setText(gui::toQ(waitNote_.empty() ? t : waitNote_)); }

void FTPWIN::noteWaiting(const std::string& text) {
    waitNote_ = text;
    status_->setText(gui::toQ(text));
}

void FTPWIN::requestStop() {
    // A stop is only asked while a command runs on a live connection; the disconnect itself
    // happens later in afterBusy.
    if (!busy_ || !connected_) return;
    stopPending_ = true;
    if (connection_) connection_->STOP();
    noteWaiting("Stopping the transfer ...");
}
std::string FTPWIN::statusText() const { return gui::fromQ(status_->text()); }

// Stores the folder and shows it in the form folderFieldText gives.
void FTPWIN::LOCALDIR(const paths::Path& folder) {
    localDir_ = folder;
    localDirField_->setText(gui::pathToQ(folderFieldText(folder)));
}

void FTPWIN::CURDIR(const std::string& t) {
    curDir_ = t;
    curDirField_->setText(gui::toQ(folderFieldText(t)));
}

// The FtpSetup fields go in this order: user, stored password, folder, server, proxy, HTTP flag
// ("1" or "0"); READSETUP reads them back as v[0] to v[5].
void FTPWIN::SAVESETUP() {
    const SettingValues& values = settingValues();
    // The folder is the account's, not the one the list was moved to: the
    // field shows the server's name for it once connected ("/public_html").
    FtpSetup v{fieldText(user_),
               storedPassword(fieldText(password_), values.ftpCipherKey),
               kBuiltInFolder,
               fieldText(server_),
               fieldText(proxy_),
               useHttp_->isChecked() ? "1" : "0"};
    // A write that did not happen (a read-only file, a link loop) is said,
    // never passed over as if the settings were kept.
    if (!SETFTPSETUP(places_.settingsFile, v))
        ERRMESS(this, std::nullopt,
                "The FTP settings could not be saved to " + paths::shown(places_.settingsFile) + ".");
}

void FTPWIN::READSETUP() {
    const std::string& key = settingValues().ftpCipherKey;
    FtpSetup v = GETFTPSETUP(places_.settingsFile);
    // The file is accepted only when user, password, folder and server all equal the built-in
    // values now in the fields.
    const bool accepted = fieldText(user_) == v[0] && fieldText(password_) == plainPassword(v[1], key) &&
                          v[2] == kBuiltInFolder && fieldText(server_) == v[3];
    if (!accepted) {
        // A file with another account is overwritten from the current fields, including their
        // proxy and HTTP box, then read back, so its own proxy and flag are replaced as well.
        SAVESETUP();
        v = GETFTPSETUP(places_.settingsFile);
    }
    user_->setText(gui::toQ(v[0]));
    password_->setText(gui::toQ(plainPassword(v[1], key)));
    CURDIR(v[2]);
    server_->setText(gui::toQ(v[3]));
    proxy_->setText(gui::toQ(v[4]));
    // The settings file is outside text: a flag that is no number is off.
    const auto useHttp = text::boundedNumber(v[5], ~std::uint64_t{0});
    useHttp_->setChecked(useHttp && *useHttp > 0);
}

void FTPWIN::FTPCONNECT() {
    // A second Connect while connected does nothing; otherwise any earlier session is closed and
    // replaced.
    if (connected_) return;
    if (connection_) connection_->CLOSEREMOTE();
    if (useHttp_->isChecked()) {
        // The folder calls over HTTP read the server's listing pages.
        installWebListingReader();
        auto http = std::make_unique<MYHTTP>(this, kAgent);
        http->FTPREQUEST = true;
        connection_ = std::move(http);
    } else {
        connection_ = std::make_unique<MYFTP>(this, kAgent);
    }
    // The idle hook lets the UI process events during long session calls, so the window repaints
    // and clicks arrive, where they meet busy_.
    connection_->setIdleHook([] { ui::YIELD(); });
    const std::string user = trimRight(fieldText(user_));
    const std::string password = trimRight(fieldText(password_));
    const std::string server = trimRight(fieldText(server_));
    // Returns before busy_ is set, so an empty user or server leaves nothing pending for
    // afterBusy.
    if (user.empty() || server.empty()) return;
    FTPSTATUS("Connecting to the Server ...");
    connection_->PROXY = trimRight(fieldText(proxy_));
    // Set before CONNECTREMOTE because the idle hook lets other commands' events run while it
    // waits.
    busy_ = true;
    connected_ = connection_->CONNECTREMOTE(server, user, password);
    // Over HTTP the connect only checks the address: reach the server too,
    // so that one that cannot be reached fails here, with its cause.
    if (auto* http = dynamic_cast<MYHTTP*>(connection_.get()); connected_ && http) connected_ = http->REACHSERVER();
    if (connected_) {
        setConnectedButtons(true);
        // The field then shows the folder as the server names it, as every
        // later listing does.
        __FILLFILEBOX(curDir_, true);
        // "Connected" is shown only when the folder list was read, so a listing error's message is
        // not overwritten.
        if (remoteListRead_) FTPSTATUS("Connected");
        afterBusy();
    } else {
        busy_ = false;
        // The error is reported before FTPDISCONNECT, whose "Disconnected" follows it; afterBusy
        // still runs any Exit or close asked during the attempt.
        RAISEFTPERROR(connection_.get());
        FTPDISCONNECT();
        afterBusy();
    }
}

void FTPWIN::FTPDISCONNECT() {
    // The session object is kept; only a live connection is closed, and __FILLFILEBOX with
    // connected_ false empties the remote list.
    if (connected_ && connection_) connection_->CLOSEREMOTE();
    connected_ = false;
    setConnectedButtons(false);
    FTPSTATUS("Disconnected");
    __FILLFILEBOX();
}

void FTPWIN::OKBUTTON() {
    if (busy_) {
        exitPending_ = true;
        if (!stopPending_) noteWaiting("Waiting for the transfer to end, then the window closes ...");
        return;
    }
    if (connected_) FTPDISCONNECT();
    // done(0) ends the modal dialog with result 0.
    done(0);
}

void FTPWIN::reject() {
    // Escape and the frame's close both end here; a running command first ends.
    if (busy_) {
        closePending_ = true;
        if (!stopPending_) noteWaiting("Waiting for the transfer to end, then the window closes ...");
        return;
    }
    if (connected_ && connection_) connection_->CLOSEREMOTE();
    QDialog::reject();
}

void FTPWIN::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open; afterBusy later calls close(), which arrives here
    // again with busy_ false.
    if (busy_) {
        closePending_ = true;
        if (!stopPending_) noteWaiting("Waiting for the transfer to end, then the window closes ...");
        event->ignore();
        return;
    }
    if (connected_ && connection_) connection_->CLOSEREMOTE();
    QDialog::closeEvent(event);
}

// ---- listings ----

std::string FTPWIN::remoteCurDir() const {
    // The session is dispatched by its concrete type, FTP first; no session, or one of another
    // type, gives an empty folder.
    if (auto* f = dynamic_cast<net::CFTP*>(connection_.get())) return f->GETCURDIR();
    if (auto* h = dynamic_cast<net::CHTTP*>(connection_.get())) return h->GETCURDIR();
    return {};
}

bool FTPWIN::remoteSetCurDir(const std::string& folder) {
    if (auto* f = dynamic_cast<net::CFTP*>(connection_.get())) return f->SETCURDIR(folder);
    if (auto* h = dynamic_cast<net::CHTTP*>(connection_.get())) return h->SETCURDIR(folder);
    return false;
}

std::vector<net::FileEntry> FTPWIN::remoteDirectory() {
    if (auto* f = dynamic_cast<net::CFTP*>(connection_.get())) return f->DIRECTORY("*.*");
    if (auto* h = dynamic_cast<net::CHTTP*>(connection_.get())) return h->DIRECTORY("*.*");
    return {};
}

void FTPWIN::__FILLLOCALBOX(const paths::Path& folder, bool newFolder) {
    const int noted = localBox_->CURRENTITEMNO();
    // An empty argument relists the current folder; a relative name, such as one taken from a
    // double-clicked row, is joined to the current folder.
    paths::Path target = folder.empty() ? localDir_ : folder;
    if (!target.empty() && !target.isAbsolute()) target = paths::join(localDir_, target.native());
    std::error_code ec;
    // The target becomes current only when it is a directory, resolves, and may be read and
    // entered; otherwise the previous folder stays and is listed again.
    if (!target.empty() && fs::is_directory(target.fs(), ec))
        if (const std::optional<paths::Path> found = files::resolved(target);
            found && ::access(found->c_str(), R_OK | X_OK) == 0)
            LOCALDIR(*found);
    // With no current folder the root is listed.
    const paths::Path dir = localDir_.empty() ? paths::Path("/") : localDir_;
    localRaw_ = OURDIRAPI(dir / "*");
    const auto rows = onlyNamed(__GETDIR(localRaw_), kFtpSetupFileName);
    localBox_->FILLUSING(rows);
    // Rows count from 1, with 0 meaning none. A new folder selects row 1; otherwise the previous
    // row is kept, capped at the row count: row 5 in a list now of 3 rows selects row 3.
    localBox_->CURRENTITEMNO(newFolder ? 1 : std::min(noted, int(rows.size())));
}

void FTPWIN::__FILLFILEBOX(const std::string& folder, bool newFolder) {
    // When disconnected the list is emptied and nothing is selected.
    if (!connected_) {
        fileBox_->FILLUSING({});
        fileBox_->CURRENTITEMNO(0);
        fileBox_->setFocus();
        return;
    }
    const int noted = fileBox_->CURRENTITEMNO();
    // The result of changing folder is not checked here; the folder read back below decides what
    // the field shows.
    if (!folder.empty()) remoteSetCurDir(folder);
    CURDIR(remoteCurDir());
    if (curDir_.empty()) RAISEFTPERROR(connection_.get());
    remoteRaw_ = remoteDirectory();
    // The session's error code after the listing decides whether the list counts as read, and
    // FTPCONNECT checks this flag.
    remoteListRead_ = connection_->ERROR() == 0;
    if (!remoteListRead_) {
        FTPSTATUS("The folder list could not be read");
        RAISEFTPERROR(connection_.get());
    }
    const auto rows = onlyNamed(__GETDIR(remoteRaw_), kFtpSetupFileName);
    fileBox_->FILLUSING(rows);
    fileBox_->CURRENTITEMNO(newFolder ? 1 : std::min(noted, int(rows.size())));
    fileBox_->setFocus();
}

std::string FTPWIN::CURRENTLOCALFILE(bool folderWanted, std::uint64_t* size) const {
    // Returns "" when nothing is selected or the row is not of the wanted kind; a name holding '['
    // counts as a folder, such as "[bin]".
    if (localBox_->CURRENTITEMNO() == 0) return {};
    const std::string name = localBox_->GETITEMVALUE();
    const bool folder = name.find('[') != std::string::npos;
    if (folder != folderWanted) return {};
    // A size is written only for a file and only when a pointer is given, looked up by name in the
    // last local listing.
    if (!folder && size) *size = __GETSIZE(localRaw_, name);
    return name;
}

std::string FTPWIN::CURRENTREMOTEFILE(bool folderWanted, std::uint64_t* size) const {
    if (fileBox_->CURRENTITEMNO() == 0) return {};
    const std::string name = fileBox_->GETITEMVALUE();
    const bool folder = name.find('[') != std::string::npos;
    if (folder != folderWanted) return {};
    if (!folder && size) *size = __GETSIZE(remoteRaw_, name);
    return name;
}

void FTPWIN::openFolderOf(MYLISTVIEW* list) {
    if (list == fileBox_) {
        const std::string f = CURRENTREMOTEFILE(true);
        // Drops the first and last characters: "[bin]" gives "bin". "[]" gives "", which relists
        // the current folder.
        if (f.size() >= 2) __FILLFILEBOX(f.substr(1, f.size() - 2), true);
    } else {
        const std::string f = CURRENTLOCALFILE(true);
        if (f.size() >= 2) __FILLLOCALBOX(paths::Path(f.substr(1, f.size() - 2)), true);
    }
}

paths::Path FTPWIN::localPath(const std::string& name) const { return paths::join(localDir_, name); }

// Returns an empty string for any listing.
std::string FTPWIN::GETDIRNAME(const std::vector<net::FileEntry>&) const { return {}; }

}  // namespace tarvo

#pragma once
// FTPWIN: "Program Update Interface" of the maintenance application. It
// connects to the program's file server over FTP (or HTTP when "Use HTTP" is
// ticked), shows the setup file in the local download folder and in the
// server's folder side by side, and fetches a newer setup file after a date
// check. Nothing here runs the setup; the user is told to reinstall.
//
// - The account is fixed: the settings file ("KRVFTP.INI") may change only
//   the proxy and "Use HTTP"; a file with another account is rewritten.
// - One command at a time: while a connect or a transfer runs, buttons,
//   menus, double clicks and Save do nothing; Exit and a frame close are
//   done when it ends (the status line says the window waits for it), so no
//   connection is destroyed while in use. Disconnect stops a transfer.
// - The local side lists by absolute path and never changes the process's
//   current folder; a folder that cannot be entered keeps the previous one.
// - A download lands in a temporary file, made exclusively under a name of
//   its own (no file or link already in the folder is followed), renamed
//   over the local copy only when complete, so a failure keeps the old copy
//   and leaves no part file. Complete means the size the server announces
//   (SIZE, or HTTP's Content-Length) and, over FTP, the size listed too: a
//   file of another count is a failed download, and a file changed since
//   the list was read is shown as it is now.
// - Get Updates calls a file current only when the dates and times prove
//   it: a folder list that could not be read, a setup file missing from it
//   or a date that cannot be read is said as such (foundation/
//   ftp_file_list.h, updateVerdict).
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ftp_connections.h"
#include "foundation/ftp_file_list.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace tarvo {

class MYLISTVIEW;

// Where the window finds its files; the defaults are the program's own.
struct FtpWindowPlaces {
    paths::Path settingsFile;  // GCPROGDIR + "KRVFTP.INI"
    paths::Path programFile;   // the running program ("TARVO_Lun27.EXE" on Windows)
    paths::Path setupFolder;   // the download folder ("C:\KRV-Setup")
    static FtpWindowPlaces defaults();
};

inline constexpr const char* kFtpSetupFileName = "KRV_Lun27-setup.exe";

class FTPWIN : public QDialog, public FtpStatusOwner {
    Q_OBJECT
public:
    explicit FTPWIN(QWidget* owner, FtpWindowPlaces places = FtpWindowPlaces::defaults());
    ~FTPWIN() override;

    // Commands (buttons and menu items run these).
    void FTPCONNECT();
    void FTPDISCONNECT();
    void SAVESETUP();
    void READSETUP();
    void OKBUTTON();
    void FTPGUNCELLE();
    void FTPGETFILE();
    void FTPPUTFILE();
    void DELETEFILE();
    void FTPDELETEFILE();
    void FTPREMOVEDIR();
    void FTPCREATEDIR();
    void REMOVEDIR();
    void CREATEDIR();
    // Runs the command of that name (menu items); false when unknown.
    bool runCommand(const std::string& name);

    bool GETLOWLEVEL(const std::string& name, std::uint64_t size);
    bool PUTLOWLEVEL(const std::string& name, std::uint64_t size);
    bool GUNCELMI(std::string& message);
    std::string GETDIRNAME(const std::vector<net::FileEntry>& raw) const;

    void __FILLLOCALBOX(const paths::Path& folder = {}, bool newFolder = true);
    void __FILLFILEBOX(const std::string& folder = {}, bool newFolder = true);
    std::string CURRENTLOCALFILE(bool folderWanted, std::uint64_t* size = nullptr) const;
    std::string CURRENTREMOTEFILE(bool folderWanted, std::uint64_t* size = nullptr) const;
    void openFolderOf(MYLISTVIEW* list);

    void FTPSTATUS(const std::string& text) override;
    std::string statusText() const;
    const paths::Path& LOCALDIR() const { return localDir_; }
    void LOCALDIR(const paths::Path& folder);
    const std::string& CURDIR() const { return curDir_; }
    void CURDIR(const std::string& text);

    bool connectedFlag() const { return connected_; }
    bool busy() const { return busy_; }
    net::CSESSION* connection() const { return connection_.get(); }
    MYLISTVIEW* LOCALBOX() const { return localBox_; }
    MYLISTVIEW* FILEBOX() const { return fileBox_; }
    QProgressBar* FTPBAR() const { return bar_; }
    // The most chunks the progress bar counted in the last transfer.
    int lastProgressMaximum() const { return lastMaximum_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildForm();
    void setConnectedButtons(bool connected);
    void afterBusy();
    bool startCommand();
    // Disconnect asked while a transfer runs: the transfer stops at once,
    // its part file is dropped, and the connection closes when it returns.
    void requestStop();
    void noteWaiting(const std::string& text);
    std::vector<net::FileEntry> remoteDirectory();
    std::string remoteCurDir() const;
    bool remoteSetCurDir(const std::string& folder);
    paths::Path localPath(const std::string& name) const;

    FtpWindowPlaces places_;
    std::unique_ptr<net::CSESSION> connection_;
    std::vector<net::FileEntry> localRaw_;
    std::vector<net::FileEntry> remoteRaw_;
    // Whether the last listing of the server's folder worked: an empty list
    // after a failed one says nothing about the server's files.
    bool remoteListRead_ = false;
    std::string curDir_;
    paths::Path localDir_;
    // Why the local setup folder cannot be used; "" when it can.
    std::string setupFolderProblem_;
    bool connected_ = false;
    bool busy_ = false;
    bool exitPending_ = false;
    bool closePending_ = false;
    bool stopPending_ = false;
    // While set, the status line says this instead of the transfer's events.
    std::string waitNote_;
    int lastMaximum_ = 0;

    QPushButton* okButton_ = nullptr;
    QLineEdit* server_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* curDirField_ = nullptr;
    QPushButton* connect_ = nullptr;
    QPushButton* disconnect_ = nullptr;
    QPushButton* save_ = nullptr;
    QLineEdit* localDirField_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* status_ = nullptr;
    MYLISTVIEW* localBox_ = nullptr;
    MYLISTVIEW* fileBox_ = nullptr;
    QLineEdit* proxy_ = nullptr;
    QCheckBox* useHttp_ = nullptr;
    QPushButton* update_ = nullptr;
};

// Registers the window for the maintenance command KRVFTP.
void registerFtpWindow();

}  // namespace tarvo

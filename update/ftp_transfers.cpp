// FTPWIN's transfers, file commands and update check.
#include <QProgressBar>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "foundation/local_listing.h"
#include "foundation/setup_download.h"
#include "platform/files/file_io.h"
#include "platform/net/ftp.h"
#include "platform/net/net_errors.h"
#include "platform/paths/paths.h"
#include "platform/ui/pump.h"
#include "platform/ui/ui_service.h"
#include "shell/maintenance_commands.h"
#include "shell/shell_window.h"
#include "update/ftp_window.h"
#include "update/my_list_view.h"

namespace tarvo {

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kChunk = 2500;

void box(const std::string& caption, const std::string& text) {
    ui::Message m;
    m.caption = caption;
    m.text = text;
    m.icon = ui::Icon::None;
    m.buttons = ui::Buttons::Ok;
    m.owner = nullptr;
    ui::current().message(m);
}

int chunks(std::uint64_t size) { return int(std::min<std::uint64_t>(size / kChunk, 1u << 30)) + 2; }

// The stamp of the entry named exactly `name` among the folder's "*.EXE" files.
std::optional<FileStamp> exeStamp(const paths::Path& folder, const std::string& name) {
    for (const auto& e : OURDIRAPI(paths::join(folder, "*.EXE")))
        if (e.name == name) return fileStamp(e.date, e.time);
    return std::nullopt;
}

// Marks the window busy for the life of a transfer.
struct BusyScope {
    bool& flag;
    explicit BusyScope(bool& f) : flag(f) { flag = true; }
    ~BusyScope() { flag = false; }
};

}  // namespace

bool FTPWIN::GETLOWLEVEL(const std::string& name, std::uint64_t size) {
    net::CSESSION* c = connection_.get();
    if (!c) return false;
    const net::HINTERNET file = c->OPENFILE(name, net::kGenericRead);
    FTPSTATUS("Retrieving file ...");
    if (!file) {
        FTPSTATUS("File " + name + " could not be received");
        return false;
    }
    // An FTP server lists sizes in bytes: the file fetched must be the one
    // listed, besides the one the server announces, which the client counts.
    // A web listing page may round them ("2.9M"), so over HTTP the announced
    // length alone holds the file.
    const bool heldToListing = dynamic_cast<net::CFTP*>(c) != nullptr;
    bool notAsListed = false;
    // False, with the error set for the caller to say once, when `count`
    // bytes cannot be the file listed.
    const auto asListed = [&](std::uint64_t count, bool ended) {
        if (!heldToListing) return true;
        const auto fault = knownSizeFault(name, size, kListedSize, count, ended);
        if (fault) {
            c->ERROR(fault->code, fault->text);
            notAsListed = true;
        }
        return !fault;
    };
    // A file that changed on the server since the list was read (or, over
    // HTTP, whose listed size was rounded) is shown as it is now; the error
    // stays the download's.
    const auto finish = [&](bool result, bool relist) {
        if (relist) {
            const int code = c->ERROR();
            const std::string why = c->ERRORMSG();
            __FILLFILEBOX({}, false);
            if (!result) c->ERROR(code, why);
        }
        FTPSTATUS(result ? "File received" : "File " + name + " could not be received");
        return result;
    };
    const paths::Path target = localPath(name);
    // Made anew under a name of its own: a file or link already in the
    // folder is never opened, so no byte lands outside it.
    std::unique_ptr<files::StagedFile> staged;
    std::error_code ec;
    int fd = -1;
    std::string refusal;
    if (localDir_.empty()) {
        refusal = "there is no folder to receive it";
    } else if (fs::is_directory(target.fs(), ec)) {
        refusal = paths::shown(target) + ": " + files::errnoText(EISDIR);
    } else {
        staged = stageDownload(localDir_, name);
        if (staged->ok()) fd = staged->fd();
        else refusal = paths::shown(localDir_) + ": " + staged->why();
    }
    if (fd < 0) {
        c->CLOSEFILE(file);
        // Said once, by the caller, with the folder and the system's reason.
        c->ERROR(net::error::kInvalidOperation, "The file " + name + " could not be written: " + refusal);
        return finish(false, false);
    }
    bool result = true;
    bar_->setRange(1, chunks(size));
    lastMaximum_ = chunks(size);
    bar_->setValue(1);
    bar_->show();
    std::vector<char> buffer(kChunk);
    std::uint32_t got = kChunk;
    std::uint64_t total = 0;
    while (got == kChunk) {
        got = 0;
        // A failed read is said once, by the caller, with its number and
        // cause; the client fails the read that finds a body cut short of,
        // or gone on past, the length the server announced.
        if (!c->READFILE(file, buffer.data(), kChunk, &got)) {
            result = false;
            break;
        }
        // Past the listed size: stopped before a byte more is written.
        if (!asListed(total + got, false)) {
            result = false;
            break;
        }
        if (const ssize_t w = got > 0 ? ::write(fd, buffer.data(), got) : ssize_t(0); w != ssize_t(got)) {
            const int why = w < 0 ? errno : ENOSPC;
            c->ERROR(why, "The file " + paths::shown(target) + " could not be written: " + files::errnoText(why));
            result = false;
            break;
        }
        total += got;
        bar_->setValue(std::min(bar_->value() + 1, bar_->maximum()));
        ui::YIELD();
        if (stopPending_) {
            c->ERROR(net::error::kOperationCancelled);
            result = false;
            break;
        }
    }
    if (result) result = asListed(total, true);
    // Listed and announced as empty alike, an empty file is still no setup.
    if (const auto empty = result ? emptySetupFault(name, total) : std::nullopt) {
        c->ERROR(empty->code, empty->text);
        result = false;
    }
    if (result && ::fsync(fd) != 0) {
        const int why = errno;
        c->ERROR(why, "The file " + paths::shown(target) + " could not be written: " + files::errnoText(why));
        result = false;
    }
    // A link in the folder keeps its place: the file it names is replaced,
    // beside which the download was written.
    if (result && !staged->commit()) {
        const int why = errno;
        c->ERROR(why, "The file " + paths::shown(target) + " could not be written: " + staged->why());
        result = false;
    }
    staged.reset();
    bar_->setValue(bar_->minimum());
    bar_->reset();
    // Closed first: the close's own status texts must not hide the result.
    c->CLOSEFILE(file);
    return finish(result, notAsListed || (result && total != size));
}

bool FTPWIN::PUTLOWLEVEL(const std::string& name, std::uint64_t size) {
    net::CSESSION* c = connection_.get();
    const int fd = ::open(localPath(name).c_str(), O_RDONLY);
    if (fd < 0) {
        RAISEFTPERROR(c);
        return false;
    }
    FTPSTATUS("File is being sent ...");
    const net::HINTERNET file = c->OPENFILE(name, net::kGenericWrite);
    if (!file) {
        c->ERROR(net::error::kInvalidOperation);
        FTPSTATUS("File could not be sent!");
        ::close(fd);
        return false;
    }
    bar_->setRange(1, chunks(size));
    lastMaximum_ = chunks(size);
    bar_->setValue(1);
    std::vector<char> buffer(kChunk);
    std::uint32_t count = kChunk;
    bool writeFailed = false;
    while (count == kChunk) {
        const ssize_t r = ::read(fd, buffer.data(), kChunk);
        count = r > 0 ? std::uint32_t(r) : 0;
        if (count > 0) {
            std::uint32_t written = 0;
            if (!c->WRITEFILE(file, buffer.data(), count, &written) || written != count) {
                writeFailed = true;
                if (!stopPending_) RAISEFTPERROR(c);
                break;
            }
        }
        bar_->setValue(std::min(bar_->value() + 1, bar_->maximum()));
        ui::YIELD();
        if (stopPending_) {
            writeFailed = true;
            break;
        }
    }
    bar_->reset();
    // The server confirms the whole file only when it is closed.
    // A stopped upload is abandoned, not finished.
    if (stopPending_) c->CLOSEREMOTE();
    else if (!c->CLOSEFILE(file) && !writeFailed) {
        writeFailed = true;
        RAISEFTPERROR(c);
    }
    FTPSTATUS(writeFailed ? "File could not be sent!" : "File sent!");
    ::close(fd);
    return true;
}

void FTPWIN::FTPPUTFILE() {
    if (!connected_) return box("Error...", "Connection Filed ...");
    if (dynamic_cast<MYHTTP*>(connection_.get())) return box("Warning...", "Transaction is not possible via HTTP...");
    std::uint64_t size = 0;
    const std::string name = CURRENTLOCALFILE(false, &size);
    if (name.empty()) return;
    bool ok;
    {
        BusyScope busy(busy_);
        ok = PUTLOWLEVEL(name, size);
    }
    if (stopPending_) {
        // The connection closes in afterBusy.
    } else if (ok) {
        __FILLFILEBOX();
    } else {
        RAISEFTPERROR(connection_.get());
    }
    afterBusy();
}

void FTPWIN::FTPDELETEFILE() {
    if (!connected_) return box("Error...", "Connection could not be established ...");
    if (dynamic_cast<MYHTTP*>(connection_.get())) return box("Warning...", "Transaction is not possible via HTTP...");
    const std::string name = CURRENTREMOTEFILE(false);
    if (name.empty()) return;
    auto* f = static_cast<net::CFTP*>(connection_.get());
    if (f->DELETEFILE(name)) __FILLFILEBOX();
    else RAISEFTPERROR(f);
}

void FTPWIN::FTPREMOVEDIR() {
    if (!connected_) return box("Error...", "Connection could not be established ...");
    if (dynamic_cast<MYHTTP*>(connection_.get())) return box("Warning...", "Transaction is not possible via HTTP ...");
    const std::string name = CURRENTREMOTEFILE(true);
    if (name.size() < 2) return;
    auto* f = static_cast<net::CFTP*>(connection_.get());
    if (f->REMOVEDIR(name.substr(1, name.size() - 2))) __FILLFILEBOX();
    else RAISEFTPERROR(f);
}

void FTPWIN::FTPCREATEDIR() {
    if (!connected_) return box("Error...", "Connection could not be established ...");
    if (dynamic_cast<MYHTTP*>(connection_.get())) return box("Warning...", "Transaction is not possible via HTTP ...");
    const std::string name = GETDIRNAME(remoteRaw_);
    if (name.empty()) return;
    auto* f = static_cast<net::CFTP*>(connection_.get());
    if (f->CREATEDIR(name)) __FILLFILEBOX();
    else RAISEFTPERROR(f);
}

void FTPWIN::DELETEFILE() {
    const std::string name = CURRENTLOCALFILE(false);
    if (name.empty()) return;
    if (::unlink(localPath(name).c_str()) == 0) __FILLLOCALBOX();
    else RAISEFTPERROR(connection_.get());
}

void FTPWIN::REMOVEDIR() {
    const std::string name = CURRENTLOCALFILE(true);
    if (name.size() < 2) return;
    if (::rmdir(localPath(name.substr(1, name.size() - 2)).c_str()) == 0) __FILLLOCALBOX();
}

void FTPWIN::CREATEDIR() {
    const std::string name = GETDIRNAME(localRaw_);
    if (name.empty()) return;
    if (::mkdir(localPath(name).c_str(), 0755) == 0) __FILLLOCALBOX();
}

bool FTPWIN::GUNCELMI(std::string& message) {
    UpdateFacts f;
    f.remoteListRead = remoteListRead_;
    f.localListHasRows = localBox_->rowCountShown() > 0;
    // The installed program's own stamp: its file is not a "*.EXE" here.
    struct stat program {};
    if (::stat(places_.programFile.c_str(), &program) == 0 && S_ISREG(program.st_mode)) {
        const SystemDateTime t = systemDateTimeFromUtc(program.st_mtime);
        f.program = fileStamp(SYSTEMDATETIMETODATE(t), SYSTEMDATETIMETOTIME(t));
    }
    f.remoteRowIsSetup = fileBox_->GETITEMVALUE() == kFtpSetupFileName;
    f.remote = fileStamp(fileBox_->GETITEMDATE(), fileBox_->GETITEMTIME());
    f.localSetup = exeStamp(places_.setupFolder, kFtpSetupFileName);
    f.localSetupPath = places_.setupFolder / kFtpSetupFileName;
    f.setupName = kFtpSetupFileName;
    const UpdateVerdict verdict = updateVerdict(f);
    message = updateMessage(verdict, f);
    if (verdict != UpdateVerdict::CannotCompare) return verdict != UpdateVerdict::Fetch;
    // The program cannot tell: the user decides, and a No says nothing more.
    ui::Message m;
    m.caption = "Warning...";
    m.text = message;
    m.icon = ui::Icon::Question;
    m.buttons = ui::Buttons::YesNo;
    m.owner = this;
    m.defaultAnswer = ui::Answer::No;
    message.clear();
    return ui::current().message(m) != ui::Answer::Yes;
}

void FTPWIN::FTPGETFILE() {
    if (!connected_) return box("Error...", "Connection failed ...");
    if (!setupFolderProblem_.empty() || localDir_.empty()) {
        const std::string problem =
            setupFolderProblem_.empty() ? "The folder " + paths::shown(places_.setupFolder) + " cannot be used" : setupFolderProblem_;
        return box("Error...", problem + "\r\nThe setup file is not downloaded ...");
    }
    std::string message;
    if (GUNCELMI(message)) {
        if (!message.empty()) box("Warning...", message);
        return;
    }
    std::uint64_t size = 0;
    const std::string name = CURRENTREMOTEFILE(false, &size);
    if (name.empty()) return;
    bool ok;
    {
        BusyScope busy(busy_);
        ok = GETLOWLEVEL(name, size);
    }
    if (ok) {
        __FILLLOCALBOX({}, true);
        ui::Message m;
        m.caption = "Status...";
        m.text = "After exiting the program, pass to the <" + paths::shown(places_.setupFolder) + "> directory,\r\n" +
                 "reinstall the program by running the downloaded <Setup> file...";
        m.icon = ui::Icon::Information;
        m.buttons = ui::Buttons::Ok;
        m.owner = this;
        ui::current().message(m);
    } else if (!stopPending_ && RAISEFTPERROR(connection_.get()) <= 0) {
        box("Error...", "File " + name + " could not be received ...");
    }
    afterBusy();
}

void FTPWIN::FTPGUNCELLE() {
    if (connected_) FTPGETFILE();
}

void registerFtpWindow() {
    shell::registerMaintenanceDialog("KRVFTP", [](SSHELLWINDOW& owner) -> QDialog* { return new FTPWIN(&owner); });
}

}  // namespace tarvo

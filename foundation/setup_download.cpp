/*
 * Fetches the setup file from an open FTP session into a folder, shows progress through a
 * DownloadView and reports each failure in a message box. downloadSetupFile opens the remote file
 * and makes sure the folder exists. It writes into a staged file, reading in kDownloadChunk pieces
 * and checking the running count against the measured size, then syncs and checks the final count.
 * Only then does it commit the staged file; on any failure the staged file is released
 * uncommitted. knownSizeFault, emptySetupFault and setupCheckOutcome only decide from numbers, and
 * showTransferError builds the error box.
 */
#include "foundation/setup_download.h"

#include "platform/files/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "foundation/files.h"
#include "foundation/local_listing.h"
#include "platform/net/net_errors.h"
#include "platform/paths/paths.h"
#include "platform/ui/pump.h"

namespace tarvo {

namespace fs = std::filesystem;

namespace {

// Writes in a loop because write may take only part of the bytes; an interrupted call is retried,
// and any other error or a zero count gives false.
bool writeAll(int fd, const char* bytes, std::uint32_t count) {
    while (count > 0) {
        const ssize_t n = ::write(fd, bytes, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        count -= static_cast<std::uint32_t>(n);
    }
    return true;
}

}  // namespace

void showTransferError(std::uint32_t code, const net::CSESSION& client, const std::string& cause,
                       const std::string& after) {
    ui::Message m;
    m.caption = "ERROR";
    m.text = XINETERRORMSG(code);
    // A given cause wins. Otherwise a code of 12000 or more gets the session's own message, but
    // only when the session holds that same code and a message; else it gets net::errorText.
    if (!cause.empty())
        m.text += ": " + cause;
    else if (code >= 12000)
        m.text += ": " + (std::uint32_t(client.ERROR()) == code && !client.ERRORMSG().empty()
                              ? client.ERRORMSG()
                              : net::errorText(int(code)));
    // The follow-up text, such as kSetupNotDownloaded, goes on its own line.
    if (!after.empty()) m.text += "\r\n" + after;
    m.icon = ui::Icon::None;
    m.buttons = ui::Buttons::Ok;
    m.owner = nullptr;
    ui::current().message(m);
}

std::unique_ptr<files::StagedFile> stageDownload(const paths::Path& folder, const std::string& fileName) {
    // The download is written beside the file it replaces (where a link
    // points), under a marked and recorded name: a kill half way leaves
    // nothing the next start cannot tell for the program's own. It gets the
    // mode of the file it replaces, or that of any new file of the user.
    return std::make_unique<files::StagedFile>(folder / fileName);
}

std::optional<SizeFault> knownSizeFault(const std::string& fileName, std::uint64_t known, const char* how,
                                        std::uint64_t count, bool ended) {
    const std::string bytes = std::to_string(known);
    // With known 1000 and a count of 1200 the file grew past its size; with ended true and a count
    // of 900 the file came short.
    if (count > known)
        return SizeFault{net::error::kExtendedError,
                         fileName + " on the server grew past the " + bytes + " bytes " + how + "; the download was stopped"};
    if (ended && count != known)
        return SizeFault{net::error::kConnectionAborted,
                         fileName + " came with " + std::to_string(count) + " bytes, not the " + bytes + " " + how};
    return std::nullopt;
}

std::optional<SizeFault> emptySetupFault(const std::string& fileName, std::uint64_t count) {
    // Any nonzero count is no fault here.
    if (count > 0) return std::nullopt;
    return SizeFault{net::error::kExtendedError, fileName +
                                                     " on the server is empty: an empty file is no setup file, and "
                                                     "nothing was written into the setup folder"};
}

SetupCheck setupCheckOutcome(std::uint64_t remoteSize, bool localExists, std::uint64_t localSize) {
    // Remote 0 offers nothing. A missing local file, or remote 6000 against local 5000, offers the
    // download. Remote 5000 against local 5000, or a smaller remote, counts as up to date.
    if (remoteSize == 0) return SetupCheck::Nothing;
    if (!localExists || remoteSize > localSize) return SetupCheck::Offer;
    return SetupCheck::UpToDate;
}

bool downloadSetupFile(net::CSESSION& client, const std::string& fileName, std::uint32_t remoteSize,
                       const paths::Path& folder, DownloadView& view) {
    const net::HINTERNET file = client.OPENFILE(fileName, net::kGenericRead);
    view.setStatus("Receiving file ...");
    view.showStatus();
    if (!file) {
        view.showBar(false);
        return false;
    }
    // Said once, in the box of a failed download.
    const auto refuse = [&](const SizeFault& fault) {
        client.ERROR(fault.code, fault.text);
        showTransferError(std::uint32_t(fault.code), client, fault.text, kSetupNotDownloaded);
    };

    std::error_code ec;
    // The folder is checked again below, since creation can fail or a file can stand in its place.
    if (!ISDIR(folder)) fs::create_directories(folder.fs(), ec);
    std::unique_ptr<files::StagedFile> staged;
    std::string refusal;
    int fd = -1;
    if (!ISDIR(folder)) {
        std::error_code kind;
        refusal = "The folder " + paths::shown(folder) + " cannot be used: " +
                  (fs::exists(folder.fs(), kind) || !ec ? std::string("a file is in its place")
                                                                                  : files::errnoText(ec.value()));
    } else {
        staged = stageDownload(paths::resolve(folder), fileName);
        if (staged->ok()) fd = staged->fd();
        else refusal = "The folder " + paths::shown(folder) + " cannot be used: " + staged->why();
    }
    if (fd < 0) {
        // The session keeps an error code for the caller.
        client.ERROR(net::error::kInvalidOperation);
        view.setStatus("Could not receive file " + fileName);
        client.CLOSEFILE(file);
        view.showBar(false);
        // Said, not closed without a word: the folder and the reason.
        ui::current().message({"ERROR", refusal + "\r\n" + kSetupNotDownloaded, ui::Icon::None,
                               ui::Buttons::Ok, view.owner()});
        return false;
    }

    // One step per read: n whole chunks and a final short or empty read take n+1 steps, which fits
    // in the range up to n+2.
    view.setBarRange(1, static_cast<int>(remoteSize / kDownloadChunk) + 2);
    view.setBarPosition(0);
    view.showBar(true);

    // Reads until one gives less than a whole chunk (0 bytes included).
    char buffer[kDownloadChunk];
    std::uint32_t got = kDownloadChunk;
    std::uint64_t total = 0;
    bool failed = false;
    bool stopped = false;
    // The loop ends on the first read that gives less than a whole chunk.
    while (got == kDownloadChunk) {
        if (!client.READFILE(file, buffer, kDownloadChunk, &got)) {
            // A read the session cancelled shows no error box; the status later says that the
            // download stopped.
            stopped = client.ERROR() == net::error::kOperationCancelled;
            if (!stopped) showTransferError(static_cast<std::uint32_t>(client.ERROR()), client, {}, kSetupNotDownloaded);
            failed = true;
            break;
        }
        // Past the measured size the file is not the one measured: stop
        // before writing more than that.
        if (const auto fault = knownSizeFault(fileName, remoteSize, kMeasuredSize, total + got, false)) {
            refuse(*fault);
            failed = true;
            break;
        }
        // A read of 0 bytes writes nothing.
        if (got > 0 && !writeAll(fd, buffer, got)) {
            showTransferError(static_cast<std::uint32_t>(errno), client, {}, kSetupNotDownloaded);
            failed = true;
            break;
        }
        total += got;
        view.stepBar();
        // Lets the window handle input, so a stop request is seen after the chunk just written.
        ui::YIELD();
        if (view.stopAsked()) {
            client.ERROR(net::error::kOperationCancelled);
            stopped = failed = true;
            break;
        }
    }
    // Syncs before the size check and the commit, so a committed file has reached the disk.
    if (!failed && ::fsync(fd) != 0) {
        showTransferError(static_cast<std::uint32_t>(errno), client, {}, kSetupNotDownloaded);
        failed = true;
    }
    view.setBarPosition(0);
    // The remote file is closed on every path that reaches the loop.
    client.CLOSEFILE(file);

    if (!failed) {
        // Now that the reading has ended, a count short of the measured size is a fault too.
        if (const auto fault = knownSizeFault(fileName, remoteSize, kMeasuredSize, total, true)) {
            refuse(*fault);
            failed = true;
        }
    }
    // Commit comes last, after every check has passed.
    if (!failed && !staged->commit()) {
        showTransferError(static_cast<std::uint32_t>(errno), client, {}, kSetupNotDownloaded);
        failed = true;
    }
    if (failed) {
        // Drops the staged file without committing it.
        staged.reset();
        if (stopped) view.setStatus("Download stopped");
        view.showBar(false);
        return false;
    }

    view.setStatus("File received");
    ui::Message advice;
    advice.caption = "Warning...";
    advice.text = "Current setup file downloaded to " + paths::shown(folder) +
                  " directory.\r\nExit the program, reinstall it then continue...\r\n\r\n"
                  "Note: Before the installation, Backup your data...";
    advice.icon = ui::Icon::Information;
    advice.buttons = ui::Buttons::Ok;
    advice.owner = view.owner();
    // Tells the user to reinstall from the folder; the box belongs to the view's window.
    ui::current().message(advice);
    view.showBar(false);
    return true;
}

}  // namespace tarvo

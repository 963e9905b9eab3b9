#pragma once
// The download of the setup file into the local setup folder, and the rule
// that decides whether to offer it.
//
// The file arrives in 2500-byte chunks under a progress bar. It is written
// to a temporary file in the setup folder and renamed over the local copy
// only when every byte of the measured size has arrived, so that a cut
// connection, a full disk or a file that changed on the server never
// leaves a broken setup file where the last good one was, nor a partial or
// temporary file beside it. Nothing here runs the file.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/files/atomic_write.h"
#include "platform/net/session.h"
#include "platform/paths/paths.h"
#include "platform/ui/ui_service.h"

namespace tarvo {

// The remote file is worth offering when it is larger than the local copy
// or there is no local copy; an equal size counts as up to date. A remote
// size of 0 (empty, missing or unreachable) offers nothing.
enum class SetupCheck { Nothing, Offer, UpToDate };
SetupCheck setupCheckOutcome(std::uint64_t remoteSize, bool localExists, std::uint64_t localSize);

// What the download shows while it runs (the download dialog).
class DownloadView {
public:
    virtual ~DownloadView() = default;
    // The status line's text, and whether it shows.
    virtual void setStatus(const std::string& text) = 0;
    virtual void showStatus() = 0;
    // The progress bar: its range and position (kept inside the range, as
    // the system's bar does), one step forward, shown or hidden.
    virtual void setBarRange(int low, int high) = 0;
    virtual void setBarPosition(int position) = 0;
    virtual void stepBar() = 0;
    virtual void showBar(bool shown) = 0;
    // The window that owns the download's boxes.
    virtual ui::Owner owner() = 0;
    // True once the user asked to stop the download (looked at between
    // chunks; a read waiting for the server is ended by the client's STOP).
    virtual bool stopAsked() { return false; }
};

// The new file for a download of `fileName` into `folder`: staged beside
// the file it replaces (where a link points) under the writer's marked and
// recorded name, made exclusively, so that no file or link already there is
// opened; it keeps the replaced file's mode (a new one gets the user's
// default). Its ok() and why() say whether it could be made.
std::unique_ptr<files::StagedFile> stageDownload(const paths::Path& folder, const std::string& fileName);

// The bytes a download asks for at a time.
inline constexpr std::uint32_t kDownloadChunk = 2500;

// The box "ERROR" of a failed transfer: XINETERRORMSG of the number and,
// beside an internet number (which has no system text), its cause in words:
// `cause` when given, else the client's message for that number; then
// `after` on a line of its own when given.
void showTransferError(std::uint32_t code, const net::CSESSION& client, const std::string& cause = {},
                       const std::string& after = {});

// The line under every box of a failed download: the user is told the file
// did not come, whatever the cause.
inline constexpr const char* kSetupNotDownloaded = "The setup file is not downloaded ...";

// How the size a download is held to was known before it: measured by
// reading the file whole (the start-up check), or listed in bytes by an FTP
// server (the Program Update window).
inline constexpr const char* kMeasuredSize = "measured before the download";
inline constexpr const char* kListedSize = "listed";

// Why `count` bytes of a download are not the file of `known` bytes (known
// as `how`), with the internet error number to tell it by; nothing while
// they can be. The client counts the same bytes against the length the
// server announces for the file (net/session.h), and its read fails first
// when they are not that; this is the count against what was known before:
// - past `known`: the file grew on the server since ("<name> on the server
//   grew past the K bytes listed; the download was stopped");
// - the download `ended` short of `known`: "<name> came with C bytes, not
//   the K listed".
struct SizeFault {
    int code = 0;
    std::string text;
};
std::optional<SizeFault> knownSizeFault(const std::string& fileName, std::uint64_t known, const char* how,
                                        std::uint64_t count, bool ended);

// An empty file is no setup, whatever a server lists or announces for it:
// a download that ended with no byte (`count` 0) is refused ("<name> on the
// server is empty: ..."), so that the setup file already in the folder is
// never replaced by nothing; nothing while bytes came.
std::optional<SizeFault> emptySetupFault(const std::string& fileName, std::uint64_t count);

// Fetches `fileName` (a plain name) through the connected client into
// `folder`, which is made when missing. `remoteSize` is the measured size
// the arrived bytes must add up to. True when the file was received; on
// failure nothing in the folder has changed:
// - the remote file cannot be opened: false, no message;
// - the folder or the temporary file cannot be made: the client's error
//   12016 and the status "Could not receive file " + name;
// - a read fails (a body that ends short of, or goes on past, the length
//   its reply announced: net/session.h), a write fails, the count differs
//   from `remoteSize` (knownSizeFault; the download stops as soon as it
//   passes it) or the rename fails: the box "ERROR" with XINETERRORMSG of
//   the error and kSetupNotDownloaded;
// - the user stopped it (view.stopAsked, or the client's STOP): the
//   client's error 12017 and the status "Download stopped", no box.
// On success the status "File received" and the reinstall advice naming
// the folder.
bool downloadSetupFile(net::CSESSION& client, const std::string& fileName, std::uint32_t remoteSize,
                       const paths::Path& folder, DownloadView& view);

}  // namespace tarvo

#pragma once
// QOHTTP: the web update's HTTP client. An HTTP connection (platform/net)
// that measures a remote file by reading it whole under a wait box, reads
// the rest of a request in 2500-byte chunks, and fetches one page under its
// address once to learn the web server's kind from the reply's header.
//
// Long reads let the window messages run after every chunk (ui::YIELD);
// the size check is bounded (sizeLimit) and can be stopped;
// the half-second notices wait on the injectable clock.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/net/http.h"
#include "platform/ui/ui_service.h"

namespace tarvo {

// The page DOCUMENT fetches, below the connected address.
inline constexpr const char* kUpdateDocumentPath = "public_html/KRV_Lun27E-setup.exe";

// The largest setup file the start-up check measures (1 GB).
inline constexpr std::uint32_t kSetupSizeLimit = 1024u * 1024u * 1024u;

// The text and caption of the size check's wait box.
inline constexpr const char* kSizeCheckCaption = "Checking the update status, Plese Wait!";
inline constexpr const char* kWaitCaption = "Processing Message...";

class QOHTTP : public net::CHTTP {
public:
    // `owner` is the window that owns the client's boxes; the caption goes
    // to the connection as its agent name.
    QOHTTP(ui::Owner owner, const std::string& caption);

    // The bytes of the remote file, counted by reading it whole from the
    // request handle (opened here when there is none, and left open), under
    // a box whose Stop ends the check. Nothing when it cannot be told:
    // - the file cannot be opened: after "Internet connection failed..."
    //   for about a second;
    // - a read fails (a cut body, a stall past the time-out) or the file is
    //   larger than sizeLimit() (announced or counted): the box "ERROR" with
    //   the number and its cause;
    // - Stop was pressed: no more is said.
    // ERROR() tells which.
    std::optional<std::uint32_t> GETSIZE(const std::string& fileName);
    // The largest file the check measures; a larger one is not a setup file
    // and is not read to its end.
    std::uint32_t sizeLimit() const { return sizeLimit_; }
    void setSizeLimit(std::uint32_t bytes) { sizeLimit_ = bytes; }
    // The rest of the open request, read in 2500-byte chunks; kept as the
    // response text.
    std::string GETRESPONSE() override;
    // The page at the address + "/" + kUpdateDocumentPath, fetched on the
    // first read that finds it empty; its reply sets the server kind.
    const std::string& DOCUMENT();
    // The server kind from the last reply's header text: the first "SERVER"
    // in it (without regard to case), then "APACHE", "IIS" (with the three
    // characters after "IIS/" as version) or "LITESPEED" after it; anything
    // else leaves the kind as it was.
    QOHTTP& EXTRACTSERVERFROMRESPONSE();

    // {kind, version}: "APACHE", "IIS" or "LITESPEED"; the version for IIS.
    std::array<std::string, 2> serverKind;
    ui::Owner owner() const { return owner_; }

private:
    ui::Owner owner_;
    std::string document_;
    std::uint32_t sizeLimit_ = kSetupSizeLimit;
};

}  // namespace tarvo

#pragma once
// QOHTTP: the web update's HTTP client. An HTTP connection (platform/net)
// that measures a remote file by reading it whole under a wait box, reads
// the rest of a request in 2500-byte chunks, and fetches one page under its
// address once to learn the web server's kind from the reply's header.
//
// Long reads let the window messages run after every chunk (ui::YIELD);
// the half-second notices wait on the injectable clock.
#include <array>
#include <cstdint>
#include <string>

#include "platform/net/http.h"
#include "platform/ui/ui_service.h"

namespace tarvo {

// The page DOCUMENT fetches, below the connected address.
inline constexpr const char* kUpdateDocumentPath = "public_html/KRV_Lun27E-setup.exe";

class QOHTTP : public net::CHTTP {
public:
    // `owner` is the window that owns the client's boxes; the caption goes
    // to the connection as its agent name.
    QOHTTP(ui::Owner owner, const std::string& caption);

    // The bytes of the remote file, counted by reading it whole from the
    // request handle (opened here when there is none, and left open); 0 when
    // it cannot be opened (after "Internet connection failed..." for about a
    // second) or when the first read fails.
    std::uint32_t GETSIZE(const std::string& fileName);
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
};

}  // namespace tarvo

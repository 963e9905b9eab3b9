/*
 * QOHTTP runs its network waits through an idle hook that keeps the window painted; GETSIZE swaps
 * it for one that also watches a Stop button, restoring the plain hook on return. GETSIZE and
 * GETRESPONSE read the shared request handle in kChunk-byte pieces, and DOCUMENT fetches its page
 * once, then fills serverKind from the reply's header.
 */
#include "foundation/update_client.h"

#include <limits>

#include "foundation/setup_download.h"
#include "platform/clock/clock.h"
#include "platform/net/net_errors.h"
#include "platform/text/upper.h"
#include "platform/ui/pump.h"

namespace tarvo {

namespace {
constexpr std::uint32_t kChunk = 2500;
}

QOHTTP::QOHTTP(ui::Owner owner, const std::string& caption) : net::CHTTP(caption), owner_(owner) {
    FTPREQUEST = true;
    // Waits for the server keep the window painted.
    setIdleHook([] { ui::YIELD(); });
}

std::optional<std::uint32_t> QOHTTP::GETSIZE(const std::string& fileName) {
    ui::UiService& ui = ui::current();
    // The program's wait box, with a Stop button so that a stalled server can
    // be left; it says what is being waited for, not a count of passes.
    std::unique_ptr<ui::Progress> box = ui.waitWithStop(owner_, kWaitCaption, kSizeCheckCaption);
    // Stop is looked at between chunks and while a read waits for the
    // server, so that a stalled server can be left at once.
    long passes = 0;
    bool stopped = false;
    // Once Stop is seen `stopped` stays set; each call advances the pass count the box is ticked
    // with.
    const auto stopAsked = [&] {
        if (!stopped && box && box->tick(++passes)) stopped = true;
        return stopped;
    };
    setIdleHook([this, &stopAsked] {
        ui::YIELD();
        if (stopAsked()) STOP();
    });
    // The hook above holds stopAsked by reference; restoring the plain hook on every way out keeps
    // it from running after this frame ends.
    struct RestoreHook {
        QOHTTP& c;
        ~RestoreHook() { c.setIdleHook([] { ui::YIELD(); }); }
    } restore{*this};
    ui::YIELD();

    const auto tooLarge = [&] {
        fail(net::error::kExtendedError, fileName + " on the server is larger than " + std::to_string(sizeLimit_) +
                                             " bytes, too large for a setup file; the check was stopped");
    };
    if (!requestHandle) {
        const net::HINTERNET file = OPENFILE(fileName, net::kGenericRead);
        if (!file) {
            box.reset();
            if (stopped || ERROR() == net::error::kOperationCancelled) return std::nullopt;
            clock::current().sleepMs(500);
            ui.showWait("Internet connection failed...");
            ui::YIELD();
            clock::current().sleepMs(500);
            ui.hideWait();
            return std::nullopt;
        }
        requestHandle = file;
    }
    std::uint32_t count = 0;
    bool failed = false;
    // The announced size is checked before any read, so an oversized file is not downloaded.
    if (const auto announced = announcedSize(requestHandle); announced && *announced > sizeLimit_) {
        tooLarge();
        failed = true;
    }
    char buffer[kChunk];
    while (!failed) {
        std::uint32_t got = 0;
        if (!READFILE(requestHandle, buffer, kChunk, &got)) {
            failed = true;
            break;
        }
        // Compared as a remainder so the sum cannot overflow 32 bits; count never passes the
        // limit, so the subtraction stays non-negative. With count 1000 bytes short of the limit,
        // a 2500-byte chunk is refused.
        if (got > sizeLimit_ - count) {
            tooLarge();
            failed = true;
            break;
        }
        count += got;
        if (got == 0) break;
        ui::YIELD();
        // Stop between chunks sets the cancelled error, which keeps the error box below silent.
        if (stopAsked()) {
            ERROR(net::error::kOperationCancelled);
            failed = true;
        }
    }
    box.reset();
    if (!failed) return count;
    if (ERROR() != net::error::kOperationCancelled) showTransferError(std::uint32_t(ERROR()), *this);
    return std::nullopt;
}

std::string QOHTTP::GETRESPONSE() {
    std::string text;
    char buffer[kChunk];
    for (;;) {
        std::uint32_t got = 0;
        if (!requestHandle || !READFILE(requestHandle, buffer, kChunk, &got) || got == 0) break;
        text.append(buffer, got);
        ui::YIELD();
    }
    responseText = text;
    return text;
}

const std::string& QOHTTP::DOCUMENT() {
    // An empty reply leaves document_ empty, so the next call fetches again.
    if (document_.empty()) {
        std::string address = __GETURL();
        while (!address.empty() && address.back() == '/') address.pop_back();
        document_ = GETDOCUMENTBYURL(address + "/" + kUpdateDocumentPath);
        EXTRACTSERVERFROMRESPONSE();
    }
    return document_;
}

QOHTTP& QOHTTP::EXTRACTSERVERFROMRESPONSE() {
    const std::string header = text::upperAnsi(lastHeaders());
    const auto at = header.find("SERVER");
    if (at == std::string::npos) return *this;
    // Only text after "SERVER" (6 characters) is searched, and APACHE is tried first; for
    // "IIS/10.0" the version is "10.".
    const std::string rest = header.substr(at + 6);
    if (rest.find("APACHE") != std::string::npos) {
        serverKind[0] = "APACHE";
    } else if (rest.find("IIS") != std::string::npos) {
        serverKind[0] = "IIS";
        const auto v = rest.find("IIS/");
        if (v != std::string::npos) serverKind[1] = rest.substr(v + 4, 3);
    } else if (rest.find("LITESPEED") != std::string::npos) {
        serverKind[0] = "LITESPEED";
    }
    return *this;
}

}  // namespace tarvo

#include "foundation/update_client.h"

#include <limits>

#include "platform/clock/clock.h"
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

std::uint32_t QOHTTP::GETSIZE(const std::string& fileName) {
    std::uint32_t count = 0;
    ui::UiService& ui = ui::current();
    ui.showWait("Checking the update status, Plese Wait!");
    ui::YIELD();
    if (!requestHandle) {
        const net::HINTERNET file = OPENFILE(fileName, net::kGenericRead);
        if (!file) {
            clock::current().sleepMs(500);
            ui.showWait("Internet connection failed...");
            ui::YIELD();
            clock::current().sleepMs(500);
            ui.hideWait();
            return 0;
        }
        requestHandle = file;
    }
    char buffer[kChunk];
    for (;;) {
        std::uint32_t got = 0;
        if (!READFILE(requestHandle, buffer, kChunk, &got)) break;
        // Sizes of 4 GB and more are beyond the count: the read ends there.
        if (got > std::numeric_limits<std::uint32_t>::max() - count) break;
        count += got;
        if (got == 0) break;
        ui::YIELD();
    }
    ui.hideWait();
    return count;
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

/*
 * Turns a connection's status codes and error numbers into the texts the FTP window shows. MYFTP's
 * status callback maps each code through ftpStatusText, hands the text to its owner's FTPSTATUS
 * and then runs the message pump. INETERRORMSG prefers the C library's text for a number and falls
 * back to a numbered text. RAISEFTPERROR reads a session's error number and text and shows them in
 * a message box.
 */
#include "foundation/ftp_connections.h"

#include <cstring>

#include "platform/ui/pump.h"
#include "platform/ui/ui_service.h"

namespace tarvo {

// Any code not listed here falls to the default text. Only 60 gives nullopt, which INTERNETSTATUS
// takes as "say nothing".
std::optional<std::string> ftpStatusText(std::uint32_t code) {
    switch (code) {
        case 10: return "Resolving Name ...";
        case 11: return "Name resolved ...";
        case 20: return "SConnecting to Server ...";
        case 21: return "Connected to Server ...";
        case 30: return "Sending Request ...";
        case 31: return "Request sent";
        case 40: return "Receiving response ...";
        case 41: return "Response received";
        case 42: return "CTL Response received";
        case 43: return "Prefetch";
        case 50: return "Closing Connection  ...";
        case 51: return "Connection closed";
        case 60: return std::nullopt;
        case 70: return "Closing handle ...";
        case 100: return "Request complete";
        case 110: return "Redirect";
        default: return "Unkown FTP Status";
    }
}

MYFTP::MYFTP(FtpStatusOwner* owner, const std::string& agent) : net::CFTP(agent), owner_(owner) {}

// Only the status number is used. Code 60 returns before the pump runs. A null owner drops the
// text but still runs the pump.
void MYFTP::INTERNETSTATUS(std::uintptr_t, std::uint32_t status, const void*, std::uint32_t) {
    const auto text = ftpStatusText(status);
    if (!text) return;
    if (owner_) owner_->FTPSTATUS(*text);
    ui::YIELD();
}

MYHTTP::MYHTTP(FtpStatusOwner* owner, const std::string& agent) : net::CHTTP(agent), owner_(owner) {
    FTPREQUEST = true;
}

// Numbers of 12000 and above never reach strerror. A text starting "Unknown error" counts as none,
// so INETERRORMSG falls back: 12002 gives "Internet error... 12002".
std::optional<std::string> systemErrorText(std::uint32_t code) {
    if (code == 0 || code >= 12000) return std::nullopt;
    const std::string text = std::strerror(static_cast<int>(code));
    if (text.empty() || text.rfind("Unknown error", 0) == 0) return std::nullopt;
    return text;
}

std::string INETERRORMSG(std::uint32_t code) {
    if (code == 0) return {};
    if (const auto text = systemErrorText(code)) return *text;
    return "Internet error... " + std::to_string(code);
}

// The number is returned even when no box is shown: a negative number, or one without a text,
// returns silently.
int RAISEFTPERROR(const net::CSESSION* connection) {
    if (!connection) return 0;
    const int code = connection->ERROR();
    if (code <= 0 || connection->ERRORMSG().empty()) return code;
    ui::Message m;
    m.caption = "FTP error" + std::to_string(code);
    m.text = connection->ERRORMSG();
    m.icon = ui::Icon::None;
    m.buttons = ui::Buttons::Ok;
    m.owner = nullptr;
    ui::current().message(m);
    return code;
}

}  // namespace tarvo

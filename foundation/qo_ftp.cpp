/*
 * Adapts the internet layer's FTP client to the program's use. Find records become file entries
 * with a local date and time and an attribute word. A connect stores the credentials and, when it
 * fails, always leaves an error number. One listing first moves to "/public_html" and strips a
 * leading word from names. The other lists the current folder and uses the error number to tell an
 * empty folder from a failure.
 */
#include "foundation/qo_ftp.h"

#include "foundation/local_listing.h"
#include "platform/net/net_errors.h"

namespace tarvo {

namespace {
constexpr int kNoMoreFiles = 18;
// Strips only blanks at both ends; an empty or all-blank text gives an empty string.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}
}  // namespace

net::FileEntry __GETFILEDATA(const FtpFindData& data) {
    net::FileEntry e;
    e.name = data.name;
    e.size = data.size;
    // The UTC write time is converted first, then the date and the time are both split from that
    // one value.
    const SystemDateTime t = systemDateTimeFromUtc(data.lastWrite);
    e.date = SYSTEMDATETIMETODATE(t);
    e.time = SYSTEMDATETIMETOTIME(t);
    std::uint32_t word = data.attributes;
    if (word == 0 && data.name.find('.') == std::string::npos) word = 16;
    e.attributes = FILEATTRIBFROMDWORD(word);
    return e;
}

QOFTP::QOFTP(void* owner, const std::string& agent) : net::CFTP(agent), owner_(owner) {}

bool QOFTP::CONNECTREMOTE(const std::string& address, const std::string& user, const std::string& password,
                          bool active) {
    // PASSWORD and USERNAME keep the given values whatever the base connect answers.
    PASSWORD = password;
    USERNAME = user;
    const bool ok = net::CFTP::CONNECTREMOTE(address, user, password, active);
    // Failure is judged by connected(), not by ok, and the status call passes no data.
    if (!connected()) {
        INTERNETSTATUS(__GETSTATUSCONTEXT(), net::status::kConnectionClosed, nullptr, 0);
        if (ERROR() == 0) ERROR(net::error::kNameNotResolved);
    }
    return ok;
}

std::vector<net::FileEntry> QOFTP::DIRECTORY(const std::string& pattern) {
    SETCURDIR("/public_html");
    std::vector<net::FileEntry> list = net::CFTP::DIRECTORY(pattern);
    for (auto& e : list) {
        // Names with no inner blank stay as they are; otherwise everything after the first blank
        // of the untrimmed name is kept, so "drw a.txt" becomes "a.txt", but " a b" only loses its
        // leading blank.
        if (trim(e.name).find(' ') == std::string::npos) continue;
        e.name = trim(e.name.substr(e.name.find(' ') + 1));
    }
    return list;
}

std::vector<net::FileEntry> QOFTP::DIRECTORY2(const std::string& pattern, std::uint32_t) {
    if (!connected()) return {};
    // Cleared first so a nonzero ERROR after the listing can only come from this call.
    clearError();
    std::vector<net::FileEntry> list = net::CFTP::DIRECTORY(pattern);
    if (ERROR() != 0) return {};
    // An error-free empty listing gets kNoMoreFiles, while a listing with entries resets ERROR to
    // 0.
    ERROR(list.empty() ? kNoMoreFiles : 0);
    return list;
}

std::vector<ListEntry> QOFTP::__GETDIREX(const std::vector<net::FileEntry>& entries) {
    for (const ListEntry& e : __GETDIR(entries)) {
        if (e.name.find('[') != std::string::npos) continue;
        const auto dot = e.name.rfind('.');
        (void)dot;  // the base name and type are not kept
    }
    return {};
}

}  // namespace tarvo

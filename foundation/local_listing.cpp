/*
 * Builds local file listings in the same entry form as remote ones, and turns transfer error codes
 * into text. OURDIRAPI splits the pattern into a folder and a mask, walks the folder and keeps the
 * names that net::matchesMask accepts. Each kept entry is filled through the converters.
 * systemDateTimeFromUtc breaks the modification time into UTC fields, SYSTEMDATETIMETODATE and
 * SYSTEMDATETIMETOTIME format those fields, and FILEATTRIBFROMDWORD turns the attribute bits into
 * letters.
 */
#include "foundation/local_listing.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "foundation/files.h"
#include "foundation/ftp_connections.h"
#include "platform/paths/paths.h"

namespace tarvo {

namespace fs = std::filesystem;

SystemDateTime systemDateTimeFromUtc(std::time_t moment) {
    std::tm tm{};
    // A failed conversion gives the all-zero SystemDateTime.
    if (!::gmtime_r(&moment, &tm)) return {};
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::chrono::year_month_day SYSTEMDATETIMETODATE(const SystemDateTime& t) {
    return std::chrono::year_month_day{std::chrono::year{t.year}, std::chrono::month{static_cast<unsigned>(t.month)},
                                       std::chrono::day{static_cast<unsigned>(t.day)}};
}

std::string SYSTEMDATETIMETOTIME(const SystemDateTime& t) {
    char text[16];
    // % 100 keeps each field to two digits so the text fits the buffer; hour 7, minute 5 and
    // second 9 give "07:05:09".
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
    return text;
}

std::string FILEATTRIBFROMDWORD(std::uint32_t attributes) {
    static const struct {
        char letter;
        std::uint32_t bit;
    } order[] = {{'A', 0x20}, {'D', 0x10}, {'H', 0x02}, {'R', 0x01}, {'S', 0x04}};
    std::string letters;
    for (const auto& o : order)
        if (attributes & o.bit) letters.push_back(o.letter);
    return letters;
}

std::vector<net::FileEntry> OURDIRAPI(const paths::Path& pattern) {
    std::vector<net::FileEntry> entries;
    // The mask is the last part.
    const paths::Path parent = pattern.parent();
    // A bare mask such as "*.exe" has no parent part and is looked up in the current folder.
    const paths::Path folder = parent.empty() ? paths::Path(".") : parent;
    const std::string mask = pattern.name();
    if (mask.empty()) return entries;
    std::error_code ec;
    // Iteration stops at the first error, and the entries gathered so far are returned.
    for (fs::directory_iterator it(paths::resolve(folder).fs(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!net::matchesMask(name, mask)) continue;
        const paths::Path path(it->path());
        struct stat st {};
        // Entries that stat cannot read are left out of the listing.
        if (::stat(path.c_str(), &st) != 0) continue;
        net::FileEntry e;
        e.name = name;
        e.size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
        const SystemDateTime written = systemDateTimeFromUtc(st.st_mtime);
        e.date = SYSTEMDATETIMETODATE(written);
        e.time = SYSTEMDATETIMETOTIME(written);
        e.attributes = FILEATTRIBFROMDWORD(FILEATTRIBUTES(path).DWATTRIBUTES);
        entries.push_back(std::move(e));
    }
    return entries;
}

std::string XINETERRORMSG(std::uint32_t code) {
    if (code == 0) return {};
    // Without system text, the number itself is shown, so 12002 gives "Internet Error 12002".
    if (const auto text = systemErrorText(code)) return *text;
    return "Internet Error " + std::to_string(code);
}

}  // namespace tarvo

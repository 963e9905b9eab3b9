/*
 * Turns the text of MLSD and LIST replies into FileEntry values, matches names against
 * Windows-style masks, and does the folder arithmetic and percent-encoding used to build
 * addresses. A listing is split into non-empty lines and each line is parsed on its own. A line
 * that does not read is dropped, and the lines around it are still read. Numeric fields pass
 * through numberWithin or sizeOf, so digits out of range or too long reject the line instead of
 * being wrapped. Nothing is kept between calls.
 */
#include "platform/net/ftp_listing.h"

#include <cctype>
#include <cstdio>
#include <limits>
#include <optional>
#include <sstream>

#include "platform/text/bounded_number.h"
#include "platform/text/upper.h"

namespace tarvo::net {

namespace {

using namespace std::chrono;

// On a mismatch after a '*', the star takes one more character and matching starts again. For
// "ABXC" against "A*C", the star first takes "B", then "BX", and then "C" matches "C".
bool wildMatch(const char* n, const char* m) {
    // Iterative match with one back-tracking point per '*'.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*n) {
        // The *m test stops the end of the mask from matching a character that equals NUL.
        if (*m == '?' || (*m && *m == *n)) {
            ++n;
            ++m;
        } else if (*m == '*') {
            star = m++;
            resume = n;
        } else if (star) {
            m = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (*m == '*') ++m;
    return *m == 0;
}

std::string twoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

std::string timeText(int h, int m, int s) { return twoDigits(h) + ":" + twoDigits(m) + ":" + twoDigits(s); }

// Accepts LF or CRLF line ends and drops empty lines, so every line handed on has at least one
// character.
std::vector<std::string> listingLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) out.push_back(line);
    }
    return out;
}

// For "drwx 2 u g 4096 Jan 02 03:04 my file" with count 8, *rest is "my file". A line that ends or
// runs out of words early gives fewer than count words, and callers check the size.
std::vector<std::string> words(const std::string& line, std::size_t count, std::string* rest) {
    // The first `count` blank-separated words; *rest is what follows the
    // blanks after them (a name may hold blanks).
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (out.size() < count) {
        pos = line.find_first_not_of(' ', pos);
        if (pos == std::string::npos) return {};
        const std::size_t end = line.find(' ', pos);
        out.push_back(line.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        if (end == std::string::npos) {
            pos = line.size();
            break;
        }
        pos = end;
    }
    const std::size_t start = line.find_first_not_of(' ', pos);
    *rest = start == std::string::npos ? std::string() : line.substr(start);
    return out;
}

bool allDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// A field of digits as a number within [low, high]: a server may send any
// digits at all, and a line whose day or year is out of range is not read.
std::optional<int> numberWithin(std::string_view digits, int low, int high) {
    // The upper bound is passed to boundedNumber; the lower bound is checked here, so "00" as a
    // day with low 1 gives nothing.
    const auto v = text::boundedNumber(digits, static_cast<std::uint64_t>(high));
    if (!v || *v < static_cast<std::uint64_t>(low)) return std::nullopt;
    return static_cast<int>(*v);
}

// A size as the server gave it; nothing when it is no number or does not fit
// 64 bits, and the line is not read.
std::optional<std::uint64_t> sizeOf(std::string_view digits) {
    return text::boundedNumber(digits, std::numeric_limits<std::uint64_t>::max());
}

// "hh:mm" of a Unix listing.
bool readClock(std::string_view text, int& h, int& m) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    // Both halves must be digits in range, so "24:00" and "12:5x" are refused and the whole line
    // with them.
    const auto hour = numberWithin(text.substr(0, colon), 0, 23);
    const auto minute = numberWithin(text.substr(colon + 1), 0, 59);
    if (!hour || !minute) return false;
    h = *hour;
    m = *minute;
    return true;
}

int monthNumber(const std::string& m) {
    static const char* names[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                  "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // Only the first three letters count, without regard to case, so "September" gives 9; 0 means
    // unknown and makes the caller refuse the line.
    const std::string up = text::upperAnsi(m.substr(0, 3));
    for (int i = 0; i < 12; ++i)
        if (up == names[i]) return i + 1;
    return 0;
}

bool parseUnixLine(const std::string& line, year_month_day today, FileEntry& e) {
    std::string name;
    const auto w = words(line, 8, &name);
    // The first word has to be a mode string of at least ten characters, such as "drwxr-xr-x"; a
    // "total 12" line has too few words and is dropped.
    if (w.size() < 8 || name.empty() || w[0].size() < 10) return false;
    const char kind = w[0][0];
    // Only files, folders and links are read; lines for other kinds, such as 'c' or 'p', are
    // dropped.
    if (kind != '-' && kind != 'd' && kind != 'l') return false;
    const int month = monthNumber(w[5]);
    const auto dayNumber = numberWithin(w[6], 1, 31);
    const auto size = sizeOf(w[4]);
    if (!month || !dayNumber || !size) return false;
    const int day = *dayNumber;
    if (kind == 'l') {
        // A link's text "a -> target" keeps only "a".
        const auto arrow = name.find(" -> ");
        if (arrow != std::string::npos) name = name.substr(0, arrow);
    }
    e.name = name;
    e.size = *size;
    e.attributes = kind == 'd' ? "D" : "";
    if (w[7].find(':') != std::string::npos) {
        int h = 0, m = 0;
        if (!readClock(w[7], h, m)) return false;
        int y = static_cast<int>(today.year());
        year_month_day d{year{y}, std::chrono::month{static_cast<unsigned>(month)}, std::chrono::day{static_cast<unsigned>(day)}};
        // A date more than a day after today moves to the year before. In year Y, on January 10,
        // "Dec 30" becomes December 30 of Y-1. A date that is not valid, such as Feb 30, keeps
        // today's year.
        if (d.ok() && sys_days(d) > sys_days(today) + days{1}) d = year_month_day{year{y - 1}, d.month(), d.day()};
        e.date = d;
        e.time = timeText(h, m, 0);
    } else {
        const auto yearNumber = numberWithin(w[7], 1, 9999);
        if (!yearNumber) return false;
        e.date = year_month_day{year{*yearNumber}, std::chrono::month{static_cast<unsigned>(month)},
                                std::chrono::day{static_cast<unsigned>(day)}};
        e.time = "00:00:00";
    }
    return true;
}

bool parseDosLine(const std::string& line, FileEntry& e) {
    std::string name;
    const auto w = words(line, 3, &name);
    if (w.size() < 3 || name.empty()) return false;
    // "mm-dd-yy" and "hh:mm" with "AM" or "PM" after it.
    const std::string& dateWord = w[0];
    // The second dash is searched for after the first, so "01-02-24" splits into month, day and
    // year.
    const auto dash1 = dateWord.find('-'), dash2 = dateWord.find('-', dash1 == std::string::npos ? 0 : dash1 + 1);
    if (dash1 == std::string::npos || dash2 == std::string::npos) return false;
    const auto mo = numberWithin(std::string_view(dateWord).substr(0, dash1), 1, 12);
    const auto d = numberWithin(std::string_view(dateWord).substr(dash1 + 1, dash2 - dash1 - 1), 1, 31);
    const auto year4 = numberWithin(std::string_view(dateWord).substr(dash2 + 1), 0, 9999);
    if (!mo || !d || !year4) return false;
    const std::string& clock = w[1];
    const auto colon = clock.find(':');
    if (colon == std::string::npos) return false;
    auto minuteEnd = colon + 1;
    while (minuteEnd < clock.size() && std::isdigit(static_cast<unsigned char>(clock[minuteEnd]))) ++minuteEnd;
    const auto hour = numberWithin(std::string_view(clock).substr(0, colon), 0, 23);
    const auto mi = numberWithin(std::string_view(clock).substr(colon + 1, minuteEnd - colon - 1), 0, 59);
    const std::string half = text::upperAnsi(clock.substr(minuteEnd));
    if (!hour || !mi || (!half.empty() && half != "AM" && half != "PM")) return false;
    int h = *hour, y = *year4;
    // The hour was checked against 0..23 before this, so 12PM stays 12, 12AM becomes 0 and 03PM
    // becomes 15.
    if (half == "PM" && h < 12) h += 12;
    if (half == "AM" && h == 12) h = 0;
    // Two-digit years are pivoted: 24 becomes 2024 and 85 becomes 1985; four-digit years are kept
    // as given.
    if (y < 100) y += y < 70 ? 2000 : 1900;
    // Only the exact word "<DIR>" marks a folder, and a folder's size is 0.
    if (w[2] == "<DIR>") {
        e.attributes = "D";
        e.size = 0;
    } else if (const auto size = sizeOf(w[2])) {
        e.size = *size;
        e.attributes = "";
    } else {
        return false;
    }
    e.name = name;
    e.date = year_month_day{year{y}, month{static_cast<unsigned>(*mo)}, day{static_cast<unsigned>(*d)}};
    e.time = timeText(h, *mi, 0);
    return true;
}

}  // namespace

bool matchesMask(const std::string& name, const std::string& mask) {
    // These masks match at once; any other mask is compared with both sides uppercased, so "*.TXT"
    // matches "a.txt".
    if (mask.empty() || mask == "*" || mask == "*.*") return true;
    return wildMatch(text::upperAnsi(name).c_str(), text::upperAnsi(mask).c_str());
}

std::vector<FileEntry> parseMlsd(const std::string& listing) {
    std::vector<FileEntry> out;
    for (const std::string& line : listingLines(listing)) {
        // Facts come before the first space and the name after it, so a name may hold spaces; a
        // line without a space is skipped.
        const auto space = line.find(' ');
        if (space == std::string::npos) continue;
        FileEntry e;
        e.name = line.substr(space + 1);
        std::string type;
        bool refused = false;
        std::istringstream facts(line.substr(0, space));
        std::string fact;
        while (std::getline(facts, fact, ';')) {
            const auto eq = fact.find('=');
            if (eq == std::string::npos) continue;
            const std::string key = text::upperAnsi(fact.substr(0, eq));
            const std::string value = fact.substr(eq + 1);
            if (key == "TYPE") {
                type = text::upperAnsi(value);
            } else if (key == "SIZE") {
                const auto size = sizeOf(value);
                // A size that is not a number drops the whole entry, not only its size.
                if (!size) {
                    refused = true;
                    break;
                }
                e.size = *size;
            } else if (key == "MODIFY" && value.size() >= 14 && allDigits(value.substr(0, 14))) {
                // Fixed widths of digits: four, two and two cannot overflow.
                const int y = *numberWithin(value.substr(0, 4), 0, 9999);
                const unsigned mo = *numberWithin(value.substr(4, 2), 0, 99),
                               d = *numberWithin(value.substr(6, 2), 0, 99);
                e.date = year_month_day{year{y}, month{mo}, day{d}};
                e.time = value.substr(8, 2) + ":" + value.substr(10, 2) + ":" + value.substr(12, 2);
            }
        }
        // The current and parent folders are left out whether the server marks them by type or by
        // name; so are entries with an empty name.
        if (refused || type == "CDIR" || type == "PDIR" || e.name == "." || e.name == ".." || e.name.empty()) continue;
        e.attributes = type == "DIR" ? "D" : "";
        if (type == "DIR") e.size = 0;
        out.push_back(e);
    }
    return out;
}

std::vector<FileEntry> parseList(const std::string& listing, year_month_day today) {
    std::vector<FileEntry> out;
    for (const std::string& line : listingLines(listing)) {
        FileEntry e;
        // listingLines never yields an empty line, so line[0] exists; a line starting with a digit
        // is read as DOS, and any other as Unix.
        const bool ok = std::isdigit(static_cast<unsigned char>(line[0])) ? parseDosLine(line, e)
                                                                          : parseUnixLine(line, today, e);
        if (!ok || e.name == "." || e.name == "..") continue;
        out.push_back(e);
    }
    return out;
}

std::string joinFolder(const std::string& current, const std::string& folder) {
    std::vector<std::string> parts;
    auto add = [&parts](const std::string& path) {
        std::istringstream in(path);
        std::string part;
        while (std::getline(in, part, '/')) {
            if (part.empty() || part == ".") continue;
            if (part == "..") {
                if (!parts.empty()) parts.pop_back();
            } else {
                parts.push_back(part);
            }
        }
    };
    // A relative folder is applied to the current one. From "/a/b", "../c/./d" gives "/a/c/d", and
    // ".." at the root stays "/".
    if (folder.empty() || folder.front() != '/') add(current);
    add(folder);
    std::string out;
    for (const auto& p : parts) out += "/" + p;
    return out.empty() ? "/" : out;
}

std::string encodePath(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        // Letters, digits, '/' and "-_.~" stay as they are, so the separators survive; every other
        // byte becomes %XX, so "a b" gives "a%20b" and '%' gives "%25".
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace tarvo::net

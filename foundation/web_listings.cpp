/*
 * Turns the HTML directory listing pages of web and FTP servers into file entries with a name,
 * date, time, size and attributes. readListingPage picks the listing form from the Server header,
 * splits the page into lines, finds each line's link and passes the line to the IIS or Apache
 * reader, then turns each ListEntry into a net::FileEntry; installWebListingReader hands it to
 * net::CHTTP. Dates are read by isoDate, dottedDate or HTTPDATE2DATE (which uses CMONTH2NUM and
 * STRIPMONTHFROM), times by __GETVOTIME, and sizes by MAKEFILESIZE or __GETATTR. FINDFILEINPAGE
 * and FINDFILEINDIRECTORY look for one named file instead of reading the whole listing.
 */
#include "foundation/web_listings.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/net/http.h"
#include "platform/text/bounded_number.h"

namespace tarvo {

using namespace std::chrono;

namespace {

// Full English month names in upper case; index m stands for month m + 1. CMONTH2NUM matches a
// fragment against them, and STRIPMONTHFROM matches the whole name.
const char* const kMonths[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                 "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
const char* const kDays[7] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};

// Only ASCII a to z change, so the length stays the same and positions found in the upper-cased
// copy also hold in the original text.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

// Tab, CR and LF count as blanks, so a line that ends in "\r\n" trims cleanly.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::string trimLeft(const std::string& s) {
    std::size_t b = 0;
    while (b < s.size() && isBlank(s[b])) ++b;
    return s.substr(b);
}

// The number at the start of a text (blanks first, a sign, digits and a
// fraction), as the program's VAL reads it; 0 when there is none.
double numberAtStart(const std::string& s) {
    // Only spaces are skipped before the number, and only the first dot is kept: "  12.5KB" reads
    // 12.5, "1.2.3" reads 1.2, and a lone "-" reads 0. A value that is not finite becomes 0.
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    std::string digits;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) digits += s[i++];
    bool dot = false;
    while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || (s[i] == '.' && !dot))) {
        if (s[i] == '.') dot = true;
        digits += s[i++];
    }
    if (digits.empty() || digits == "-" || digits == "+" || digits == ".") return 0;
    const double v = std::strtod(digits.c_str(), nullptr);
    return std::isfinite(v) ? v : 0;
}

// Anything beyond plus or minus one million reads as 0, so the int cast cannot overflow. A
// fraction is cut toward zero: "2026," reads 2026.
int wholeAtStart(const std::string& s) {
    const double v = numberAtStart(s);
    if (v > 1e6 || v < -1e6) return 0;
    return int(v);
}

// A two-digit year pivots at 69: 69 to 99 become 1969 to 1999, and 0 to 68 become 2000 to 2068. A
// bad date such as 31 February gives the default year_month_day{}, and callers compare with that
// value to detect failure.
year_month_day makeDate(int y, int m, int d) {
    if (y >= 0 && y < 100) y += y >= 69 ? 1900 : 2000;
    if (m < 1 || m > 12 || d < 1 || d > 31 || y < 1 || y > 9999) return {};
    const year_month_day date{year{y}, month{unsigned(m)}, day{unsigned(d)}};
    return date.ok() ? date : year_month_day{};
}

// Both texts are upper-cased on every call, so the search ignores case at the cost of a copy of
// `text` each time.
std::size_t findNoCase(const std::string& text, const std::string& what, std::size_t from = 0) {
    if (from > text.size()) return std::string::npos;
    return upper(text).find(upper(what), from);
}

// The text between the first two double quotes from `from` on; "" without two.
std::string quoted(const std::string& line, std::size_t from) {
    // A `from` beyond the text is clamped, so the search finds nothing rather than going out of
    // range.
    const auto a = line.find('"', std::min(from, line.size()));
    if (a == std::string::npos) return {};
    const auto b = line.find('"', a + 1);
    if (b == std::string::npos) return {};
    return line.substr(a + 1, b - a - 1);
}

// "2026-06-01": the date that current Apache and nginx listings write.
std::optional<year_month_day> isoDate(const std::string& text) {
    // Only the exact 10-character form passes. Each part goes through boundedNumber, and a date
    // that makeDate rejects gives nullopt.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const std::string_view t(text);
    const auto y = text::boundedNumber(t.substr(0, 4), 9999), m = text::boundedNumber(t.substr(5, 2), 99),
               dd = text::boundedNumber(t.substr(8, 2), 99);
    if (!y || !m || !dd) return std::nullopt;
    const year_month_day d = makeDate(int(*y), int(*m), int(*dd));
    if (d == year_month_day{}) return std::nullopt;
    return d;
}

// "01.05.2027": the day-first dotted date of listings made in a German or
// Turkish locale (day, month, then a four- or two-digit year).
std::optional<year_month_day> dottedDate(const std::string& text) {
    // The day is the text before the first dot and the year the text after the last dot:
    // "01.05.2027" is 1 May 2027, and "1.5.27" is 1 May 2027 through makeDate's pivot.
    const auto firstDot = text.find('.');
    const auto lastDot = text.rfind('.');
    if (firstDot == std::string::npos || lastDot == firstDot) return std::nullopt;
    const std::string_view t(text);
    const std::string_view dayPart = t.substr(0, firstDot), monthPart = t.substr(firstDot + 1, lastDot - firstDot - 1),
                           yearPart = t.substr(lastDot + 1);
    if (dayPart.size() > 2 || monthPart.size() > 2 || (yearPart.size() != 4 && yearPart.size() != 2)) return std::nullopt;
    const auto d = text::boundedNumber(dayPart, 99), m = text::boundedNumber(monthPart, 99),
               y = text::boundedNumber(yearPart, 9999);
    if (!d || !m || !y) return std::nullopt;
    const year_month_day date = makeDate(int(*y), int(*m), int(*d));
    if (date == year_month_day{}) return std::nullopt;
    return date;
}

// The cells of a table-form listing as plain text: every tag and "&nbsp;"
// becomes a blank, so the date, time and size read as in the plain form.
std::string withoutTags(const std::string& text) {
    // Each tag is replaced by one blank; an unclosed '<' ends the output there. For "&nbsp;" the
    // added 5 plus the loop's ++i skip its six characters.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const auto end = text.find('>', i);
            if (end == std::string::npos) break;
            out += ' ';
            i = end;
        } else if (text.compare(i, 6, "&nbsp;") == 0 || text.compare(i, 6, "&NBSP;") == 0) {
            out += ' ';
            i += 5;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

// The trimmed, upper-cased text matches when it occurs anywhere in a month name, and the first
// month wins: "JUN" gives 6, "MA" gives 3 (MARCH before MAY), and empty gives 0.
int CMONTH2NUM(const std::string& text) {
    const std::string t = upper(trim(text));
    if (t.empty()) return 0;
    for (int m = 0; m < 12; ++m)
        if (std::string(kMonths[m]).find(t) != std::string::npos) return m + 1;
    return 0;
}

// The match is case-sensitive against the upper-case full names. The first form found of "NAME ",
// "NAME-" or "NAME" is cut once, and the trimmed rest is returned with the name. Without a month,
// the text comes back unchanged with an empty name.
std::pair<std::string, std::string> STRIPMONTHFROM(const std::string& text) {
    for (const char* name : kMonths) {
        const std::string n = name;
        if (text.find(n) == std::string::npos) continue;
        std::string rest = text;
        for (const std::string& form : {n + " ", n + "-", n}) {
            const auto at = rest.find(form);
            if (at != std::string::npos) {
                rest.erase(at, form.size());
                break;
            }
        }
        return {trim(rest), n};
    }
    return {text, {}};
}

// Cuts the first day name found, with its comma when one follows directly: "MONDAY, JUNE 1, 2026"
// gives "JUNE 1, 2026". The match is case-sensitive like STRIPMONTHFROM's.
std::string STRIPDAYFROM(const std::string& text) {
    for (const char* name : kDays) {
        const std::string n = name;
        if (text.find(n) == std::string::npos) continue;
        std::string rest = text;
        const auto comma = rest.find(n + ",");
        if (comma != std::string::npos) rest.erase(comma, n.size() + 1);
        else rest.erase(rest.find(n), n.size());
        return trim(rest);
    }
    return text;
}

// Reads either of two forms. When the part before the first separator starts with a number, the
// form is day, month, year: "01-Jun-2026" with "-" gives d 1, month "JUN" (6) and y 2026.
// Otherwise the month name is cut out first: "JUNE 1 2026" with " " leaves "1 2026", so d is 1 and
// y is 2026. A missing part leaves 0, and makeDate then returns the default date.
year_month_day HTTPDATE2DATE(const std::string& given, const std::string& separator) {
    const std::string text = trim(given);
    if (separator.empty()) return {};
    const auto sep = text.find(separator);
    if (sep == std::string::npos) return {};
    int d = wholeAtStart(text.substr(0, sep));
    int m = 0, y = 0;
    if (d != 0) {
        const std::string rest = text.substr(sep + separator.size());
        const auto s2 = rest.find(separator);
        if (s2 != std::string::npos) {
            m = CMONTH2NUM(rest.substr(0, s2));
            y = wholeAtStart(rest.substr(s2 + separator.size()));
        }
    } else {
        const auto [rest, monthName] = STRIPMONTHFROM(text);
        const auto s2 = rest.find(separator);
        if (s2 != std::string::npos) {
            d = wholeAtStart(rest.substr(0, s2));
            y = wholeAtStart(rest.substr(s2 + separator.size()));
            m = CMONTH2NUM(monthName);
        }
    }
    return makeDate(y, m, d);
}

// Every AM and PM mark is removed after noting which one appeared: "1:05 PM" gives 13:05:00 and
// "12:30AM" gives 00:30:00. A text that is not exactly H:M or H:M:S within range, including one
// with anything after it, comes back upper-cased and trimmed but otherwise unchanged.
std::string __GETVOTIME(const std::string& given) {
    std::string t = upper(given);
    const bool pm = t.find("PM") != std::string::npos;
    const bool am = !pm && t.find("AM") != std::string::npos;
    for (const char* mark : {"PM", "AM"})
        for (auto at = t.find(mark); at != std::string::npos; at = t.find(mark)) t.erase(at, 2);
    t = trim(t);
    int h = 0, m = 0, s = 0;
    char tail = 0;
    const int n = std::sscanf(t.c_str(), "%d:%d:%d%c", &h, &m, &s, &tail);
    if (n < 2 || n > 3 || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59 || (n == 2 && t.size() > 5)) return t;
    if (pm && h < 12) h += 12;
    if (am && h == 12) h = 0;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, n == 3 ? s : 0);
    return buf;
}

// A plain whole number is taken exactly. Otherwise K multiplies by 1024 and M by 1024000, with K
// checked first: "1.5K" gives 1536 and "2M" gives 2048000. A value that is not positive, or cannot
// be read, gives 0, and anything from 1.8e19 up is clamped to the uint64 maximum.
std::uint64_t MAKEFILESIZE(const std::string& given) {
    const std::string t = upper(given);
    if (const auto exact = text::boundedNumber(trim(t), std::numeric_limits<std::uint64_t>::max())) return *exact;
    double v;
    if (const auto k = t.find('K'); k != std::string::npos) v = numberAtStart(t.substr(0, k)) * 1024;
    else if (const auto mm = t.find('M'); mm != std::string::npos) v = numberAtStart(t.substr(0, mm)) * 1024000;
    else v = numberAtStart(t);
    if (!(v > 0)) return 0;
    if (v >= 1.8e19) return std::numeric_limits<std::uint64_t>::max();
    return std::uint64_t(v);
}

std::optional<std::size_t> findLink(const std::string& text, std::size_t from) {
    const auto at = findNoCase(text, "<A HREF=", from);
    if (at == std::string::npos) return std::nullopt;
    return at;
}

// The name is the quoted href after `position`; an empty href or ".." gives no entry. After the
// closing </A>, with tags removed, the text reads date, time and size separated by blanks: "<a
// href="x.zip">x.zip</a> 2026-06-01 12:30 1.2K" gives 2026-06-01, 12:30:00 and "1.2K". The date is
// tried as ISO, then dotted, then as day-month-year joined by '-'. Without </A>, only the name is
// set.
std::optional<ListEntry> __GETFILEAPACHE(const std::string& line, std::size_t position) {
    const std::string target = quoted(line, position);
    if (target.empty() || target == "..") return std::nullopt;
    ListEntry e{target, std::string(), {}, "", ""};
    const auto close = findNoCase(line, "</A>", std::min(position, line.size()));
    if (close == std::string::npos) return e;
    std::string rest = trimLeft(withoutTags(line.substr(close + 4)));
    const auto blank = rest.find(' ');
    const std::string date = rest.substr(0, blank);
    if (const auto iso = isoDate(date)) e.date = *iso;
    else if (const auto dotted = dottedDate(date)) e.date = *dotted;
    else e.date = HTTPDATE2DATE(date, "-");
    rest = blank == std::string::npos ? std::string() : rest.substr(blank + 1);
    if (const auto b2 = rest.find(' '); b2 != std::string::npos) {
        e.time = __GETVOTIME(rest.substr(0, b2));
        rest = trimLeft(rest.substr(b2 + 1));
        // The size ends at a blank, or with the line (nginx writes none after it).
        e.size = rest.substr(0, rest.find_first_of(" \t\r"));
    }
    return e;
}

// Reads a LiteSpeed line, which goes through the same reader as an Apache one.
std::optional<ListEntry> __GETFILE(const std::string& line, std::size_t position) {
    return __GETFILEAPACHE(line, position);
}

// An IIS line carries its date, time and size before the link, so the day name is cut first and
// the name is the last path part of the href. Traced for "MONDAY, JUNE 1, 2026  1:05 PM  1234 <A
// HREF=...": the date text is "JUNE 1, 2026 " (it ends two characters before the colon), giving 1
// June 2026. From there "PM " bounds the time, 13:05:00, and "1234" is the size.
std::optional<ListEntry> __GETFILEIIS(const std::string& given) {
    const std::string line = STRIPDAYFROM(given);
    const auto link = findLink(line);
    if (!link) return std::nullopt;
    const std::string target = quoted(line, *link);
    if (target.empty() || target == "..") return std::nullopt;
    const auto slash = target.find_last_of("/\\");
    ListEntry e{slash == std::string::npos ? target : target.substr(slash + 1), std::string(), {}, "", ""};
    const std::string front = line.substr(0, *link);
    const auto colon = front.find(':');
    // Without a colon that has a two-digit hour before it, the date and
    // time have no place to be cut from.
    if (colon == std::string::npos || colon < 2) return e;
    // colon - 3 + 1 is colon - 2, so the date text stops just before the two characters in front
    // of the colon, which hold the hour.
    e.date = HTTPDATE2DATE(front.substr(0, colon >= 3 ? colon - 3 + 1 : 0), " ");
    const std::string rest = trim(front.substr(colon - 2));
    for (const char* mark : {"AM ", "PM "}) {
        const auto at = rest.find(mark);
        if (at == std::string::npos) continue;
        e.time = __GETVOTIME(rest.substr(0, at + 2));
        const std::string after = trimLeft(rest.substr(at + 2));
        e.size = after.substr(0, after.find(' '));
        break;
    }
    return e;
}

// In folder mode the last character, a trailing slash, is dropped before taking the text after the
// last '/': "pub/dir/" gives "dir".
std::string __GETFNAME(const std::string& target, bool folder) {
    std::string t = target;
    if (folder && !t.empty()) t.pop_back();
    const auto slash = t.rfind('/');
    return slash == std::string::npos ? t : t.substr(slash + 1);
}

// Every comma is removed before reading the size, so "1,234,567" gives 1234567. Any file read here
// gets attributes "A".
void __GETATTR(const std::string& rest, ListEntry& entry) {
    entry.attributes = "A";
    std::string digits;
    for (char c : rest)
        if (c != ',') digits += c;
    // A plain count of bytes is taken as the page gives it, however large.
    if (const auto exact = text::boundedNumber(trim(digits), std::numeric_limits<std::uint64_t>::max())) {
        entry.size = *exact;
        return;
    }
    const double v = numberAtStart(digits);
    entry.size = v > 0 && v < 1.8e19 ? std::uint64_t(v) : std::uint64_t{0};
}

// The text before the link is read as date, time, then a directory marker or a size. The date's
// three numbers may be joined by any non-digits and come month first: "06-01-26" gives 1 June
// 2026. Any "DIR" in the remaining text, in any case, marks a folder.
std::optional<ListEntry> __GETFILEFTP(const std::string& line, std::size_t position) {
    std::string front = line.substr(0, std::min(position, line.size()));
    const std::string target = quoted(line, position);
    if (target.empty() || target == "..") return std::nullopt;
    ListEntry e{"", std::uint32_t{0}, {}, "", ""};
    if (const auto b = front.find(' '); b != std::string::npos) {
        int m = 0, d = 0, y = 0;
        const std::string date = front.substr(0, b);
        if (std::sscanf(date.c_str(), "%d%*[^0-9]%d%*[^0-9]%d", &m, &d, &y) == 3) e.date = makeDate(y, m, d);
        front = front.substr(b + 1);
    }
    if (const auto b = front.find(' '); b != std::string::npos) {
        e.time = __GETVOTIME(front.substr(0, b));
        front = front.substr(b + 1);
    }
    if (upper(front).find("DIR") != std::string::npos) {
        e.attributes = "D";
        e.name = __GETFNAME(target, true);
    } else {
        e.name = __GETFNAME(target, false);
        __GETATTR(front, e);
    }
    return e;
}

// Each line is cut into pieces of at most 250 characters, and each piece is searched for a link
// and read on its own.
std::vector<ListEntry> FTPDIRECTORY(const std::string& document) {
    std::vector<ListEntry> out;
    std::size_t start = 0;
    while (start < document.size()) {
        auto end = document.find('\n', start);
        if (end == std::string::npos) end = document.size();
        // Lines longer than 250 characters are wrapped.
        for (std::size_t at = start; at < end; at += 250) {
            const std::string line = document.substr(at, std::min<std::size_t>(250, end - at));
            if (const auto link = findLink(line))
                if (auto e = __GETFILEFTP(line, *link)) out.push_back(std::move(*e));
        }
        start = end + 1;
    }
    return out;
}

// The name search is case-sensitive. Reading starts 20 characters before the name so that the link
// in front of it is found, and at most one entry comes back.
std::vector<ListEntry> FINDFILEINDIRECTORY(const std::string& page, const std::string& fileName) {
    if (page.empty() || fileName.empty()) return {};
    const auto at = page.find(fileName);
    if (at == std::string::npos) return {};
    // A name within the first 20 characters reads from the page's start.
    const std::string text = page.substr(at >= 20 ? at - 20 : 0);
    const auto link = findLink(text);
    if (!link) return {};
    if (auto e = __GETFILE(text, *link)) return {*e};
    return {};
}

// For an address starting with FTP, the whole listing is read in its own case and names are
// compared in upper case. Otherwise the upper-cased page is searched, the line holding the name is
// cut out and read by `kind`, so the entry's texts are upper case. A `kind` other than APACHE, IIS
// or LITESPEED gives nothing.
std::vector<ListEntry> FINDFILEINPAGE(const std::string& document, const std::string& kind,
                                      const std::string& address, const std::string& fileName) {
    const std::string page = upper(document);
    const std::string name = upper(fileName);
    if (page.empty() || name.empty()) return {};
    if (upper(address.substr(0, 3)) == "FTP") {
        for (const auto& e : FTPDIRECTORY(document))
            if (upper(e.name) == name) return {e};
        return {};
    }
    const auto at = page.find(name);
    if (at == std::string::npos) return {};
    std::string line;
    // When any <BR> stands at or before the name, the line runs from the last such <BR> to the
    // next one, or to the end of the page; otherwise newlines bound it.
    const auto br = page.rfind("<BR>", at);
    if (br != std::string::npos) {
        const auto next = page.find("<BR>", at);
        line = page.substr(br + 4, next == std::string::npos ? std::string::npos : next - br - 4);
    } else {
        const auto lf = page.rfind('\n', at);
        const std::size_t from = lf == std::string::npos ? 0 : lf + 1;
        const auto next = page.find('\n', at);
        if (from < page.size() && (next == std::string::npos || next >= from))
            line = page.substr(from, next == std::string::npos ? std::string::npos : next - from);
    }
    line = trim(line);
    std::optional<ListEntry> e;
    if (kind == "APACHE") {
        if (const auto link = findLink(line)) e = __GETFILEAPACHE(line, *link);
    } else if (kind == "IIS") {
        e = __GETFILEIIS(line);
    } else if (kind == "LITESPEED") {
        // A line without a link reads nothing.
        if (const auto link = findLink(line)) e = __GETFILE(line, *link);
    }
    if (e) return {*e};
    return {};
}

std::vector<ListEntry> GETHTTPDIR(const std::vector<ListEntry>& entries) { return __GETDIR(entries); }

// Only a "SERVER:" at the start of the headers or of a line counts, and the first such header
// decides: "Server: Apache/2.4" gives "APACHE". Any other server, nginx among them, gives "".
std::string serverKind(const std::string& headers) {
    const std::string h = upper(headers);
    std::size_t at = 0;
    while ((at = h.find("SERVER:", at)) != std::string::npos) {
        if (at == 0 || h[at - 1] == '\n') {
            const auto end = h.find('\n', at);
            const std::string value = h.substr(at + 7, end == std::string::npos ? std::string::npos : end - at - 7);
            if (value.find("APACHE") != std::string::npos) return "APACHE";
            if (value.find("IIS") != std::string::npos) return "IIS";
            if (value.find("LITESPEED") != std::string::npos) return "LITESPEED";
            return {};
        }
        at += 7;
    }
    return {};
}

// IIS lines go to the IIS reader, and Apache, LiteSpeed and nginx lines to the Apache reader; with
// any other server no entry is read. Hrefs starting with '?' (such as sort links) or '/' are
// skipped.
std::vector<net::FileEntry> readListingPage(const std::string& page, const std::string& headers) {
    const std::string kind = serverKind(headers);
    // nginx writes its listing lines as Apache's plain form does.
    const bool nginx = kind.empty() && upper(headers).find("SERVER: NGINX") != std::string::npos;
    std::vector<net::FileEntry> out;
    std::size_t start = 0;
    while (start < page.size()) {
        auto end = page.find('\n', start);
        if (end == std::string::npos) end = page.size();
        const std::string line = page.substr(start, end - start);
        start = end + 1;
        std::optional<ListEntry> e;
        const auto link = findLink(line);
        if (!link) continue;
        if (kind == "IIS") e = __GETFILEIIS(line);
        else if (!kind.empty() || nginx) e = __GETFILEAPACHE(line, *link);
        if (!e || e->name.empty() || e->name[0] == '?' || e->name[0] == '/') continue;
        net::FileEntry f;
        f.name = e->name;
        // The name is known not to be empty here. A trailing '/' marks a folder, which gets
        // attributes "D" and no size; a file's size text goes through MAKEFILESIZE.
        if (f.name.back() == '/') {
            f.name.pop_back();
            f.attributes = "D";
        } else if (const auto* text = std::get_if<std::string>(&e->size)) {
            f.size = MAKEFILESIZE(*text);
        }
        f.date = e->date;
        f.time = e->time;
        if (!f.name.empty()) out.push_back(std::move(f));
    }
    return out;
}

// Makes readListingPage the function net::CHTTP uses to read listing pages.
void installWebListingReader() { net::CHTTP::setListingReader(&readListingPage); }

}  // namespace tarvo

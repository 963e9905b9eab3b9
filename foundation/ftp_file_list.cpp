/*
 * Pure rules behind the FTP window's two lists. Raw listing entries become ListEntry values, and
 * __GETDIR orders them with the parent row first, then folders, then files. listRow splits each
 * entry into display texts and sort keys, which MYSORT and __COMPARE order by the clicked column.
 * fileStamp, atLeastAsNew and updateVerdict decide the update check, and updateMessage phrases the
 * result. No state is shared; only the one-argument __GETDIR reads the clock.
 */
#include "foundation/ftp_file_list.h"

#include <cstdio>
#include <ctime>
#include <tuple>

#include "platform/paths/paths.h"

namespace tarvo {

using namespace std::chrono;

ListEntry listEntry(const net::FileEntry& e) {
    return ListEntry{e.name, e.size, e.date, e.time, e.attributes};
}

// The value-initialized date is the "no date" marker and prints as "". Otherwise 5 March 2024
// becomes "05/03/2024".
std::string dateText(year_month_day d) {
    if (d == year_month_day{}) return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02u/%02u/%04d", unsigned(d.day()), unsigned(d.month()), int(d.year()));
    return buf;
}

// %d skips spaces and %c takes any character, so both separators are checked for '/'. Text after
// the year is ignored. "31/02/2024" fails ok() and gives the empty date.
year_month_day dateFromText(const std::string& text) {
    int dd = 0, mm = 0, yy = 0;
    char s1 = 0, s2 = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c%d", &dd, &s1, &mm, &s2, &yy) != 5 || s1 != '/' || s2 != '/') return {};
    const year_month_day d{year{yy}, month{unsigned(mm)}, day{unsigned(dd)}};
    return d.ok() ? d : year_month_day{};
}

// An entry is a folder when its attributes hold 'D'. Every dot folder is dropped, but each one
// starting ".." replaces the parent, so the last one wins. A name already holding '[' is not
// bracketed again. An empty listing gives only the made-up "[..]" row.
std::vector<ListEntry> __GETDIR(const std::vector<ListEntry>& entries, year_month_day today, const std::string& now) {
    std::optional<ListEntry> parent;
    std::vector<ListEntry> folders, files;
    for (const ListEntry& e : entries) {
        if (e.attributes.find('D') == std::string::npos) {
            files.push_back(e);
            continue;
        }
        if (!e.name.empty() && e.name[0] == '.') {
            if (e.name.rfind("..", 0) == 0) parent = ListEntry{"[..]", std::string("<Dir>"), e.date, e.time, e.attributes};
            continue;
        }
        ListEntry f{e.name, std::string("<Dir>"), e.date, e.time, e.attributes};
        if (f.name.find('[') == std::string::npos) f.name = "[" + f.name + "]";
        folders.push_back(std::move(f));
    }
    std::vector<ListEntry> out;
    out.push_back(parent ? *parent : ListEntry{"[..]", std::string("<Dir>"), today, now, "D"});
    out.insert(out.end(), folders.begin(), folders.end());
    out.insert(out.end(), files.begin(), files.end());
    return out;
}

// Uses the local time through POSIX localtime_r, so 9:05:07 in the morning becomes "09:05:07".
std::vector<ListEntry> __GETDIR(const std::vector<ListEntry>& entries) {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    const year_month_day today{year{tm.tm_year + 1900}, month{unsigned(tm.tm_mon + 1)}, day{unsigned(tm.tm_mday)}};
    return __GETDIR(entries, today, buf);
}

std::vector<ListEntry> __GETDIR(const std::vector<net::FileEntry>& entries) {
    std::vector<ListEntry> in;
    in.reserve(entries.size());
    for (const auto& e : entries) in.push_back(listEntry(e));
    return __GETDIR(in);
}

std::vector<ListEntry> onlyNamed(const std::vector<ListEntry>& rows, const std::string& name) {
    std::vector<ListEntry> out;
    for (const auto& r : rows)
        if (r.name == name) out.push_back(r);
    return out;
}

// A name listed twice gives the size of its first entry.
std::uint64_t __GETSIZE(const std::vector<net::FileEntry>& raw, const std::string& name) {
    for (const auto& e : raw)
        if (e.name == name) return e.size;
    return 0;
}

// A bracketed folder row keeps its whole name and no type. "data.tar.gz" gives "data" and
// "tar.gz"; ".profile" gives "" and "profile".
std::pair<std::string, std::string> splitNameType(const std::string& name) {
    if (name.find('[') != std::string::npos) return {name, {}};
    const auto dot = name.find('.');
    if (dot == std::string::npos) return {name, {}};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

// Keys are compared exactly, with case, so "name" gives nullopt.
std::optional<ListColumn> listColumnFromKey(const std::string& key) {
    static const std::pair<const char*, ListColumn> keys[] = {
        {"NAME", ListColumn::NAME}, {"EXT", ListColumn::EXT},   {"SIZE", ListColumn::SIZE},
        {"DATE", ListColumn::DATE}, {"TIME", ListColumn::TIME}, {"ATTR", ListColumn::ATTR}};
    for (const auto& [k, c] : keys)
        if (key == k) return c;
    return std::nullopt;
}

// A size held as text ("<Dir>" or a web page's size text) leaves sizeValue at 0, so sorting by
// SIZE places such rows among zero-byte files.
ListRow listRow(const ListEntry& e) {
    ListRow r;
    r.fullName = e.name;
    std::tie(r.namePart, r.ext) = splitNameType(e.name);
    if (const auto* n = std::get_if<std::uint64_t>(&e.size)) {
        r.sizeText = std::to_string(*n);
        r.sizeValue = *n;
    } else {
        r.sizeText = std::get<std::string>(e.size);
    }
    r.date = dateText(e.date);
    r.time = e.time;
    r.attributes = e.attributes;
    return r;
}

// Equal SIZE values have no tie-break and compare as 0. For DATE and TIME the keys are the texts
// as listRow made them.
int MYSORT(const ListRow& a, const ListRow& b, ListColumn column, bool ascending) {
    using S = std::optional<std::string>;
    switch (column) {
        case ListColumn::NAME: return __COMPARE(a.fullName, b.fullName, S(a.ext), S(b.ext), ascending);
        case ListColumn::EXT: return __COMPARE(a.ext, b.ext, S(a.fullName), S(b.fullName), ascending);
        case ListColumn::SIZE: return __COMPARE(a.sizeValue, b.sizeValue, S(), S(), ascending);
        case ListColumn::DATE: return __COMPARE(a.date, b.date, S(a.time), S(b.time), ascending);
        case ListColumn::TIME: return __COMPARE(a.time, b.time, S(a.date), S(b.date), ascending);
        case ListColumn::ATTR: return 0;
    }
    return 0;
}

// start is size minus 41, so a 50-byte text keeps bytes 9 to 49 after "...". In UTF-8, start steps
// forward past continuation bytes (10xxxxxx), keeping fewer bytes rather than half a letter.
std::string folderFieldText(const std::string& text) {
    constexpr std::size_t limit = 40;
    if (text.size() <= limit) return text;
    std::size_t start = text.size() - limit - 1;
    // A local folder is UTF-8: the cut falls before a whole letter.
    if (paths::isUtf8(text))
        while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) ++start;
    return "..." + text.substr(start);
}

paths::Path folderFieldText(const paths::Path& folder) { return paths::Path(folderFieldText(folder.native())); }

// The time's %n records how much was read after the last part that matched, and it must equal the
// whole length. "7:05" gives 25500 seconds, and seconds default to 0. "12:30:" or "12:30x" leave
// the time empty.
FileStamp fileStamp(year_month_day date, const std::string& time) {
    FileStamp s;
    s.date = date.ok() ? date : year_month_day{};
    int h = -1, m = -1, sec = 0, used = 0;
    const int n = std::sscanf(time.c_str(), "%2d:%2d%n:%2d%n", &h, &m, &used, &sec, &used);
    if (n >= 2 && used == int(time.size()) && h >= 0 && h < 24 && m >= 0 && m < 60 && sec >= 0 && sec < 60)
        s.time = hours{h} + minutes{m} + seconds{sec};
    return s;
}

// Differing dates are compared as day counts. On the same date both times are needed, and equal
// stamps give true.
std::optional<bool> atLeastAsNew(const FileStamp& a, const FileStamp& b) {
    if (a.date == year_month_day{} || b.date == year_month_day{}) return std::nullopt;
    if (a.date != b.date) return sys_days(a.date) > sys_days(b.date);
    if (!a.time || !b.time) return std::nullopt;
    return *a.time >= *b.time;
}

// The order of checks matters: a program stamp proving it current wins before the local copy is
// looked at. An absent program or local stamp counts as false, not unknown. So if both are absent,
// the result is Fetch; CannotCompare needs a present stamp whose comparison was unknown.
UpdateVerdict updateVerdict(const UpdateFacts& f) {
    if (!f.remoteListRead) return UpdateVerdict::ListUnread;
    if (!f.remoteRowIsSetup) return UpdateVerdict::NotListed;
    // No earlier download: the file is fetched without comparing dates.
    if (!f.localListHasRows) return UpdateVerdict::Fetch;
    if (f.remote.date == year_month_day{}) return UpdateVerdict::CannotCompare;
    const std::optional<bool> program = f.program ? atLeastAsNew(*f.program, f.remote) : std::optional<bool>(false);
    if (program == true) return UpdateVerdict::ProgramCurrent;
    const std::optional<bool> local = f.localSetup ? atLeastAsNew(*f.localSetup, f.remote) : std::optional<bool>(false);
    if (local == true) return UpdateVerdict::LocalCopyCurrent;
    if (!program || !local) return UpdateVerdict::CannotCompare;
    return UpdateVerdict::Fetch;
}

// A LocalCopyCurrent message names the downloaded file through paths::shown; the other messages
// use only setupName.
std::string updateMessage(UpdateVerdict verdict, const UpdateFacts& f) {
    switch (verdict) {
        case UpdateVerdict::Fetch: return {};
        case UpdateVerdict::ProgramCurrent: return "Your program is up to date ...";
        case UpdateVerdict::LocalCopyCurrent: return paths::shown(f.localSetupPath) + " setup file is update...";
        case UpdateVerdict::ListUnread:
            return "The list of the server's folder could not be read, so the setup file cannot be compared.\r\n"
                   "Nothing was downloaded ...";
        case UpdateVerdict::NotListed:
            return f.setupName + " is not in the server's folder.\r\nNothing was downloaded ...";
        case UpdateVerdict::CannotCompare:
            return "The date of " + f.setupName +
                   " on the server cannot be told, so it cannot be compared with your program and the "
                   "downloaded setup file.\r\nDownload it anyway?";
    }
    return {};
}

}  // namespace tarvo

#pragma once
// The rules behind the FTP window's two file lists, without Qt: the rows a
// listing becomes (the display list with its parent and folder rows), the
// name and type split, the sort order of a clicked column, the size of a
// selected file, the folder field's shortened text and the update check's
// decision. The window and the web listing readers only wire them.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/net/ftp_listing.h"
#include "platform/paths/paths.h"

namespace tarvo {

// One row of a display list: like a file entry, but a folder's size is the
// text "<Dir>" and a web listing's size is the text the page shows.
struct ListEntry {
    std::string name;
    std::variant<std::uint64_t, std::string> size = std::uint64_t{0};
    std::chrono::year_month_day date{};
    std::string time;
    std::string attributes;
    bool operator==(const ListEntry&) const = default;
};

ListEntry listEntry(const net::FileEntry& e);

// The program's date text, day/month/year with four digits ("25/03/2024");
// "" for the empty date. dateFromText reads it back (empty date when the
// text is not such a date).
std::string dateText(std::chrono::year_month_day d);
std::chrono::year_month_day dateFromText(const std::string& text);

// __GETDIR: the parent row "[..]" (from the listing's last ".." folder, else
// made with `today` and `now`), the folders in brackets (dot folders left
// out), then the files, each group in listing order.
std::vector<ListEntry> __GETDIR(const std::vector<ListEntry>& entries, std::chrono::year_month_day today,
                                const std::string& now);
// The same with the clock's date and time.
std::vector<ListEntry> __GETDIR(const std::vector<ListEntry>& entries);
std::vector<ListEntry> __GETDIR(const std::vector<net::FileEntry>& entries);

// The rows whose whole name equals `name` exactly, with case.
std::vector<ListEntry> onlyNamed(const std::vector<ListEntry>& rows, const std::string& name);

// The size of the entry whose whole name equals `name`; 0 when none.
// (Whole names: a prefix match would give a shorter name another's size.)
std::uint64_t __GETSIZE(const std::vector<net::FileEntry>& raw, const std::string& name);

// The name part and the type part a list shows: a name holding "[" whole,
// else split at the first ".".
std::pair<std::string, std::string> splitNameType(const std::string& name);

enum class ListColumn { NAME, EXT, SIZE, DATE, TIME, ATTR };
std::optional<ListColumn> listColumnFromKey(const std::string& key);

// The texts and sort values of one list row.
struct ListRow {
    std::string fullName;   // NAME's value
    std::string namePart;   // NAME's text
    std::string ext;
    std::string sizeText;
    double sizeValue = 0;   // 0 for a size given as text ("<Dir>")
    std::string date;       // text and value
    std::string time;
    std::string attributes;
};
ListRow listRow(const ListEntry& e);

// __COMPARE: -1/0/1 by the keys, the tie-break keys deciding equal keys,
// negated when descending.
template <class K, class T>
int __COMPARE(const K& k1, const K& k2, const std::optional<T>& t1, const std::optional<T>& t2, bool ascending) {
    int r;
    if (k1 == k2) {
        r = (t1 && t2) ? (*t1 < *t2 ? -1 : (*t2 < *t1 ? 1 : 0)) : 0;
    } else {
        r = k1 < k2 ? -1 : 1;
    }
    return ascending ? r : -r;
}

// MYSORT: the order of two rows under the sort column and direction.
int MYSORT(const ListRow& a, const ListRow& b, ListColumn column, bool ascending);

// The sort state of a list: COLUMNNAME flips the direction for the same
// column, else takes the new column ascending.
struct ListSort {
    ListColumn column = ListColumn::NAME;
    bool ascending = true;
    void COLUMNNAME(ListColumn c) {
        if (c == column) ascending = !ascending;
        else { column = c; ascending = true; }
    }
};

// A folder field's text: "..." and the last 41 characters when longer than
// 40, else the text whole; a UTF-8 text (a local folder) is cut before a
// whole letter.
std::string folderFieldText(const std::string& text);
// The local folder field's text by the same rule, still in the file
// system's letters (for gui::pathToQ).
paths::Path folderFieldText(const paths::Path& folder);

// A file's last change as a list shows it: the date (empty when the list's
// text could not be read) and the time of day, when it could be read.
struct FileStamp {
    std::chrono::year_month_day date{};
    std::optional<std::chrono::seconds> time;  // since midnight
};
// The stamp of a date and an "hh:mm:ss" or "hh:mm" text.
FileStamp fileStamp(std::chrono::year_month_day date, const std::string& time);
// Whether `a` is at least as new as `b`: by date when the dates differ, by
// time of day on the same date. Unknown (nullopt) when a date is empty, or
// on the same date when a time is missing: a day alone cannot tell.
std::optional<bool> atLeastAsNew(const FileStamp& a, const FileStamp& b);

// The update check's decision (GUNCELMI) from what the window found. The
// program never says a file is current unless its stamps prove it: a list
// that could not be read, a file that is not on it or a date that cannot
// be read is said as such.
enum class UpdateVerdict {
    Fetch,             // download: newer on the server, or no earlier download
    ProgramCurrent,    // the installed program is at least as new
    LocalCopyCurrent,  // the earlier download is at least as new
    ListUnread,        // the server's folder list could not be read
    NotListed,         // the setup file is not on the server's list
    CannotCompare,     // the server's date, or a same-day time, is unknown
};
struct UpdateFacts {
    bool remoteListRead = true;                   // the last listing of the server's folder worked
    bool localListHasRows = false;                // an earlier download is listed
    std::optional<FileStamp> program;             // the program file, when found
    bool remoteRowIsSetup = false;                // the selected remote row is the setup file
    FileStamp remote;                             // its stamp (empty date when unreadable)
    std::optional<FileStamp> localSetup;          // the downloaded setup file, when found
    paths::Path localSetupPath;                   // its folder and name
    std::string setupName;                        // the setup file's name
};
UpdateVerdict updateVerdict(const UpdateFacts& facts);
// What the window says for a verdict ("" for Fetch); for CannotCompare it is
// the question whether to download anyway.
std::string updateMessage(UpdateVerdict verdict, const UpdateFacts& facts);

}  // namespace tarvo

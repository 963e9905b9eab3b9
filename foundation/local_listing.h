#pragma once
// The web update's small helpers: the local file listing OURDIRAPI with its
// converters, and the error text of a failed transfer (XINETERRORMSG).
//
// A listing gives the shared file entry (net::FileEntry) so that local and
// remote files compare alike. Times are the last-write times in UTC, as the
// file system keeps them: the update check compares sizes, never local
// clock times.
#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "platform/net/ftp_listing.h"
#include "platform/paths/paths.h"

namespace tarvo {

// A broken-down date and time, as the system's time conversion gives it.
struct SystemDateTime {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The UTC date and time of a moment (seconds since 1970).
SystemDateTime systemDateTimeFromUtc(std::time_t moment);

std::chrono::year_month_day SYSTEMDATETIMETODATE(const SystemDateTime& t);
// "hh:mm:ss", 24-hour clock.
std::string SYSTEMDATETIMETOTIME(const SystemDateTime& t);

// One letter per bit set, in this order: "A" archive (0x20), "D" folder
// (0x10), "H" hidden (0x02), "R" read-only (0x01), "S" system (0x04); other
// bits add nothing.
std::string FILEATTRIBFROMDWORD(std::uint32_t attributes);

// The files and folders that match a path whose last part may hold '*' and
// '?' ("/x/KRV-Setup/*.exe"); either separator; the folder and the names
// are matched without regard to case, as the Windows find does. Each entry:
// name, size (low 32 bits; 0 for a folder), UTC date and time of the last
// write, attribute letters from FILEATTRIBUTES. "." and ".." are left out;
// the order is the file system's. Empty when nothing matches.
std::vector<net::FileEntry> OURDIRAPI(const paths::Path& pattern);

// "" for 0; the system's text for the number; otherwise "Internet Error "
// and the number (the internet numbers, 12xxx, have no system text).
std::string XINETERRORMSG(std::uint32_t code);

}  // namespace tarvo

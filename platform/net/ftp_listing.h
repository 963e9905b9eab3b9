#pragma once
// Remote folder listings as file entries, and the folder arithmetic of the
// remote side. Pure functions: the FTP and HTTP classes feed them the
// server's texts.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo::net {

// One file or folder of a listing: name, size as the server gave it, date of
// the last change (an empty date, 0/0/0, when unknown), time as "hh:mm:ss"
// and attribute letters ("D" for a folder, "" for a file).
struct FileEntry {
    std::string name;
    std::uint64_t size = 0;
    std::chrono::year_month_day date{};
    std::string time;
    std::string attributes;
    bool operator==(const FileEntry&) const = default;
};

// Windows-style mask: '*' any run, '?' one character, without regard to
// case; "*.*" and "*" match every name, dotted or not.
bool matchesMask(const std::string& name, const std::string& mask);

// An MLSD listing (modify times in UTC); "." and ".." are left out.
std::vector<FileEntry> parseMlsd(const std::string& listing);

// A LIST listing in the Unix form ("drwxr-xr-x 2 u g 4096 Jan 02 03:04
// name", a year instead of the time for older files) or the DOS form
// ("01-02-24  03:04PM  <DIR>  name"). A Unix line without a year takes
// `today`'s year, or the year before when the date would be in the future.
// Lines of neither form, "." and ".." are left out.
std::vector<FileEntry> parseList(const std::string& listing, std::chrono::year_month_day today);

// `folder` taken from `current`: absolute when it starts with '/', else
// relative; "." and empty parts dropped, ".." goes up (not above "/").
// The result starts with '/' and has no trailing '/' (except "/").
std::string joinFolder(const std::string& current, const std::string& folder);

// The path percent-encoded part by part, for an address.
std::string encodePath(const std::string& path);

}  // namespace tarvo::net

#pragma once
// Reading the folder listing pages web servers show (Apache, IIS, LiteSpeed,
// and the line-per-file page of a folder served over FTP) into file
// entries, with the date, time and size helpers they need.
//
// Pure functions over texts. Every cut is clamped to the text, so a cut,
// random or hostile line never reads out of range; what cannot be read
// stays empty. Two-digit years 69-99 are 19xx, 00-68 are 20xx; fractional
// sizes are cut.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ftp_file_list.h"
#include "platform/net/ftp_listing.h"

namespace tarvo {

// Date helpers.
std::chrono::year_month_day HTTPDATE2DATE(const std::string& text, const std::string& separator);
// 1..12 for the first month whose upper-case name contains the text; 0 for
// none (and for an empty text).
int CMONTH2NUM(const std::string& text);
// {text without the first upper-case month name found, that name}.
std::pair<std::string, std::string> STRIPMONTHFROM(const std::string& text);
std::string STRIPDAYFROM(const std::string& text);
// "hh:mm:ss" on the 24-hour clock ("10:15 PM" -> "22:15:00", 12 AM -> 00).
std::string __GETVOTIME(const std::string& text);
// "12KB" -> 12288, "1.5K" -> 1536, "2M" -> 2048000, "-" -> 0.
std::uint64_t MAKEFILESIZE(const std::string& text);

// Line readers: an entry, or none for a line without a name or with "..".
// `position` is where the line's link ("<A HREF=", any case) starts.
std::optional<ListEntry> __GETFILEAPACHE(const std::string& line, std::size_t position);
std::optional<ListEntry> __GETFILE(const std::string& line, std::size_t position);
std::optional<ListEntry> __GETFILEIIS(const std::string& line);
std::optional<ListEntry> __GETFILEFTP(const std::string& line, std::size_t position);
std::string __GETFNAME(const std::string& target, bool folder);
void __GETATTR(const std::string& rest, ListEntry& entry);

// The position of the first link in the text from `from` on, any case.
std::optional<std::size_t> findLink(const std::string& text, std::size_t from = 0);

// The entries of a line-per-file page (a folder served over FTP).
std::vector<ListEntry> FTPDIRECTORY(const std::string& document);
// The entry of `fileName` from a page (FINDFILEINDIRECTORY: exact case,
// from 20 characters before the name, read as a LiteSpeed line).
std::vector<ListEntry> FINDFILEINDIRECTORY(const std::string& page, const std::string& fileName);
// The entry of `fileName` from a page by the server kind ("APACHE", "IIS",
// "LITESPEED"); an address beginning with "ftp" reads the page per line.
std::vector<ListEntry> FINDFILEINPAGE(const std::string& document, const std::string& serverKind,
                                      const std::string& address, const std::string& fileName);
std::vector<ListEntry> GETHTTPDIR(const std::vector<ListEntry>& entries);

// The server kind a reply's headers name: "APACHE", "IIS", "LITESPEED" or "".
std::string serverKind(const std::string& headers);
// Every entry of a listing page, read by the server kind of its headers,
// as the HTTP connection's folder listing (installed with
// installWebListingReader). Folders are the links ending in "/".
std::vector<net::FileEntry> readListingPage(const std::string& page, const std::string& headers);
void installWebListingReader();

}  // namespace tarvo

#pragma once
// The update address and the small text helpers around it: reading and
// writing profile values, making folder paths and addresses end in exactly
// one separator or none, and splitting a path into its four parts.
//
// Two roads read a profile value: through the profile layer (platform/ini,
// the Windows rules: trimmed, 254 characters at most) and by scanning the
// file line by line (GETUNBUFFEREDINISTRING), whose looser matching older
// files were written for. Both are kept; neither stands in for the other.
#include <string>

#include "platform/paths/paths.h"

namespace tarvo {

// Where the update address lives: a bare profile name, which the profile
// layer finds in the program's configuration folder.
inline const paths::Path kUpdateIniFile{"TARVO.INI"};
inline constexpr const char* kUpdateSection = "VQLunE_Update";
inline constexpr const char* kUpdateKey = "UpdateURL";
// Offered by the address dialog when no address is stored.
inline constexpr const char* kDefaultUpdateAddress = "http://www.example.com/tarvo";

// With `scan` false: the value through the profile layer, at most 254
// characters, trimmed; with `scan` true: GETUNBUFFEREDINISTRING.
std::string XGETINISTRING(const std::string& section, const std::string& key, const paths::Path& file,
                          bool scan = false);

// Scans the file itself: the section starts at the first line that holds
// "[section]" anywhere, without regard to case; in the lines after it, the
// first line that holds "key=" anywhere (without regard to case) gives
// everything after its first "=", untrimmed; a line with "[" among its
// first five characters ends the section. A bare name is taken relative to
// the current folder. Empty when the file, section or key is missing.
std::string GETUNBUFFEREDINISTRING(const std::string& section, const std::string& key, const paths::Path& file);

// Writes through the profile layer; its result.
bool PUTINISTRING(const std::string& section, const std::string& key, const paths::Path& file,
                  const std::string& value);

// Trimmed of blanks and ending in exactly one '\' ("" gives "\").
std::string ADDBACKSLASH(const std::string& path);
// Trimmed of blanks, every trailing '\' removed.
std::string NOBACKSLASH(const std::string& path);
// Trimmed, ending in exactly one '/' ("" gives "/"); "http://" stays as it is.
std::string ADDFORWARDSLASH(const std::string& address);
// Trimmed, every trailing '/' removed; exactly "http://" stays as it is.
std::string NOFORWARDSLASH(const std::string& address);

// Splits a path at either separator into drive ("C:" or ""), folder (with
// its leading and trailing separators), name and extension (with its dot),
// each cut to its limit (2, 255, 255 and 7 characters).
void MYSPLITPATH(const std::string& path, std::string& drive, std::string& folder, std::string& name,
                 std::string& extension);

}  // namespace tarvo

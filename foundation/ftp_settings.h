#pragma once
// The FTP window's settings file ("KRVFTP.INI" in the program folder): one
// section "[FTP]" with USER, PASSWORD (stored form), DIRECTORY, SERVER,
// PROXY and USEHTTP.
//
// Reading uses a parser of its own, stricter than the profile layer: the
// heading is found with case, a section ends at the next "[" anywhere (even
// inside a value), a key is found as its upper-case name followed directly
// by "=", with case, and its value runs to the next CR LF unchanged, blanks
// included. Writing goes through the profile layer (platform/ini) and
// leaves the file readable by its owner only, since it holds the stored
// password.
#include <array>
#include <string>

#include "platform/paths/paths.h"

namespace tarvo {

inline constexpr const char* kFtpSettingsFile = "KRVFTP.INI";

// The six values in file order: user, stored password, folder, server,
// proxy, "1"/"0" for Use HTTP.
using FtpSetup = std::array<std::string, 6>;

std::string GETSECTIONSETTING(const std::string& sectionText, const std::string& key, const std::string& fallback);
// "" when the file, the section or the key is missing.
std::string GETINISTRING(const std::string& section, const std::string& key, const paths::Path& file);
FtpSetup GETFTPSETUP(const paths::Path& file);
// Makes the file (holding "[FTP]") when missing, then writes the six keys;
// false when any of them could not be written.
bool SETFTPSETUP(const paths::Path& file, const FtpSetup& values);

// Through the profile layer.
bool SETINISTRING(const std::string& section, const std::string& key, const paths::Path& file, const std::string& value);
std::string GETINISTRINGX(const std::string& section, const std::string& key, const paths::Path& file);
int GETINIINT(const std::string& section, const std::string& key, const paths::Path& file);

}  // namespace tarvo

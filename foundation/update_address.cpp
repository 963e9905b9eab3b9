/*
 * Reads and writes profile values through the profile layer or by scanning the file's own lines,
 * and trims or adds trailing separators on folder paths and web addresses. The separator helpers
 * trim blanks with `trimmed`, then append or strip; the scanner matches headings and keys through
 * containsNoCase.
 */
#include "foundation/update_address.h"

#include <filesystem>
#include <fstream>

#include "platform/ini/ini.h"
#include "platform/paths/paths.h"
#include "platform/text/upper.h"

namespace tarvo {

namespace {

std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Both sides pass through the code page's upper-casing, so the match ignores case and may sit
// anywhere in the line.
bool containsNoCase(const std::string& haystack, const std::string& needle) {
    return text::upperAnsi(haystack).find(text::upperAnsi(needle)) != std::string::npos;
}

}  // namespace

std::string XGETINISTRING(const std::string& section, const std::string& key, const paths::Path& file, bool scan) {
    if (scan) return GETUNBUFFEREDINISTRING(section, key, file);
    return trimmed(ini::readString(section, key, "", file, 255));
}

std::string GETUNBUFFEREDINISTRING(const std::string& section, const std::string& key, const paths::Path& file) {
    const paths::Path path = paths::resolve(file);
    std::error_code ec;
    // The error_code form keeps a missing path from throwing; it gives an empty value instead.
    if (!std::filesystem::is_regular_file(path.fs(), ec)) return {};
    std::ifstream in(path.fs(), std::ios::binary);
    if (!in) return {};
    std::string line;
    auto next = [&]() -> bool {
        if (!std::getline(in, line)) return false;
        // Dropping the CR lets CR LF files match and keeps it out of the returned value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    };
    const std::string heading = "[" + section + "]";
    while (next()) {
        if (!containsNoCase(line, heading)) continue;
        const std::string wanted = key + "=";
        while (next()) {
            if (containsNoCase(line, wanted)) return line.substr(line.find('=') + 1);
            // This test follows the key test, so a line holding both still gives its value.
            if (line.substr(0, 5).find('[') != std::string::npos) return {};
        }
        // The first matching heading ends the search; a later section of the same name is never
        // read.
        return {};
    }
    return {};
}

bool PUTINISTRING(const std::string& section, const std::string& key, const paths::Path& file,
                  const std::string& value) {
    return ini::writeString(section, key, value, file);
}

std::string ADDBACKSLASH(const std::string& path) {
    std::string s = trimmed(path);
    if (s.empty() || s.back() != '\\') s += '\\';
    while (s.size() >= 2 && s.compare(s.size() - 2, 2, "\\\\") == 0) s.pop_back();
    return s;
}

std::string NOBACKSLASH(const std::string& path) {
    std::string s = trimmed(path);
    while (!s.empty() && s.back() == '\\') s.pop_back();
    return s;
}

std::string ADDFORWARDSLASH(const std::string& address) {
    std::string s = trimmed(address);
    if (s.empty() || s.back() != '/') s += '/';
    if (s == "http://") return s;
    while (s.size() >= 2 && s.compare(s.size() - 2, 2, "//") == 0) s.pop_back();
    return s;
}

std::string NOFORWARDSLASH(const std::string& address) {
    std::string s = trimmed(address);
    if (s == "http://") return s;
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

void MYSPLITPATH(const std::string& path, std::string& drive, std::string& folder, std::string& name,
                 std::string& extension) {
    std::string rest = path;
    drive.clear();
    if (rest.size() >= 2 && rest[1] == ':') {
        drive = rest.substr(0, 2);
        rest = rest.substr(2);
    }
    const auto sep = rest.find_last_of("\\/");
    folder = sep == std::string::npos ? std::string() : rest.substr(0, sep + 1);
    rest = sep == std::string::npos ? rest : rest.substr(sep + 1);
    // The dot is sought only after the last separator, so a dotted folder does not count;
    // "a.tar.gz" gives name "a.tar" and extension ".gz".
    const auto dot = rest.find_last_of('.');
    name = dot == std::string::npos ? rest : rest.substr(0, dot);
    extension = dot == std::string::npos ? std::string() : rest.substr(dot);
    if (folder.size() > 255) folder.resize(255);
    if (name.size() > 255) name.resize(255);
    if (extension.size() > 7) extension.resize(7);
}

}  // namespace tarvo

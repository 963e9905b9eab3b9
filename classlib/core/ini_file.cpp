/*
 * Implements INIFILE by handing each call to the platform INI layer with FILENAME() as the file.
 * Reads pass through trimBlanks, so surrounding spaces never reach a caller. GETSECTION builds a
 * bounded list of key names and then reads each value back through GETSTRING.
 */
#include "classlib/core/ini_file.h"

#include "platform/ini/ini.h"
#include "platform/text/upper.h"

namespace tarvo::classlib {

namespace {
// Strips only the space character, not tabs. For example, "  ab  " gives a=2 and last=3, so the
// length is 2 and the result is "ab". An all-blank or empty string gives "".
std::string trimBlanks(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}
constexpr size_t kBuffer = 1024;
}  // namespace

bool INIFILE::CREATE() {
    // The name is trimmed and upper-cased before the check, so " win " is refused as well.
    if (text::upperAnsi(trimBlanks(FILENAME().native())) == "WIN") return false;
    return ini::createEmpty(FILENAME());
}

bool INIFILE::DELETEENTRY(const std::string& section, const std::string& key) {
    return SETSTRING(section, key, std::nullopt);
}

bool INIFILE::DELETESECTION(const std::string& section) { return SETSTRING(section, std::nullopt, std::nullopt); }

int INIFILE::GETINT(const std::string& section, const std::string& key) {
    // A missing key, or one that does not read as a number, yields the default 0.
    return ini::readInt(section, key, 0, FILENAME());
}

bool INIFILE::GETLOGIC(const std::string& section, const std::string& key) {
    const std::string v = GETSTRINGUPPER(section, key);
    // GETSTRINGUPPER trims and upper-cases, so " yes " counts as true, while "1" or "T" count as
    // false.
    return v == "TRUE" || v == "ON" || v == "YES";
}

std::vector<std::pair<std::string, std::string>> INIFILE::GETSECTION(const std::string& section) {
    // The names as one zero-separated list in a 1024-byte buffer: names past
    // it are lost, and a name cut short (no zero after it) is dropped.
    std::string list;
    for (const std::string& k : ini::keyNames(section, FILENAME())) {
        list += k;
        list += '\0';
    }
    if (list.size() > kBuffer - 1) list.resize(kBuffer - 1);
    std::vector<std::pair<std::string, std::string>> out;
    size_t start = 0;
    while (start < list.size()) {
        const size_t zero = list.find('\0', start + 1);
        if (zero == std::string::npos) break;
        const std::string key = list.substr(start, zero - start);
        // Each value is read again through the virtual GETSTRING, which costs one file read per
        // key.
        out.emplace_back(key, GETSTRING(section, key));
        start = zero + 1;
    }
    return out;
}

std::string INIFILE::GETSTRING(const std::string& section, const std::string& key) {
    // The default " " trims to "", so a missing key and a blank value both yield "".
    return trimBlanks(ini::readString(section, key, " ", FILENAME(), kBuffer));
}

std::string INIFILE::GETSTRINGUPPER(const std::string& section, const std::string& key) {
    return text::upperAnsi(GETSTRING(section, key));
}

bool INIFILE::SETINT(const std::string& section, const std::string& key, int value) {
    return SETSTRING(section, key, std::to_string(value));
}

bool INIFILE::SETLOGIC(const std::string& section, const std::string& key, bool value) {
    return SETSTRING(section, key, std::string(value ? "TRUE" : "FALSE"));
}

bool INIFILE::SETSTRING(const std::string& section, const std::optional<std::string>& key,
                        const std::optional<std::string>& value) {
    return ini::writeString(section, key, value, FILENAME());
}

}  // namespace tarvo::classlib

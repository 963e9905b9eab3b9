/*
 * Reads and writes the FTP section of a settings file. Reading loads the whole file and slices it
 * by hand. GETINISTRING finds the upper-case section heading and cuts the text up to the next '['.
 * GETSECTIONSETTING then picks one key's value out of that slice, and GETFTPSETUP repeats this for
 * the six kKeys in order. Writing in SETFTPSETUP first creates the file with owner-only mode when
 * stat fails, then writes each key through SETINISTRING into the ini layer, and sets mode 0600
 * again afterwards.
 */
#include "foundation/ftp_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/ini/ini.h"

namespace tarvo {

namespace {

// This order is the order of FtpSetup's slots: GETFTPSETUP and SETFTPSETUP index both with the
// same i.
const char* const kKeys[6] = {"USER", "PASSWORD", "DIRECTORY", "SERVER", "PROXY", "USEHTTP"};

std::string readWhole(const paths::Path& file) {
    std::ifstream in(file.fs(), std::ios::binary);
    // A missing or unreadable file gives "", which GETINISTRING returns as an empty value.
    if (!in) return {};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Only ASCII a..z are changed, so the result does not depend on the locale.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

}  // namespace

std::string GETSECTIONSETTING(const std::string& sectionText, const std::string& key, const std::string& fallback) {
    std::string k = key;
    while (!k.empty() && k.back() == ' ') k.pop_back();
    // Trailing blanks of the key are dropped before upper-casing, so a key of "user  " searches
    // for "USER=".
    const std::string search = upper(k) + "=";
    const auto at = sectionText.find(search);
    if (at == std::string::npos) return fallback;
    // The value starts just after the '=' of the match; with no CR LF after it, it runs to the end
    // of the section text.
    const auto start = sectionText.find('=', at) + 1;
    const auto end = sectionText.find("\r\n", start);
    return sectionText.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string GETINISTRING(const std::string& section, const std::string& key, const paths::Path& file) {
    const std::string text = readWhole(file);
    if (text.empty()) return {};
    const std::string heading = "[" + upper(section) + "]";
    const auto at = text.find(heading);
    if (at == std::string::npos) return {};
    // The section text starts right after the heading and stops before the next '[', or at the end
    // of the file when there is none.
    const auto start = at + heading.size();
    const auto end = text.find('[', start);
    return GETSECTIONSETTING(text.substr(start, end == std::string::npos ? std::string::npos : end - start), key, {});
}

FtpSetup GETFTPSETUP(const paths::Path& file) {
    FtpSetup v;
    for (int i = 0; i < 6; ++i) v[i] = GETINISTRING("FTP", kKeys[i], file);
    return v;
}

bool SETFTPSETUP(const paths::Path& file, const FtpSetup& values) {
    struct stat st{};
    if (::stat(file.c_str(), &st) != 0) {
        // O_EXCL makes open fail rather than truncate if the file appears between stat and open;
        // the new file holds just "[FTP]", so the ini layer finds the section to write into.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) return false;
        const bool ok = ::write(fd, "[FTP]", 5) == 5;
        ::close(fd);
        if (!ok) return false;
    }
    ::chmod(file.c_str(), 0600);
    bool all = true;
    // The earlier result is on the right of && so every key is still written after a failure; the
    // result is false if any single write failed.
    for (int i = 0; i < 6; ++i) all = SETINISTRING("FTP", kKeys[i], file, values[i]) && all;
    // The profile layer replaces the file through a new one: keep it private.
    ::chmod(file.c_str(), 0600);
    return all;
}

bool SETINISTRING(const std::string& section, const std::string& key, const paths::Path& file, const std::string& value) {
    return ini::writeString(section, key, value, file);
}

std::string GETINISTRINGX(const std::string& section, const std::string& key, const paths::Path& file) {
    return ini::readString(section, key, "", file, 260);
}

int GETINIINT(const std::string& section, const std::string& key, const paths::Path& file) {
    return ini::readInt(section, key, 0, file);
}

}  // namespace tarvo

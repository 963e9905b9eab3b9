/*
 * Maps a program path to its file on disk and reads a regular file whole. readWholeFile opens the
 * file that onDisk gives, checks through the open descriptor that it is a regular file, then reads
 * 64 KiB blocks until end of file; any failure yields nullopt.
 */
#include "shell/report_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "platform/paths/paths.h"

namespace tarvo::shell {

std::string upperTail(const std::string& s, std::size_t n) {
    // Names shorter than n come back whole. For example, "report.txt" with n = 4 gives ".txt",
    // which becomes ".TXT".
    std::string t = s.size() >= n ? s.substr(s.size() - n) : s;
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return t;
}

paths::Path onDisk(const paths::Path& path) { return paths::resolve(paths::mapDataRoot(path.native())); }

std::optional<std::string> readWholeFile(const paths::Path& path) {
    // Non-blocking: a special file put under the name must not hang the window.
    const int fd = ::open(onDisk(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string bytes;
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A read cut short by a signal is tried again rather than treated as a failure.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

}  // namespace tarvo::shell

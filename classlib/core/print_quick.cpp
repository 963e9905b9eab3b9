#include "classlib/core/print_quick.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "platform/paths/paths.h"
#include "platform/text/bounded_number.h"

namespace tarvo::classlib {

namespace {
std::string textOf(const Value& v) {
    char buf[64];
    switch (v.kind()) {
    case Value::Kind::Text: return v.text();
    case Value::Kind::Whole: std::snprintf(buf, sizeof buf, "%.0f", v.number()); return buf;
    case Value::Kind::Decimal: std::snprintf(buf, sizeof buf, "%g", v.number()); return buf;
    case Value::Kind::DateValue: return dateToText(v.date());
    case Value::Kind::Logical: return v.logical() ? ".T." : ".F.";
    case Value::Kind::Name: return v.sym().name;
    case Value::Kind::Nil: return "NIL";
    default: return {};
    }
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}
// How long a port may take no byte at all before the copy gives up. A
// printer that is merely slow or feeding paper keeps taking bytes; one that
// is stuck (switched off half-way, a line nobody reads) would otherwise hold
// the program for ever.
constexpr int kPortStallMs = 3000;

// Writes everything to a port opened non-blocking, waiting for room as long
// as the port keeps taking bytes; false when it fails or stalls. The clock
// decides, not poll() alone: a driver without a poll of its own (the
// parallel port's) says "ready" at once whether it is or not.
bool writeToPort(int fd, const char* data, size_t size) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kPortStallMs);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n > 0) {
            done += size_t(n);
            deadline = Clock::now() + std::chrono::milliseconds(kPortStallMs);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd, POLLOUT, 0};
        const int r = ::poll(&p, 1, int(left));
        if (r < 0 && errno != EINTR) return false;
        if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) return false;
        // Ready by the driver's word yet refused just now: a short pause
        // instead of a busy loop.
        if (r > 0) ::usleep(10000);
    }
    return true;
}

// A port is a character device that is there already. Nothing is created in
// a missing port's place (root could make a plain file in /dev), and a file
// or a folder is no printer: the copy fails and the buffer stays. Neither the
// open nor the writes wait for ever: the port stays non-blocking and the
// copy waits for room only while the port keeps taking bytes.
int openPort(const paths::Path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}
}  // namespace

PRINTQUICK::PRINTQUICK() {
    folder_ = paths::makeTempFolder("printquick");
    if (folder_.empty()) return;
    bufferPath_ = folder_ / "Printer.Buf";
    fd_ = ::open(bufferPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd_ < 0) ::rmdir(folder_.c_str());
}

PRINTQUICK::~PRINTQUICK() {
    if (fd_ < 0) return;
    // Never printed: the buffer and its folder were the object's alone, and
    // nobody asked for their contents.
    ::close(fd_);
    ::unlink(bufferPath_.c_str());
    ::rmdir(folder_.c_str());
}

paths::Path PRINTQUICK::portPath(const std::string& port) {
    if (port.size() >= 4 && std::toupper(static_cast<unsigned char>(port[0])) == 'L' &&
        std::toupper(static_cast<unsigned char>(port[1])) == 'P' &&
        std::toupper(static_cast<unsigned char>(port[2])) == 'T') {
        const auto number = text::boundedNumber(std::string_view(port).substr(3), 999);
        if (number && *number >= 1) return paths::Path("/dev/lp" + std::to_string(*number - 1));
    }
    return paths::mapDataRoot(port);
}

void PRINTQUICK::write(const std::string& bytes) {
    if (fd_ >= 0) writeAll(fd_, bytes);
}

PRINTQUICK& PRINTQUICK::MARGIN(int margin) {
    margin_ = std::uint16_t(margin);
    return *this;
}

PRINTQUICK& PRINTQUICK::QQOUT(const Value& value, bool lineEnd) {
    write(std::string(margin_, ' ') + textOf(value) + (lineEnd ? "\r\n" : ""));
    return *this;
}

PRINTQUICK& PRINTQUICK::SKIPLINES(int count) {
    std::string ends;
    for (int i = 0; i < count; ++i) ends += "\r\n";
    return QQOUT(Value(ends));
}

PRINTQUICK& PRINTQUICK::EJECTPAGE(bool carriageReturn) {
    write(carriageReturn ? "\f\r" : "\f");
    return *this;
}

PRINTQUICK& PRINTQUICK::RESETPRINTER() {
    write("\x1b" "E");
    return *this;
}

PRINTQUICK& PRINTQUICK::PRINTIT(const std::string& port, bool eject) {
    if (eject) EJECTPAGE();
    if (fd_ < 0) return *this;  // printed once already, or no buffer
    ::close(fd_);
    fd_ = -1;  // later output reaches no file
    bool copied = false;
    const int in = ::open(bufferPath_.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = openPort(portPath(port));
    if (in >= 0 && out >= 0) {
        copied = true;
        char buf[8192];
        for (ssize_t n; (n = ::read(in, buf, sizeof buf)) != 0;) {
            if (n < 0 || !writeToPort(out, buf, size_t(n))) {
                copied = false;
                break;
            }
        }
        // A stuck tty would hold the close until its queue drains: what the
        // port did not take is dropped there (the buffer keeps it all).
        if (!copied && ::isatty(out)) ::tcflush(out, TCOFLUSH);
        copied = ::close(out) == 0 && copied;
    } else if (out >= 0) {
        ::close(out);
    }
    if (in >= 0) ::close(in);
    // The buffer goes only once the printer has it.
    if (copied) {
        ::unlink(bufferPath_.c_str());
        ::rmdir(folder_.c_str());
    }
    return *this;
}

const std::string& WINDLLVERSION::DLL(std::string name) {
    CDLLNAME = std::move(name);
    // Only a library already in the process answers: RTLD_NOLOAD loads nothing.
    void* module = ::dlopen(CDLLNAME.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!module) return CDLLNAME;
    using DllGetVersionFn = int (*)(std::uint32_t*);
    auto fn = reinterpret_cast<DllGetVersionFn>(::dlsym(module, "DllGetVersion"));
    if (fn) {
        std::uint32_t info[5] = {20, 0, 0, 0, 0};
        if (fn(info) == 0) {
            MAJORVERSION = info[1];
            MINORVERSION = info[2];
            BUILD = info[3];
            PLATFORMID = info[4];
        }
    }
    ::dlclose(module);
    return CDLLNAME;
}

}  // namespace tarvo::classlib

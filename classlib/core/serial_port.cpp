#include "classlib/core/serial_port.h"

// termios2 (for the rates without a B constant) comes from the kernel's
// header, which clashes with <termios.h>; everything here goes through ioctl.
#include <asm/termbits.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <vector>

#include "platform/text/bounded_number.h"
#include "platform/ui/ui_service.h"

namespace tarvo::classlib {

namespace {

constexpr std::uint32_t kMaxDword = 0xFFFFFFFFu;
constexpr unsigned long long kPendingWriteMs = 1000;

// The rates the program offers; 57600 and 115200 were never among them.
constexpr std::uint32_t kRates[] = {110,   300,   600,   1200,  2400,  4800,   9600,
                                    14400, 19200, 38400, 56000, 128000, 256000};

// What the watcher asks the owning thread to do.
enum class RelayKind { Notice, MaskFailed };

QEvent::Type relayEventType() {
    static const QEvent::Type t = QEvent::Type(QEvent::registerEventType());
    return t;
}

class RelayEvent : public QEvent {
public:
    explicit RelayEvent(RelayKind k) : QEvent(relayEventType()), kind(k) {}
    RelayKind kind;
};

// Lives on the owning thread; forwards the watcher's posts so that the
// watcher never touches the notice target or the ui service itself.
class Relay : public QObject {
public:
    explicit Relay(QObject* target) : target_(target) {}
    bool event(QEvent* e) override {
        if (e->type() != relayEventType()) return QObject::event(e);
        if (static_cast<RelayEvent*>(e)->kind == RelayKind::MaskFailed) {
            ui::current().message({"CommWatchProc Error", "SetCommMask failed!", ui::Icon::None,
                                   ui::Buttons::Ok, nullptr});
        } else if (target_) {
            CommNotifyEvent notice;
            QCoreApplication::sendEvent(target_.data(), &notice);
        }
        return true;
    }

private:
    QPointer<QObject> target_;
};

using Clock = std::chrono::steady_clock;

int msLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return int(std::clamp<long long>(left, 0, 1 << 30));
}

}  // namespace

std::optional<std::uint32_t> lineControlFlags(const LineSettings& line) {
    // No 1.5 stop bits on Linux.
    if (line.stopBits == 1 || line.stopBits < 0 || line.stopBits > 2) return std::nullopt;
    if (line.byteSize < 5 || line.byteSize > 8 || line.parity < 0 || line.parity > 4) return std::nullopt;
    static constexpr tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    static constexpr tcflag_t parities[] = {0, PARENB | PARODD, PARENB, PARENB | CMSPAR | PARODD, PARENB | CMSPAR};
    std::uint32_t f = sizes[line.byteSize - 5] | parities[line.parity];
    if (line.stopBits == 2) f |= CSTOPB;
    return f;
}

LineSettings lineFromControlFlags(std::uint32_t flags) {
    LineSettings line;
    switch (flags & CSIZE) {
    case CS5: line.byteSize = 5; break;
    case CS6: line.byteSize = 6; break;
    case CS7: line.byteSize = 7; break;
    default: line.byteSize = 8; break;
    }
    if (!(flags & PARENB))
        line.parity = 0;
    else if (flags & CMSPAR)
        line.parity = (flags & PARODD) ? 3 : 4;
    else
        line.parity = (flags & PARODD) ? 1 : 2;
    line.stopBits = (flags & CSTOPB) ? 2 : 0;
    return line;
}

QEvent::Type CommNotifyEvent::eventType() {
    static const QEvent::Type t = QEvent::Type(QEvent::registerEventType(QEvent::User + WM_COMMNOTIFY));
    return t;
}

SERIAL::SERIAL(QObject* noticeTarget) : relay_(std::make_unique<Relay>(noticeTarget)) {}

SERIAL::~SERIAL() {
    if (fd_ >= 0) CLOSE();
    DISABLEEVENTS();
}

paths::Path SERIAL::devicePath(std::string_view name) {
    std::string_view n = name;
    if (n.substr(0, 4) == "\\\\.\\") n.remove_prefix(4);
    // At most nine digits' worth: a larger number names no port.
    if (n.size() > 3 && std::toupper((unsigned char)n[0]) == 'C' && std::toupper((unsigned char)n[1]) == 'O' &&
        std::toupper((unsigned char)n[2]) == 'M') {
        const auto number = text::boundedNumber(n.substr(3), 999999999);
        if (number && *number >= 1) return paths::Path("/dev/ttyS" + std::to_string(*number - 1));
    }
    return paths::Path(name);
}

void SERIAL::fail(const char* text, int number) {
    errorText_ = text;
    errorNumber_ = number;
}

bool SERIAL::OPEN(std::string_view portName) {
    if (fd_ >= 0) CLOSE();
    const paths::Path path = devicePath(portName);
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        fail("CreateFile failed in Open.", errno);
        open_ = false;
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        fail("CreateFile failed in Open.", errno);
        ::close(fd);
        open_ = false;
        return false;
    }
    // Raw mode stands where the driver's queue set-up stood: a device that is
    // no terminal fails here.
    termios2 t{};
    if (::ioctl(fd, TCGETS2, &t) != 0) {
        fail("SetupComm failed in Open.", errno);
        ::close(fd);
        open_ = false;
        return false;
    }
    t.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    t.c_oflag &= ~tcflag_t(OPOST);
    t.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag |= CREAD | CLOCAL;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::ioctl(fd, TCSETS2, &t) != 0) {
        fail("SetupComm failed in Open.", errno);
        ::close(fd);
        open_ = false;
        return false;
    }
    fd_ = fd;
    // From here the port is held; a failing step only leaves its text.
    if (FLUSH()) {
        timeouts_ = {kMaxDword, 500, 1000, 0, 1000};
        if (SETTIMEOUT() && GETPROTOCOL()) {
            line_.baud = 9600;
            line_.parity = 0;
            line_.byteSize = 8;
            line_.stopBits = 0;
            SETPROTOCOL();
        }
    }
    open_ = true;
    return true;
}

bool SERIAL::CLOSE() {
    if (fd_ < 0) return false;
    if (eventsEnabled_) DISABLEEVENTS();
    FLUSH();
    const int fd = fd_;
    // Linux releases the descriptor even when close reports an error, so the
    // handle is never kept for a retry.
    fd_ = -1;
    open_ = false;
    if (::close(fd) != 0) {
        fail("CloseHandle failed.", errno);
        return false;
    }
    return true;
}

bool SERIAL::FLUSH() {
    if (::ioctl(fd_, TCFLSH, TCIOFLUSH) != 0) {
        fail("PurgeComm failed.", errno);
        return false;
    }
    return true;
}

bool SERIAL::GETPROTOCOL() {
    if (fd_ < 0) return false;
    termios2 t{};
    if (::ioctl(fd_, TCGETS2, &t) != 0) {
        fail("GetCommState failed in GetProtocol.", errno);
        return false;
    }
    const std::uint32_t baud = t.c_ospeed;
    line_ = lineFromControlFlags(t.c_cflag);
    line_.baud = baud;
    return true;
}

bool SERIAL::SETPROTOCOL() {
    if (fd_ < 0) return false;
    termios2 t{};
    if (::ioctl(fd_, TCGETS2, &t) != 0) {
        fail("SetCommState failed in SetProtocol.", errno);
        return false;
    }
    const std::optional<std::uint32_t> flags = lineControlFlags(line_);
    if (!flags) {
        fail("SetCommState failed in SetProtocol.", EINVAL);
        return false;
    }
    // BOTHER carries every rate, the ones without a B constant included.
    t.c_cflag &= ~tcflag_t(CBAUD | (CBAUD << IBSHIFT) | CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
    t.c_cflag |= BOTHER | (BOTHER << IBSHIFT) | *flags;
    t.c_ospeed = t.c_ispeed = line_.baud;
    if (::ioctl(fd_, TCSETS2, &t) != 0) {
        fail("SetCommState failed in SetProtocol.", errno);
        return false;
    }
    return true;
}

bool SERIAL::GETTIMEOUT() {
    if (fd_ < 0) return false;
    timeouts_ = portTimeouts_;
    return true;
}

bool SERIAL::SETTIMEOUT() {
    if (fd_ < 0) return false;
    portTimeouts_ = timeouts_;
    return true;
}

std::uint32_t SERIAL::setBAUD(std::uint32_t v) {
    if (std::find(std::begin(kRates), std::end(kRates), v) != std::end(kRates)) line_.baud = v;
    return line_.baud;
}

int SERIAL::setBYTESIZE(int v) {
    if (v == 7 || v == 8) line_.byteSize = v;
    return line_.byteSize;
}

int SERIAL::setPARITY(int v) {
    if (v >= 0 && v <= 4) line_.parity = v;
    return line_.parity;
}

int SERIAL::setSTOPBITS(int v) {
    if (v >= 0 && v <= 2) line_.stopBits = v;
    return line_.stopBits;
}

long SERIAL::RECEIVERPENDING() const {
    int n = 0;
    if (fd_ < 0 || ::ioctl(fd_, TIOCINQ, &n) != 0) return 0;
    return n;
}

std::string SERIAL::READ(std::optional<long> count) {
    const long wanted = count.value_or(1);
    if (wanted <= 0) return {};
    if (fd_ < 0) {
        fail("ReadFile failed in Serial:ReadCommBlock(2).", EBADF);
        return {};
    }
    // Windows' rules: MAXDWORD interval with no totals answers at once;
    // MAXDWORD interval and multiplier wait for the first byte only; else the
    // totals bound the whole read and the interval the gap between bytes.
    const CommTimeouts& to = portTimeouts_;
    const bool immediate = to.readInterval == kMaxDword && to.readTotalMultiplier == 0 && to.readTotalConstant == 0;
    const bool firstByte = to.readInterval == kMaxDword && to.readTotalMultiplier == kMaxDword &&
                           to.readTotalConstant > 0 && to.readTotalConstant < kMaxDword;
    const bool useInterval = to.readInterval > 0 && to.readInterval != kMaxDword;
    const unsigned long long totalMs =
        firstByte ? to.readTotalConstant
                  : (unsigned long long)to.readTotalMultiplier * (unsigned long long)wanted + to.readTotalConstant;
    const bool useTotal = totalMs > 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::min(totalMs, 1ull << 40));

    std::vector<char> buffer(static_cast<std::size_t>(wanted));
    long got = 0;
    // A failure before any byte is the call's own; after some, the read was
    // under way.
    auto failed = [&](int number) {
        fail(got == 0 ? "ReadFile failed in Serial:ReadCommBlock(2)." : "ReadFile failed in Serial:ReadCommBlock(1).",
             number);
        return std::string();
    };
    // In raw mode without a minimum, read() answers 0 both for "nothing yet"
    // and for a line whose far end has gone; only poll() tells them apart. A
    // hung-up line stays readable for ever, so it ends the read as a removed
    // device does instead of spinning through the time-out.
    bool hungUp = false;
    for (;;) {
        ssize_t n = ::read(fd_, buffer.data() + got, std::size_t(wanted - got));
        if (n > 0) {
            got += long(n);
            if (got == wanted || firstByte) break;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return failed(errno);
        if (hungUp) return failed(EIO);
        int wait = -1;
        if (immediate) wait = 0;
        if (useTotal) wait = msLeft(deadline);
        if (useInterval && got > 0) wait = wait < 0 ? int(to.readInterval) : std::min(wait, int(to.readInterval));
        pollfd p{fd_, POLLIN, 0};
        int r = ::poll(&p, 1, wait);
        if (r == 0) break;
        if (r < 0 && errno != EINTR) return failed(errno);
        if (r > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) hungUp = true;
    }
    std::string result(buffer.data(), std::size_t(got));
    if (got > 0 && got < wanted)
        ui::current().message({"ReadTest", "Not all bytes requested returned.", ui::Icon::None, ui::Buttons::Ok,
                               nullptr});
    return result;
}

long SERIAL::WRITE(std::string_view data) {
    if (data.empty()) return 0;
    if (fd_ < 0) {
        fail("WriteFile failed in Serial:Write.", EBADF);
        return 0;
    }
    const CommTimeouts& to = portTimeouts_;
    const unsigned long long totalMs =
        (unsigned long long)to.writeTotalMultiplier * data.size() + to.writeTotalConstant;
    // A write that cannot finish at once waits at most a second, whatever the
    // totals say; with both totals 0 it would otherwise wait for ever on a
    // line that never drains.
    const unsigned long long limitMs = totalMs > 0 ? std::min(totalMs, kPendingWriteMs) : kPendingWriteMs;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    std::size_t written = 0;
    while (written < data.size()) {
        ssize_t n = ::write(fd_, data.data() + written, data.size() - written);
        if (n > 0) {
            written += std::size_t(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            if (written == 0) {
                fail("WriteFile failed in Serial:Write.", errno);
                return 0;
            }
            break;
        }
        const int wait = msLeft(deadline);
        if (wait == 0) break;
        pollfd p{fd_, POLLOUT, 0};
        if (::poll(&p, 1, wait) == 0) break;
    }
    if (written != data.size()) fail("Error writing to device.", errno);
    return long(written);
}

bool SERIAL::ENABLEEVENTS(std::uint32_t mask) {
    if (eventsEnabled_) return false;
    stop_ = false;
    ended_ = false;  // before the thread starts, so a quick watcher's "ended" is never lost
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) {
        fail("CreateThread failed in EnableEvent.", errno);
        ended_ = true;
        return false;
    }
    try {
        watcher_ = std::thread(&SERIAL::watch, this, fd_, wakeFd_, mask);
    } catch (const std::system_error& e) {
        fail("CreateThread failed in EnableEvent.", e.code().value());
        ::close(wakeFd_);
        wakeFd_ = -1;
        ended_ = true;
        return false;
    }
    eventsEnabled_ = true;
    return true;
}

bool SERIAL::DISABLEEVENTS() {
    if (!eventsEnabled_) return true;
    stop_ = true;
    const std::uint64_t one = 1;
    if (::write(wakeFd_, &one, sizeof one) != sizeof one) {
        fail("SetCommMask failed in DisableEvents.", errno);
        return false;
    }
    if (watcher_.joinable()) watcher_.join();
    ::close(wakeFd_);
    wakeFd_ = -1;
    eventsEnabled_ = false;
    return true;
}

// The watcher thread. It reads only its arguments and the two flags, and
// reaches the owning thread only by posting to the relay (thread-safe).
void SERIAL::watch(int port, int wake, std::uint32_t mask) {
    QObject* relay = relay_.get();
    int ep = ::epoll_create1(EPOLL_CLOEXEC);
    epoll_event portEvent{};
    portEvent.events = EPOLLIN | EPOLLET;
    portEvent.data.fd = port;
    epoll_event wakeEvent{};
    wakeEvent.events = EPOLLIN;
    wakeEvent.data.fd = wake;
    if (ep < 0 || ::epoll_ctl(ep, EPOLL_CTL_ADD, port, &portEvent) != 0 ||
        ::epoll_ctl(ep, EPOLL_CTL_ADD, wake, &wakeEvent) != 0) {
        QCoreApplication::postEvent(relay, new RelayEvent(RelayKind::MaskFailed));
        if (ep >= 0) ::close(ep);
        ended_ = true;
        return;
    }
    while (!stop_.load()) {
        epoll_event events[2];
        int n = ::epoll_wait(ep, events, 2, -1);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        bool arrived = false;
        for (int i = 0; i < n; ++i)
            if (events[i].data.fd == port && (events[i].events & EPOLLIN)) arrived = true;
        if (arrived && !stop_.load() && (mask & EV_RXCHAR))
            QCoreApplication::postEvent(relay, new RelayEvent(RelayKind::Notice));
    }
    ::close(ep);
    ended_ = true;
}

}  // namespace tarvo::classlib

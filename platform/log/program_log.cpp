#include "platform/log/program_log.h"

#include <QString>
#include <QtGlobal>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/files/file_io.h"
#include "platform/text/codec.h"

namespace tarvo::programlog {
namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kRotateAbove = 1u << 20;

std::atomic<int> gFd{-1};
std::atomic<bool> gEndKnown{false};
paths::Path gFile;
QtMessageHandler gPreviousQtHandler = nullptr;
// Qt's last warning or worse: a lost display connection is only a warning
// before Qt calls exit() itself, and the end's line must carry the reason.
char gLastQtWord[400] = "";

// --- Async-signal-safe pieces: no allocation, no locks, write() only. -------

void rawWrite(const char* text, std::size_t n) {
    const int fd = gFd.load();
    if (fd < 0) return;
    while (n > 0) {
        const ssize_t w = ::write(fd, text, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        text += w;
        n -= static_cast<std::size_t>(w);
    }
}

void rawWrite(const char* text) { rawWrite(text, std::strlen(text)); }

void rawNumber(long value) {
    char buf[24];
    char* p = buf + sizeof buf;
    const bool negative = value < 0;
    unsigned long v = negative ? static_cast<unsigned long>(-(value + 1)) + 1 : static_cast<unsigned long>(value);
    do {
        *--p = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (negative) *--p = '-';
    rawWrite(p, static_cast<std::size_t>(buf + sizeof buf - p));
}

void rawDigits(long value, int width) {
    char buf[8];
    for (int i = width - 1; i >= 0; --i, value /= 10) buf[i] = static_cast<char>('0' + value % 10);
    rawWrite(buf, static_cast<std::size_t>(width));
}

// "[2026-12-14 01:02:03 UTC] pid N: ", as line() writes it. gmtime_r and
// strftime are not safe in a signal handler, so the date is worked out from
// the seconds with whole numbers (days to a civil date, proleptic Gregorian).
void rawPrefix() {
    const long now = static_cast<long>(::time(nullptr));
    long days = now / 86400, secs = now % 86400;
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    const long z = days + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long day = doy - (153 * mp + 2) / 5 + 1;
    const long month = mp < 10 ? mp + 3 : mp - 9;
    const long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    rawWrite("[");
    rawDigits(year, 4);
    rawWrite("-");
    rawDigits(month, 2);
    rawWrite("-");
    rawDigits(day, 2);
    rawWrite(" ");
    rawDigits(secs / 3600, 2);
    rawWrite(":");
    rawDigits(secs / 60 % 60, 2);
    rawWrite(":");
    rawDigits(secs % 60, 2);
    rawWrite(" UTC] pid ");
    rawNumber(static_cast<long>(::getpid()));
    rawWrite(": ");
}

void rawStack() {
    void* frames[64];
    const int n = ::backtrace(frames, 64);
    const int fd = gFd.load();
    if (fd >= 0 && n > 0) ::backtrace_symbols_fd(frames, n, fd);
}

const char* signalName(int sig) {
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    case SIGTRAP: return "SIGTRAP";
    case SIGSYS: return "SIGSYS";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    case SIGQUIT: return "SIGQUIT";
    default: return "signal";
    }
}

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

void onSignal(int sig) {
    bool fatal = false;
    for (int f : kFatalSignals) fatal = fatal || f == sig;
    // A second fault inside this handler goes straight to the default.
    ::signal(sig, SIG_DFL);
    rawPrefix();
    rawWrite(fatal ? "crashed: " : "ended by ");
    rawWrite(signalName(sig));
    rawWrite(" (");
    rawNumber(sig);
    rawWrite("), exit code ");
    rawNumber(128 + sig);
    rawWrite("\n");
    if (fatal) {
        rawWrite("stack:\n");
        rawStack();
    }
    gEndKnown.store(true);
    ::raise(sig);
}

void onTerminate() {
    rawPrefix();
    rawWrite("ended by std::terminate (an exception nobody caught), exit code 134\nstack:\n");
    rawStack();
    gEndKnown.store(true);
    ::signal(SIGABRT, SIG_DFL);
    std::abort();
}

void onExit() {
    if (gEndKnown.load()) return;
    rawPrefix();
    rawWrite("ended through exit() outside the program's own end");
    if (gLastQtWord[0] != '\0') {
        rawWrite("; Qt's last word: ");
        rawWrite(gLastQtWord);
    }
    rawWrite("\nstack:\n");
    rawStack();
}

void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg || type == QtCriticalMsg)
        line(std::string(type == QtFatalMsg ? "Qt fatal: " : "Qt critical: ") + message.toStdString());
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
        const std::string text = message.toStdString();
        const std::size_t n = std::min(text.size(), sizeof gLastQtWord - 1);
        for (std::size_t i = 0; i < n; ++i) gLastQtWord[i] = text[i] == '\n' ? ' ' : text[i];
        gLastQtWord[n] = '\0';
    }
    if (gPreviousQtHandler) gPreviousQtHandler(type, context, message);
}

}  // namespace

bool open(const paths::Path& folder, std::string* why) {
    close();
    std::error_code ec;
    fs::create_directories(folder.fs(), ec);
    const paths::Path path = folder / "tarvo.log";
    // The log is the program's own file under its own name: an old one is
    // kept once, beside it.
    std::optional<files::FileRefusal> notKept;
    if (fs::is_regular_file(fs::symlink_status(path.fs(), ec)) && fs::file_size(path.fs(), ec) > kRotateAbove)
        notKept = files::renameFile(path, folder / "tarvo.log.1", files::Taken::Replace);
    // Only a plain file under that name is the log: a link is not followed,
    // and a named pipe or a device is never waited on (the open does not
    // block) nor written to.
    int fd = ::open(path.fs().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
    int err = errno;
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        if (why) {
            struct stat named {};
            const bool other = ::lstat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode);
            *why = "the log " + path.native() +
                   (other ? " is not a regular file" : " cannot be opened: " + files::errnoText(err)) +
                   "; the program runs without a log";
        }
        return false;
    }
    gFile = path;
    gFd.store(fd);
    gEndKnown.store(false);
    line("started");
    // The old lines stay in this log, which grows on: it says why.
    if (notKept) line(text::cp1254ToUtf8("the older log could not be kept aside: " + notKept->text));
    return true;
}

paths::Path file() { return gFile; }

void close() {
    const int fd = gFd.exchange(-1);
    if (fd >= 0) ::close(fd);
    gFile = paths::Path();
}

void line(const std::string& text) {
    if (gFd.load() < 0) return;
    char when[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    if (::gmtime_r(&now, &tm)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", &tm);
    const std::string full = std::string("[") + when + "] pid " + std::to_string(::getpid()) + ": " + text + "\n";
    rawWrite(full.data(), full.size());
}

void installEndWatch() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // backtrace() loads its unwinder on first use; done here, not in a
    // handler.
    void* warm[1];
    ::backtrace(warm, 1);
    ::signal(SIGPIPE, SIG_IGN);
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (int sig : kFatalSignals) ::sigaction(sig, &sa, nullptr);
    for (int sig : kEndingSignals) ::sigaction(sig, &sa, nullptr);
    std::set_terminate(onTerminate);
    std::atexit(onExit);
    gPreviousQtHandler = qInstallMessageHandler(onQtMessage);
}

void endedNormally(const std::string& reason, int exitCode) {
    line("ended: " + reason + ", exit code " + std::to_string(exitCode));
    gEndKnown.store(true);
}

}  // namespace tarvo::programlog

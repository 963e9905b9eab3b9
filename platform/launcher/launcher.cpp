#include "platform/launcher/launcher.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include <QCoreApplication>

#include "platform/clock/clock.h"
#include <QTimer>

extern char** environ;

namespace tarvo::launcher {
namespace {

Launcher* g_installed = nullptr;
// Counts installs: a watch begun under one launcher cannot ask another.
std::uint64_t g_generation = 0;
std::size_t g_watched = 0;
constexpr int kQueryLimitMs = 5000;
constexpr int kWatchIntervalMs = 250;
// A stopped process has about two seconds to end of itself before it is killed.
constexpr int kStopGraceLooks = 40;
constexpr int kStopLookMs = 50;

Settings& settingsState() {
    static Settings s;
    return s;
}

bool isExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// Children started here: pid -> exit code once collected.
struct Children {
    std::mutex m;
    std::map<long, std::optional<std::uint32_t>> codes;

    static std::uint32_t codeOf(int status) {
        if (WIFEXITED(status)) return static_cast<std::uint32_t>(WEXITSTATUS(status));
        if (WIFSIGNALED(status)) return 128u + static_cast<std::uint32_t>(WTERMSIG(status));
        return 0;
    }
    // Collects the ended children without waiting; the lock is held.
    void reap() {
        for (auto& [pid, code] : codes) {
            if (code) continue;
            int status = 0;
            if (::waitpid(static_cast<pid_t>(pid), &status, WNOHANG) == pid) code = codeOf(status);
        }
    }
};

Children& children() {
    static Children c;
    return c;
}

}  // namespace

Started ProcessLauncher::start(const std::vector<std::string>& argv) {
    Started result;
    if (argv.empty() || argv[0].empty()) {
        result.error = std::strerror(ENOENT);
        return result;
    }
    Children& ch = children();
    std::lock_guard<std::mutex> guard(ch.m);
    ch.reap();

    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Its own session: the program outlives us and our terminal's signals.
    // Default signal handling and an empty signal mask, whatever ours are.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    const int err = ::posix_spawnp(&pid, argv[0].c_str(), &actions, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        result.error = std::strerror(err);
        errno = err;
        return result;
    }
    ch.codes[pid] = std::nullopt;
    result.ok = true;
    result.pid = pid;
    return result;
}

std::optional<std::uint32_t> ProcessLauncher::exitCode(long pid) {
    Children& ch = children();
    std::lock_guard<std::mutex> guard(ch.m);
    ch.reap();
    const auto it = ch.codes.find(pid);
    if (it == ch.codes.end()) return std::nullopt;
    return it->second ? *it->second : kStillActive;
}

std::optional<std::uint32_t> ProcessLauncher::waitExit(long pid) {
    Children& ch = children();
    {
        std::lock_guard<std::mutex> guard(ch.m);
        const auto it = ch.codes.find(pid);
        if (it == ch.codes.end()) return std::nullopt;
        if (it->second) return it->second;
    }
    int status = 0;
    pid_t got;
    do {
        got = ::waitpid(static_cast<pid_t>(pid), &status, 0);
    } while (got < 0 && errno == EINTR);
    std::lock_guard<std::mutex> guard(ch.m);
    auto& code = ch.codes[pid];
    if (!code && got == pid) code = Children::codeOf(status);
    return code;
}

bool ProcessLauncher::stop(long pid) {
    Children& ch = children();
    {
        std::lock_guard<std::mutex> guard(ch.m);
        ch.reap();
        const auto it = ch.codes.find(pid);
        if (it == ch.codes.end()) return false;
        if (it->second) return true;
    }
    // Started in a session of its own, the process leads its own group: the
    // helpers it started end with it.
    ::kill(-static_cast<pid_t>(pid), SIGTERM);
    for (int i = 0; i < kStopGraceLooks; ++i) {
        {
            std::lock_guard<std::mutex> guard(ch.m);
            ch.reap();
            if (ch.codes[pid]) break;
        }
        clock::current().sleepMs(kStopLookMs);
    }
    ::kill(-static_cast<pid_t>(pid), SIGKILL);
    waitExit(pid);
    return true;
}

Started RecordingLauncher::start(const std::vector<std::string>& argv) {
    calls.push_back(argv);
    Started s;
    if (fail || argv.empty()) {
        s.error = std::strerror(ENOENT);
        return s;
    }
    s.ok = true;
    s.pid = 100000 + static_cast<long>(calls.size());
    return s;
}

bool RecordingLauncher::stop(long pid) {
    if (pid <= 100000 || pid > 100000 + static_cast<long>(calls.size())) return false;
    stopped.push_back(pid);
    return true;
}

std::optional<std::uint32_t> RecordingLauncher::exitCode(long pid) {
    if (pid <= 100000 || pid > 100000 + static_cast<long>(calls.size())) return std::nullopt;
    return code;
}

OpenerEnd openerEnd(std::uint32_t code) {
    if (code == 0) return OpenerEnd::Shown;
    if (code == 3) return OpenerEnd::NoProgram;
    return OpenerEnd::Failed;
}

void watchExit(long pid, std::function<void(std::uint32_t code)> onEnd) {
    const std::optional<std::uint32_t> first = current().exitCode(pid);
    if (!first) return;
    if (*first != kStillActive) {
        onEnd(*first);
        return;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    // A look every quarter second costs one waitpid; the timer belongs to
    // the application, so it goes with the event loop and never outlives it.
    auto* timer = new QTimer(app);
    timer->setInterval(kWatchIntervalMs);
    const std::uint64_t generation = g_generation;
    ++g_watched;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, pid, generation, onEnd = std::move(onEnd)] {
        std::optional<std::uint32_t> code;
        if (generation == g_generation) code = current().exitCode(pid);
        if (code && *code == kStillActive) return;
        timer->stop();
        timer->deleteLater();
        --g_watched;
        // The answer may open a box with an event loop of its own: the
        // watch has ended before, so it is given once.
        if (code) onEnd(*code);
    });
    timer->start();
}

std::size_t watchedProcesses() { return g_watched; }

Launcher& current() {
    static ProcessLauncher process;
    return g_installed ? *g_installed : process;
}

void install(Launcher* l) {
    g_installed = l;
    ++g_generation;
}

ScopedLauncher::ScopedLauncher(Launcher& l) : previous_(g_installed) { install(&l); }
ScopedLauncher::~ScopedLauncher() { install(previous_); }

Settings& settings() { return settingsState(); }
void resetSettings() { settingsState() = Settings{}; }

std::string findProgram(const std::string& name) {
    if (name.empty()) return {};
    if (name.find('/') != std::string::npos) return isExecutableFile(name) ? name : std::string();
    const char* path = std::getenv("PATH");
    std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const auto end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty()) {
            const std::string candidate = dir + "/" + name;
            if (isExecutableFile(candidate)) return candidate;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

std::vector<std::string> calculatorCommand() {
    for (const auto& c : settingsState().calculators)
        if (!c.empty() && !findProgram(c[0]).empty()) return c;
    return {};
}

std::string browserProgram() {
    for (const auto& b : settingsState().browsers)
        if (std::string found = findProgram(b); !found.empty()) return found;
    return {};
}

std::vector<std::string> splitCommandLine(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    bool inQuotes = false, have = false;
    for (char c : line) {
        if (c == '"') {
            inQuotes = !inQuotes;
            have = true;
        } else if ((c == ' ' || c == '\t') && !inQuotes) {
            if (have) out.push_back(cur);
            cur.clear();
            have = false;
        } else {
            cur.push_back(c);
            have = true;
        }
    }
    if (have) out.push_back(cur);
    return out;
}

std::vector<std::string> commandFor(const std::string& line) {
    const std::string text = trim(line);
    // The program part: a quoted path, or the text up to the first blank.
    std::string program, rest;
    if (!text.empty() && text[0] == '"') {
        const auto close = text.find('"', 1);
        program = text.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        rest = close == std::string::npos ? std::string() : text.substr(close + 1);
    } else {
        // An unquoted path of one of the Windows programs may hold blanks
        // (a folder under "/home/John Doe"): the program part then ends
        // with that program's name.
        const std::string lower = lowerAscii(text);
        std::size_t end = std::string::npos;
        for (const char* known : {"calc.exe", "notepad.exe", "write.exe", "wordpad.exe"}) {
            const std::string k = known;
            for (auto at = lower.find(k); at != std::string::npos; at = lower.find(k, at + 1)) {
                const bool startsName = at == 0 || lower[at - 1] == '\\' || lower[at - 1] == '/';
                const std::size_t after = at + k.size();
                const bool endsName = after == lower.size() || lower[after] == ' ' || lower[after] == '\t';
                if (startsName && endsName && (end == std::string::npos || after < end)) end = after;
            }
        }
        if (end == std::string::npos) end = text.find_first_of(" \t");
        program = text.substr(0, end);
        rest = end == std::string::npos ? std::string() : text.substr(end);
    }
    const auto slash = program.find_last_of("\\/");
    const std::string base = lowerAscii(slash == std::string::npos ? program : program.substr(slash + 1));

    auto withFile = [&](std::vector<std::string> viewer) {
        std::string file = trim(rest);
        if (file.size() >= 2 && file.front() == '"' && file.back() == '"') file = file.substr(1, file.size() - 2);
        // A name that begins with '-' must not be taken for an option.
        if (!file.empty() && file.front() == '-') file = "./" + file;
        if (!file.empty()) viewer.push_back(file);
        return viewer;
    };
    if (base == "calc.exe") {
        std::vector<std::string> calc = calculatorCommand();
        if (calc.empty()) return {};
        const auto args = splitCommandLine(rest);
        calc.insert(calc.end(), args.begin(), args.end());
        return calc;
    }
    if (base == "notepad.exe") return withFile(settingsState().textViewer);
    if (base == "write.exe" || base == "wordpad.exe") return withFile(settingsState().richTextViewer);
    return splitCommandLine(text);
}

std::optional<std::string> runForOutput(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) return std::nullopt;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int err = ::posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (err != 0) {
        ::close(pipeFds[0]);
        return std::nullopt;
    }
    // A query that hangs must not hang the program: after 5 seconds of
    // silence it is killed and counts as failed.
    std::string out;
    char buf[4096];
    bool killed = false;
    for (;;) {
        struct pollfd pfd {pipeFds[0], POLLIN, 0};
        const int ready = ::poll(&pfd, 1, kQueryLimitMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) {
            ::kill(pid, SIGKILL);
            killed = true;
            break;
        }
        const ssize_t n = ::read(pipeFds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (out.size() < 65536) out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (killed || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    if (out.size() > 65536) out.resize(65536);
    return out;
}

}  // namespace tarvo::launcher

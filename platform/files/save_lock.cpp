#include "platform/files/save_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/clock/clock.h"
#include "platform/files/file_io.h"
#include "platform/files/temp_names.h"

namespace tarvo::files {

namespace {

// What the program writes into its lock files: a leftover the user finds
// says what it is.
constexpr std::string_view kMark =
    "TARVO save lock: this file stands for a save in progress and goes when the save ends.\n";

// Whether the open lock file is the program's: it carries the mark, or it
// is empty (a save made it and has not yet written the mark, or died
// before it could). Only then is it written to or removed.
bool carriesMark(int fd) {
    char buf[kMark.size() + 1];
    ssize_t got;
    do got = ::pread(fd, buf, sizeof buf, 0);
    while (got < 0 && errno == EINTR);
    if (got == 0) return true;
    return got == static_cast<ssize_t>(kMark.size()) && std::string_view(buf, kMark.size()) == kMark;
}

// File systems that keep no locks at all say so with one of these.
bool noLocksHere(int err) { return err == ENOLCK || err == EOPNOTSUPP || err == ENOSYS || err == EINVAL; }

int tryFlock(int fd) {
    for (;;) {
        beforeDiskCall(DiskCall::Lock);
        const int answer = lockAnswer(::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno);
        if (answer != EINTR) return answer;
    }
}

int openLockFile(const char* name, int flags) {
    beforeDiskCall(DiskCall::Lock);
    return ::open(name, flags, newFileMode());
}

// Where the share keeps no locks, the lock file itself stands in for the
// lock: made exclusively (one save of all makes it), it is held by its
// maker until the maker removes it. Its mark names the maker: the computer
// (its name and machine id), the boot it runs in, and the process. A
// leftover is taken only when its maker is proven gone: a process of this
// very computer from an earlier boot, or of this boot that no longer
// runs. One of another computer, or one whose maker cannot be told, is a
// save under way, waited for and told.
std::string firstLine(const char* file) {
    std::string line;
    if (FILE* f = std::fopen(file, "re")) {
        char buf[128] = {};
        if (std::fgets(buf, sizeof buf, f)) line = buf;
        std::fclose(f);
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
    return line;
}

struct Maker {
    std::string computer;  // "computer NAME machine ID"; empty when it cannot be told
    std::string boot;
};

Maker thisMaker() {
    char host[256] = {};
    const std::string machine = firstLine("/etc/machine-id");
    const std::string boot = firstLine("/proc/sys/kernel/random/boot_id");
    if (::gethostname(host, sizeof host - 1) != 0 || host[0] == 0 || machine.empty() || boot.empty()) return {};
    return {std::string("computer ") + host + " machine " + machine, boot};
}

enum class StandIn {
    Taken,  // made here: this save holds it
    Gone,   // a leftover whose maker is proven gone: removed
    Held,   // another save's, or one whose maker cannot be told gone
    None,   // not the program's stand-in (a user's file): the save goes on without
};

StandIn standIn(int fd, bool made, const paths::Path& name) {
    const Maker me = thisMaker();
    if (made) {
        const std::string mark = std::string(kMark) + "held by " + me.computer + " boot " + me.boot + " process " +
                                 std::to_string(::getpid()) + "\n";
        if (!me.computer.empty() && writeAt(fd, mark.data(), mark.size(), 0)) return StandIn::Taken;
        if (sameFile(fd, name)) ::unlink(name.c_str());
        return StandIn::None;
    }
    char buf[1024];
    ssize_t got;
    do got = ::pread(fd, buf, sizeof buf, 0);
    while (got < 0 && errno == EINTR);
    // Empty: its maker has not yet written the mark.
    if (got == 0) return StandIn::Held;
    const std::string_view text(buf, got > 0 ? static_cast<std::size_t>(got) : 0);
    const std::string_view heldBy = "held by ";
    if (text.substr(0, kMark.size()) != kMark || text.substr(kMark.size(), heldBy.size()) != heldBy)
        return StandIn::None;
    const std::string_view who = text.substr(kMark.size() + heldBy.size());
    const std::string ours = me.computer + " boot ";
    if (me.computer.empty() || who.substr(0, ours.size()) != ours || who.back() != '\n') return StandIn::Held;
    const std::string_view rest = who.substr(ours.size(), who.size() - ours.size() - 1);
    const std::string_view process = " process ";
    const auto at = rest.find(process);
    if (at == std::string_view::npos) return StandIn::Held;
    bool gone = rest.substr(0, at) != me.boot;  // no process outlives its boot
    if (!gone) {
        const std::string_view digits = rest.substr(at + process.size());
        long pid = 0;
        if (digits.empty() || digits.size() > 9) return StandIn::Held;
        for (const char c : digits) {
            if (c < '0' || c > '9') return StandIn::Held;
            pid = pid * 10 + (c - '0');
        }
        gone = pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
    }
    if (!gone) return StandIn::Held;
    return sameFile(fd, name) && ::unlink(name.c_str()) == 0 ? StandIn::Gone : StandIn::Held;
}

}  // namespace

paths::Path saveLockName(const paths::Path& file) { return file.withSuffix(".~lock"); }

SaveLock::SaveLock(SaveLock&& other) noexcept { *this = std::move(other); }

SaveLock& SaveLock::operator=(SaveLock&& other) noexcept {
    if (this != &other) {
        release();
        state_ = other.state_;
        fd_ = other.fd_;
        error_ = other.error_;
        ours_ = other.ours_;
        name_ = std::move(other.name_);
        other.state_ = State::None;
        other.fd_ = -1;
        other.ours_ = false;
    }
    return *this;
}

SaveLock SaveLock::take(const paths::Path& file, std::int64_t waitMs, const std::function<void()>& waiting) {
    SaveLock lock;
    lock.name_ = saveLockName(file);
    const char* name = lock.name_.c_str();
    auto& clock = clock::current();
    const std::int64_t until = clock.nowMs() + waitMs;
    std::int64_t pause = 5;
    auto fail = [&](State state, int err) {
        lock.state_ = state;
        lock.error_ = err;
        return std::move(lock);
    };
    for (;;) {
        // Made afresh when there is none; a link planted under the name is
        // never followed.
        bool made = true;
        int fd = openLockFile(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0 && errno == EEXIST) {
            made = false;
            fd = openLockFile(name, O_RDWR | O_CLOEXEC | O_NOFOLLOW);
            // A user's file under the name that this user may only read
            // still serves as the lock.
            if (fd < 0 && errno == EACCES) fd = openLockFile(name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            // Let go of (and removed) meanwhile: tried again, within the wait.
            if (fd < 0 && errno == ENOENT) {
                if (clock.nowMs() > until) return fail(State::Busy, EWOULDBLOCK);
                continue;
            }
        }
        if (fd < 0) return fail(State::Failed, errno);
        int err = tryFlock(fd);
        if (err == 0) {
            // The holder before removed the file while it held it: this
            // lock is on a name nobody looks up any more.
            if (!sameFile(fd, lock.name_)) {
                ::close(fd);
                if (clock.nowMs() > until) return fail(State::Busy, EWOULDBLOCK);
                continue;
            }
            lock.fd_ = fd;
            lock.state_ = State::Held;
            lock.ours_ = carriesMark(fd);
            if (lock.ours_) {
                // The mark is a courtesy to a user who finds a leftover: a
                // file that cannot take it is locked all the same.
                if (::ftruncate(fd, 0) == 0) writeAt(fd, kMark.data(), kMark.size(), 0);
            }
            return lock;
        }
        if (noLocksHere(err)) {
            switch (standIn(fd, made, lock.name_)) {
            case StandIn::Taken:
                lock.fd_ = fd;
                lock.state_ = State::Held;
                lock.ours_ = true;
                return lock;
            case StandIn::Gone:
                // A dead maker's leftover, removed: made anew at once.
                ::close(fd);
                continue;
            case StandIn::Held:
                err = EWOULDBLOCK;
                break;
            case StandIn::None:
                ::close(fd);
                return fail(State::NoLocks, err);
            }
        }
        if (!lockWasBusy(err)) {
            // A file this take made afresh and could not lock is nobody's
            // lock: it goes, unless another save has put its own under the
            // name meanwhile.
            if (made && sameFile(fd, lock.name_)) ::unlink(name);
            ::close(fd);
            return fail(State::Failed, err);
        }
        ::close(fd);
        const std::int64_t left = until - clock.nowMs();
        if (left <= 0) return fail(State::Busy, EWOULDBLOCK);
        if (waiting) waiting();
        clock.sleepMs(std::min(pause, left));
        pause = std::min<std::int64_t>(pause * 2, 100);
    }
}

void SaveLock::release() {
    if (fd_ >= 0) {
        // Removed while still held, so a save waiting for it finds the name
        // gone (or made anew) and never takes a lock on a removed file.
        if (ours_ && sameFile(fd_, name_)) ::unlink(name_.c_str());
        ::close(fd_);
    }
    fd_ = -1;
    ours_ = false;
    state_ = State::None;
}

}  // namespace tarvo::files

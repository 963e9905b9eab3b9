#include "platform/files/save_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/clock/clock.h"
#include "platform/files/file_io.h"
#include "platform/files/owned_files.h"
#include "platform/files/temp_names.h"

namespace tarvo::files {

namespace {

// What the program writes into its lock files: a leftover the user finds
// says what it is. The line after it names the maker.
constexpr std::string_view kMark =
    "TARVO save lock: this file stands for a save in progress and goes when the save ends.\n";
constexpr std::string_view kHeldBy = "held by ";
// A taker's file: "NAME.~lock.~take<inode of the leftover>".
constexpr const char* kTakeTag = ".~take";
// How many taker's files of dead takers, one behind the other, a take
// clears before it waits and tells instead.
constexpr int kTakeDepth = 4;
// More than any mark the program writes.
constexpr std::size_t kMarkRead = 1024;

// File systems that keep no locks at all say so with one of these.
bool noLocksHere(int err) { return err == ENOLCK || err == EOPNOTSUPP || err == ENOSYS || err == EINVAL; }

// A share that can neither rename without replacing nor give a file a
// second name says so with one of these.
bool noExclusivePut(int err) { return err == EPERM || err == EOPNOTSUPP || err == ENOSYS || err == EINVAL; }

int tryFlock(int fd) {
    for (;;) {
        beforeDiskCall(DiskCall::Lock);
        const int answer = lockAnswer(::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno);
        if (answer != EINTR) return answer;
    }
}

int openLockFile(const paths::Path& name, int flags) {
    beforeDiskCall(DiskCall::Lock);
    return ::open(name.c_str(), flags, newFileMode());
}

// Removes a lock file (or taker's file) still open as `fd`, unless another
// file has been put under the name meanwhile. 0 when removed, kNotThere
// when the name gives another file or none, else the system's reason.
constexpr int kNotThere = -1;
int removeOurs(int fd, const paths::Path& name) {
    beforeDiskCall(DiskCall::Lock);
    struct stat mine {}, there {};
    if (::fstat(fd, &mine) != 0) return errno;
    if (::lstat(name.c_str(), &there) != 0) return errno == ENOENT ? kNotThere : errno;
    if (mine.st_dev != there.st_dev || mine.st_ino != there.st_ino) return kNotThere;
    return ::unlink(name.c_str()) == 0 ? 0 : errno == ENOENT ? kNotThere : errno;
}

// What the open lock file holds, up to the size of any mark; nothing when
// it cannot be read.
std::optional<std::string> readMark(int fd) {
    beforeDiskCall(DiskCall::Read);
    char buf[kMarkRead];
    ssize_t got;
    do got = ::pread(fd, buf, sizeof buf, 0);
    while (got < 0 && errno == EINTR);
    if (got < 0) return std::nullopt;
    return std::string(buf, static_cast<std::size_t>(got));
}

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

// Whether process `pid` of this boot runs, and since when (clock ticks
// after the boot, field 22 of its stat line): a number given to a later
// process again comes with another start time. A zombie runs no more.
enum class Runs { No, Yes, CannotTell };
Runs processRuns(long pid, std::optional<std::uint64_t>* started) {
    started->reset();
    if (pid <= 0) return Runs::CannotTell;
    const std::string stat = "/proc/" + std::to_string(pid) + "/stat";
    FILE* f = std::fopen(stat.c_str(), "re");
    if (!f) {
        if (errno == ENOENT) return Runs::No;
        // /proc hidden: the number alone says whether something runs.
        return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH ? Runs::No : Runs::CannotTell;
    }
    char buf[1024];
    const std::size_t got = std::fread(buf, 1, sizeof buf, f);
    std::fclose(f);
    // The program name, field 2, is in parentheses and may hold anything.
    const std::string_view line(buf, got);
    const auto close = line.rfind(')');
    if (close == std::string_view::npos) return Runs::CannotTell;
    std::string_view rest = line.substr(close + 1);
    for (int field = 3; field <= 22; ++field) {
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        const auto end = std::min(rest.find(' '), rest.size());
        const std::string_view value = rest.substr(0, end);
        if (value.empty()) return Runs::CannotTell;
        if (field == 3 && (value == "Z" || value == "X")) return Runs::No;
        if (field == 22) *started = owned::boundedNumber(value, UINT64_MAX / 10);
        rest.remove_prefix(end);
    }
    return *started ? Runs::Yes : Runs::CannotTell;
}

// A process as its marks name it.
struct Maker {
    std::string computer;  // "computer NAME machine ID"; empty when it cannot be told
    std::string boot;
    long pid = 0;
    std::optional<std::uint64_t> started;  // none in marks of older versions
};

// This process; `computer` empty when this computer cannot name itself or
// the process (no machine id, as in some containers; /proc hidden).
Maker thisMaker() {
    char host[256] = {};
    const std::string machine = firstLine("/etc/machine-id");
    const std::string boot = firstLine("/proc/sys/kernel/random/boot_id");
    Maker me;
    me.pid = static_cast<long>(::getpid());
    if (processRuns(me.pid, &me.started) != Runs::Yes) return me;
    if (::gethostname(host, sizeof host - 1) != 0 || host[0] == 0 || machine.empty() || boot.empty()) return me;
    me.computer = std::string("computer ") + host + " machine " + machine;
    me.boot = boot;
    return me;
}

// The whole mark of `me`; the first line alone when it cannot be named.
std::string markOf(const Maker& me) {
    std::string mark(kMark);
    if (me.computer.empty()) return mark;
    return mark + std::string(kHeldBy) + me.computer + " boot " + me.boot + " process " + std::to_string(me.pid) +
           " started " + std::to_string(*me.started) + "\n";
}

// What a lock file says of its maker: nothing when it is not the program's
// mark naming one (empty, a user's file, unreadable).
std::optional<Maker> makerIn(std::string_view text) {
    if (text.substr(0, kMark.size()) != kMark) return std::nullopt;
    text.remove_prefix(kMark.size());
    if (text.substr(0, kHeldBy.size()) != kHeldBy || text.size() < kHeldBy.size() + 1 || text.back() != '\n')
        return std::nullopt;
    text = text.substr(kHeldBy.size(), text.size() - kHeldBy.size() - 1);
    if (text.find('\n') != std::string_view::npos) return std::nullopt;
    auto cut = [&](std::string_view sep, std::string_view* before) {
        const auto at = text.find(sep);
        if (at == std::string_view::npos) return false;
        *before = text.substr(0, at);
        text.remove_prefix(at + sep.size());
        return true;
    };
    std::string_view computer, boot, pid, started;
    if (!cut(" boot ", &computer) || !cut(" process ", &boot) || computer.substr(0, 9) != "computer ") return std::nullopt;
    const bool withStart = cut(" started ", &pid);
    if (!withStart) pid = text;
    Maker maker;
    maker.computer = computer;
    maker.boot = boot;
    const auto number = owned::boundedNumber(pid, 0x7FFFFFFF);
    if (!number || *number == 0) return std::nullopt;
    maker.pid = static_cast<long>(*number);
    if (withStart && !(maker.started = owned::boundedNumber(text, UINT64_MAX / 10))) return std::nullopt;
    return maker;
}

// The lock files (and taker's files) this process holds now, counted by
// name, and those of its own it could not remove (the share away), by
// name and file: what tells its own leftover from a save of its own under
// way.
struct HeldLockFiles {
    std::mutex mutex;
    std::map<std::string, int> held;
    std::map<std::string, std::pair<dev_t, ino_t>> left;
};

HeldLockFiles& heldLockFiles() {
    static HeldLockFiles r;
    return r;
}

bool heldHere(const paths::Path& name) {
    std::lock_guard<std::mutex> guard(heldLockFiles().mutex);
    return heldLockFiles().held.count(name.native()) > 0;
}

// Claims a name for this process from before a file is put there until it
// is let go, so that another thread never takes a lock file of this
// process for a leftover in between.
void unclaim(const paths::Path& name) {
    std::lock_guard<std::mutex> guard(heldLockFiles().mutex);
    const auto at = heldLockFiles().held.find(name.native());
    if (at != heldLockFiles().held.end() && --at->second == 0) heldLockFiles().held.erase(at);
}

// Claims a name for this process from before a file is put there until it
// is let go, so that another thread never takes a lock file of this
// process for a leftover in between.
class Claim {
public:
    explicit Claim(paths::Path name) : name_(std::move(name)) {
        std::lock_guard<std::mutex> guard(heldLockFiles().mutex);
        ++heldLockFiles().held[name_.native()];
    }
    ~Claim() {
        if (!name_.empty()) unclaim(name_);
    }
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;
    // The name stays claimed until unclaim(name).
    void keep() { name_ = {}; }

private:
    paths::Path name_;
};

void rememberLeft(const paths::Path& name, int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return;
    std::lock_guard<std::mutex> guard(heldLockFiles().mutex);
    heldLockFiles().left[name.native()] = {st.st_dev, st.st_ino};
}

bool leftHere(const paths::Path& name, int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    std::lock_guard<std::mutex> guard(heldLockFiles().mutex);
    const auto at = heldLockFiles().left.find(name.native());
    return at != heldLockFiles().left.end() && at->second == std::make_pair(st.st_dev, st.st_ino);
}

void forgetLeft(const paths::Path& name) {
    std::lock_guard<std::mutex> guard(heldLockFiles().mutex);
    heldLockFiles().left.erase(name.native());
}

// Whether lock files can be put in place whole on the file system of
// `folder`, as this process has found out (by a put that worked or was
// refused with EEXIST, or was refused as a step the share cannot do).
// Nothing while it has not.
std::optional<bool> wholePutsIn(const paths::Path& folder, std::optional<bool> found = std::nullopt) {
    static std::mutex mutex;
    static std::map<dev_t, bool> known;
    struct stat st {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0) return std::nullopt;
    std::lock_guard<std::mutex> guard(mutex);
    if (found) known[st.st_dev] = *found;
    const auto at = known.find(st.st_dev);
    return at == known.end() ? std::nullopt : std::optional<bool>(at->second);
}

// Lets go of a file this process put in place and holds open as `fd`:
// removed, or, where that fails, remembered as its own.
void letGoOf(int fd, const paths::Path& name) {
    const int err = removeOurs(fd, name);
    if (err == 0 || err == kNotThere) forgetLeft(name);
    else rememberLeft(name, fd);
    unclaim(name);
    ::close(fd);
}

// Puts a file holding `mark` at `at`, whole, in one step that refuses a
// name already taken: written and flushed under the kit's marked
// temporary name beside it, then renamed there without replacing. The
// descriptor of the file in place; -1 with `err` set (EEXIST when the name
// is taken, one of noExclusivePut() when the share cannot do it).
int putMarked(const paths::Path& at, const std::string& mark, int* err) {
    paths::Path temp;
    const int fd = makeTempBeside(at, &temp);
    if (fd < 0) {
        *err = errno;
        return -1;
    }
    if (!writeAt(fd, mark.data(), mark.size(), 0) || ::fsync(fd) != 0) {
        *err = errno == 0 ? EIO : errno;
        ::close(fd);
        dropTemp(temp);
        return -1;
    }
    if (const auto refused = renameFile(temp, at, Taken::Refuse)) {
        *err = refused->err;
        ::close(fd);
        dropTemp(temp);
        return -1;
    }
    owned::clearIntent(temp);
    // The temporary's writer lock is of no use under the lock file's name.
    unlock(fd, kWriterLockByte);
    return fd;
}

// Makes a lock file (or taker's file) holding `mark` at `at`, which only
// one maker of all can make: put in place whole where the share can; where
// it has neither a rename that does not replace nor links, made
// exclusively, empty, and marked at once. The descriptor; -1 with `err`
// set (EEXIST when the name is taken).
int makeMarked(const paths::Path& at, const std::string& mark, int* err) {
    const paths::Path folder = at.parent();
    if (wholePutsIn(folder) != false) {
        const int fd = putMarked(at, mark, err);
        if (fd >= 0 || *err == EEXIST) {
            wholePutsIn(folder, true);
            return fd;
        }
        if (!noExclusivePut(*err)) return -1;
        wholePutsIn(folder, false);
    }
    const int fd = openLockFile(at, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        *err = errno;
        return -1;
    }
    // A mark that cannot be written leaves a lock all the same.
    (void)writeAt(fd, mark.data(), mark.size(), 0);
    return fd;
}

// What a lock file (or taker's file) found under its name stands for on a
// share without locks.
enum class Verdict {
    Held,  // a save under way, or one whose maker cannot be told gone
    Gone,  // its maker is proven gone, or it is this process's own leftover
    None,  // no maker named in it: a user's file under the name
};

Verdict judge(int fd, const paths::Path& name, const Maker& me, std::string* text) {
    // Where lock files cannot be put in place whole, one is made empty and
    // marked at once: an empty or half-written mark there may be a save
    // just starting (or one that died before its mark: the box names the
    // file, for the user to remove).
    const bool halfMarksHappen = wholePutsIn(name.parent()) == false;
    const std::optional<std::string> read = readMark(fd);
    if (!read) return Verdict::Held;
    *text = *read;
    if (leftHere(name, fd) && text->substr(0, kMark.size()) == kMark) return Verdict::Gone;
    const std::optional<Maker> maker = makerIn(*text);
    if (!maker) {
        const bool halfMark = text->size() <= kMark.size() ? kMark.substr(0, text->size()) == *text
                                                          : text->substr(0, kMark.size()) == kMark;
        return halfMarksHappen && halfMark ? Verdict::Held : Verdict::None;
    }
    if (me.computer.empty() || maker->computer != me.computer) return Verdict::Held;
    if (maker->boot != me.boot) return Verdict::Gone;  // no process outlives its boot
    // This number is this process's: the mark is its own unless written
    // before it by another process (another start time, or an older version
    // that wrote none), which is then gone. Its own is a save under way
    // while it holds the name, else a leftover of a save whose share went.
    if (maker->pid == me.pid) return maker->started == me.started && heldHere(name) ? Verdict::Held : Verdict::Gone;
    std::optional<std::uint64_t> started;
    switch (processRuns(maker->pid, &started)) {
    case Runs::No:
        return Verdict::Gone;
    case Runs::CannotTell:
        return Verdict::Held;
    case Runs::Yes:
        break;
    }
    return maker->started && started && *maker->started != *started ? Verdict::Gone : Verdict::Held;
}

// Whose lock the file open as `fd` under `name` is, as its mark says.
SaveLock::Holder holderIn(int fd, const paths::Path& name, bool standIn) {
    SaveLock::Holder holder;
    holder.file = name;
    holder.standIn = standIn;
    if (const std::optional<std::string> text = readMark(fd)) {
        if (const std::optional<Maker> maker = makerIn(*text)) {
            // "computer NAME machine ID"
            const std::string_view computer = std::string_view(maker->computer).substr(9);
            holder.computer = std::string(computer.substr(0, computer.find(" machine ")));
            holder.process = maker->pid;
        }
    }
    return holder;
}

// What a take of a leftover came to.
enum class Take {
    Taken,   // the leftover is gone by this taker's hand (and `then` ran)
    Again,   // the name holds another file now: looked at anew
    Waits,   // another taker is at it
    Failed,  // `err` says why
};

// Removes the leftover open as `fd` under `name`, `text` its content as
// judged, in the one step described in the header: under a taker's file
// named after its inode. `then` runs under that file once the leftover is
// gone, to put the taker's own lock file in place.
// How often a taker's file may vanish under one take before it starts again.
constexpr int kTakeRounds = 8;

Take takeOver(int fd, const paths::Path& name, const std::string& text, const Maker& me, int depth, int* err,
              SaveLock::Holder* waitedFor, const std::function<void()>& then) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        *err = errno;
        return Take::Failed;
    }
    const paths::Path taker = name.withSuffix(kTakeTag + std::to_string(st.st_ino));
    int tfd = -1;
    // A taker's file that comes and goes under every look is other takers
    // at work: after a few rounds the whole take is looked at anew, within
    // the save's wait.
    for (int round = 0;; ++round) {
        if (round == kTakeRounds) return Take::Again;
        Claim claim(taker);
        tfd = makeMarked(taker, markOf(me), err);
        if (tfd >= 0) {
            claim.keep();
            break;
        }
        if (*err != EEXIST) return Take::Failed;
        // Another taker's file: a take under way, or one its maker left.
        const int other = openLockFile(taker, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (other < 0) {
            if (errno == ENOENT) continue;
            *err = errno;
            return Take::Failed;
        }
        std::string its;
        const bool cleared = depth < kTakeDepth && judge(other, taker, me, &its) == Verdict::Gone &&
                             takeOver(other, taker, its, me, depth + 1, err, waitedFor, {}) == Take::Taken;
        if (!cleared) *waitedFor = holderIn(other, taker, true);
        ::close(other);
        if (!cleared) return Take::Waits;
    }
    // The name still gives the file looked at, with the mark it had: its
    // inode cannot have gone to another file while it is held open, and no
    // other taker passes the taker's file.
    const std::optional<std::string> now = readMark(fd);
    Take took = Take::Again;
    if (now && *now == text) {
        *err = removeOurs(fd, name);
        took = *err == 0 ? Take::Taken : *err == kNotThere ? Take::Again : Take::Failed;
    }
    if (took == Take::Taken) {
        forgetLeft(name);
        if (then) then();
    }
    letGoOf(tfd, taker);
    return took;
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
        holder_ = std::move(other.holder_);
        other.state_ = State::None;
        other.fd_ = -1;
        other.ours_ = false;
    }
    return *this;
}

SaveLock SaveLock::take(const paths::Path& file, std::int64_t waitMs, const std::function<void()>& waiting) {
    SaveLock lock;
    lock.name_ = saveLockName(file);
    const paths::Path& name = lock.name_;
    const Maker me = thisMaker();
    const std::string mark = markOf(me);
    auto& clock = clock::current();
    const std::int64_t until = clock.nowMs() + waitMs;
    std::int64_t pause = 5;
    auto fail = [&](State state, int err) {
        lock.state_ = state;
        lock.error_ = err;
        return std::move(lock);
    };
    auto hold = [&](int fd, bool ours) {
        lock.fd_ = fd;
        lock.state_ = State::Held;
        lock.ours_ = ours;
        lock.holder_ = {};
        return std::move(lock);
    };
    for (;;) {
        // Put in place with its mark when there is none; a link planted
        // under the name is never followed.
        bool made = false;
        int fd = -1;
        int err = 0;
        // One there already (held, waited for) costs no temporary, where
        // this share is known to take whole puts.
        struct stat there {};
        if (wholePutsIn(name.parent()) == true && ::lstat(name.c_str(), &there) == 0) {
            err = EEXIST;
        } else {
            Claim claim(name);
            fd = makeMarked(name, mark, &err);
            made = fd >= 0;
            if (made) claim.keep();
        }
        if (!made) {
            if (err != EEXIST) return fail(State::Failed, err);
            fd = openLockFile(name, O_RDWR | O_CLOEXEC | O_NOFOLLOW);
            // A user's file under the name that this user may only read
            // still serves as the lock.
            if (fd < 0 && errno == EACCES) fd = openLockFile(name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            // Let go of (and removed) meanwhile: tried again, within the wait.
            if (fd < 0 && errno == ENOENT) {
                if (clock.nowMs() > until) return fail(State::Busy, EWOULDBLOCK);
                continue;
            }
            if (fd < 0) return fail(State::Failed, errno);
        }
        // Closes a file not held: one this take made goes again (or, where
        // it cannot, is remembered as this process's own).
        auto drop = [&](bool remove) {
            if (made && remove) {
                letGoOf(fd, name);
            } else {
                if (made) unclaim(name);
                ::close(fd);
            }
        };
        err = tryFlock(fd);
        if (err == 0) {
            // The holder before removed the file while it held it: this
            // lock is on a name nobody looks up any more.
            if (!sameFile(fd, name)) {
                drop(false);
                if (clock.nowMs() > until) return fail(State::Busy, EWOULDBLOCK);
                continue;
            }
            // A file with the program's mark is its own: a leftover of a
            // save that ended without letting go is taken over and marked
            // anew. Any other (an empty one too) is a user's: locked like
            // the program's own, never written to or removed.
            bool ours = made;
            if (!made) {
                const std::optional<std::string> text = readMark(fd);
                ours = text && text->substr(0, kMark.size()) == kMark;
                Claim claim(name);
                claim.keep();
            }
            // The mark is a courtesy to a user who finds a leftover and to
            // a save that waits: a file that cannot take it is locked all
            // the same.
            if (ours && !made && writeAt(fd, mark.data(), mark.size(), 0))
                (void)!::ftruncate(fd, static_cast<off_t>(mark.size()));
            return hold(fd, ours);
        }
        if (noLocksHere(err)) {
            if (made) {
                if (!me.computer.empty()) return hold(fd, true);
                // A stand-in that names nobody is no lock: the save goes on
                // without.
                drop(true);
                return fail(State::NoLocks, err);
            }
            if (me.computer.empty()) {
                ::close(fd);
                return fail(State::NoLocks, err);
            }
            std::string text;
            switch (judge(fd, name, me, &text)) {
            case Verdict::None:
                ::close(fd);
                return fail(State::NoLocks, err);
            case Verdict::Held:
                lock.holder_ = holderIn(fd, name, true);
                ::close(fd);
                break;
            case Verdict::Gone: {
                // A dead maker's leftover, or this process's own: taken in
                // one step, and the lock file made anew under it at once.
                int put = -1;
                int putErr = 0;
                int takeErr = 0;
                const Take took = takeOver(fd, name, text, me, 0, &takeErr, &lock.holder_, [&] {
                    Claim claim(name);
                    put = makeMarked(name, mark, &putErr);
                    if (put >= 0) claim.keep();
                });
                ::close(fd);
                if (put >= 0) return hold(put, true);
                if (took == Take::Failed) return fail(State::Failed, takeErr);
                if (took == Take::Taken && putErr != EEXIST) return fail(State::Failed, putErr);
                if (took == Take::Waits) break;
                // Taken by another, or a fresh lock put there meanwhile:
                // looked at anew.
                if (clock.nowMs() > until) return fail(State::Busy, EWOULDBLOCK);
                continue;
            }
            }
            fd = -1;  // closed: waited for as a held lock
            err = EWOULDBLOCK;
        }
        if (fd >= 0) {
            if (!lockWasBusy(err)) {
                // A file this take made and could not lock is nobody's
                // lock: it goes, unless another save has put its own under
                // the name meanwhile.
                drop(true);
                return fail(State::Failed, err);
            }
            // Held by another save (made here too: another took it first).
            lock.holder_ = holderIn(fd, name, false);
            drop(false);
        }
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
        if (ours_) {
            letGoOf(fd_, name_);
        } else {
            unclaim(name_);
            ::close(fd_);
        }
    }
    fd_ = -1;
    ours_ = false;
    state_ = State::None;
}

}  // namespace tarvo::files

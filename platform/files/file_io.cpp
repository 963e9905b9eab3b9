#include "platform/files/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/files/owned_files.h"
#include "platform/files/temp_names.h"

namespace tarvo::files {

namespace {

std::function<void(DiskCall)>& diskCallHook() {
    static std::function<void(DiskCall)> hook;
    return hook;
}

std::function<int(int)>& lockAnswerHook() {
    static std::function<int(int)> hook;
    return hook;
}

}  // namespace

void setDiskCallHook(std::function<void(DiskCall)> hook) { diskCallHook() = std::move(hook); }

void beforeDiskCall(DiskCall call) {
    if (const auto& hook = diskCallHook()) hook(call);
}

void setLockAnswerHook(std::function<int(int)> hook) { lockAnswerHook() = std::move(hook); }

int lockAnswer(int answer) {
    const auto& hook = lockAnswerHook();
    return hook ? hook(answer) : answer;
}

bool readAt(int fd, void* buf, std::size_t n, std::uint64_t offset) {
    auto* p = static_cast<char*>(buf);
    while (n > 0) {
        beforeDiskCall(DiskCall::Read);
        const ssize_t got = ::pread(fd, p, n, static_cast<off_t>(offset));
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) {
            errno = 0;
            return false;  // short file
        }
        p += got;
        n -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

bool writeAt(int fd, const void* buf, std::size_t n, std::uint64_t offset) {
    const auto* p = static_cast<const char*>(buf);
    while (n > 0) {
        beforeDiskCall(DiskCall::Write);
        const ssize_t put = ::pwrite(fd, p, n, static_cast<off_t>(offset));
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += put;
        n -= static_cast<std::size_t>(put);
        offset += static_cast<std::uint64_t>(put);
    }
    return true;
}

namespace {

bool setLock(int fd, std::uint64_t offset, short type) {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = 1;
    fl.l_pid = 0;  // required for open file description locks
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return true;
        if (errno == EINTR) continue;
        return false;
    }
}

}  // namespace

bool tryLock(int fd, std::uint64_t offset, LockKind kind) {
    return setLock(fd, offset, kind == LockKind::Write ? F_WRLCK : F_RDLCK);
}

bool lockWasBusy(int err) { return err == EAGAIN || err == EACCES || err == EWOULDBLOCK; }

// Polls instead of blocking in F_OFD_SETLKW, which has no time limit. The
// pauses start short, because the usual holder is another open in the
// middle of one record write, and grow so that a long wait costs little.
bool waitLock(int fd, std::uint64_t offset, LockKind kind) {
    auto& clock = clock::current();
    const std::int64_t until = clock.nowMs() + kLockWaitMs;
    std::int64_t pause = 1;
    for (;;) {
        if (tryLock(fd, offset, kind)) return true;
        if (!lockWasBusy(errno)) return false;
        const std::int64_t left = until - clock.nowMs();
        if (left <= 0) {
            errno = EWOULDBLOCK;
            return false;
        }
        clock.sleepMs(std::min(pause, left));
        pause = std::min<std::int64_t>(pause * 2, 50);
    }
}

void unlock(int fd, std::uint64_t offset) { setLock(fd, offset, F_UNLCK); }

unsigned newFileMode() {
    // The umask can only be read by setting it; /proc tells it without
    // touching it (other threads may create files meanwhile).
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, f)) found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(f);
        if (found) return 0666u & ~mask;
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666u & ~static_cast<unsigned>(mask);
}

bool holdWriterLock(int fd) { return tryLock(fd, kWriterLockByte, LockKind::Write); }

int makeTempBeside(const paths::Path& target, paths::Path* tempName) {
    struct stat old {};
    const bool replaces = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    const std::string stem = target.native() + owned::kTempTag + std::to_string(::getpid()) + "_";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = stem + randomTail(owned::kTempTail);
        // The program's record names the file before it exists: a kill
        // before the rename leaves a leftover the next start knows as its own.
        owned::recordIntent(paths::Path(name));
        // Made with 0666: the system takes the umask (and a default ACL of
        // the folder) off, as for any new file of the user.
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            const int err = errno;
            owned::clearIntent(paths::Path(name));
            if (err == EEXIST) continue;
            errno = err;
            return -1;
        }
        // A sweep that opened the new name before the lock was taken holds
        // it now and removes the file: this name is given up for another.
        if (!holdWriterLock(fd)) {
            const int err = errno;
            if (sameFile(fd, paths::Path(name))) ::unlink(name.c_str());
            ::close(fd);
            owned::clearIntent(paths::Path(name));
            if (lockWasBusy(err)) continue;
            errno = err;
            return -1;
        }
        if (replaces) ::fchmod(fd, old.st_mode & 07777);
        *tempName = paths::Path(name);
        return fd;
    }
    errno = EEXIST;
    return -1;
}

paths::Path makeStagedTable(const paths::Path& folder, const paths::Path& model) {
    static std::atomic<unsigned> counter{0};
    const std::string stem = model.stem() + owned::kStagedTag + std::to_string(::getpid()) + "_";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const paths::Path name = folder / (stem + std::to_string(counter.fetch_add(1)) + model.extension());
        owned::recordIntent(name, owned::Kind::Table);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        const int err = errno;
        owned::clearIntent(name);
        if (err != EEXIST) {
            errno = err;
            return {};
        }
    }
    errno = EEXIST;
    return {};
}

bool removeIfWriterGone(const paths::Path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    // Only a plain file is a leftover of a write; a read lock conflicts
    // with the writer's write lock, so it can be taken only when no writer
    // holds the file.
    const bool gone = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && tryLock(fd, kWriterLockByte, LockKind::Read);
    const bool removed = gone && sameFile(fd, path) && ::unlink(path.c_str()) == 0;
    ::close(fd);
    return removed;
}

std::optional<FileRefusal> renameFile(const paths::Path& from, const paths::Path& to, Taken taken,
                                      const paths::Path& named) {
    int err = 0;
    beforeDiskCall(DiskCall::Rename);
    if (from.empty() || to.empty()) {
        err = ENOENT;
    } else if (taken == Taken::Replace) {
        if (::rename(from.c_str(), to.c_str()) != 0) err = errno;
    } else if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        err = errno;
        // A file system without the refusing rename: a second name for a
        // file is refused as well when taken, and the first then goes. A
        // folder has no second name; it stays where it is.
        struct stat st {};
        if ((err == EINVAL || err == ENOSYS) && ::lstat(from.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
            err = ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
            if (err == 0 && ::unlink(from.c_str()) != 0) {
                err = errno;
                ::unlink(to.c_str());
            }
        }
    }
    if (err == 0) return std::nullopt;
    FileRefusal refusal;
    refusal.err = err;
    refusal.reason = errnoText(err);
    refusal.text = paths::shown(named.empty() ? from : named) + " could not be renamed to " +
                   paths::shown(to.name()) + ": " + refusal.reason;
    errno = err;
    return refusal;
}

bool replaceWith(int tempFd, const paths::Path& tempName, const paths::Path& target,
                 std::string* error, const BeforeRename& lastLook) {
    const int synced = ::fsync(tempFd) == 0 ? 0 : errno;
    if (synced == 0 && lastLook && !lastLook()) {
        if (error) error->clear();
        dropTemp(tempName);
        errno = ECANCELED;
        return false;
    }
    const std::optional<FileRefusal> refused =
        synced != 0 ? std::nullopt : renameFile(tempName, target, Taken::Replace);
    if (synced != 0 || refused) {
        if (error) *error = synced != 0 ? errnoText(synced) : refused->reason;
        dropTemp(tempName);
        errno = synced != 0 ? synced : refused->err;
        return false;
    }
    owned::clearIntent(tempName);
    // Make the rename itself durable.
    const paths::Path parent = target.parent();
    const std::string folder = parent.empty() ? std::string(".") : parent.native();
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

void dropTemp(const paths::Path& tempName) {
    const int err = errno;
    ::unlink(tempName.c_str());
    owned::clearIntent(tempName);
    errno = err;
}

std::string errnoText(int err) {
    if (err == 0) return "unexpected end of file";
    return std::strerror(err);
}

int readFailure(const paths::Path& path) {
    // Non-blocking: a special file in the file's place must not hang the
    // question.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno;
    char first = 0;
    int err = 0;
    if (!readAt(fd, &first, 1, 0)) err = errno;  // 0 for an empty file
    ::close(fd);
    return err;
}

bool isAwayError(int err) {
    switch (err) {
    case ENOENT: case ENOTDIR: case EIO: case ENXIO: case ENODEV: case ESTALE: case ENOMEDIUM:
    case EREMOTEIO: case ENOTCONN: case ECONNRESET: case ECONNABORTED: case ETIMEDOUT: case EHOSTDOWN:
    case EHOSTUNREACH: case ENETDOWN: case ENETUNREACH: case ENOLINK:
        return true;
    default:
        return false;
    }
}

}  // namespace tarvo::files

/*
 * Thin POSIX helpers for table files: positioned reads and writes that loop until every byte has
 * moved, one-byte open-file-description locks that are either taken at once or polled against the
 * program clock, and replacement of a file by a temporary one through rename, with the data and
 * the folder both synced. Every failure leaves its reason in errno. errnoText turns errno 0, which
 * readAt sets on a short file, into an end-of-file message.
 */
#include "platform/dbf/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/clock/clock.h"

namespace tarvo::dbf::io {

// pread may return fewer bytes than asked, so the loop advances the buffer, count and offset
// together. EINTR retries. Reaching end of file before n bytes returns false with errno 0, which
// lets callers tell a short file from a system error.
bool readAt(int fd, void* buf, std::size_t n, std::uint64_t offset) {
    auto* p = static_cast<char*>(buf);
    while (n > 0) {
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

// The same loop for pwrite. An interrupted call is retried, and a partial write goes on from where
// it stopped.
bool writeAt(int fd, const void* buf, std::size_t n, std::uint64_t offset) {
    const auto* p = static_cast<const char*>(buf);
    while (n > 0) {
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

// Locks or unlocks exactly one byte at offset. An OFD lock belongs to the open file description,
// not the process, so two opens of one file in the same process still exclude each other.
// F_OFD_SETLK never waits: a conflicting lock makes it fail at once.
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

// fcntl reports a conflicting lock as EAGAIN or EACCES depending on the system. Any other errno is
// a real failure and ends a wait at once.
bool lockWasBusy(int err) { return err == EAGAIN || err == EACCES || err == EWOULDBLOCK; }

// Polls instead of blocking in F_OFD_SETLKW, which has no time limit. The
// pauses start short, because the usual holder is another open in the
// middle of one record write, and grow so that a long wait costs little.
bool waitLock(int fd, std::uint64_t offset, LockKind kind) {
    auto& clock = clock::current();
    // Example: the pauses run 1, 2, 4, 8, 16 and 32 ms, then stay at 50 ms, each cut to the time
    // left. On timeout errno is set to EWOULDBLOCK, so lockWasBusy still reads it as a busy lock.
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

// Errors are ignored: there is nothing a caller could do about a lock that would not go.
void unlock(int fd, std::uint64_t offset) { setLock(fd, offset, F_UNLCK); }

// Builds target plus ".tmpXXXXXX" in a writable buffer because mkostemp replaces the Xs in place.
// The file lies in the target's folder, so the later rename stays within one filesystem.
int makeTempBeside(const std::string& target, std::string* tempName) {
    std::vector<char> name(target.begin(), target.end());
    const char suffix[] = ".tmpXXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);  // with the NUL
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    ::fchmod(fd, 0644);
    *tempName = name.data();
    return fd;
}

bool replaceWith(int tempFd, const std::string& tempName, const std::string& target,
                 std::string* error) {
    // fsync comes before rename so the name never points at data that is not yet on disk. On
    // either failure the temporary is removed. tempFd is not closed here, on success or on
    // failure.
    if (::fsync(tempFd) != 0 || ::rename(tempName.c_str(), target.c_str()) != 0) {
        if (error) *error = errnoText(errno);
        ::unlink(tempName.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::string folder = target;
    const auto slash = folder.find_last_of('/');
    // Example: "/data/t.dbf" gives "/data"; "/t.dbf" gives "/" because a slash at 0 keeps one
    // character; "t.dbf" gives ".".
    folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash ? slash : 1);
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::string errnoText(int err) {
    if (err == 0) return "unexpected end of file";
    return std::strerror(err);
}

}  // namespace tarvo::dbf::io

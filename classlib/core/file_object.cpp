#include "classlib/core/file_object.h"

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvo::classlib {

namespace {
// fd 0 would read as "no handle": move such a descriptor out of the way.
int awayFromZero(int fd) {
    if (fd != 0) return fd;
    int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    return moved;
}
}  // namespace

FILEOBJECT::FILEOBJECT(paths::Path path) : path_(std::move(path)) {}

FILEOBJECT::~FILEOBJECT() {
    if (usable()) ::close(int(handle_));
}

bool FILEOBJECT::EXISTS() const {
    struct stat st {};
    return ::stat(path_.c_str(), &st) == 0;
}

void FILEOBJECT::record(int err) {
    lastErrno_ = err;
    UPDATEERR();
}

std::uint32_t FILEOBJECT::UPDATEERR() {
    if (lastErrno_ == ENOSPC || lastErrno_ == EFBIG || lastErrno_ == EDQUOT) code_ = kDiskFull;
    else code_ = std::uint32_t(lastErrno_);
    error_ = code_ != 0;
    return code_;
}

long FILEOBJECT::OPEN(int mode) {
    if (usable()) ::close(int(handle_));
    const int access = (mode & 3) == FO_WRITE ? O_WRONLY : (mode & 3) == FO_READWRITE ? O_RDWR : O_RDONLY;
    // The open does not wait for the far end of a named pipe (nor for a
    // device's line): it is non-blocking, and the handle is made blocking
    // again once it is there, so reads and writes behave as on any file. A
    // pipe with no reader refuses a write-only open at once (ENXIO).
    int fd = awayFromZero(::open(path_.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    int err = fd < 0 ? errno : 0;
    if (fd >= 0) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
            err = errno;
            ::close(fd);
            fd = -1;
        }
    }
    // A folder opens for reading here, yet holds no bytes to read: it is
    // refused as a file, as it would be for writing.
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        fd = -1;
        err = EISDIR;
    }
    handle_ = fd < 0 ? F_ERROR : fd;
    record(err);
    return handle_;
}

long FILEOBJECT::CREATE(int attributes) {
    if (usable()) ::close(int(handle_));
    const bool readOnly = (attributes & FC_READONLY) != 0;
    const mode_t perms = readOnly ? 0444 : 0644;
    int fd = awayFromZero(::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, perms));
    int err = fd < 0 ? errno : 0;
    // The mode given to open() only reaches a file it makes: an existing
    // file is made read-only here, or the call fails.
    if (fd >= 0 && readOnly && ::fchmod(fd, 0444) != 0) {
        err = errno;
        ::close(fd);
        fd = -1;
    }
    handle_ = fd < 0 ? F_ERROR : fd;
    record(err);
    return handle_;
}

std::uint32_t FILEOBJECT::CLOSE() {
    int err = EBADF;
    if (usable()) err = ::close(int(handle_)) == 0 ? 0 : errno;
    if (usable()) handle_ = 0;
    record(err);
    return code_;
}

std::uint32_t FILEOBJECT::COMMIT() {
    record(usable() ? (::fsync(int(handle_)) == 0 ? 0 : errno) : EBADF);
    return code_;
}

long FILEOBJECT::READ(std::string& buffer, long count) {
    if (count < 0) count = long(buffer.size());
    if (!usable()) {
        record(EBADF);
        return 0;
    }
    // The count is the caller's ceiling, not a size to reserve: a file is
    // read in pieces as they come, so a huge count costs only what the file
    // holds, and a read the memory cannot hold fails with ENOMEM, the file
    // pointer back where it was. A pipe or a device is read once, as a
    // single read would be: at most 1 MiB, never waiting a second time.
    const int fd = int(handle_);
    const off_t start = ::lseek(fd, 0, SEEK_CUR);
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    std::string data;
    ssize_t n = 0;
    try {
        const size_t kPiece = regular ? size_t(1) << 16 : size_t(1) << 20;
        size_t wanted = size_t(count);
        while (wanted > 0) {
            const size_t piece = std::min(wanted, kPiece);
            const size_t had = data.size();
            data.resize(had + piece);
            const ssize_t got = ::read(fd, data.data() + had, piece);
            if (got < 0) {
                const int err = errno;
                data.resize(had);
                if (had == 0) {
                    record(err);
                    return 0;
                }
                break;  // the bytes read so far are the answer
            }
            data.resize(had + size_t(got));
            wanted -= size_t(got);
            // A short piece is all there is for now (the end, or a pipe or a
            // device that has no more yet), as one read would have told.
            if (!regular || size_t(got) < piece) break;
        }
        n = ssize_t(data.size());
        // The read bytes replace the start of the caller's string.
        if (buffer.size() < size_t(n)) buffer.resize(size_t(n));
        buffer.replace(0, size_t(n), data, 0, size_t(n));
    } catch (const std::bad_alloc&) {
        if (start >= 0) ::lseek(fd, start, SEEK_SET);
        record(ENOMEM);
        return 0;
    } catch (const std::length_error&) {
        if (start >= 0) ::lseek(fd, start, SEEK_SET);
        record(ENOMEM);
        return 0;
    }
    lastErrno_ = 0;
    UPDATEERR();
    if (n == 0 && count > 0) {
        code_ = kReadAtEnd;
        error_ = true;
    }
    return long(n);
}

long FILEOBJECT::READTEXT(std::string& buffer, long count) { return READ(buffer, count); }

std::string FILEOBJECT::READSTR(long count) {
    // READ grows the string to what it reads; nothing is reserved ahead.
    std::string buffer;
    const long n = READ(buffer, std::max(count, 0L));
    buffer.resize(size_t(n));
    return buffer;
}

std::string FILEOBJECT::GETS(int maximum) {
    if (!usable()) {
        record(EBADF);
        return {};
    }
    // Read ahead, then put the pointer just after the line's end.
    const off_t start = ::lseek(int(handle_), 0, SEEK_CUR);
    std::string chunk(size_t(std::max(maximum, 0)) + 2, '\0');
    const ssize_t n = ::read(int(handle_), chunk.data(), chunk.size());
    if (n < 0) {
        record(errno);
        return {};
    }
    chunk.resize(size_t(n));
    if (n == 0) {
        record(0);
        code_ = kReadAtEnd;
        error_ = true;
        return {};
    }
    size_t end = chunk.find('\n');
    size_t next;
    std::string line;
    if (end != std::string::npos && end <= size_t(maximum)) {
        line = chunk.substr(0, end);
        next = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
    } else {
        line = chunk.substr(0, std::min(chunk.size(), size_t(std::max(maximum, 0))));
        next = line.size();
        // A CR LF right after a line of the full length belongs to it.
        if (chunk.compare(next, 2, "\r\n") == 0) next += 2;
        else if (chunk.compare(next, 1, "\n") == 0) next += 1;
    }
    ::lseek(int(handle_), start + off_t(next), SEEK_SET);
    record(0);
    return line;
}

long FILEOBJECT::WRITE(const std::string& text, long count) {
    if (count < 0 || size_t(count) > text.size()) count = long(text.size());
    if (!usable()) {
        record(EBADF);
        return 0;
    }
    const ssize_t n = ::write(int(handle_), text.data(), size_t(count));
    record(n < 0 ? errno : 0);
    if (n >= 0 && n < count) {  // a short write: the disk or the size limit is full
        lastErrno_ = ENOSPC;
        UPDATEERR();
    }
    return n < 0 ? 0 : long(n);
}

long FILEOBJECT::WRITELINE(const std::string& text, long count) {
    if (count < 0 || size_t(count) > text.size()) count = long(text.size());
    return WRITE(text.substr(0, size_t(count)) + "\r\n");
}

long FILEOBJECT::WRITETEXT(const std::string& text, long count) { return WRITE(text, count); }

std::uint16_t FILEOBJECT::PUTS(const std::string& text) { return std::uint16_t(WRITELINE(text)); }

long FILEOBJECT::SEEK(long offset, int origin) {
    if (!usable()) {
        record(EBADF);
        return -1;
    }
    const int whence = origin == FS_END ? SEEK_END : origin == FS_RELATIVE ? SEEK_CUR : SEEK_SET;
    const off_t at = ::lseek(int(handle_), off_t(offset), whence);
    record(at < 0 ? errno : 0);
    return long(at);
}

FILEOBJECT& FILEOBJECT::REWIND() {
    SEEK(0);
    return *this;
}

long FILEOBJECT::TELL() const {
    if (!usable()) return -1;
    return long(::lseek(int(handle_), 0, SEEK_CUR));
}

bool FILEOBJECT::EOF_() const {
    if (!usable()) return true;
    struct stat st {};
    if (::fstat(int(handle_), &st) != 0) return true;
    return TELL() >= long(st.st_size);
}

long FILEOBJECT::LINECOUNT() {
    // A failed OPEN leaves F_ERROR, which counts as no handle too.
    if (!usable()) return 0;
    GOTOP();
    long count = 0;
    // A read that fails (a handle opened for writing only) does not move the
    // pointer, so the count ends there instead of asking again for ever.
    while (!EOF_()) {
        GETS();
        if (error_) break;
        ++count;
    }
    return count;
}

std::string FILEOBJECT::ERRSTRING() const {
    if (code_ == kDiskFull) return "Disk Full";
    if (code_ == kReadAtEnd) return "EOF was already reached when a read was tried";
    return std::strerror(int(code_));
}

}  // namespace tarvo::classlib

/*
 * Computes file identities with libsodium's generic hash: bytesIdentity hashes a string in one
 * call, and fileIdentity streams a plain file in 64 KiB reads while counting its size.
 * folderIdentity takes the device and inode from fstat and needs no hash. All three report failure
 * as an empty optional with errno set, and the hash functions call digestReady first so that
 * sodium_init has run.
 */
#include "platform/files/file_identity.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/files/file_io.h"

namespace tarvo::files {

namespace {

bool digestReady() {
    // A function-local static is initialised once. A failed init stays failed, and every later
    // call sets errno to EIO.
    static const bool ready = sodium_init() >= 0;
    if (!ready) errno = EIO;
    return ready;
}

}  // namespace

std::optional<FileIdentity> bytesIdentity(const std::string& bytes) {
    if (!digestReady()) return std::nullopt;
    FileIdentity id;
    id.size = bytes.size();
    crypto_generichash(id.digest.data(), id.digest.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                       bytes.size(), nullptr, 0);
    return id;
}

std::optional<FileIdentity> fileIdentity(const paths::Path& path) {
    if (!digestReady()) return std::nullopt;
    // Non-blocking: a special file put in the file's place must not hang
    // the save that asks.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st;
    const bool statted = ::fstat(fd, &st) == 0;
    // Only a plain file has bytes that a save would write over; a folder in
    // its place is told as one.
    if (!statted || !S_ISREG(st.st_mode)) {
        // A failed fstat keeps its errno, a folder gives EISDIR, and any other non-plain file
        // gives EINVAL.
        const int err = !statted ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = err;
        return std::nullopt;
    }
    crypto_generichash_state state;
    // No key is used, and the digest length is the 32 bytes of FileIdentity::digest.
    crypto_generichash_init(&state, nullptr, 0, sizeof(FileIdentity{}.digest));
    FileIdentity id;
    std::vector<unsigned char> buf(1 << 16);
    for (;;) {
        beforeDiskCall(DiskCall::Read);
        const ssize_t n = ::read(fd, buf.data(), buf.size());
        // An interrupted read is retried rather than treated as a failure.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            errno = err;
            return std::nullopt;
        }
        if (n == 0) break;
        crypto_generichash_update(&state, buf.data(), static_cast<unsigned long long>(n));
        id.size += static_cast<std::uint64_t>(n);
    }
    ::close(fd);
    crypto_generichash_final(&state, id.digest.data(), id.digest.size());
    return id;
}

std::optional<FolderIdentity> folderIdentity(const paths::Path& path) {
    // An empty path means the current folder.
    const int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st;
    const bool statted = ::fstat(fd, &st) == 0;
    // errno is captured before close, which may change it.
    const int err = errno;
    ::close(fd);
    if (!statted) {
        errno = err;
        return std::nullopt;
    }
    return FolderIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace tarvo::files

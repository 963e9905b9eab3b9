#pragma once
// Low-level file helpers of the table layer: whole reads and writes that
// survive short transfers and interrupted calls, the byte-range locks that
// tables take on each other, and replacing a file through a temporary copy.
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo::dbf::io {

// Reads exactly n bytes at offset; false on an error or a short file.
bool readAt(int fd, void* buf, std::size_t n, std::uint64_t offset);
bool writeAt(int fd, const void* buf, std::size_t n, std::uint64_t offset);

// Byte-range locks (open file description locks: they hold between any two
// opens of a file, in this process or another, and root does not pass them).
// Locks are taken on single bytes far beyond any real table, so they never
// stop anyone from reading the data itself.
enum class LockKind { Read, Write };
// The byte every open locks: shared opens read-lock it, an exclusive open
// write-locks it, so the two exclude each other.
constexpr std::uint64_t kOpenLockByte = 0x7FFFFFFEull;
// The byte that serialises appends and record writes of shared opens.
constexpr std::uint64_t kWriteLockByte = 0x7FFFFFFDull;

// Non-blocking; false when another open holds a conflicting lock.
bool tryLock(int fd, std::uint64_t offset, LockKind kind);
// Waits a bounded time for the lock: another process that holds it and
// never lets go (hung in a write, on a shared folder) must not freeze this
// one. False on an error, or with errno EWOULDBLOCK when the wait ran out
// (lockWasBusy() tells which).
bool waitLock(int fd, std::uint64_t offset, LockKind kind);
bool lockWasBusy(int err);
// How long waitLock tries before giving up.
constexpr std::int64_t kLockWaitMs = 3000;
void unlock(int fd, std::uint64_t offset);

// A temporary file beside `target` (same folder, so rename is atomic).
// Returns the open descriptor and its name; -1 on failure.
int makeTempBeside(const std::string& target, std::string* tempName);

// Flushes and renames `tempName` over `target`; on failure removes the
// temporary file and leaves the target as it was. The descriptor stays open
// (it names the new target afterwards); the caller closes it.
bool replaceWith(int tempFd, const std::string& tempName, const std::string& target,
                 std::string* error);

std::string errnoText(int err);

}  // namespace tarvo::dbf::io

#pragma once
// Low-level file helpers of the table layer: whole reads and writes that
// survive short transfers and interrupted calls, the byte-range locks that
// tables take on each other, and replacing a file through a temporary copy.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/paths/paths.h"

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
//
// Its name carries a writer mark, "TARGET.tmp<pid>_XXXXXX", and the
// descriptor holds the writer lock on it (holdWriterLock) until it is
// closed: a temporary file that a killed writer left behind can then be
// told from one still being written (removeIfWriterGone). The file takes
// the permissions of the file it will replace, or those any new file of
// the user gets (0666 less the umask) when there is none.
int makeTempBeside(const paths::Path& target, paths::Path* tempName);

// Whether `name` (a file name, no folder) is one makeTempBeside makes.
bool isMarkedTempName(const std::string& name);

// The writer lock: a write lock on a byte of its own (beyond any table,
// apart from the table locks), held by the process that writes a file for
// as long as that file is its work in progress. Locks of this kind belong to
// the open file, not to a process number: a crash or kill -9 drops them,
// and a process number used again later cannot fake them.
constexpr std::uint64_t kWriterLockByte = 0x7FFFFFFCull;
bool holdWriterLock(int fd);

// Removes `path` when its writer is gone: the file can be opened and the
// writer lock taken. The lock stays held until the file is unlinked, so a
// writer that starts on the same file meanwhile finds it taken. False when
// the writer still holds the file, or when this cannot be told (the file
// cannot be opened); then nothing is removed.
bool removeIfWriterGone(const paths::Path& path);

// The mode a new file of this user gets: 0666 less the umask.
unsigned newFileMode();
// The file a save of `path` replaces: symbolic links followed to the file
// they name, relative ones from their own folder (the target need not exist
// yet). A save writes beside that file and renames over it, so the link
// stays and the linked file gets the change. Nothing, with errno ELOOP,
// for a chain that never ends or a link that cannot be read: nothing may
// then be written in the link's place.
std::optional<paths::Path> followLinks(const paths::Path& path);

// Flushes and renames `tempName` over `target`; on failure removes the
// temporary file and leaves the target as it was. The descriptor stays open
// (it names the new target afterwards); the caller closes it.
bool replaceWith(int tempFd, const paths::Path& tempName, const paths::Path& target,
                 std::string* error);

// Removes a temporary file that will not be renamed, and its record.
void dropTemp(const paths::Path& tempName);
// The temporary file took its final name by a rename of the caller's: its
// record goes (replaceWith does this itself).
void forgetTemp(const paths::Path& tempName);

std::string errnoText(int err);

}  // namespace tarvo::dbf::io

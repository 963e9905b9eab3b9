#pragma once
// The file kit's low-level steps: whole reads and writes that survive short
// transfers and interrupted calls, the byte-range locks that the program's
// writers and tables take, and a file made under a marked temporary name
// beside the file it replaces, then renamed over it. Everything that writes
// a file, the table layer included, goes through here (atomic_write.h
// holds the whole-file and piece-by-piece writers built on it).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/paths/paths.h"

namespace tarvo::files {

// The calls of the kit that go to the disk, for a test that stands in for
// a slow network share: a hook set here runs before each read, write and
// rename (and each read of a file's identity), and before each open of a
// save lock file, each lock call on it and each removal of it, as a share's
// delay per call would. No hook is set by the program; setting one replaces the one before,
// and an empty one removes it.
enum class DiskCall { Read, Write, Rename, Lock };
void setDiskCallHook(std::function<void(DiskCall)> hook);
// Runs the hook, when one is set.
void beforeDiskCall(DiskCall call);

// The answer of each whole-file lock call (the save lock's), for a test that
// stands in for a share whose locks answer otherwise than the local disk's:
// the hook takes the system's answer (0, or its error) and returns the one
// the kit goes by. No hook is set by the program; an empty one removes it.
void setLockAnswerHook(std::function<int(int)> hook);
// The answer the kit goes by: the hook's, when one is set.
int lockAnswer(int answer);

// Reads exactly n bytes at offset; false on an error or a short file.
bool readAt(int fd, void* buf, std::size_t n, std::uint64_t offset);
bool writeAt(int fd, const void* buf, std::size_t n, std::uint64_t offset);

// Byte-range locks (open file description locks: they hold between any two
// opens of a file, in this process or another, and root does not pass them).
// Locks are taken on single bytes far beyond any real content, so they never
// stop anyone from reading the data itself.
enum class LockKind { Read, Write };
// Non-blocking; false when another open holds a conflicting lock.
bool tryLock(int fd, std::uint64_t offset, LockKind kind);
// Waits a bounded time for the lock: another process that holds it and
// never lets go (hung in a write, on a shared folder) must not freeze this
// one. False on an error, or with errno EWOULDBLOCK when the wait ran out
// (lockWasBusy() tells which).
bool waitLock(int fd, std::uint64_t offset, LockKind kind);
// Whether a refused lock is one another open holds: EWOULDBLOCK or EAGAIN,
// and EACCES, with which some systems refuse a held lock (POSIX allows it
// for byte ranges; a Windows or Samba share through the Linux cifs client
// answers a held whole-file lock so).
bool lockWasBusy(int err);
// How long waitLock tries before giving up.
constexpr std::int64_t kLockWaitMs = 3000;
void unlock(int fd, std::uint64_t offset);

// The writer lock: a write lock on a byte of its own (beyond any table,
// apart from the table locks), held by the process that writes a file for
// as long as that file is its work in progress. Locks of this kind belong to
// the open file, not to a process number: a crash or kill -9 drops them,
// and a process number used again later cannot fake them.
constexpr std::uint64_t kWriterLockByte = 0x7FFFFFFCull;
bool holdWriterLock(int fd);

// A temporary file beside `target` (same folder, so rename is atomic).
// Returns the open descriptor and its name; -1 on failure.
//
// Its name carries a writer mark, "TARGET.tmp<pid>_XXXXXX", it is named in
// the program's record before it is made (owned_files.h) and made
// exclusively, and the descriptor holds the writer lock on it until it is
// closed. The file takes the permissions of the file it will replace, or
// those any new file of the user gets (0666 less the umask) when there is
// none.
int makeTempBeside(const paths::Path& target, paths::Path* tempName);

// A new table's name in `folder`, "STEM.~stg<pid>_<n>.EXT" after `model`'s
// stem and extension (a staged table, a roll-back copy): named in the
// program's record, then made exclusively as an empty file, so that what
// stands under the returned name is the program's own and a file already
// there is never taken. The record stays held until owned::clearIntent.
// Empty, with errno set, when no such file could be made.
paths::Path makeStagedTable(const paths::Path& folder, const paths::Path& model);

// Removes `path` when its writer is gone: the file can be opened and the
// writer lock taken. False when the writer still holds the file, or when
// this cannot be told (the file cannot be opened); then nothing is removed.
bool removeIfWriterGone(const paths::Path& path);

// The mode a new file of this user gets: 0666 less the umask.
unsigned newFileMode();

// The one way the program gives a file or folder another name (the
// writers here and the table layer included): one step, within one file
// system. What a name already taken at the destination gets:
enum class Taken {
    Replace,  // replaced in the same step (a new table over the live one)
    Refuse,   // left as it is, the rename refused with EEXIST: nothing of
              // the user's is ever replaced by a file moved aside
};
// Why a step on a file failed: the system's error, its words for it, and
// the message naming the file as the user knows it (1254, the user's
// letters).
struct FileRefusal {
    int err = 0;
    std::string reason;  // errnoText(err)
    std::string text;    // "<file> could not be renamed to <name>: <reason>"
};
// Renames `from` to `to`. Nothing when done; else why, the file named by
// `named` (by `from` when empty: a caller renaming its hidden temporary
// names the user's file instead). EXDEV says the two are on different file
// systems, where no rename can move a file.
std::optional<FileRefusal> renameFile(const paths::Path& from, const paths::Path& to, Taken taken,
                                      const paths::Path& named = {});

// A look its caller makes with the new file whole and flushed, just before
// the rename: on a share whose locks do not work, the rename alone is then
// all that another computer's save can slip into. False stops the write.
using BeforeRename = std::function<bool()>;

// Flushes and renames `tempName` over `target`; on failure removes the
// temporary file and leaves the target as it was. The descriptor stays open
// (it names the new target afterwards); the caller closes it. `lastLook`,
// when given, runs between the flush and the rename; when it says no, the
// temporary file goes and nothing is renamed (errno ECANCELED, `error`
// empty).
bool replaceWith(int tempFd, const paths::Path& tempName, const paths::Path& target,
                 std::string* error, const BeforeRename& lastLook = {});

// Removes a temporary file that will not be renamed, and its record.
void dropTemp(const paths::Path& tempName);

std::string errnoText(int err);

// Whether `path` can still be read where it is: 0 when it opens and its
// first byte reads (an empty file reads too), else the system's reason
// (ENOENT when nothing is there). A descriptor opened earlier still reads a
// file that was only deleted, so only a new open by the path tells whether
// the file is still where the user keeps it.
int readFailure(const paths::Path& path);
// True for the reasons a file gives whose folder is away: a stick pulled
// out (its device gone, or its mount point left empty), a share or the
// network down. A refusal (EACCES, EPERM) is not one: the file is there.
bool isAwayError(int err);

}  // namespace tarvo::files

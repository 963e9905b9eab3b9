#pragma once
// The save lock: what makes a save's last look at a file and its rename
// over that file one step toward other programs and other computers on a
// shared folder. Every save that writes over a file it read earlier takes
// it from that look to the rename; a second save of the same file waits
// for it, then looks, and so finds the first one's version and asks,
// instead of both looking at the old version and one edit vanishing.
//
// Why a file of its own beside the saved file, and why flock: the saved
// file is replaced by a rename, so a lock on it would stay with the old
// file; the tables' byte-range locks sit on that same file (a whole-file
// lock there would meet another computer's open of the problem on a
// network share), and a file system served by one process (FUSE) passes
// byte-range locks to that one process, where they never meet. A whole-
// file flock on a small file nobody else opens meets every other save on
// the local disk, a network share and a user-space file system alike.
//
// The lock file is "NAME.~lock" beside the file NAME, holding the
// program's mark. The system drops the lock when its holder dies (a crash,
// kill -9, a pulled stick), so nothing stays locked for good. The holder
// removes the file when it lets go; one a crash left behind is taken by
// the next save of that file (its lock free, its mark read) and removed
// when that save lets go. A file under that name without the mark is the
// user's: it is locked like the program's own, never written to or
// removed.
//
// A lock another holder keeps is refused with EWOULDBLOCK on the local disk
// and with EACCES on a Windows or Samba share through the Linux cifs client
// (files::lockWasBusy): either is a save to wait for, never a failure.
//
// On a share that keeps no locks at all (flock says ENOLCK: NFS without
// its lock service, a share mounted without locks) the lock file itself
// stands in for the lock: made exclusively, with a mark naming the
// computer (its name and machine id), its boot and the process, and
// removed at release. Another save waits for it as for a held lock. A
// leftover is taken only when its maker is proven gone: a process of this
// computer from an earlier boot, or of this boot that no longer runs; one
// of another computer is never taken: the save waits and is told. A
// user's file under the name leaves the save to go on without a lock,
// its last look made all the same.
#include <cstdint>
#include <functional>

#include "platform/paths/paths.h"

namespace tarvo::files {

// How long a save waits for another save of the same file before it
// tells the user: a save on a slow share takes seconds, a hung one never
// ends.
constexpr std::int64_t kSaveLockWaitMs = 15000;

// The name of the lock file of `file`.
paths::Path saveLockName(const paths::Path& file);

class SaveLock {
public:
    enum class State {
        None,      // not taken (default, or let go)
        Held,      // taken: no other save of the file passes until release
        NoLocks,   // the file system keeps no locks and a user's file
                   // stands under the name: the save goes on without,
                   // its last look made all the same
        Busy,      // another save held it for the whole wait
        Failed,    // the lock file could not be made, opened or locked
                   // (error()); one this take made is removed again
    };

    SaveLock() = default;
    ~SaveLock() { release(); }
    SaveLock(SaveLock&& other) noexcept;
    SaveLock& operator=(SaveLock&& other) noexcept;
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // Takes the lock of `file` (the file a save replaces, links already
    // followed), waiting up to `waitMs` on the program's clock. `waiting`,
    // when given, runs before each pause of that wait: the caller shows
    // that it waits, and its window stays painted.
    static SaveLock take(const paths::Path& file, std::int64_t waitMs = kSaveLockWaitMs,
                         const std::function<void()>& waiting = {});

    State state() const { return state_; }
    // Held or NoLocks: the save may go on to its last look.
    bool mayGoOn() const { return state_ == State::Held || state_ == State::NoLocks; }
    // The system's error for Failed (and NoLocks).
    int error() const { return error_; }
    // Lets go: the program's lock file is removed first, while still held.
    void release();

private:
    State state_ = State::None;
    int fd_ = -1;
    int error_ = 0;
    bool ours_ = false;  // the file carries the program's mark: removed at release
    paths::Path name_;
};

}  // namespace tarvo::files

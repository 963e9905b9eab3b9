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
// Every lock file carries its maker's mark from its first moment: the mark
// ("held by computer NAME machine ID boot BOOT process PID started TICKS")
// is written and flushed under a marked temporary name beside it (the
// kit's makeTempBeside) and then put in place in one step that refuses a
// name already taken (renameFile with Taken::Refuse: a rename that does
// not replace, or where the share has none, a second name by link(2)), so
// no save ever finds a lock file of this program without its mark. Where
// the share can do neither (a FUSE file system without links, an old FAT
// driver), the file is made exclusively, empty, and marked at once: there
// (and only there, as the process has found out by its own puts) an empty
// or half-written mark may be a save just starting, and is waited for like
// a held lock, the box naming the file for the user to remove.
//
// On a share that keeps no locks at all (flock says ENOLCK: NFS without
// its lock service, a share mounted without locks) the lock file itself
// stands in for the lock: put in place exclusively, with its mark, and
// removed at release. Another save waits for it as for a held lock. Its
// mark names a process by its number and its start time in that boot, so
// a number a later process was given again does not keep a dead save's
// lock. A leftover is taken only when its maker is proven gone: a process
// of this computer from an earlier boot, or of this boot that no longer
// runs (or runs with another start time); one of another computer is
// never taken: the save waits, and the box names the lock file and the
// computer written in it. A lock file marked with this very process (same
// computer, boot, number and start time) that this process does not hold
// now (the program keeps a list of those it holds) is a leftover of its
// own, from a save whose share went away for a moment: taken at once.
//
// Elsewhere an empty lock file, or one whose mark names no maker, is not a
// save under way (no save of this program leaves one) and cannot be proven
// the program's: it is taken as a user's file under the name, never
// removed, and the save goes on with its last look.
//
// Taking a leftover is one step that at most one taker wins and that never
// removes a live lock. The taker looks at the leftover (its inode and its
// mark, the file held open so the inode cannot be given to another file),
// then puts in place, exclusively as above, a taker's file named after that
// inode, "NAME.~lock.~take<inode>": only one taker can make it. Under it
// the taker checks that the lock name still gives the same inode with the
// same mark, removes it, puts its own lock file in place (refused when
// another save made a fresh one meanwhile: that one is waited for) and
// then removes the taker's file. A taker's file whose maker is proven gone
// is itself a leftover, taken by the same rule; one whose maker lives is a
// take under way, waited for.
#include <cstdint>
#include <functional>
#include <string>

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
    // One that cannot be removed (the share away) is remembered as this
    // process's own, and the next save of the file takes it at once.
    void release();

    // Whose lock kept a Busy take out, as far as its lock file says.
    struct Holder {
        paths::Path file;       // the lock file (or taker's file) waited for
        std::string computer;   // the computer's name written in it (UTF-8); empty when none
        long process = 0;       // the process written in it; 0 when none
        bool standIn = false;   // a share without locks: the file itself is the lock
    };
    const Holder& holder() const { return holder_; }

private:
    State state_ = State::None;
    int fd_ = -1;
    int error_ = 0;
    bool ours_ = false;  // the file carries the program's mark: removed at release
    paths::Path name_;
    Holder holder_;
};

}  // namespace tarvo::files

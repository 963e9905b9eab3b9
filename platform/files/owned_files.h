#pragma once
// The program's record of what it makes, so that a crash leaves nothing the
// next start has to guess about.
//
// Before the program creates a temporary file, a staged table or a
// roll-back folder, it writes (and flushes) a record naming it into its
// configuration folder ("owned"), and holds an advisory lock on that record
// for as long as the thing is its work in progress; after the rename (or
// the removal) the record goes. A record whose lock can be taken belongs to
// a writer that is gone: a crash or kill -9 drops the lock, and a process
// number used again cannot fake it. The start removes what such records
// name, and nothing else: a file whose name only looks like a leftover
// ("x.tmp2024_yedek1", "rollback-2024_12") is the user's.
//
// A record is trusted only as far as it names what its writer makes afresh:
// its own name carries its writer's process number ("<pid>_<n>_<tail>.own"),
// and the path it names is the one the system finds (links followed, no
// "." or ".." steps) and has the shape the writer gives what it makes, with
// that same number in it:
//   - a temporary file beside a file it replaces, "NAME.tmp<pid>_XXXXXX";
//   - a staged table, "STEM.~stg<pid>_<n>.EXT" (with its index and memo);
//   - a roll-back folder, "rollback-<pid>_<n>", carrying the marker;
//   - the marker file of a folder (below), written with that number.
// Anything else in the records' folder is not acted on: it is left where it
// is and reported, so the start can say so.
//
// A folder additionally carries the program's marker file inside, held
// locked by its writer for the writer's whole life; a folder without it is
// never removed, whatever a record says.
//
// When no record can be written (the configuration folder is read-only)
// the writer goes on without one: a leftover it may leave is then never
// removed, which loses nothing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/paths/paths.h"

namespace tarvo::owned {

// A table is a file with its index and memo files (same stem, .CDX, .FPT).
enum class Kind { File, Table, Folder };

// The folder of the records: the configuration folder's "owned".
paths::Path recordsFolder();

// The shapes of what the program's writers make, which a record may name.
inline constexpr const char* kTempTag = ".tmp";           // NAME.tmp<pid>_XXXXXX
inline constexpr std::size_t kTempTail = 6;               // the XXXXXX
inline constexpr const char* kStagedTag = ".~stg";        // STEM.~stg<pid>_<n>.EXT
inline constexpr const char* kRollbackPrefix = "rollback-";  // rollback-<pid>_<n>

// Writes and flushes a record that this process is about to make `path`,
// named as the system finds its folder, and holds it. False when no record
// could be written (nor the folder found).
bool recordIntent(const paths::Path& path, Kind kind = Kind::File);
// The thing `path` names took its final name or is gone: its record goes.
// Nothing when this process holds no record of it.
void clearIntent(const paths::Path& path);
// Whether this process holds a record of `path`.
bool holdsIntent(const paths::Path& path);

// The marker file inside a folder the program makes for its own use.
inline constexpr const char* kFolderMarker = ".tarvo-owned";
// Makes `folder` (which must not exist yet) with the marker inside, held
// locked by the returned descriptor until it is closed; -1 on failure
// (errno EEXIST when the name is taken: a folder of that name is never
// taken over). `owner` is written into the marker (the journal's number).
int makeOwnedFolder(const paths::Path& folder, long owner);
// The same marker put into an existing folder (the program's own work
// folder), recorded so that a crash leaves no marker behind; -1 on failure.
// removeFolderMark takes it out again and closes `fd`.
int markFolder(const paths::Path& folder, long owner);
void removeFolderMark(const paths::Path& folder, int fd);
// What the marker of `folder` says: its owner's number, or nothing when the
// folder has no marker of the program's (or it cannot be read).
std::optional<long> folderOwner(const paths::Path& folder);
// Whether the marker's writer is gone (its lock can be taken). False when
// that cannot be told.
bool folderWriterGone(const paths::Path& folder);

struct SweepReport {
    std::vector<paths::Path> removed;
    // Named by a record of a gone writer, but kept (protected, or it could
    // not be removed).
    std::vector<paths::Path> kept;
    // Files in the records' folder that are not records, or records naming
    // what their writer does not make: left alone, with the reason.
    struct SetAside {
        paths::Path record;
        std::string reason;
    };
    std::vector<SetAside> setAside;
};

// The start's sweep: for every record whose writer is gone, removes what
// it names (a plain file; a folder that carries the marker, with what is in
// it) unless `keep` says it must stay (a journal still needs it), then the
// record itself. Records still held by a writer are left alone; anything
// that is not a record one of the program's writers made, as described
// above, is set aside.
SweepReport removeLeftovers(const std::function<bool(const paths::Path&)>& keep = {});

// A number written in a name, read with a bound: the digits of `text`
// (nothing else, at least one) when they make a value no larger than
// `max`; nothing for anything else.
std::optional<std::uint64_t> boundedNumber(std::string_view text, std::uint64_t max);

}  // namespace tarvo::owned

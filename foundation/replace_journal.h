#pragma once
// The journal of a table-set replace (table_set.h), and what the next start
// does with one that a crash left behind.
//
// A replace writes its journal into the data root before it touches
// anything: every table's live, staged and roll-back copy path, the roll-back
// folder and the phase. The phase is rewritten (atomically, flushed) as the
// replace moves on:
//   cleanup     the live tables are whole (all old, or all new): only the
//               staged tables, the copies and a private folder must go;
//   replacing   the staged tables are being renamed over the live ones:
//               the replace is finished by renaming the staged tables still
//               there (each was checked whole before this phase began);
//   rollingback a rename failed and the replaced tables are being put back:
//               every table is restored from its copy.
// The journal is removed last, once nothing of the replace is left.
//
// The replacing process holds the writer lock on its journal (JournalHold)
// from the first write to the removal: the lock is dropped by any end of the
// process, crash and kill -9 included, and a process number used again
// cannot fake it. At start (finishInterruptedReplaces) every journal whose
// lock can be taken is the journal of a replace whose writer is gone. It is
// carried out to its end only when every path it names is one such a
// replace writes: a live table that is one of the tables a replace writes
// (a fixed list), in the reference folder, followed where it links; its
// staged table beside the file it stands for ("NAME.~stg<pid>_<n>.DBF");
// its roll-back copy in the journal's roll-back folder, which is
// "rollback-<pid>_<n>" in the data root (or the named work folder of the
// import) and carries the program's marker with the journal's number; the
// copy keeps the table's name in a private folder and is named as a staged
// table in a named one, where the user may keep tables of his own. Any
// other journal, and one that cannot be read, is set aside: left in place
// and named to the user, and nothing it names is touched.
//
// Then the leftovers are removed that the program's own records name
// (platform/files/owned_files.h) and whose writer is gone, unless a journal
// still there needs them. A file or folder is never taken for a leftover by
// its name: a user may call a backup "rollback-2024_12".
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/owned_files.h"
#include "platform/paths/paths.h"
#include "platform/ui/ui_service.h"

namespace tarvo {

class FileSteps;

struct ReplaceJournal {
    enum class Phase { Cleanup, Replacing, RollingBack };
    struct Table {
        paths::Path live;
        paths::Path staged;
        paths::Path copy;  // empty: there was no live table (a restore removes it)
    };
    long pid = 0;
    Phase phase = Phase::Cleanup;
    paths::Path folder;          // the roll-back folder
    bool privateFolder = true;   // removed with its copies
    std::vector<Table> tables;
};

// The journal's text and back; nothing from a text that is not a journal.
std::string journalText(const ReplaceJournal& journal);
bool parseJournal(const std::string& text, ReplaceJournal& journal);

// A new journal path in the data root for this process; empty without one.
paths::Path newJournalPath();

// A journal held by its writer. Every write goes through a flushed
// temporary file that takes the writer lock before it is renamed into
// place, so the journal under its name is always held while this object
// lives; the lock goes with the object (or the process).
class JournalHold {
public:
    explicit JournalHold(paths::Path path) : path_(std::move(path)) {}
    ~JournalHold() { release(); }
    JournalHold(const JournalHold&) = delete;
    JournalHold& operator=(const JournalHold&) = delete;

    const paths::Path& path() const { return path_; }
    bool write(const ReplaceJournal& journal);
    // Removes the journal, then lets go of it.
    bool remove();
    // Takes the writer lock of a journal found on disk: true when it could
    // be taken, that is when its writer is gone; this process carries the
    // replace on then.
    bool adopt();
    void release();

private:
    paths::Path path_;
    int fd_ = -1;
};

// Carries one journal's replace to its end with `steps`: true when nothing
// of it is left (the journal file is removed then).
bool finishReplace(JournalHold& held, const ReplaceJournal& journal, FileSteps& steps);

// Why a journal may not be acted on (a text for the user, paths shown), or
// nothing when every path it names is one its replace writes. `journalFile`
// is the journal's own path; `programFolders` are the folders the program's
// tables live in (the data root counts as one too).
std::optional<std::string> journalRefusal(const paths::Path& journalFile, const ReplaceJournal& journal,
                                          const std::vector<paths::Path>& programFolders);

struct RecoveryReport {
    struct SetAside {
        paths::Path journal;  // its path
        std::string reason;   // journalRefusal's text
    };
    int finished = 0;                 // journals carried out
    std::vector<paths::Path> kept;    // roll-back folders that could not be settled
    std::vector<SetAside> setAside;   // journals left alone
    // Records of temporaries that name what the program did not make (and
    // files among them that are no records): left alone.
    std::vector<owned::SweepReport::SetAside> setAsideRecords;
    bool anySetAside() const { return !setAside.empty() || !setAsideRecords.empty(); }
};

// The start's recovery described above, over the data root and the given
// table folders (the reference folder first, then the problem folder and
// the program folder): a journal's live tables are the replaced tables in
// the reference folder; its roll-back folder may lie in any of them.
RecoveryReport finishInterruptedReplaces(const std::vector<paths::Path>& tableFolders);

// The one message that names every journal and record set aside at a
// start, each with its reason.
std::string setAsideText(const RecoveryReport& report);

// Entries the start's box names before it says how many more there are: a
// box of every one of eleven journals ran off a small screen.
inline constexpr std::size_t kSetAsideShown = 4;

// The start's box: the first kSetAsideShown entries of setAsideText, and
// the whole text in its details (a pane that scrolls) when there are more.
ui::Message setAsideMessage(const RecoveryReport& report);

// The file name of a private roll-back folder of this process.
std::string privateRollbackName(unsigned n);

}  // namespace tarvo

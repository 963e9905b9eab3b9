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
// At start (finishInterruptedReplaces) every journal whose process is gone is
// carried out to its end; then the leftovers of replaces and single-table
// saves whose process is gone (staged "NAME.~stg<pid>_<n>.DBF", saved
// "NAME.sav<pid>_<n>", "rollback-..." folders no journal names) are removed.
#include <string>
#include <vector>

namespace tarvo {

class FileSteps;

struct ReplaceJournal {
    enum class Phase { Cleanup, Replacing, RollingBack };
    struct Table {
        std::string live;
        std::string staged;
        std::string copy;  // empty: there was no live table (a restore removes it)
    };
    long pid = 0;
    Phase phase = Phase::Cleanup;
    std::string folder;          // the roll-back folder
    bool privateFolder = true;   // removed with its copies
    std::vector<Table> tables;
};

// The journal's text and back; nothing from a text that is not a journal.
std::string journalText(const ReplaceJournal& journal);
bool parseJournal(const std::string& text, ReplaceJournal& journal);

// A new journal path in the data root for this process; empty without one.
std::string newJournalPath();
// Writes the journal through a flushed temporary file renamed into place.
bool writeJournal(const std::string& path, const ReplaceJournal& journal);

// Carries one journal's replace to its end with `steps`: true when nothing
// of it is left (the journal file is removed then).
bool finishReplace(const std::string& journalPath, const ReplaceJournal& journal, FileSteps& steps);

struct RecoveryReport {
    int finished = 0;                 // journals carried out
    std::vector<std::string> kept;    // roll-back folders that could not be settled
};

// The start's recovery described above, over the data root and the given
// table folders (the reference folder, the problem folder).
RecoveryReport finishInterruptedReplaces(const std::vector<std::string>& tableFolders);

// The file name of a private roll-back folder of this process.
std::string privateRollbackName(unsigned n);

}  // namespace tarvo

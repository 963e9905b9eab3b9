#include "foundation/table_set.h"

#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "foundation/changed_elsewhere.h"
#include "foundation/files.h"
#include "foundation/replace_journal.h"
#include "platform/files/file_identity.h"
#include "platform/files/file_io.h"
#include "platform/files/owned_files.h"
#include "platform/files/resolve.h"
#include "platform/paths/paths.h"

namespace tarvo {
namespace fs = std::filesystem;
namespace {

std::atomic<unsigned> g_counter{0};

// The program's records of the names one replace makes, dropped when the
// replace returns (what is left then is the journal's to settle).
class OwnedNames {
public:
    OwnedNames() = default;
    OwnedNames(const OwnedNames&) = delete;
    OwnedNames& operator=(const OwnedNames&) = delete;
    ~OwnedNames() {
        for (const paths::Path& p : made_) owned::clearIntent(p);
    }
    void add(const paths::Path& path, owned::Kind kind) {
        if (owned::recordIntent(path, kind)) made_.push_back(path);
    }
    // A new table "STEM.~stg<pid>_<n>.EXT" after `model`, made exclusively
    // in `folder` (its index or memo files would sit beside it under the
    // same stem); empty, with errno set, when none could be made.
    paths::Path claimTable(const paths::Path& folder, const paths::Path& model) {
        paths::Path made = files::makeStagedTable(folder, model);
        if (!made.empty() && owned::holdsIntent(made)) made_.push_back(made);
        return made;
    }

private:
    std::vector<paths::Path> made_;
};

// The path whole, its folder as the system finds it; the last step is kept
// as named (a live table that is a link is named as the link).
paths::Path absoluteOf(const paths::Path& path) {
    const std::optional<paths::Path> found = files::resolved(path, files::Leaf::AsNamed);
    return found ? *found : path;
}

bool fileExists(const paths::Path& path) {
    std::error_code ec;
    return fs::is_regular_file(path.fs(), ec);
}

// Whether a staged table is whole; when not, `why` says what is wrong.
bool checkTable(const paths::Path& path, long expected, std::string& why) {
    dbf::Table t;
    if (!t.open(path, dbf::Share::Exclusive, dbf::Access::ReadOnly) || t.isDamaged()) {
        why = t.status().description.empty() ? "the table is damaged" : t.status().description;
        return false;
    }
    const long count = static_cast<long>(t.recCount());
    t.close();
    if (expected >= 0 && count != expected) {
        why = "it holds " + std::to_string(count) + " records, " + std::to_string(expected) + " expected";
        return false;
    }
    return true;
}

}  // namespace

bool FileSteps::createTable(const paths::Path& path, const std::vector<dbf::FieldDef>& fields) {
    dbf::Status status;
    const bool ok = dbf::Table::create(path, fields, &status);
    failure_ = ok ? std::string() : status.description;
    return ok;
}

bool FileSteps::appendRows(const paths::Path& path, const std::vector<std::vector<std::string>>& rows) {
    dbf::Table t;
    if (!t.open(path, dbf::Share::Exclusive)) return false;
    const int count = t.fieldCount();
    for (const auto& row : rows) {
        if (!t.append()) return false;
        for (int j = 1; j <= count && j <= static_cast<int>(row.size()); ++j)
            if (!t.put(j, row[j - 1])) return false;
    }
    if (!t.commit()) return false;
    t.close();
    return t.status().ok();
}

bool FileSteps::appendFrom(const paths::Path& path, const paths::Path& source) {
    failure_.clear();
    dbf::Table from;
    if (!from.open(source, dbf::Share::Shared, dbf::Access::ReadOnly)) {
        failure_ = from.status().description;
        return false;
    }
    dbf::Table t;
    if (!t.open(path, dbf::Share::Exclusive) || !t.appendFrom(from) || !t.commit()) {
        failure_ = t.status().description;
        return false;
    }
    t.close();
    failure_ = t.status().description;
    return t.status().ok();
}

bool FileSteps::copyTable(const paths::Path& source, const paths::Path& target) {
    std::string why;
    errno = 0;
    const bool ok = SFCOPY(source, target, &why);
    if (!ok && why.empty() && errno != 0) why = files::errnoText(errno);
    failure_ = ok ? std::string() : why;
    return ok;
}

bool FileSteps::renameTable(const paths::Path& from, const paths::Path& to) {
    failure_.clear();
    if (const auto refused = files::renameFile(from, to, files::Taken::Replace)) {
        // The caller's message names the table; this says why.
        failure_ = refused->reason;
        return false;
    }
    // The index and memo files go with the table; an old one that the new
    // table lacks would not fit it. The step is the table's: it is in
    // place once renamed, and the set's roll-back counts tables; a
    // companion that cannot follow stays where it is.
    for (const char* ext : {".CDX", ".FPT"}) {
        const paths::Path src = from.withExtension(ext);
        const paths::Path dst = to.withExtension(ext);
        std::error_code ec;
        if (fileExists(src)) files::renameFile(src, dst, files::Taken::Replace);
        else fs::remove(dst.fs(), ec);
    }
    return true;
}

bool FileSteps::removeTable(const paths::Path& path) { return SFDELETE(path); }

bool FileSteps::makeFolder(const paths::Path& path) {
    std::error_code ec;
    fs::create_directories(path.fs(), ec);
    return fs::is_directory(path.fs(), ec);
}

bool FileSteps::removeFolder(const paths::Path& path) {
    std::error_code ec;
    // The program's marker goes with the folder it marks.
    if (owned::folderOwner(path)) fs::remove((path / owned::kFolderMarker).fs(), ec);
    return fs::remove(path.fs(), ec) || !fs::exists(path.fs(), ec);
}

FileSteps& realFileSteps() {
    static FileSteps steps;
    return steps;
}

bool FailingFileSteps::createTable(const paths::Path& path, const std::vector<dbf::FieldDef>& fields) {
    return next() && FileSteps::createTable(path, fields);
}
bool FailingFileSteps::appendRows(const paths::Path& path, const std::vector<std::vector<std::string>>& rows) {
    return next() && FileSteps::appendRows(path, rows);
}
bool FailingFileSteps::appendFrom(const paths::Path& path, const paths::Path& source) {
    return next() && FileSteps::appendFrom(path, source);
}
bool FailingFileSteps::copyTable(const paths::Path& source, const paths::Path& target) {
    return next() && FileSteps::copyTable(source, target);
}
bool FailingFileSteps::renameTable(const paths::Path& from, const paths::Path& to) {
    return next() && FileSteps::renameTable(from, to);
}
bool FailingFileSteps::removeTable(const paths::Path& path) { return next() && FileSteps::removeTable(path); }
bool FailingFileSteps::makeFolder(const paths::Path& path) { return next() && FileSteps::makeFolder(path); }
bool FailingFileSteps::removeFolder(const paths::Path& path) { return next() && FileSteps::removeFolder(path); }

std::function<bool(FileSteps&, const paths::Path&, std::string&)> stageRows(std::vector<dbf::FieldDef> fields,
                                                                std::vector<std::vector<std::string>> rows) {
    return [fields = std::move(fields), rows = std::move(rows)](FileSteps& steps, const paths::Path& staged, std::string&) {
        return steps.createTable(staged, fields) && steps.appendRows(staged, rows);
    };
}

TableSetResult replaceTableSet(const std::vector<TableStage>& stages, const TableSetOptions& options,
                               FileSteps& steps) {
    TableSetResult result;

    // A table reached through a link is replaced where the link points: the
    // link stays, and a shared table gets the new data. The staged table
    // and the rename go beside that file.
    std::vector<paths::Path> targets;
    for (const TableStage& stage : stages) {
        const std::optional<paths::Path> target = files::resolved(paths::resolve(stage.live));
        if (!target) {
            const int err = errno;
            result.message =
                stage.failureMessage + "\r\n\r\n" + paths::shown(stage.live.name()) + ": " + files::errnoText(err);
            return result;
        }
        targets.push_back(*target);
    }

    // A folder the user may not write to refuses the save before anything
    // is written, and says so (the failing step would only say "could not").
    for (const paths::Path& target : targets)
        if (const auto refused = folderNotWritableText(target)) {
            result.message = *refused;
            return result;
        }

    // Whether every table read before the save may still be written over:
    // unchanged since, or the user said Yes. False when the user kept a
    // version saved elsewhere (said by keptOther) or a table could not be
    // read to tell (the message says which).
    auto mayWriteOver = [&] {
        for (std::size_t i = 0; i < stages.size(); ++i) {
            if (!stages[i].known) continue;
            const std::string name = paths::shown(stages[i].live.name());
            switch (checkChangedElsewhere(targets[i], name, *stages[i].known, kKeepEditorChanges, nullptr)) {
            case ElsewhereCheck::Unchanged:
            case ElsewhereCheck::Overwrite:
                continue;
            case ElsewhereCheck::Keep:
                result.keptOther = true;
                return false;
            case ElsewhereCheck::CannotTell:
                result.message = stages[i].failureMessage + "\r\n\r\n" + name +
                                 ": The table could not be read: " + files::errnoText(errno);
                return false;
            }
        }
        return true;
    };
    if (!mayWriteOver()) return result;

    // Every name the replace will use is made before anything is written,
    // so the journal can name them all: a crash at any point leaves a
    // journal that the next start follows (replace_journal.h). Each name is
    // in the program's record before it is made, and made exclusively: what
    // the journal and the records name is the program's own, never a file
    // that was there before (a user's table kept in a named work folder).
    OwnedNames records;
    const bool privateFolder = options.rollbackFolder.empty();
    paths::Path folder = options.rollbackFolder;
    std::error_code ec;
    fs::create_directories(paths::dataRoot().fs(), ec);  // the journal's folder
    if (privateFolder) {
        // A folder of that name that is already there is not ours to use.
        do folder = paths::join(paths::dataRoot(), privateRollbackName(g_counter.fetch_add(1)));
        while (fs::exists(fs::symlink_status(folder.fs(), ec)));
    }
    // The journal names every path whole: the next start acts only on
    // absolute paths without "." or ".." steps.
    folder = absoluteOf(folder);
    if (privateFolder) records.add(folder, owned::Kind::Folder);
    ReplaceJournal journal;
    journal.pid = static_cast<long>(::getpid());
    journal.folder = folder;
    journal.privateFolder = privateFolder;
    // The roll-back folder is made first, with the program's marker inside,
    // held for the whole replace: a journal acts only on a folder that
    // carries it, and a folder without it is never taken for ours.
    int marker = -1;
    if (privateFolder) {
        marker = owned::makeOwnedFolder(folder, journal.pid);
    } else {
        fs::create_directories(folder.fs(), ec);
        marker = owned::markFolder(folder, journal.pid);
    }
    auto unmark = [&] {
        if (privateFolder) {
            steps.removeFolder(folder);
            if (marker >= 0) ::close(marker);
        } else {
            owned::removeFolderMark(folder, marker);
        }
        marker = -1;
    };
    // The staged tables beside the files they replace, each made empty
    // under a name of its own. The roll-back copies (a missing live table
    // has none) keep the tables' names in a private folder, which the
    // replace made afresh; a named folder may hold tables of those names
    // that the user keeps there, so a copy there is made under its own.
    std::vector<bool> hadLive(stages.size(), false);
    std::string unclaimed;
    for (std::size_t i = 0; marker >= 0 && unclaimed.empty() && i < stages.size(); ++i) {
        const paths::Path live = absoluteOf(paths::resolve(stages[i].live));
        hadLive[i] = fileExists(targets[i]);
        const paths::Path staged = records.claimTable(targets[i].parent(), targets[i]);
        if (staged.empty()) {
            const std::string why = files::errnoText(errno);
            unclaimed = stages[i].failureMessage + "\r\n\r\n" + paths::shown(targets[i].parent()) + ": " + why;
            break;
        }
        paths::Path copy;
        if (hadLive[i] && privateFolder) {
            copy = folder / live.name();
        } else if (hadLive[i] && (copy = records.claimTable(folder, live)).empty()) {
            const std::string why = files::errnoText(errno);
            unclaimed = options.backupFailureMessage + "\r\n\r\n" + paths::shown(folder) + ": " + why;
        }
        journal.tables.push_back({live, staged, copy});
    }
    // Removes the empty tables made above, which nothing names yet.
    auto dropClaimed = [&] {
        for (const auto& t : journal.tables) {
            fs::remove(t.staged.fs(), ec);
            if (!privateFolder && !t.copy.empty()) fs::remove(t.copy.fs(), ec);
        }
    };
    // The journal is held (its writer lock) for the whole replace: a start
    // meanwhile sees that its writer still runs.
    JournalHold held(newJournalPath());
    if (marker < 0 || !unclaimed.empty() || !held.write(journal)) {
        dropClaimed();
        if (!unclaimed.empty()) {
            unmark();
            result.message = unclaimed;
            return result;
        }
        // The folder named is the one that refused: the roll-back folder's
        // (or the data root, where a private one is made), else the
        // journal's, which may be another.
        const paths::Path where = marker < 0 ? (privateFolder ? paths::dataRoot() : folder) : held.path().parent();
        if (marker >= 0) unmark();
        result.message = options.backupFailureMessage;
        if (!where.empty()) result.message += "\r\n\r\nThe folder " + paths::shown(where) + " is not writable.";
        return result;
    }
    // Drops what the replace wrote (staged tables, copies, a private
    // folder) and the journal; false when something stayed.
    auto cleanUp = [&](std::size_t stagedFrom) {
        journal.phase = ReplaceJournal::Phase::Cleanup;
        bool all = held.write(journal);
        for (std::size_t i = stagedFrom; i < journal.tables.size(); ++i) steps.removeTable(journal.tables[i].staged);
        for (const auto& t : journal.tables)
            if (!t.copy.empty() && !steps.removeTable(t.copy)) all = false;
        if (all && privateFolder && !steps.removeFolder(folder)) all = false;
        if (all && !privateFolder) unmark();
        // The journal goes last: while it is there, the next start finishes
        // the clean-up.
        if (all) held.remove();
        return all;
    };
    struct MarkerGuard {
        int& fd;
        paths::Path file;
        ~MarkerGuard() {
            if (fd >= 0) ::close(fd);
            owned::clearIntent(file);
        }
    } markerGuard{marker, folder / owned::kFolderMarker};

    // 1. Staging: nothing live is touched.
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const TableStage& stage = stages[i];
        const paths::Path& staged = journal.tables[i].staged;
        std::string own;
        std::string checked;
        const bool built = stage.build(steps, staged, own);
        if (!built || !checkTable(staged, stage.expectedRecords, checked)) {
            result.message = own.empty() ? stage.failureMessage : own;
            if (own.empty() && !checked.empty())
                result.message += "\r\n\r\n" + paths::shown(stage.live.name()) + ": " + checked;
            // A step that failed says why (a full disk): named with the
            // table it was writing, in the folder it was written to.
            if (own.empty() && !built && !steps.lastFailure().empty())
                result.message += "\r\n\r\n" + paths::shown(targets[i]) + ": " + steps.lastFailure();
            cleanUp(0);
            return result;
        }
    }

    // 2. Roll-back copies of the live tables (a missing live table has none
    // and is removed again on a roll-back).
    // A refusal names the table and the folder its copy was to go into.
    bool copied = steps.makeFolder(folder);
    std::string copyFailure;
    if (!copied) copyFailure = paths::shown(folder) + (steps.lastFailure().empty() ? "" : ": " + steps.lastFailure());
    for (std::size_t i = 0; copied && i < stages.size(); ++i) {
        if (!hadLive[i]) continue;
        if (!steps.copyTable(targets[i], journal.tables[i].copy)) {
            copied = false;
            copyFailure = paths::shown(stages[i].live.name()) + " could not be copied into " +
                          paths::shown(journal.tables[i].copy.parent());
            if (!steps.lastFailure().empty()) copyFailure += ": " + steps.lastFailure();
        }
    }
    if (!copied) {
        result.message = options.backupFailureMessage;
        if (!copyFailure.empty()) result.message += "\r\n\r\n" + copyFailure;
        cleanUp(0);
        return result;
    }

    // The versions this replace puts in place, which the next save compares
    // with; then a last look at the live tables, which nothing held while
    // the new ones were written.
    std::vector<std::optional<files::FileIdentity>> written(stages.size());
    for (std::size_t i = 0; i < stages.size(); ++i) {
        if (!stages[i].known) continue;
        written[i] = files::fileIdentity(journal.tables[i].staged);
        if (!written[i]) {
            result.message = stages[i].failureMessage + "\r\n\r\n" + paths::shown(stages[i].live.name()) +
                             ": The table could not be read: " + files::errnoText(errno);
            cleanUp(0);
            return result;
        }
    }
    if (!mayWriteOver()) {
        cleanUp(0);
        return result;
    }

    // 3. Replacement in order; a failure restores what was replaced.
    journal.phase = ReplaceJournal::Phase::Replacing;
    if (!held.write(journal)) {
        result.message = options.backupFailureMessage;
        cleanUp(0);
        return result;
    }
    for (std::size_t i = 0; i < stages.size(); ++i) {
        if (steps.renameTable(journal.tables[i].staged, targets[i])) continue;
        // The message names the step that failed: putting this table in
        // place, and the system's reason.
        const std::string file = paths::shown(stages[i].live.name());
        result.message = "The new " + file + " could not replace the old one";
        result.message += steps.lastFailure().empty() ? "." : ": " + steps.lastFailure();
        journal.phase = ReplaceJournal::Phase::RollingBack;
        bool restored = held.write(journal);
        for (std::size_t k = 0; restored && k < i; ++k) {
            const bool back = hadLive[k] ? steps.copyTable(journal.tables[k].copy, targets[k])
                                         : steps.removeTable(targets[k]);
            if (!back) restored = false;
        }
        if (restored && cleanUp(i)) {
            result.outcome = i == 0 ? TableSetOutcome::NotReplaced : TableSetOutcome::Restored;
            if (i > 0) result.message += "\r\n\r\nThe tables already replaced were put back.";
        } else {
            // The journal stays: the next start tries the restore again
            // from the copies; the staged tables are not needed for that.
            for (std::size_t k = i; k < stages.size(); ++k) steps.removeTable(journal.tables[k].staged);
            result.outcome = restored ? TableSetOutcome::Restored : TableSetOutcome::RestoreFailed;
            result.keptFolder = folder;
            if (!restored) result.message += "\r\n\r\n" + options.restoreFailureMessage + "\r\n" + paths::shown(folder);
            // The copies stay for the journal; the records of them go, so
            // that only the journal decides about them.
        }
        return result;
    }
    result.outcome = TableSetOutcome::Replaced;
    for (std::size_t i = 0; i < stages.size(); ++i)
        if (stages[i].known) *stages[i].known = written[i];
    if (!cleanUp(stages.size())) result.keptFolder = folder;
    return result;
}

}  // namespace tarvo

#include "foundation/table_set.h"

#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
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

namespace {

// One go at the replace, made while the save locks of the tables are held
// (changed_elsewhere.h): its journal, staged tables, roll-back copies and
// the exclusive opens of the live tables. When the last look finds a table
// saved elsewhere meanwhile, the go is dropped whole before the user is
// asked; a Yes makes a new one from the tables as they then stand.
class SetReplace {
public:
    SetReplace(const std::vector<TableStage>& stages, const std::vector<paths::Path>& targets,
               const TableSetOptions& options, FileSteps& steps, TableSetResult& result)
        : stages_(stages),
          targets_(targets),
          options_(options),
          steps_(steps),
          result_(result),
          privateFolder_(options.rollbackFolder.empty()),
          folder_(options.rollbackFolder) {}
    SetReplace(const SetReplace&) = delete;
    SetReplace& operator=(const SetReplace&) = delete;
    ~SetReplace() {
        live_.clear();
        if (guarded_) {
            if (marker_ >= 0) ::close(marker_);
            owned::clearIntent(folder_ / owned::kFolderMarker);
        }
    }

    // Journal, staged tables and roll-back copies, then the live tables
    // held; false with the message in the result, nothing left behind.
    bool prepare();
    // Drops what prepare made, the live tables let go first.
    void drop() {
        live_.clear();
        cleanUp(0);
    }
    // The renames, with `written` the versions put in place; a failure
    // restores what was replaced (the result says how it ended). `lastLook`
    // runs just before the first rename; a no drops the go whole.
    bool replace(std::vector<std::optional<files::FileIdentity>>& written, const files::BeforeRename& lastLook);

private:
    void unmark();
    bool cleanUp(std::size_t stagedFrom);

    const std::vector<TableStage>& stages_;
    const std::vector<paths::Path>& targets_;
    const TableSetOptions& options_;
    FileSteps& steps_;
    TableSetResult& result_;
    const bool privateFolder_;
    paths::Path folder_;
    OwnedNames records_;
    ReplaceJournal journal_;
    std::optional<JournalHold> held_;
    int marker_ = -1;
    bool guarded_ = false;  // the marker is closed and its record cleared at the end
    std::vector<bool> hadLive_;
    // The live tables open exclusively from the last look to the renames.
    std::vector<dbf::Table> live_;
};

void SetReplace::unmark() {
    if (privateFolder_) {
        steps_.removeFolder(folder_);
        if (marker_ >= 0) ::close(marker_);
    } else {
        owned::removeFolderMark(folder_, marker_);
    }
    marker_ = -1;
}

// Drops what the replace wrote (staged tables, copies, a private folder)
// and the journal; false when something stayed.
bool SetReplace::cleanUp(std::size_t stagedFrom) {
    journal_.phase = ReplaceJournal::Phase::Cleanup;
    bool all = held_->write(journal_);
    for (std::size_t i = stagedFrom; i < journal_.tables.size(); ++i) steps_.removeTable(journal_.tables[i].staged);
    for (const auto& t : journal_.tables)
        if (!t.copy.empty() && !steps_.removeTable(t.copy)) all = false;
    if (all && privateFolder_ && !steps_.removeFolder(folder_)) all = false;
    if (all && !privateFolder_) unmark();
    // The journal goes last: while it is there, the next start finishes
    // the clean-up.
    if (all) held_->remove();
    return all;
}

bool SetReplace::prepare() {
    // Every name the replace will use is made before anything is written,
    // so the journal can name them all: a crash at any point leaves a
    // journal that the next start follows (replace_journal.h). Each name is
    // in the program's record before it is made, and made exclusively: what
    // the journal and the records name is the program's own, never a file
    // that was there before (a user's table kept in a named work folder).
    std::error_code ec;
    fs::create_directories(paths::dataRoot().fs(), ec);  // the journal's folder
    if (privateFolder_) {
        // A folder of that name that is already there is not ours to use.
        do folder_ = paths::join(paths::dataRoot(), privateRollbackName(g_counter.fetch_add(1)));
        while (fs::exists(fs::symlink_status(folder_.fs(), ec)));
    }
    // The journal names every path whole: the next start acts only on
    // absolute paths without "." or ".." steps.
    folder_ = absoluteOf(folder_);
    if (privateFolder_) records_.add(folder_, owned::Kind::Folder);
    journal_.pid = static_cast<long>(::getpid());
    journal_.folder = folder_;
    journal_.privateFolder = privateFolder_;
    // The roll-back folder is made first, with the program's marker inside,
    // held for the whole replace: a journal acts only on a folder that
    // carries it, and a folder without it is never taken for ours.
    if (privateFolder_) {
        marker_ = owned::makeOwnedFolder(folder_, journal_.pid);
    } else {
        fs::create_directories(folder_.fs(), ec);
        marker_ = owned::markFolder(folder_, journal_.pid);
    }
    // The staged tables beside the files they replace, each made empty
    // under a name of its own. The roll-back copies (a missing live table
    // has none) keep the tables' names in a private folder, which the
    // replace made afresh; a named folder may hold tables of those names
    // that the user keeps there, so a copy there is made under its own.
    hadLive_.assign(stages_.size(), false);
    std::string unclaimed;
    for (std::size_t i = 0; marker_ >= 0 && unclaimed.empty() && i < stages_.size(); ++i) {
        const paths::Path live = absoluteOf(paths::resolve(stages_[i].live));
        hadLive_[i] = fileExists(targets_[i]);
        const paths::Path staged = records_.claimTable(targets_[i].parent(), targets_[i]);
        if (staged.empty()) {
            const std::string why = files::errnoText(errno);
            unclaimed = stages_[i].failureMessage + "\r\n\r\n" + paths::shown(targets_[i].parent()) + ": " + why;
            break;
        }
        paths::Path copy;
        if (hadLive_[i] && privateFolder_) {
            copy = folder_ / live.name();
        } else if (hadLive_[i] && (copy = records_.claimTable(folder_, live)).empty()) {
            const std::string why = files::errnoText(errno);
            unclaimed = options_.backupFailureMessage + "\r\n\r\n" + paths::shown(folder_) + ": " + why;
        }
        journal_.tables.push_back({live, staged, copy});
    }
    // The journal is held (its writer lock) for the whole replace: a start
    // meanwhile sees that its writer still runs.
    held_.emplace(newJournalPath());
    if (marker_ < 0 || !unclaimed.empty() || !held_->write(journal_)) {
        // Removes the empty tables made above, which nothing names yet.
        for (const auto& t : journal_.tables) {
            fs::remove(t.staged.fs(), ec);
            if (!privateFolder_ && !t.copy.empty()) fs::remove(t.copy.fs(), ec);
        }
        if (!unclaimed.empty()) {
            unmark();
            result_.message = unclaimed;
            return false;
        }
        // The folder named is the one that refused: the roll-back folder's
        // (or the data root, where a private one is made), else the
        // journal's, which may be another.
        const paths::Path where =
            marker_ < 0 ? (privateFolder_ ? paths::dataRoot() : folder_) : held_->path().parent();
        if (marker_ >= 0) unmark();
        result_.message = options_.backupFailureMessage;
        if (!where.empty()) result_.message += "\r\n\r\nThe folder " + paths::shown(where) + " is not writable.";
        return false;
    }
    guarded_ = true;

    // 1. Staging: nothing live is touched.
    for (std::size_t i = 0; i < stages_.size(); ++i) {
        const TableStage& stage = stages_[i];
        const paths::Path& staged = journal_.tables[i].staged;
        std::string own;
        std::string checked;
        const bool built = stage.build(steps_, staged, own);
        if (!built || !checkTable(staged, stage.expectedRecords, checked)) {
            result_.message = own.empty() ? stage.failureMessage : own;
            if (own.empty() && !checked.empty())
                result_.message += "\r\n\r\n" + paths::shown(stage.live.name()) + ": " + checked;
            // A step that failed says why (a full disk): named with the
            // table it was writing, in the folder it was written to.
            if (own.empty() && !built && !steps_.lastFailure().empty())
                result_.message += "\r\n\r\n" + paths::shown(targets_[i]) + ": " + steps_.lastFailure();
            cleanUp(0);
            return false;
        }
    }

    // 2. Roll-back copies of the live tables (a missing live table has none
    // and is removed again on a roll-back).
    // A refusal names the table and the folder its copy was to go into.
    bool copied = steps_.makeFolder(folder_);
    std::string copyFailure;
    if (!copied)
        copyFailure = paths::shown(folder_) + (steps_.lastFailure().empty() ? "" : ": " + steps_.lastFailure());
    for (std::size_t i = 0; copied && i < stages_.size(); ++i) {
        if (!hadLive_[i]) continue;
        if (!steps_.copyTable(targets_[i], journal_.tables[i].copy)) {
            copied = false;
            copyFailure = paths::shown(stages_[i].live.name()) + " could not be copied into " +
                          paths::shown(journal_.tables[i].copy.parent());
            if (!steps_.lastFailure().empty()) copyFailure += ": " + steps_.lastFailure();
        }
    }
    if (!copied) {
        result_.message = options_.backupFailureMessage;
        if (!copyFailure.empty()) result_.message += "\r\n\r\n" + copyFailure;
        cleanUp(0);
        return false;
    }

    // The live tables are held from here to their renames, as a single
    // table's save holds it: no other program opens one of them half way
    // through the set, nor writes into one after its last look. (The
    // staging above read them, which an exclusive open of this process
    // would have refused.) A file the table layer cannot open as a table
    // at all is no table another program writes into: it is replaced as
    // it stands.
    for (std::size_t i = 0; i < stages_.size(); ++i) {
        if (!hadLive_[i]) continue;
        dbf::Table t;
        if (t.open(targets_[i], dbf::Share::Exclusive, dbf::Access::ReadOnly)) {
            live_.push_back(std::move(t));
        } else if (t.status().caption == dbf::kTableInUse) {
            result_.message = stages_[i].failureMessage + "\r\n\r\n" + paths::shown(stages_[i].live.name()) + ": " +
                              t.status().description;
            drop();
            return false;
        }
    }
    return true;
}

bool SetReplace::replace(std::vector<std::optional<files::FileIdentity>>& written,
                         const files::BeforeRename& lastLook) {
    // The versions this replace puts in place, which the next save
    // compares with.
    for (std::size_t i = 0; i < stages_.size(); ++i) {
        if (!stages_[i].known) continue;
        written[i] = files::fileIdentity(journal_.tables[i].staged);
        if (!written[i]) {
            result_.message = stages_[i].failureMessage + "\r\n\r\n" + paths::shown(stages_[i].live.name()) +
                              ": The table could not be read: " + files::errnoText(errno);
            drop();
            return false;
        }
    }

    // 3. Replacement in order; a failure restores what was replaced.
    journal_.phase = ReplaceJournal::Phase::Replacing;
    if (!held_->write(journal_)) {
        result_.message = options_.backupFailureMessage;
        drop();
        return false;
    }
    // Everything is made and flushed: the live tables are looked at once
    // more, so that on a share whose locks do not work only the renames are
    // left for another computer's save to slip into.
    if (lastLook && !lastLook()) {
        drop();
        return false;
    }
    for (std::size_t i = 0; i < stages_.size(); ++i) {
        if (steps_.renameTable(journal_.tables[i].staged, targets_[i])) continue;
        live_.clear();
        // The message names the step that failed: putting this table in
        // place, and the system's reason.
        const std::string file = paths::shown(stages_[i].live.name());
        result_.message = "The new " + file + " could not replace the old one";
        result_.message += steps_.lastFailure().empty() ? "." : ": " + steps_.lastFailure();
        journal_.phase = ReplaceJournal::Phase::RollingBack;
        bool restored = held_->write(journal_);
        for (std::size_t k = 0; restored && k < i; ++k) {
            const bool back = hadLive_[k] ? steps_.copyTable(journal_.tables[k].copy, targets_[k])
                                          : steps_.removeTable(targets_[k]);
            if (!back) restored = false;
        }
        if (restored && cleanUp(i)) {
            result_.outcome = i == 0 ? TableSetOutcome::NotReplaced : TableSetOutcome::Restored;
            if (i > 0) result_.message += "\r\n\r\nThe tables already replaced were put back.";
        } else {
            // The journal stays: the next start tries the restore again
            // from the copies; the staged tables are not needed for that.
            for (std::size_t k = i; k < stages_.size(); ++k) steps_.removeTable(journal_.tables[k].staged);
            result_.outcome = restored ? TableSetOutcome::Restored : TableSetOutcome::RestoreFailed;
            result_.keptFolder = folder_;
            if (!restored)
                result_.message += "\r\n\r\n" + options_.restoreFailureMessage + "\r\n" + paths::shown(folder_);
            // The copies stay for the journal; the records of them go, so
            // that only the journal decides about them.
        }
        return false;
    }
    live_.clear();
    result_.outcome = TableSetOutcome::Replaced;
    if (!cleanUp(stages_.size())) result_.keptFolder = folder_;
    return true;
}

}  // namespace

TableSetResult replaceTableSet(const std::vector<TableStage>& stages, const TableSetOptions& options,
                               FileSteps& steps) {
    TableSetResult result;

    // A table reached through a link is replaced where the link points: the
    // link stays, and a shared table gets the new data. The staged table
    // and the rename go beside that file.
    std::vector<paths::Path> targets;
    std::vector<SavedFile> saved;
    for (const TableStage& stage : stages) {
        const std::optional<paths::Path> target = files::resolved(paths::resolve(stage.live));
        if (!target) {
            const int err = errno;
            result.message =
                stage.failureMessage + "\r\n\r\n" + paths::shown(stage.live.name()) + ": " + files::errnoText(err);
            return result;
        }
        targets.push_back(*target);
        saved.push_back({*target, paths::shown(stage.live.name()), stage.known});
    }

    // A folder the user may not write to refuses the save before anything
    // is written, and says so (the failing step would only say "could not").
    for (const paths::Path& target : targets)
        if (const auto refused = folderNotWritableText(target)) {
            result.message = *refused;
            return result;
        }

    // The one road of a save over files read earlier: every table asked
    // about with nothing held, then the save locks of all of them, the
    // staging, the live tables held and looked at once more, the renames.
    std::unique_ptr<SetReplace> go;
    SaveSteps save;
    save.hold = [&] {
        go = std::make_unique<SetReplace>(stages, targets, options, steps, result);
        if (go->prepare()) return true;
        go.reset();
        return false;
    };
    save.letGo = [&] {
        go->drop();
        go.reset();
    };
    save.write = [&](std::vector<std::optional<files::FileIdentity>>& written, const files::BeforeRename& lastLook) {
        const bool replaced = go->replace(written, lastLook);
        go.reset();
        return replaced;
    };
    std::size_t concerned = 0;
    switch (saveOverKnown(saved, kKeepEditorChanges, nullptr, save, &concerned)) {
    case GuardedSave::Written:
    case GuardedSave::NotWritten:
        break;
    case GuardedSave::Kept:
        result.keptOther = true;
        break;
    case GuardedSave::Busy:
        result.busy = true;
        break;
    case GuardedSave::CannotTell:
        result.message = stages[concerned].failureMessage + "\r\n\r\n" + saved[concerned].name +
                         ": The table could not be read: " + files::errnoText(errno);
        break;
    case GuardedSave::LockFailed:
        result.message = stages[concerned].failureMessage + "\r\n\r\n" + saved[concerned].name +
                         ": " + saveLockFailureText("The table", saved[concerned].file, errno);
        break;
    }
    return result;
}

}  // namespace tarvo

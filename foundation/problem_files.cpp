#include "foundation/problem_files.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "foundation/changed_elsewhere.h"
#include "foundation/files.h"
#include "foundation/messages.h"
#include "foundation/problem_file.h"
#include "foundation/problem_model.h"
#include "foundation/tables.h"
#include "foundation/text_helpers.h"
#include "platform/files/atomic_write.h"
#include "platform/files/file_identity.h"
#include "platform/files/file_io.h"
#include "platform/files/resolve.h"
#include "platform/paths/paths.h"

namespace tarvo {
namespace fs = std::filesystem;

namespace {

// What keeps the edits when a save or a copy leaves another computer's
// version in place.
const char* const kKeepOpenProblem = "Your changes stay open in the program: Save As writes them into another file.";

paths::Path absoluteOf(const paths::Path& path) {
    const std::optional<paths::Path> found = files::resolved(path);
    return found ? *found : path;
}

// Reads the owner-write bit the way the attribute helper does (root's
// right to write anyway does not count: the mark is the user's wish).
bool markedReadOnly(const paths::Path& path) {
    std::error_code ec;
    const fs::perms p = fs::status(path.fs(), ec).permissions();
    return !ec && (p & fs::perms::owner_write) == fs::perms::none;
}

}  // namespace


bool isProblemFileName(const std::string& name) {
    return name.size() >= 4 && TRUPPERQO(std::string_view(name).substr(name.size() - 4)) == ".VQD";
}

bool sameFile(const paths::Path& a, const paths::Path& b) {
    if (a.isBlank() || b.isBlank()) return false;
    return sameResolvedFile(paths::resolve(a), paths::resolve(b));
}

bool sameResolvedFile(const paths::Path& ra, const paths::Path& rb) {
    if (ra.isBlank() || rb.isBlank()) return false;
    std::error_code ec;
    if (fs::exists(ra.fs(), ec) && fs::exists(rb.fs(), ec)) {
        const bool same = fs::equivalent(ra.fs(), rb.fs(), ec);
        if (!ec) return same;
    }
    return absoluteOf(ra) == absoluteOf(rb);
}

bool problemOpen() { return tableServers().GOPROBSERVER != nullptr; }

paths::Path openProblemPath() {
    const auto& server = tableServers().GOPROBSERVER;
    return server ? server->path() : paths::Path();
}

bool problemChanged() {
    const ChangedFlags flags = changedFlagsNow();
    return std::find(flags.begin(), flags.end(), true) != flags.end();
}

void clearChangedFlags() { setChangedFlags({}); }

std::optional<int> problemFileAway(const paths::Path& path) {
    const int err = files::readFailure(path);
    if (err == 0 || !files::isAwayError(err)) return std::nullopt;
    return err;
}

bool DATAFOPEN(const paths::Path& path, ui::Owner owner) {
    auto& slot = tableServers().GOPROBSERVER;
    slot.reset();
    tableServers().problemAsRead.reset();
    tableServers().problemFolder.reset();
    // Taken before the open: a save from elsewhere between the two makes a
    // later save ask once too often, never write over it unasked.
    std::optional<files::FileIdentity> read = files::fileIdentity(path);
    std::optional<files::FolderIdentity> folder = files::folderIdentity(path.parent());
    auto server = std::make_unique<DBSERVERR>(path, true, false, "DBFCDX");
    const dbf::Status& st = server->status();
    if (!server->isOpen() || !st.ok() || server->isReadOnly()) {
        std::string error = st.description.empty() ? st.caption : st.description;
        if (error.empty() && server->isReadOnly()) error = "the file can only be read";
        ERRMESS(owner, std::nullopt, "Error while opening file " + paths::shown(path.name()) + " : " + error);
        return false;
    }
    // The problem is now this file's, in its layout (read anew by the
    // reader, or written there from the model by a Save As).
    model().layoutRead = server->structure();
    slot = std::move(server);
    tableServers().problemAsRead = std::move(read);
    tableServers().problemFolder = std::move(folder);
    return true;
}

void closeProblemServer() {
    tableServers().GOPROBSERVER.reset();
    tableServers().problemAsRead.reset();
    tableServers().problemFolder.reset();
}

void STOKLIST() { STOKARRAY(); }

bool ESKIDDONUSTUR(const paths::Path& path, ui::Owner owner) {
    // The conversion reads and writes the file itself; the shared open of
    // the problem server must not stand in its way.
    closeProblemServer();
    if (!RMDATAFOPEN()) return false;
    TableServers& s = tableServers();
    if (!BMDATAFOPEN()) {
        s.GORMSERVER.reset();
        return false;
    }
    const bool ok = convertOldProblemFile(path, *s.GORMSERVER, *s.GOBMDESCSERVER, owner);
    s.GORMSERVER.reset();
    s.GOBMDESCSERVER.reset();
    return ok;
}

namespace {

// The open file is missing from the very folder it was opened in, which is
// still there and readable: another program or computer removed or renamed
// it. (A stick's mount point left empty is another folder.)
bool problemFileGone(const paths::Path& path) {
    if (files::readFailure(path) != ENOENT) return false;
    const std::optional<files::FolderIdentity> folder = files::folderIdentity(path.parent());
    return folder && folder == tableServers().problemFolder;
}

}  // namespace

SaveFailure saveProblemThroughCopy(ui::Owner owner) {
    auto& slot = tableServers().GOPROBSERVER;
    if (!slot) return SaveFailure::NoProblem;
    if (!problemChanged()) return SaveFailure::None;
    const paths::Path path = slot->path();
    const std::string name = paths::shown(path.name());
    // A folder that is away, or a file gone from it, fails every step of the
    // save: the user reads that cause, and what keeps the work, rather than
    // the step that failed.
    auto away = [&]() -> std::optional<SaveFailure> {
        const std::optional<int> err = problemFileAway(path);
        if (!err) return std::nullopt;
        const SaveFailure why = problemFileGone(path) ? SaveFailure::Gone : SaveFailure::Away;
        ERRMESS(owner, std::nullopt, saveFailureText(why, path, files::errnoText(*err)));
        return why;
    };
    if (const auto why = away()) return *why;
    // A problem reached through a symbolic link is saved where the link
    // points: the new file is written beside that file and renamed over it,
    // so the link stays a link.
    const std::optional<paths::Path> followed = files::resolved(path);
    if (!followed) {
        const int err = errno;
        ERRMESS(owner, std::nullopt, saveFailureText(SaveFailure::Copy, path, files::errnoText(err)));
        return SaveFailure::Copy;
    }
    const paths::Path& file = *followed;
    if (markedReadOnly(path)) {
        ERRMESS(owner, std::nullopt, saveFailureText(SaveFailure::ReadOnly, path));
        return SaveFailure::ReadOnly;
    }
    // The new file is written beside the file: a folder this user may not
    // write to is named as the cause.
    if (const auto refused = folderNotWritableText(file)) {
        ERRMESS(owner, std::nullopt, *refused + "\n\n" + name + " is left as it was.");
        return SaveFailure::Copy;
    }
    // The file is written in the layout it was read in (another program's
    // wider fields kept), or not at all: a column this program does not
    // know would be lost, so the save is refused before it asks or takes
    // anything.
    const std::vector<dbf::FieldDef> found = model().layoutRead;
    if (const ProblemLayout layout = keptProblemLayout(found, found); !layout.refusal.empty()) {
        ERRMESS(owner, std::nullopt, layoutRefusalText(path, layout.refusal));
        return SaveFailure::Write;
    }
    const ChangedFlags kept = changedFlagsNow();
    // What failed, told once nothing is held: the save lock is let go before
    // any box, so that another computer's save never waits on this one's
    // message. `told` is the writer's own message, else the program's text
    // names `why` with `cause`, the system's or the table layer's reason.
    struct Failure {
        SaveFailure why = SaveFailure::None;
        std::string cause;
        std::string told;
    } failed;
    auto tellFailure = [&]() {
        setChangedFlags(kept);
        if (!failed.told.empty()) {
            ERRMESS(owner, std::nullopt, failed.told);
            return failed.why;
        }
        // The folder may have gone in the middle of the save.
        if (const auto gone = away()) return *gone;
        ERRMESS(owner, std::nullopt, saveFailureText(failed.why, path, failed.cause));
        return failed.why;
    };
    // The problem is written whole from the model, as Save As writes it:
    // after a Yes over another computer's version the file is this
    // program's version, never that version with this one's changed parts
    // written into it. The new file is made under the writer's recorded
    // temporary name beside the file, with its mode; it goes again however
    // the save ends before its rename, and a kill leaves it to the next
    // start. The save lock is held from the look under it to the rename,
    // so that a save from elsewhere in between is asked about; and the file
    // is looked at once more with the new one whole and flushed, just
    // before the rename, which on a share whose locks do not work still
    // finds another computer's save.
    bool reopened = true;
    std::optional<files::FileIdentity> known = tableServers().problemAsRead;
    const GuardedSave saved = saveOverKnown(
        file, name, known, kKeepOpenProblem, owner,
        [&](const files::BeforeRename& lastLook) -> std::optional<files::FileIdentity> {
            files::StagedFile staged(file);
            if (!staged.ok()) {
                failed = {SaveFailure::Copy, staged.why(), {}};
                return std::nullopt;
            }
            const WholeProblemWrite whole = writeWholeProblem(staged.temp(), path, found);
            if (!whole.ok()) {
                // A model the writer refused is told in its words; a table
                // that failed, by the save's, with the reason.
                const bool written = whole.failed == WholeProblemWrite::Step::Write;
                failed = {written ? SaveFailure::Write : SaveFailure::Copy, whole.cause,
                          whole.cause.empty() ? whole.told : std::string()};
                return std::nullopt;
            }
            // The version this save puts in place, which the next save compares with.
            std::optional<files::FileIdentity> written = files::fileIdentity(staged.temp());
            if (!written) {
                const int err = errno;
                failed = {SaveFailure::Copy, staged.naming(files::errnoText(err)), {}};
                return std::nullopt;
            }
            // The problem server follows the file: closed before the rename,
            // opened again on the new file.
            slot.reset();
            const bool replaced = staged.commit(lastLook);
            if (!replaced && !staged.stopped()) failed = {SaveFailure::Replace, staged.why(), {}};
            slot = std::make_unique<DBSERVERR>(path, true, false, "DBFCDX");
            reopened = slot->isOpen() && slot->status().ok();
            if (!reopened) slot.reset();
            else if (replaced) model().layoutRead = slot->structure();
            return replaced ? written : std::nullopt;
        });
    switch (saved) {
    case GuardedSave::Written:
        // The file holds the model whole: nothing is left to save.
        tableServers().problemAsRead = known;
        clearChangedFlags();
        if (reopened) return SaveFailure::None;
        ERRMESS(owner, std::nullopt, saveFailureText(SaveFailure::Reopen, path));
        return SaveFailure::Reopen;
    case GuardedSave::NotWritten:
        return tellFailure();
    case GuardedSave::Kept:
        return SaveFailure::ChangedElsewhere;
    case GuardedSave::Busy:
        return SaveFailure::Busy;
    case GuardedSave::CannotTell:
        failed = {SaveFailure::Copy, files::errnoText(errno), {}};
        return tellFailure();
    case GuardedSave::LockFailed:
        failed = {SaveFailure::Copy, saveLockFailureText("The problem file", file, errno), {}};
        return tellFailure();
    }
    return tellFailure();
}

std::string saveFailureText(SaveFailure failure, const paths::Path& path, const std::string& cause) {
    const std::string name = paths::shown(path.name());
    switch (failure) {
    case SaveFailure::ReadOnly:
        return name + " file is read-only; the changes have not been saved...";
    case SaveFailure::Copy:
    case SaveFailure::Write:
    case SaveFailure::Replace:
        return "The problem file could not be saved!\n\n" + name + " is left as it was." +
               (cause.empty() ? std::string() : "\n\nError: " + cause);
    case SaveFailure::Reopen:
        return "Error while opening file " + name + " : the saved file could not be opened again.";
    case SaveFailure::Gone:
        return "The problem file could not be saved!\n\n" + name + " is no longer in its folder:\n" +
               paths::shown(path.parent()) +
               "\n\nAnother program or computer has removed it or given it another name. The changes are kept "
               "in the program: save them with Save As, under this name or another.";
    case SaveFailure::Away:
        return "The problem file could not be saved!\n\n" + name + " can no longer be read in its folder:\n" +
               paths::shown(path.parent()) + (cause.empty() ? std::string() : "\n\nError: " + cause) +
               "\n\nThe stick or the network share that holds this folder may have been removed or be offline. "
               "The changes are kept in the program: put the stick back (or connect the share again) and save, "
               "or save them into another folder with Save As.";
    default:
        return {};
    }
}

ProblemTarget lookAtProblemTarget(const paths::Path& path) {
    ProblemTarget target{lookAtCopyTarget(path), {}};
    if (target.taken) target.fields = problemFileFields(paths::resolve(path));
    return target;
}

bool copyProblemTo(const paths::Path& target, ui::Owner owner) {
    return copyProblemTo(lookAtProblemTarget(target), owner);
}

bool copyProblemTo(const ProblemTarget& target, ui::Owner owner) {
    if (!problemOpen()) return false;
    // A target that is a symbolic link gets the copy where it points.
    const std::optional<paths::Path> followed = files::resolved(paths::resolve(target.path));
    if (!followed) {
        // A folder on the way that cannot be searched says only "Permission
        // denied": the user reads which folder the file was to go into.
        const int err = errno;
        ERRMESS(owner, std::nullopt,
                paths::shown(target.path.name()) + " file could not be created...\r\n\r\nFolder: " +
                    paths::shown(target.path.parent()) + "\r\nError: " + files::errnoText(err));
        return false;
    }
    const paths::Path& file = *followed;
    const std::string name = paths::shown(file.name());
    // The copy is the program's own business: the user reads the file
    // chosen and its folder, never the copy's name.
    auto notCreated = [&](const std::string& cause) {
        ERRMESS(owner, std::nullopt,
                name + " file could not be created...\r\n\r\nFolder: " + paths::shown(file.parent()) +
                    "\r\nError: " + cause);
        return false;
    };
    auto notWritten = [&](const std::string& cause) {
        ERRMESS(owner, std::nullopt,
                "Failed to transfer data to file saved differently...\r\n\r\n" + paths::shown(file) +
                    " was not written; nothing else was changed." +
                    (cause.empty() ? std::string() : "\r\n\r\nError: " + cause));
        return false;
    };
    // The copy is made under the writer's recorded temporary name beside
    // the file it replaces, with that file's mode; it goes again however
    // this copy ends before its rename, and a kill leaves it to the next
    // start. The model is the problem as the user sees it, saved or not:
    // the copy is written from it whole, as a save writes the open file, and
    // never reads the open file, which may be on a stick pulled out. The
    // open file stays as it was last saved, and so do the changed flags,
    // which speak of it. It is written and renamed under the save lock of
    // the file, as a save is, and told once the lock is let go.
    using Step = WholeProblemWrite::Step;
    WholeProblemWrite whole;
    std::string cause;
    bool madeMeanwhile = false;
    std::optional<files::FileIdentity> known = target.agreed;
    SaveSteps steps;
    // A name free when it was chosen is looked at again last of all: a file
    // another program made there meanwhile is never written over unasked.
    auto madeThere = [&] {
        std::error_code ec;
        if (target.taken || !fs::exists(file.fs(), ec)) return false;
        madeMeanwhile = true;
        return true;
    };
    steps.write = [&](std::vector<std::optional<files::FileIdentity>>& written, const files::BeforeRename& lastLook) {
        if (madeThere()) return false;
        files::StagedFile staged(file);
        // In the layout the problem was read in; a file written over keeps
        // no column of its own the program does not know.
        whole = staged.ok() ? writeWholeProblem(staged.temp(), file, target.fields)
                            : WholeProblemWrite{Step::Create, staged.why(), {}};
        if (!whole.ok()) return false;
        written[0] = files::fileIdentity(staged.temp());
        if (!written[0]) {
            cause = staged.naming(files::errnoText(errno));
            return false;
        }
        if (staged.commit([&] { return !madeThere() && lastLook(); })) return true;
        if (!staged.stopped()) cause = staged.naming(staged.why());
        return false;
    };
    switch (saveOverKnown({{file, name, target.taken ? &known : nullptr}}, kKeepOpenProblem, owner, steps)) {
    case GuardedSave::Written:
        return true;
    case GuardedSave::Kept:
    case GuardedSave::Busy:
        return false;
    case GuardedSave::CannotTell:
        return notWritten(files::errnoText(errno));
    case GuardedSave::LockFailed: {
        const std::string why = saveLockFailureText("The problem file", file, errno);
        return target.taken ? notWritten(why) : notCreated(why);
    }
    case GuardedSave::NotWritten:
        break;
    }
    if (madeMeanwhile) {
        ERRMESS(owner, std::nullopt,
                name + " has been made by another program or computer since its name was chosen.\r\n\r\n"
                       "Nothing has been written over it: Save As again to write over it, or choose another name.");
        return false;
    }
    switch (whole.failed) {
    case Step::Create:
        return notCreated(whole.cause);
    case Step::Open:
        ERRMESS(owner, std::nullopt,
                "File saved differently did not open...\r\n\r\nNow I will delete this file. Then try again later!");
        return false;
    case Step::Write:
        ERRMESS(owner, std::nullopt, whole.told);
        return false;
    case Step::Close:
        return notWritten(whole.cause);
    case Step::Done:
        break;
    }
    return notWritten(cause);
}

paths::Path freeProblemName(const paths::Path& file) {
    const auto taken = [](const paths::Path& name) {
        std::error_code ec;
        return fs::exists(fs::symlink_status(paths::resolve(name).fs(), ec));
    };
    if (!taken(file)) return file;
    // A folder of ten thousand copies of one problem is no folder a user
    // keeps: past that the user names the copy.
    for (int n = 2; n < 10000; ++n) {
        const paths::Path copy = file.withName(file.stem() + "_" + std::to_string(n) + file.extension());
        if (!taken(copy)) return copy;
    }
    return file.parent();
}

paths::Path saveAsTarget(const paths::Path& chosen, int filterIndex) {
    // The chosen name is cleaned as a text (UTF-8), a backslash in it as
    // any other sign a name must not hold; its folder stays as it is.
    const std::string name = chosen.name();
    const std::string cleaned = paths::upperTurkishName(CHRCONT(SFILEBASE(name)));
    if (trimBlanks(cleaned + SFILEEXT(name)).empty()) return {};
    return chosen.withName(cleaned + (filterIndex == 1 ? ".VQD" : ".NQF"));
}

}  // namespace tarvo

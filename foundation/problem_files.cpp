#include "foundation/problem_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <vector>
#include <filesystem>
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
#include "platform/files/owned_files.h"
#include "platform/files/resolve.h"
#include "platform/paths/paths.h"

namespace tarvo {
namespace fs = std::filesystem;

namespace {

// The ten changed flags, so that a failed save can put them back.
std::array<bool*, 10> changedFlags() {
    ProblemModel& m = model();
    return {&m.GLYMCHANGED,   &m.GLSTOKCHANGED,   &m.GLBMCHANGED,     &m.GLBMOCHANGED,
            &m.GLYMGCHANGED,  &m.GLYMKCHANGED,    &m.GLAMATCHANGED,   &m.GLYMGMATCHANGED,
            &m.GLYMKMATCHANGED, &m.GLPRMCHANGED};
}

std::array<bool, 10> readFlags() {
    std::array<bool, 10> kept{};
    const auto flags = changedFlags();
    for (std::size_t i = 0; i < flags.size(); ++i) kept[i] = *flags[i];
    return kept;
}

void restoreFlags(const std::array<bool, 10>& kept) {
    const auto flags = changedFlags();
    for (std::size_t i = 0; i < flags.size(); ++i) *flags[i] = kept[i];
}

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
    for (bool* f : changedFlags())
        if (*f) return true;
    return false;
}

void clearChangedFlags() { restoreFlags({}); }

std::optional<int> problemFileAway(const paths::Path& path) {
    const int err = files::readFailure(path);
    if (err == 0 || !files::isAwayError(err)) return std::nullopt;
    return err;
}

bool DATAFOPEN(const paths::Path& path, ui::Owner owner) {
    auto& slot = tableServers().GOPROBSERVER;
    slot.reset();
    tableServers().problemAsRead.reset();
    // Taken before the open: a save from elsewhere between the two makes a
    // later save ask once too often, never write over it unasked.
    std::optional<files::FileIdentity> read = files::fileIdentity(path);
    auto server = std::make_unique<DBSERVERR>(path, true, false, "DBFCDX");
    const dbf::Status& st = server->status();
    if (!server->isOpen() || !st.ok() || server->isReadOnly()) {
        std::string error = st.description.empty() ? st.caption : st.description;
        if (error.empty() && server->isReadOnly()) error = "the file can only be read";
        ERRMESS(owner, std::nullopt, "Error while opening file " + paths::shown(path.name()) + " : " + error);
        return false;
    }
    slot = std::move(server);
    tableServers().problemAsRead = std::move(read);
    return true;
}

void closeProblemServer() {
    tableServers().GOPROBSERVER.reset();
    tableServers().problemAsRead.reset();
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

// The bytes of `source` written into the open file `fd`; false when they
// could not be, `why` then holding the system's reason.
bool copyInto(const paths::Path& source, int fd, std::string& why) {
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        why = files::errnoText(errno);
        return false;
    }
    bool ok = true;
    std::vector<char> buf(1 << 16);
    for (std::uint64_t at = 0; ok;) {
        const ssize_t n = ::read(in, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = files::writeAt(fd, buf.data(), static_cast<std::size_t>(n), at);
        at += static_cast<std::uint64_t>(n);
    }
    if (!ok) why = files::errnoText(errno != 0 ? errno : EIO);
    ::close(in);
    return ok;
}

}  // namespace

SaveFailure saveProblemThroughCopy(ui::Owner owner) {
    auto& slot = tableServers().GOPROBSERVER;
    if (!slot) return SaveFailure::NoProblem;
    if (!problemChanged()) return SaveFailure::None;
    const paths::Path path = slot->path();
    // A folder that is away fails every step of the save: the user reads
    // that cause, and what keeps the work, rather than the step that failed.
    auto away = [&] {
        const std::optional<int> err = problemFileAway(path);
        if (err) ERRMESS(owner, std::nullopt, saveFailureText(SaveFailure::Away, path, files::errnoText(*err)));
        return err.has_value();
    };
    if (away()) return SaveFailure::Away;
    // A problem reached through a symbolic link is saved where the link
    // points: the copy is written beside that file and renamed over it, so
    // the link stays a link.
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
    // The copy is written beside the file: a folder this user may not
    // write to is named as the cause.
    if (const auto refused = folderNotWritableText(file)) {
        ERRMESS(owner, std::nullopt, *refused + "\n\n" + paths::shown(path.name()) + " is left as it was.");
        return SaveFailure::Copy;
    }
    const std::array<bool, 10> kept = readFlags();
    // `cause` is the system's or the table layer's reason; the writer of
    // the sections has shown its own failure already (`shown`).
    auto fail = [&](SaveFailure why, const std::string& cause, bool shown = false) {
        restoreFlags(kept);
        if (shown) return why;
        // The folder may have gone in the middle of the save.
        if (away()) return SaveFailure::Away;
        ERRMESS(owner, std::nullopt, saveFailureText(why, path, cause));
        return why;
    };
    // Whatever the problem server still buffers must be in the file we copy.
    slot->commit();
    // The version of the file this save may write over: the one the program
    // read or last wrote, or the one the user has agreed to write over.
    std::optional<files::FileIdentity> known = tableServers().problemAsRead;
    for (;;) {
        switch (checkChangedElsewhere(file, paths::shown(path.name()), known,
                                      "Your changes stay open in the program: Save As writes them into another file.",
                                      owner)) {
        case ElsewhereCheck::Keep:
            return SaveFailure::ChangedElsewhere;
        case ElsewhereCheck::CannotTell: {
            const int err = errno;
            return fail(SaveFailure::Copy, files::errnoText(err));
        }
        case ElsewhereCheck::Unchanged:
        case ElsewhereCheck::Overwrite:
            break;
        }
        // The copy is made under the writer's recorded temporary name beside
        // the file, with its mode; it goes again however the save ends before
        // its rename, and a kill leaves it to the next start.
        files::StagedFile copy(path);
        if (!copy.ok()) return fail(SaveFailure::Copy, copy.why());
        std::string why;
        if (!copyInto(file, copy.fd(), why)) return fail(SaveFailure::Copy, why);
        {
            dbf::Table target;
            if (!target.open(copy.temp(), dbf::Share::Exclusive, dbf::Access::ReadWrite) || target.isReadOnly())
                return fail(SaveFailure::Copy, copy.naming(target.status().description));
            if (!PROBDBFUPDATE(target, {}, owner, path).RESULT) return fail(SaveFailure::Write, {}, true);
            target.close();
            if (!target.status().ok()) return fail(SaveFailure::Write, copy.naming(target.status().description));
        }
        // The version this save puts in place, which the next save compares with.
        const std::optional<files::FileIdentity> written = files::fileIdentity(copy.temp());
        if (!written) {
            const int err = errno;
            return fail(SaveFailure::Copy, copy.naming(files::errnoText(err)));
        }
        // A save from elsewhere while this one copied is told like any
        // other: the copy goes, and the file is looked at again.
        if (files::fileIdentity(file) != known) {
            restoreFlags(kept);
            continue;
        }
        // The copy is complete: it replaces the file, and the problem server
        // follows it.
        slot.reset();
        if (!copy.commit()) {
            const SaveFailure failed = fail(SaveFailure::Replace, copy.why());
            slot = std::make_unique<DBSERVERR>(path, true, false, "DBFCDX");
            if (!slot->isOpen()) slot.reset();
            return failed;
        }
        tableServers().problemAsRead = written;
        slot = std::make_unique<DBSERVERR>(path, true, false, "DBFCDX");
        if (!slot->isOpen() || !slot->status().ok()) {
            slot.reset();
            ERRMESS(owner, std::nullopt, saveFailureText(SaveFailure::Reopen, path));
            return SaveFailure::Reopen;
        }
        return SaveFailure::None;
    }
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

bool copyProblemTo(const paths::Path& target, ui::Owner owner) {
    if (!problemOpen()) return false;
    // A target that is a symbolic link gets the copy where it points.
    const std::optional<paths::Path> followed = files::resolved(paths::resolve(target));
    if (!followed) {
        // A folder on the way that cannot be searched says only "Permission
        // denied": the user reads which folder the file was to go into.
        const int err = errno;
        ERRMESS(owner, std::nullopt,
                paths::shown(target.name()) + " file could not be created...\r\n\r\nFolder: " +
                    paths::shown(target.parent()) + "\r\nError: " + files::errnoText(err));
        return false;
    }
    const paths::Path& file = *followed;
    // The copy is made under the writer's recorded temporary name beside
    // the file it replaces, with that file's mode; it goes again however
    // this copy ends before its rename, and a kill leaves it to the next
    // start.
    files::StagedFile staged(file);
    const paths::Path& temp = staged.temp();
    dbf::Status created;
    if (!staged.ok() || !dbf::Table::create(temp, DATAFILESTRUCT(), &created)) {
        // The copy is the program's own business: the user reads the file
        // chosen and its folder, never the copy's name.
        ERRMESS(owner, std::nullopt,
                paths::shown(file.name()) + " file could not be created...\r\n\r\nFolder: " +
                    paths::shown(file.parent()) + "\r\nError: " +
                    files::namingFile(staged.ok() ? created.description : staged.why(), temp, file));
        return false;
    }
    bool moved = true;
    bool modelWritten = true;
    std::string cause;
    {
        dbf::Table copy;
        if (!copy.open(temp, dbf::Share::Exclusive, dbf::Access::ReadWrite) || copy.isReadOnly()) {
            copy.close();
            ERRMESS(owner, std::nullopt,
                    "File saved differently did not open...\r\n\r\nNow I will delete this file. Then try "
                    "again later!");
            return false;
        }
        // The model is the problem as the user sees it, saved or not: the
        // copy is written from it whole and never reads the open file, which
        // may be on a stick pulled out. The open file stays as it was last
        // saved, and so do the changed flags, which speak of it.
        const std::array<bool, 10> kept = readFlags();
        for (bool* flag : changedFlags()) *flag = true;
        modelWritten = PROBDBFUPDATE(copy, {}, owner, file).RESULT;
        restoreFlags(kept);
        moved = modelWritten;
        copy.close();
        if (moved && !copy.status().ok()) cause = copy.status().description;
        moved = moved && copy.status().ok();
    }
    if (moved) {
        moved = staged.commit();
        if (!moved) cause = staged.why();
    }
    if (!moved) {
        // The writer has named its own failure.
        if (!modelWritten) return false;
        // The copy was the program's own business: the user reads the name
        // chosen, never the copy's.
        cause = files::namingFile(cause, temp, file);
        ERRMESS(owner, std::nullopt,
                "Failed to transfer data to file saved differently...\r\n\r\n" + paths::shown(file) +
                    " was not written; nothing else was changed." +
                    (cause.empty() ? std::string() : "\r\n\r\nError: " + cause));
        return false;
    }
    return true;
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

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

#include "foundation/files.h"
#include "foundation/messages.h"
#include "foundation/problem_file.h"
#include "foundation/problem_model.h"
#include "foundation/tables.h"
#include "foundation/text_helpers.h"
#include "platform/dbf/file_io.h"
#include "platform/files/atomic_write.h"
#include "platform/files/owned_files.h"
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

// A name beside `target` no other save uses at the same time.
paths::Path besideName(const paths::Path& target, const char* what) {
    return target.withName("." + target.name() + "." + what + "." + std::to_string(::getpid()));
}

paths::Path absoluteOf(const paths::Path& path) {
    std::error_code ec;
    fs::path p = fs::absolute(path.fs(), ec);
    return ec ? path : paths::Path(p.lexically_normal());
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

bool DATAFOPEN(const paths::Path& path, ui::Owner owner) {
    auto& slot = tableServers().GOPROBSERVER;
    slot.reset();
    auto server = std::make_unique<DBSERVERR>(path, true, false, "DBFCDX");
    const dbf::Status& st = server->status();
    if (!server->isOpen() || !st.ok() || server->isReadOnly()) {
        std::string error = st.description.empty() ? st.caption : st.description;
        if (error.empty() && server->isReadOnly()) error = "the file can only be read";
        ERRMESS(owner, std::nullopt, "Error while opening file " + paths::shown(path.name()) + " : " + error);
        return false;
    }
    slot = std::move(server);
    return true;
}

void closeProblemServer() { tableServers().GOPROBSERVER.reset(); }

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

// A new file at `path` holding the bytes of `source`, with its mode, under
// the writer lock of the returned descriptor; -1 when it cannot be made,
// `why` then holding the system's reason.
int heldCopyOf(const paths::Path& source, const paths::Path& path, std::string& why) {
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        why = dbf::io::errnoText(errno);
        return -1;
    }
    struct stat st {};
    const int fd = ::fstat(in, &st) == 0 ? ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600)
                                         : -1;
    bool ok = fd >= 0 && dbf::io::holdWriterLock(fd) && ::fchmod(fd, st.st_mode & 07777) == 0;
    std::vector<char> buf(1 << 16);
    for (std::uint64_t at = 0; ok;) {
        const ssize_t n = ::read(in, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = dbf::io::writeAt(fd, buf.data(), static_cast<std::size_t>(n), at);
        at += static_cast<std::uint64_t>(n);
    }
    if (!ok) why = dbf::io::errnoText(errno != 0 ? errno : EIO);
    ::close(in);
    if (!ok && fd >= 0) {
        ::unlink(path.c_str());
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

SaveFailure saveProblemThroughCopy(ui::Owner owner) {
    auto& slot = tableServers().GOPROBSERVER;
    if (!slot) return SaveFailure::NoProblem;
    if (!problemChanged()) return SaveFailure::None;
    const paths::Path path = slot->path();
    // A problem reached through a symbolic link is saved where the link
    // points: the copy is written beside that file and renamed over it, so
    // the link stays a link.
    const std::optional<paths::Path> followed = dbf::io::followLinks(path);
    if (!followed) {
        ERRMESS(owner, std::nullopt, saveFailureText(SaveFailure::Copy, path, dbf::io::errnoText(ELOOP)));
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
    const paths::Path copy = besideName(file, "saving");
    std::error_code ec;
    int held = -1;  // holds the writer lock on the copy until the rename
    // `cause` is the system's or the table layer's reason; the writer of
    // the sections has shown its own failure already (`shown`).
    auto fail = [&](SaveFailure why, const std::string& cause, bool shown = false) {
        // Only a copy this save made is removed.
        if (held >= 0) fs::remove(copy.fs(), ec);
        owned::clearIntent(copy);
        if (held >= 0) ::close(held);
        held = -1;
        restoreFlags(kept);
        if (!shown) ERRMESS(owner, std::nullopt, saveFailureText(why, path, cause));
        return why;
    };
    // Whatever the problem server still buffers must be in the file we copy.
    slot->commit();
    // The copy is in the program's record before it exists: a kill before
    // the rename leaves a copy the next start knows for its own.
    owned::recordIntent(copy);
    std::string why;
    held = heldCopyOf(file, copy, why);
    if (held < 0) return fail(SaveFailure::Copy, why);
    {
        dbf::Table target;
        if (!target.open(copy, dbf::Share::Exclusive, dbf::Access::ReadWrite) || target.isReadOnly())
            return fail(SaveFailure::Copy, target.status().description);
        if (!PROBDBFUPDATE(target, {}, owner, path).RESULT) return fail(SaveFailure::Write, {}, true);
        target.close();
        if (!target.status().ok()) return fail(SaveFailure::Write, target.status().description);
    }
    // The copy is complete: it replaces the file, and the problem server
    // follows it.
    slot.reset();
    fs::rename(copy.fs(), file.fs(), ec);
    if (ec) {
        const SaveFailure why = fail(SaveFailure::Replace, ec.message());
        slot = std::make_unique<DBSERVERR>(path, true, false, "DBFCDX");
        if (!slot->isOpen()) slot.reset();
        return why;
    }
    owned::clearIntent(copy);
    ::close(held);
    slot = std::make_unique<DBSERVERR>(path, true, false, "DBFCDX");
    if (!slot->isOpen() || !slot->status().ok()) {
        slot.reset();
        ERRMESS(owner, std::nullopt, saveFailureText(SaveFailure::Reopen, path));
        return SaveFailure::Reopen;
    }
    return SaveFailure::None;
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
    default:
        return {};
    }
}

bool copyProblemTo(const paths::Path& target, ui::Owner owner) {
    auto& source = tableServers().GOPROBSERVER;
    if (!source) return false;
    // A target that is a symbolic link gets the copy where it points.
    const std::optional<paths::Path> followed = dbf::io::followLinks(paths::resolve(target));
    if (!followed) {
        ERRMESS(owner, std::nullopt, paths::shown(target.name()) + " file could not be created...\r\n\r\nError: " +
                                         dbf::io::errnoText(ELOOP));
        return false;
    }
    const paths::Path& file = *followed;
    const paths::Path temp = besideName(file, "copy");
    std::error_code ec;
    owned::recordIntent(temp);
    // Cleared however this copy ends; a kill leaves the record for the
    // next start.
    struct Forget {
        paths::Path path;
        ~Forget() { owned::clearIntent(path); }
    } forget{temp};
    dbf::Status created;
    if (!dbf::Table::create(temp, DATAFILESTRUCT(), &created)) {
        // The copy is the program's own business: the user reads the file
        // chosen and its folder, never the copy's name.
        ERRMESS(owner, std::nullopt,
                paths::shown(file.name()) + " file could not be created...\r\n\r\nFolder: " +
                    paths::shown(file.parent()) + "\r\nError: " + files::namingFile(created.description, temp, file));
        return false;
    }
    // The copy is held (the writer lock) until it has its name, so that no
    // sweep takes it for a killed copy's leftover; it takes the mode of the
    // file it replaces.
    const int held = ::open(temp.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    struct stat old {};
    if (::stat(file.c_str(), &old) == 0 && held >= 0) ::fchmod(held, old.st_mode & 07777);
    bool moved = held >= 0 && dbf::io::holdWriterLock(held);
    bool modelWritten = true;
    std::string cause;
    {
        dbf::Table copy;
        if (!moved || !copy.open(temp, dbf::Share::Exclusive, dbf::Access::ReadWrite) || copy.isReadOnly()) {
            copy.close();
            fs::remove(temp.fs(), ec);
            if (held >= 0) ::close(held);
            ERRMESS(owner, std::nullopt,
                    "File saved differently did not open...\r\n\r\nNow I will delete this file. Then try "
                    "again later!");
            return false;
        }
        source->commit();
        moved = copy.appendFrom(*source) && copy.commit();
        if (!moved) cause = copy.status().description;
        // The edits not yet saved go into the copy only: the open file stays
        // as it was last saved, and so do the changed flags, which speak of it.
        if (moved && problemChanged()) {
            const std::array<bool, 10> kept = readFlags();
            modelWritten = PROBDBFUPDATE(copy, {}, owner, file).RESULT;
            restoreFlags(kept);
            moved = modelWritten;
        }
        copy.close();
        if (moved && !copy.status().ok()) cause = copy.status().description;
        moved = moved && copy.status().ok();
    }
    if (moved) {
        fs::rename(temp.fs(), file.fs(), ec);
        moved = !ec;
        if (ec) cause = dbf::io::errnoText(ec.value());
    }
    if (!moved) fs::remove(temp.fs(), ec);
    ::close(held);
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

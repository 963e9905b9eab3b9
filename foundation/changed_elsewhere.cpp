#include "foundation/changed_elsewhere.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <numeric>
#include <system_error>

#include "foundation/messages.h"
#include "platform/files/atomic_write.h"
#include "platform/files/file_io.h"
#include "platform/files/resolve.h"
#include "platform/files/save_lock.h"

namespace tarvo {

ElsewhereCheck checkChangedElsewhere(const paths::Path& file, const std::string& name,
                                     std::optional<files::FileIdentity>& known, const std::string& keep,
                                     ui::Owner owner) {
    const std::optional<files::FileIdentity> now = files::fileIdentity(file);
    if (!now) return ElsewhereCheck::CannotTell;
    if (known && *now == *known) return ElsewhereCheck::Unchanged;
    if (!askBeforeLoss(owner, "Warning...", changedElsewhereText(name, keep), ui::Icon::Warning))
        return ElsewhereCheck::Keep;
    known = *now;
    return ElsewhereCheck::Overwrite;
}

GuardedSave saveOverKnown(const paths::Path& file, const std::string& name,
                          std::optional<files::FileIdentity>& known, const std::string& keep, ui::Owner owner,
                          const std::function<std::optional<files::FileIdentity>(const files::BeforeRename&)>& write) {
    SaveSteps steps;
    steps.write = [&](std::vector<std::optional<files::FileIdentity>>& written, const files::BeforeRename& lastLook) {
        written[0] = write(lastLook);
        return written[0].has_value();
    };
    return saveOverKnown({{file, name, &known}}, keep, owner, steps);
}

namespace {

// What a look at the files of a save found.
struct Look {
    enum class Found { Same, Changed, Unreadable } found = Found::Same;
    std::size_t file = 0;  // the file that changed or could not be read
    int err = 0;           // why it could not be read
};

Look lookAgain(const std::vector<SavedFile>& files) {
    Look look;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!files[i].known) continue;
        const std::optional<files::FileIdentity> now = files::fileIdentity(files[i].file);
        if (!now) return {Look::Found::Unreadable, i, errno};
        if (*now != **files[i].known) return {Look::Found::Changed, i, 0};
    }
    return look;
}

}  // namespace

GuardedSave saveOverKnown(const std::vector<SavedFile>& files, const std::string& keep, ui::Owner owner,
                          const SaveSteps& steps, std::size_t* concerned) {
    auto about = [&](std::size_t i) {
        if (concerned) *concerned = i;
    };
    // The order every save takes the locks in; a file named twice is
    // locked once.
    std::vector<std::size_t> order(files.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return files[a].file < files[b].file; });
    order.erase(std::unique(order.begin(), order.end(),
                            [&](std::size_t a, std::size_t b) { return files[a].file == files[b].file; }),
                order.end());
    for (;;) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (!files[i].known) continue;
            switch (checkChangedElsewhere(files[i].file, files[i].name, *files[i].known, keep, owner)) {
            case ElsewhereCheck::Keep:
                about(i);
                return GuardedSave::Kept;
            case ElsewhereCheck::CannotTell:
                about(i);
                return GuardedSave::CannotTell;
            case ElsewhereCheck::Unchanged:
            case ElsewhereCheck::Overwrite:
                break;
            }
        }
        std::vector<files::SaveLock> locks;
        for (const std::size_t i : order) {
            // A save that waits for another says so, and the notice is
            // shown again at each pause so that it and the window behind it
            // stay painted; it goes before anything else is shown.
            bool waited = false;
            files::SaveLock lock = files::SaveLock::take(files[i].file, files::kSaveLockWaitMs, [&] {
                ui::current().showWait(saveWaitText(files[i].name));
                waited = true;
            });
            if (waited) ui::current().hideWait();
            if (lock.state() == files::SaveLock::State::Busy) {
                // Told with every lock let go: another save waits for none
                // of them while the box is up.
                locks.clear();
                UYARI(owner, "Warning...", saveBusyText(files[i].name, keep, lock.holder()));
                about(i);
                return GuardedSave::Busy;
            }
            if (!lock.mayGoOn()) {
                const int err = lock.error();
                locks.clear();
                errno = err;
                about(i);
                return GuardedSave::LockFailed;
            }
            locks.push_back(std::move(lock));
        }
        // A look at the files the names give now, made twice: once the locks
        // are held, so that a version another save put there while this one
        // waited is asked about before anything is made; and last, by the
        // writer, with the new files made and flushed, just before the
        // rename. On a share whose locks do not work (none, or not shared
        // between computers) that last look is the guard, and only the
        // rename itself is left for another save to slip into.
        Look look;
        auto sendBack = [&](const Look& found) {
            look = found;
            return found.found == Look::Found::Same;
        };
        if (steps.hold && !steps.hold()) return GuardedSave::NotWritten;
        if (!sendBack(lookAgain(files))) {
            if (steps.letGo) steps.letGo();
        } else {
            std::vector<std::optional<files::FileIdentity>> written(files.size());
            const bool wrote = steps.write(written, [&] { return sendBack(lookAgain(files)); });
            if (wrote) {
                for (std::size_t i = 0; i < files.size(); ++i)
                    if (files[i].known) *files[i].known = std::move(written[i]);
                return GuardedSave::Written;
            }
            if (look.found == Look::Found::Same) return GuardedSave::NotWritten;
        }
        // What another save put there is asked about like any other
        // version, with everything let go.
        locks.clear();
        if (look.found == Look::Found::Unreadable) {
            errno = look.err;
            about(look.file);
            return GuardedSave::CannotTell;
        }
    }
}

CopyTarget lookAtCopyTarget(const paths::Path& path) {
    CopyTarget target{path, false, std::nullopt};
    std::error_code ec;
    target.taken = std::filesystem::exists(paths::resolve(path).fs(), ec);
    if (target.taken) target.agreed = files::fileIdentity(path);
    return target;
}

WholeFileSave saveWholeFile(const CopyTarget& target, const std::string& name, const std::string& bytes,
                            const std::string& keep, ui::Owner owner) {
    WholeFileSave result;
    // The file a link names gets the bytes, and its save lock is that file's.
    const std::optional<paths::Path> followed = files::resolved(paths::resolve(target.path));
    if (!followed) {
        result.why = files::errnoText(errno);
        return result;
    }
    const paths::Path& file = *followed;
    std::error_code ec;
    if (std::filesystem::is_directory(file.fs(), ec)) {
        result.why = files::errnoText(EISDIR);
        return result;
    }
    std::optional<files::FileIdentity> known = target.agreed;
    // A name free when it was taken is looked at again last of all.
    auto madeThere = [&] {
        std::error_code gone;
        if (target.taken || !std::filesystem::exists(file.fs(), gone)) return false;
        result.madeMeanwhile = true;
        return true;
    };
    SaveSteps steps;
    steps.write = [&](std::vector<std::optional<files::FileIdentity>>& written, const files::BeforeRename& lastLook) {
        if (madeThere()) return false;
        files::StagedFile staged(file);
        if (!staged.ok()) {
            result.why = staged.naming(staged.why());
            return false;
        }
        if (!files::writeAt(staged.fd(), bytes.data(), bytes.size(), 0)) {
            result.why = staged.naming(files::errnoText(errno));
            return false;
        }
        written[0] = files::bytesIdentity(bytes);
        if (!written[0]) {
            result.why = files::errnoText(errno);
            return false;
        }
        if (staged.commit([&] { return !madeThere() && lastLook(); })) {
            result.written = written[0];
            return true;
        }
        if (!staged.stopped()) result.why = staged.naming(staged.why());
        return false;
    };
    result.outcome = saveOverKnown({{file, name, target.taken ? &known : nullptr}}, keep, owner, steps);
    if (result.outcome == GuardedSave::CannotTell) result.why = files::errnoText(errno);
    // A lock file that cannot be made for want of its folder says only that
    // the folder is not there, as the write itself would.
    if (result.outcome == GuardedSave::LockFailed)
        result.why = errno == ENOENT ? files::errnoText(ENOENT) : saveLockFailureText("The file", file, errno);
    return result;
}

std::string saveBusyText(const std::string& name, const std::string& keep, const files::SaveLock::Holder& holder) {
    std::string text = name + " is being saved by another program or computer, and that save has not ended";
    if (holder.file.empty()) {
        text += ".\n\nNothing has been written. Save again when that save has ended: the other save is then told "
                "to you if it changed the file.\n\n";
        return text + keep;
    }
    text += ": its lock file " + paths::shown(holder.file) + " says it is held";
    if (!holder.computer.empty())
        text += " by TARVO, process " + std::to_string(holder.process) + ", on the computer " +
                paths::shown(std::string_view(holder.computer));
    text += ".\n\nNothing has been written. ";
    if (holder.standIn)
        // On a share without locks the file itself is the lock: a save that
        // died there leaves it, and only that computer, or the user, knows.
        text += "That lock ends when that save ends: save again from that computer, or remove that file if that "
                "computer is not saving, and then save again here.";
    else
        // The system lets go of a held lock when its program ends.
        text += "That lock ends when that save ends, or when that program is closed: save again then.";
    return text + " A save made there is then told to you if it changed the file.\n\n" + keep;
}

std::string saveLockFailureText(const std::string& what, const paths::Path& file, int err) {
    // A folder that is not there (a typo in the path, a share or stick
    // away) is named as such, not as a lock file nobody asked for.
    const paths::Path folder = file.parent();
    const int folderErr = (err == ENOENT || err == ENOTDIR) && !folder.empty() ? files::readFailure(folder) : 0;
    if (folderErr == ENOENT || folderErr == ENOTDIR)
        return what + " could not be saved: the folder " + paths::shown(folder) +
               " is not there. Check the folder's name (and that its share or stick is there), then save again.";
    return what + " could not be locked for the save: " + paths::shown(files::saveLockName(file)) + ": " +
           files::errnoText(err);
}

std::string saveWaitText(const std::string& name) {
    return name + " is being saved by another program or computer: waiting for that save to end...";
}

std::string changedElsewhereText(const std::string& name, const std::string& keep) {
    return name +
           " has been changed by another program or computer since this program read it or last saved "
           "it.\n\nSaving now writes your changes over that version, and the changes saved there are "
           "lost.\n\nDo you want to write over it?\n\nNo keeps " +
           name + " as it was saved there. " + keep;
}

}  // namespace tarvo

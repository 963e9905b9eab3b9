#include "foundation/changed_elsewhere.h"

#include <algorithm>
#include <cerrno>
#include <numeric>

#include "foundation/messages.h"
#include "platform/files/file_io.h"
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
                          const std::function<std::optional<files::FileIdentity>()>& write) {
    SaveSteps steps;
    steps.write = [&](std::vector<std::optional<files::FileIdentity>>& written) {
        written[0] = write();
        return written[0].has_value();
    };
    return saveOverKnown({{file, name, &known}}, keep, owner, steps);
}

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
            files::SaveLock lock = files::SaveLock::take(files[i].file);
            if (lock.state() == files::SaveLock::State::Busy) {
                // Told with every lock let go: another save waits for none
                // of them while the box is up.
                locks.clear();
                UYARI(owner, "Warning...", saveBusyText(files[i].name, keep));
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
        if (steps.hold && !steps.hold()) return GuardedSave::NotWritten;
        // The last look, at the files the names give now: what another save
        // put there while this one waited, or after the answer, is asked
        // about like any other version, with everything let go.
        bool changed = false;
        for (std::size_t i = 0; i < files.size() && !changed; ++i) {
            if (!files[i].known) continue;
            const std::optional<files::FileIdentity> now = files::fileIdentity(files[i].file);
            if (!now) {
                const int err = errno;
                if (steps.letGo) steps.letGo();
                locks.clear();
                errno = err;
                about(i);
                return GuardedSave::CannotTell;
            }
            changed = *now != **files[i].known;
        }
        if (changed) {
            if (steps.letGo) steps.letGo();
            continue;
        }
        std::vector<std::optional<files::FileIdentity>> written(files.size());
        if (!steps.write(written)) return GuardedSave::NotWritten;
        for (std::size_t i = 0; i < files.size(); ++i)
            if (files[i].known) *files[i].known = std::move(written[i]);
        return GuardedSave::Written;
    }
}

std::string saveBusyText(const std::string& name, const std::string& keep) {
    return name +
           " is being saved by another program or computer, and that save has not ended.\n\nNothing has been "
           "written. Save again in a moment: the other save is then told to you if it changed the file.\n\n" +
           keep;
}

std::string saveLockFailureText(const std::string& what, const paths::Path& file, int err) {
    return what + " could not be locked for the save: " + paths::shown(files::saveLockName(file)) + ": " +
           files::errnoText(err);
}

std::string changedElsewhereText(const std::string& name, const std::string& keep) {
    return name +
           " has been changed by another program or computer since this program read it or last saved "
           "it.\n\nSaving now writes your changes over that version, and the changes saved there are "
           "lost.\n\nDo you want to write over it?\n\nNo keeps " +
           name + " as it was saved there. " + keep;
}

}  // namespace tarvo

#include "foundation/changed_elsewhere.h"

#include <cerrno>

#include "foundation/messages.h"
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
    for (;;) {
        switch (checkChangedElsewhere(file, name, known, keep, owner)) {
        case ElsewhereCheck::Keep:
            return GuardedSave::Kept;
        case ElsewhereCheck::CannotTell:
            return GuardedSave::CannotTell;
        case ElsewhereCheck::Unchanged:
        case ElsewhereCheck::Overwrite:
            break;
        }
        files::SaveLock lock = files::SaveLock::take(file);
        if (lock.state() == files::SaveLock::State::Busy) {
            UYARI(owner, "Warning...", saveBusyText(name, keep));
            return GuardedSave::Busy;
        }
        if (!lock.mayGoOn()) {
            errno = lock.error();
            return GuardedSave::LockFailed;
        }
        // The last look, on the file the name gives now: what another save
        // put there while this one waited, or after the answer, is asked
        // about like any other version, with the lock let go.
        const std::optional<files::FileIdentity> now = files::fileIdentity(file);
        if (!now) {
            const int err = errno;
            lock.release();
            errno = err;
            return GuardedSave::CannotTell;
        }
        if (*now != *known) continue;
        std::optional<files::FileIdentity> written = write();
        if (!written) return GuardedSave::NotWritten;
        known = std::move(written);
        return GuardedSave::Written;
    }
}

std::string saveBusyText(const std::string& name, const std::string& keep) {
    return name +
           " is being saved by another program or computer, and that save has not ended.\n\nNothing has been "
           "written. Save again in a moment: the other save is then told to you if it changed the file.\n\n" +
           keep;
}

std::string changedElsewhereText(const std::string& name, const std::string& keep) {
    return name +
           " has been changed by another program or computer since this program read it or last saved "
           "it.\n\nSaving now writes your changes over that version, and the changes saved there are "
           "lost.\n\nDo you want to write over it?\n\nNo keeps " +
           name + " as it was saved there. " + keep;
}

}  // namespace tarvo

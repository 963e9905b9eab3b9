#include "foundation/changed_elsewhere.h"

#include "foundation/messages.h"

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

std::string changedElsewhereText(const std::string& name, const std::string& keep) {
    return name +
           " has been changed by another program or computer since this program read it or last saved "
           "it.\n\nSaving now writes your changes over that version, and the changes saved there are "
           "lost.\n\nDo you want to write over it?\n\nNo keeps " +
           name + " as it was saved there. " + keep;
}

}  // namespace tarvo

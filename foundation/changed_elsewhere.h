#pragma once
// The one question before a save writes over a file that another program,
// or another computer on a shared folder, may have saved since this program
// read it: a problem file, a reference table. The file's bytes now are
// compared with those the program read or last wrote itself
// (files::fileIdentity). When they differ the user is told, and No, the
// default (Enter, Escape and the close box too), keeps the other's version:
// nothing is written, the edits stay in the program. A file that cannot be
// read to tell is never taken for unchanged.
#include <optional>
#include <string>

#include "platform/files/file_identity.h"
#include "platform/paths/paths.h"
#include "platform/ui/ui_service.h"

namespace tarvo {

enum class ElsewhereCheck {
    Unchanged,   // still the version the program read or last wrote
    Overwrite,   // changed elsewhere; the user chose to write over it
    Keep,        // changed elsewhere; the user kept the other's version
    CannotTell,  // the file could not be read (errno set); nothing asked
};

// `file` is the file the save replaces (links followed), `name` the name
// the user knows it by (1254), `keep` what keeps the edits after a No, in
// the user's words. Nothing known (`known` empty) cannot tell the file
// unchanged: the user is asked. On Overwrite `known` takes the version
// seen, so that a later look compares with what the user agreed to.
ElsewhereCheck checkChangedElsewhere(const paths::Path& file, const std::string& name,
                                     std::optional<files::FileIdentity>& known, const std::string& keep,
                                     ui::Owner owner);

// What keeps the edits after a No, where an editor window saves a table.
inline constexpr const char* kKeepEditorChanges = "Your changes stay in the window, not saved.";

// The question that check asks.
std::string changedElsewhereText(const std::string& name, const std::string& keep);

}  // namespace tarvo

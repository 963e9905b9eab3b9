#pragma once
// Names of an earlier build: that build wrote some of the program's files
// under raw 1254 bytes, which neither Qt nor other programs list. Such a
// file takes its decoded UTF-8 name where the program meets it, but only a
// file the caller knows is the program's own: another program's Latin-1
// name (also not UTF-8) is never touched. The rename is the file kit's and
// never replaces a file that already has the UTF-8 name.
#include <functional>
#include <string>
#include <vector>

#include "platform/paths/paths.h"

namespace tarvo::files {

struct LegacyNames {
    int renamed = 0;
    // Raw names of the caller's files that keep them (the folder cannot be
    // written, or the UTF-8 name is taken).
    std::vector<std::string> kept;
};
// Renames the files (not folders) of `folder` whose names are not UTF-8 and
// whose decoded names `ours` accepts; nothing else in the folder changes.
LegacyNames adoptLegacyNames(const paths::Path& folder,
                             const std::function<bool(const std::string& decoded)>& ours);
// The same for one file the caller knows is the program's own: `path`
// (resolved) whose last part is a raw 1254 name takes its decoded UTF-8
// name. Gives the file's path afterwards (`path` itself when it keeps its
// name).
paths::Path adoptLegacyName(const paths::Path& path);

}  // namespace tarvo::files

#pragma once
// The one way the program tells which file a path names: as the system
// itself finds it when it opens the path.
#include <optional>

#include "platform/paths/paths.h"

namespace tarvo::files {

// What the last step of a path is taken for: followed when it is a link
// (the file a write replaces), or kept as named (a new name to be made in
// the folder the path leads to).
enum class Leaf { Follow, AsNamed };

// The path made absolute with every symbolic link on the way followed as
// the system follows it: a relative link from its own folder, and a ".."
// after a link from where that link points (text alone would take it back
// from the link's name). The last step need not exist, nor, with
// Leaf::AsNamed, be followed. Nothing, with errno set to the system's
// reason (ELOOP for a chain that never ends, EACCES for a folder on the way
// that may not be searched), when the system itself could not follow the
// path: a caller's message gives that reason, never a fixed one.
std::optional<paths::Path> resolved(const paths::Path& path, Leaf leaf = Leaf::Follow);

// True when `path` is `folder` or lies inside it, both as the system finds
// them (resolved, every link followed, the last step's too: a link inside
// the folder that leads out of it is outside). False when either cannot be
// followed: a check that cannot tell lets nothing in.
bool isInside(const paths::Path& path, const paths::Path& folder);

}  // namespace tarvo::files

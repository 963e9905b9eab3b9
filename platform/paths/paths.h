#pragma once
// Paths: native separators, case-insensitive look-up of existing files, and
// the program's folders.
#include <string>

namespace tarvo::paths {

// Accepts paths typed with '\' (as the program's settings and old files
// hold them) and gives them with the native separator.
std::string native(const std::string& path);

// Joins a folder and a name with one separator.
std::string join(const std::string& folder, const std::string& name);

// The existing file or folder that `path` names, matching each component
// case-insensitively (ASCII and Turkish letters of 1254) where the exact
// name does not exist. Returns `path` (native) unchanged when nothing matches.
std::string resolve(const std::string& path);

}  // namespace tarvo::paths

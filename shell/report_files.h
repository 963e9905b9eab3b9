#pragma once
// Small file rules the report editor and its main-window commands share.
#include <optional>
#include <string>

#include "platform/paths/paths.h"

namespace tarvo::shell {

// The last n characters of a name, upper-cased (ASCII): file types are
// told by ".TXT", ".RTF" or "RTF" whatever case the name was typed in.
std::string upperTail(const std::string& s, std::size_t n);
// The file a path names on disk: the data root mapped, the letter case found.
paths::Path onDisk(const paths::Path& path);
// The whole file as it is on disk now; nothing when it cannot be read to
// its end (gone, a folder, an I/O error).
std::optional<std::string> readWholeFile(const paths::Path& path);

}  // namespace tarvo::shell

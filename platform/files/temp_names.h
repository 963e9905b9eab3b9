#pragma once
// What every writer of the program's temporary files and records needs: a
// random part for a new name, and whether a name still gives the file a
// descriptor holds.
#include <cstddef>
#include <string>

#include "platform/paths/paths.h"

namespace tarvo::files {

// `letters` letters and digits, new at each call (threads and processes
// draw apart), to make a temporary or record name unique.
std::string randomTail(std::size_t letters);

// True when `path` (not followed if a link) is the file open as `fd`: what
// an unlink of a name checks first, since another process may have put
// another file under the name meanwhile.
bool sameFile(int fd, const paths::Path& path);

}  // namespace tarvo::files

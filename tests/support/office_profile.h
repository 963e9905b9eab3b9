#pragma once
// A fresh LibreOffice user profile for one test.
//
// At its first start after an install or upgrade LibreOffice runs its own
// drawing self-tests (some ten CPU seconds of filling 4096-pixel bitmaps)
// and records the version only when it runs with a window: a headless
// conversion never records it, so every conversion paid for the self-tests
// again. The profile made here is empty but for that record, so LibreOffice
// still builds everything else of it itself and finds each file's type by
// itself.
#include <string>

#include "platform/paths/paths.h"

namespace tarvo::test {

// Makes `folder` a profile as above and returns its URL for
// -env:UserInstallation (blanks and letters beyond ASCII percent-encoded).
// Where the installed version cannot be read the profile is left empty:
// slower, and just as good.
std::string freshOfficeProfile(const paths::Path& folder);

// The installed LibreOffice's "major.minor" from its shared registry, or
// std::string() when it cannot tell.
std::string installedOfficeVersion();

}  // namespace tarvo::test

#pragma once
// Points every program folder (data root, documents, configuration, instance
// lock, temporary, registry store) into a fresh temporary folder for the lifetime
// of the object, and puts the defaults back and removes the folder after. The
// folder's name holds Turkish letters (kTurkishName).
#include <ostream>
#include <string>

#include "platform/paths/paths.h"

namespace tarvo::paths {
// How a test's failure shows a path: its text, not the object's bytes.
inline void PrintTo(const Path& path, std::ostream* out) { *out << '"' << path.native() << '"'; }
}  // namespace tarvo::paths

namespace tarvo::test {

// A folder name with Turkish letters (dotted and dotless i, cedilla, breve)
// and blanks, as the users' homes are named; every temporary folder of the
// tests lies below one so named.
inline constexpr const char* kTurkishName = "g\u00fcl \u015eim\u015fek \u0130lkiz \u0131\u015f\u0131k";

class TempFolders {
public:
    TempFolders();
    ~TempFolders();
    TempFolders(const TempFolders&) = delete;
    TempFolders& operator=(const TempFolders&) = delete;

    // The temporary folder everything lives in.
    const paths::Path& root() const { return root_; }
    // root() joined with a relative name.
    paths::Path path(std::string_view name) const;

private:
    paths::Path root_;
};

// Writes `bytes` to `path`, creating its folder; false on failure.
bool writeFile(const paths::Path& path, const std::string& bytes);
// The whole file, or std::string() when it cannot be read.
std::string readFile(const paths::Path& path);
// Where a test leaves a picture for a look by eye: a folder of the build that
// runs the tests (never the source tree), made when missing.
paths::Path picturePath(const std::string& name);

}  // namespace tarvo::test

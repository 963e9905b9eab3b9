#pragma once
// Points every program folder (data root, documents, configuration, instance
// lock, temporary, registry store) into a fresh temporary folder for the lifetime
// of the object, and puts the defaults back and removes the folder after. The
// folder's name holds Turkish letters (kTurkishName).
#include <string>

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
    const std::string& root() const { return root_; }
    // root() joined with a relative name.
    std::string path(const std::string& name) const;

private:
    std::string root_;
};

// Writes `bytes` to `path`, creating its folder; false on failure.
bool writeFile(const std::string& path, const std::string& bytes);
// The whole file, or std::string() when it cannot be read.
std::string readFile(const std::string& path);
// Where a test leaves a picture for a look by eye: a folder of the build that
// runs the tests (never the source tree), made when missing.
std::string picturePath(const std::string& name);

}  // namespace tarvo::test

#pragma once
// Runs part of a test as an ordinary user who may write the files of a
// folder but not create new ones in it (a program folder installed
// read-only), or who may not search a folder at all. Root passes every
// permission, so the child process that runs the part drops to "nobody"
// when the tests run as root.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/paths/paths.h"
#include "support/in_child.h"

namespace tarvo::test {

// Runs `body` in a forked child as an ordinary user, every folder under
// `root` open to all and every file writable, but `locked` with the mode
// `lockedMode`; returns the text `body` returned ("" when the child could
// not drop its rights). The permissions stay opened up afterwards, `locked`
// open again. What the test opened before is still open in the child.
inline std::string runWithLockedFolder(const paths::Path& root, const paths::Path& locked,
                                       std::filesystem::perms lockedMode,
                                       const std::function<std::string()>& body) {
    namespace fs = std::filesystem;
    const std::string text = runInChild(
        [&] {
            std::error_code ec;
            for (const auto& entry : fs::recursive_directory_iterator(root.fs(), ec))
                fs::permissions(entry.path(), entry.is_directory() ? fs::perms(0777) : fs::perms(0666), ec);
            fs::permissions(root.fs(), fs::perms(0777), ec);
            fs::permissions(locked.fs(), lockedMode, ec);
            return ::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0);
        },
        body);
    std::error_code ec;
    fs::permissions(locked.fs(), fs::perms(0777), ec);
    return text;
}

// `locked` takes no new files: a program folder installed read-only.
inline std::string runWithoutWriteAccess(const paths::Path& root, const paths::Path& locked,
                                         const std::function<std::string()>& body) {
    return runWithLockedFolder(root, locked, std::filesystem::perms(0555), body);
}

// `locked` may be read but not searched: nothing inside it can be reached,
// and the system says "Permission denied" for any path through it.
inline std::string runWithoutSearchAccess(const paths::Path& root, const paths::Path& locked,
                                          const std::function<std::string()>& body) {
    return runWithLockedFolder(root, locked, std::filesystem::perms(0666), body);
}

}  // namespace tarvo::test

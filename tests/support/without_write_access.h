#pragma once
// Runs part of a test as an ordinary user who may write the files of a
// folder but not create new ones in it: the case of a program folder
// installed read-only. Root writes anywhere, so the child process that runs
// the part drops to "nobody" when the tests run as root.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/paths/paths.h"
#include "support/in_child.h"

namespace tarvo::test {

// Runs `body` in a forked child in which every folder under `root` is open
// to all and every file writable, but `locked` takes no new files; returns
// the text `body` returned ("" when the child could not drop its rights).
// The permissions stay opened up afterwards, `locked` writable again.
inline std::string runWithoutWriteAccess(const paths::Path& root, const paths::Path& locked,
                                         const std::function<std::string()>& body) {
    namespace fs = std::filesystem;
    const std::string text = runInChild(
        [&] {
            std::error_code ec;
            for (const auto& entry : fs::recursive_directory_iterator(root.fs(), ec))
                fs::permissions(entry.path(), entry.is_directory() ? fs::perms(0777) : fs::perms(0666), ec);
            fs::permissions(root.fs(), fs::perms(0777), ec);
            fs::permissions(locked.fs(), fs::perms(0555), ec);
            return ::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0);
        },
        body);
    std::error_code ec;
    fs::permissions(locked.fs(), fs::perms(0777), ec);
    return text;
}

}  // namespace tarvo::test

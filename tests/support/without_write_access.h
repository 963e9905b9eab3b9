#pragma once
// Runs part of a test as an ordinary user who may write the files of a
// folder but not create new ones in it: the case of a program folder
// installed read-only. Root writes anywhere, so the child process that runs
// the part drops to "nobody" when the tests run as root.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace tarvo::test {

// Runs `body` in a forked child in which every folder under `root` is open
// to all and every file writable, but `locked` takes no new files; returns
// the text `body` returned ("" when the child could not drop its rights).
// The permissions stay opened up afterwards, `locked` writable again.
inline std::string runWithoutWriteAccess(const std::string& root, const std::string& locked,
                                         const std::function<std::string()>& body) {
    namespace fs = std::filesystem;
    int ends[2];
    if (::pipe(ends) != 0) return {};
    const pid_t child = ::fork();
    if (child < 0) return {};
    if (child == 0) {
        ::close(ends[0]);
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(root, ec))
            fs::permissions(entry.path(), entry.is_directory() ? fs::perms(0777) : fs::perms(0666), ec);
        fs::permissions(root, fs::perms(0777), ec);
        fs::permissions(locked, fs::perms(0555), ec);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(5);
        const std::string text = body();
        (void)!::write(ends[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string text;
    char buf[512];
    for (ssize_t got; (got = ::read(ends[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(got));
    ::close(ends[0]);
    ::waitpid(child, nullptr, 0);
    std::error_code ec;
    fs::permissions(locked, fs::perms(0777), ec);
    return text;
}

}  // namespace tarvo::test

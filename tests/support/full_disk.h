#pragma once
// Runs part of a test as if the disk were full: in a forked child no file
// may grow past a given size, so a writer's writes fail part way, as on a
// full disk (the system's reason is then "File too large", where a full
// disk says "No space left on device"). Nothing is mounted and nothing
// outside the child changes but the files it writes.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

namespace tarvo::test {

// The reason the system gives for a write past the limit.
inline std::string fullDiskReason() { return std::strerror(EFBIG); }

// Runs `body` in a forked child whose files cannot grow past `limit` bytes;
// returns the text `body` returned ("" when no child could be made).
inline std::string runWithFullDisk(rlim_t limit, const std::function<std::string()>& body) {
    int ends[2];
    if (::pipe(ends) != 0) return {};
    const pid_t child = ::fork();
    if (child < 0) return {};
    if (child == 0) {
        ::close(ends[0]);
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit r{limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &r) != 0) ::_exit(5);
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
    return text;
}

}  // namespace tarvo::test

#pragma once
// Runs part of a test in a forked child, so that what the part changes of
// the process (its rights, its limits) ends with it; the child hands back
// the text the part returned through a pipe.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace tarvo::test {

// Forks; in the child runs `prepare` (false ends the child with nothing
// said), then `body`, and gives the text `body` returned ("" when no child
// could be made or `prepare` failed).
inline std::string runInChild(const std::function<bool()>& prepare, const std::function<std::string()>& body) {
    int ends[2];
    if (::pipe(ends) != 0) return {};
    const pid_t child = ::fork();
    if (child < 0) return {};
    if (child == 0) {
        ::close(ends[0]);
        if (!prepare()) ::_exit(5);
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

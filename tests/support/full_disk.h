#pragma once
// Runs part of a test as if the disk were full: in a forked child no file
// may grow past a given size, so a writer's writes fail part way, as on a
// full disk (the system's reason is then "File too large", where a full
// disk says "No space left on device"). Nothing is mounted and nothing
// outside the child changes but the files it writes.
#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <functional>
#include <string>

#include "support/in_child.h"

namespace tarvo::test {

// The reason the system gives for a write past the limit.
inline std::string fullDiskReason() { return std::strerror(EFBIG); }

// Runs `body` in a forked child whose files cannot grow past `limit` bytes;
// returns the text `body` returned ("" when no child could be made).
inline std::string runWithFullDisk(rlim_t limit, const std::function<std::string()>& body) {
    return runInChild(
        [limit] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit r{limit, limit};
            return ::setrlimit(RLIMIT_FSIZE, &r) == 0;
        },
        body);
}

}  // namespace tarvo::test

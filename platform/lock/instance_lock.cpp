#include "platform/lock/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <vector>

#include "platform/files/file_io.h"
#include "platform/paths/paths.h"

namespace tarvo::lock {
namespace {

std::mutex g_mutex;
// Descriptors of the held locks: never closed, so the locks last as long as
// the process.
std::vector<int> g_held;

}  // namespace

paths::Path lockFile(const std::string& name) {
    std::string file;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-' || c == '.';
        file.push_back(plain ? c : '_');
    }
    if (file.empty() || file.front() == '.') file.insert(file.begin(), '_');
    return paths::join(paths::lockFolder(), file + ".lock");
}

Outcome acquire(const std::string& name) {
    std::lock_guard<std::mutex> guard(g_mutex);
    const paths::Path path = lockFile(name);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        // A folder that takes no new file (made read-only) still holds the
        // lock: on the folder itself, which every start of this home opens
        // too when it cannot make the file either.
        const int dfd = ::open(paths::lockFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd < 0) return Outcome::Failed;
        if (::flock(dfd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            ::close(dfd);
            return err == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::Failed;
        }
        g_held.push_back(dfd);
        return Outcome::Acquired;
    }
    // The file kit's lock (an open file description lock): it conflicts
    // between two opens in one process as well as between processes.
    if (!files::tryLock(fd, 0, files::LockKind::Write)) {
        const int err = errno;
        ::close(fd);
        return files::lockWasBusy(err) ? Outcome::HeldElsewhere : Outcome::Failed;
    }
    g_held.push_back(fd);
    return Outcome::Acquired;
}

}  // namespace tarvo::lock

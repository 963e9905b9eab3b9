#include "platform/files/resolve.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace tarvo::files {
namespace fs = std::filesystem;
namespace {

// The folder as the system finds it; a folder not there yet keeps the
// steps that are missing, after the part the system finds.
std::optional<fs::path> realFolder(const fs::path& folder) {
    if (char* real = ::realpath(folder.c_str(), nullptr)) {
        fs::path p(real);
        std::free(real);
        return p;
    }
    if (errno != ENOENT) return std::nullopt;
    std::error_code ec;
    fs::path p = fs::weakly_canonical(folder, ec);
    if (ec) {
        errno = ec.value();
        return std::nullopt;
    }
    return p;
}

}  // namespace

std::optional<paths::Path> resolved(const paths::Path& path, Leaf leaf) {
    if (path.empty()) {
        errno = ENOENT;
        return std::nullopt;
    }
    std::error_code ec;
    fs::path p = path.isAbsolute() ? path.fs() : fs::absolute(path.fs(), ec);
    if (ec) {
        errno = ec.value();
        return std::nullopt;
    }
    // As many links as the system itself follows before it gives up.
    for (int hops = 0;; ++hops) {
        const fs::path name = p.filename();
        if (name.empty() || name == "." || name == "..") {
            // A folder named by its own steps: the system takes it whole.
            const auto whole = realFolder(p);
            if (!whole) return std::nullopt;
            return paths::Path(*whole);
        }
        const auto folder = realFolder(p.parent_path());
        if (!folder) return std::nullopt;
        p = *folder / name;
        if (leaf == Leaf::AsNamed) return paths::Path(p);
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return paths::Path(p);
        if (hops >= 40) break;
        std::string link(std::size_t(PATH_MAX), '\0');
        const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
        if (n < 0) return std::nullopt;  // the system's reason in errno
        if (n == 0) break;
        link.resize(std::size_t(n));
        p = link.front() == '/' ? fs::path(link) : *folder / link;
    }
    errno = ELOOP;
    return std::nullopt;
}

bool isInside(const paths::Path& path, const paths::Path& folder) {
    if (path.empty() || folder.empty()) return false;
    const std::optional<paths::Path> p = resolved(path);
    const std::optional<paths::Path> f = resolved(folder);
    if (!p || !f) return false;
    const fs::path whole = p->fs(), within = f->fs();
    auto step = whole.begin();
    for (const fs::path& part : within) {
        if (part.empty()) continue;
        if (step == whole.end() || *step != part) return false;
        ++step;
    }
    return true;
}

}  // namespace tarvo::files

#pragma once
// A stick pulled out while the program has a file of it open. Every read
// and write through a descriptor the process holds on a file of the
// stick's folder fails with the system's "Input/output error", as on a
// device that is gone, and the folder leaves its place, as an unmounted
// stick does (its mount point may stay behind, empty). Putting the stick
// back brings the folder back; the descriptors stay dead, as after a
// remount.
//
// Nothing is mounted and the program has no hook for it: each such
// descriptor becomes one of /proc/self/mem, where no page lies at the low
// offsets a table reads, so the calls themselves fail with EIO.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/paths/paths.h"

namespace tarvo::test {

class PulledStick {
public:
    // Pulls the stick that holds `folder`; with `mountPointStays` an empty
    // folder is left in its place.
    explicit PulledStick(paths::Path folder, bool mountPointStays = false)
        : folder_(std::move(folder)), away_(folder_.native() + ".pulled") {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path where = fs::canonical(folder_.fs(), ec);
        std::vector<int> open;
        for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) {
            std::error_code linkError;
            const fs::path file = fs::read_symlink(entry.path(), linkError);
            if (!linkError && file.parent_path() == where) open.push_back(std::stoi(entry.path().filename().string()));
        }
        const int dead = ::open("/proc/self/mem", O_RDWR | O_CLOEXEC);
        for (int fd : open)
            if (dead >= 0 && ::dup2(dead, fd) == fd) ++killed_;
        if (dead >= 0) ::close(dead);
        fs::rename(folder_.fs(), away_, ec);
        if (mountPointStays) fs::create_directory(folder_.fs(), ec);
    }
    PulledStick(const PulledStick&) = delete;
    PulledStick& operator=(const PulledStick&) = delete;

    // How many open descriptors the pull killed.
    int deadDescriptors() const { return killed_; }
    // The stick back in: its folder in its place again.
    void putBack() {
        std::error_code ec;
        std::filesystem::remove(folder_.fs(), ec);  // an empty mount point only
        std::filesystem::rename(away_, folder_.fs(), ec);
    }

private:
    paths::Path folder_;
    std::filesystem::path away_;
    int killed_ = 0;
};

}  // namespace tarvo::test

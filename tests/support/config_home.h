#pragma once
// The program keeps records of what it writes in its configuration folder:
// a test that writes without a folder of its own must not leave them in the
// home of whoever runs the tests. Each test program points XDG_CONFIG_HOME
// at a folder of its own for its whole run and removes it at the end.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace tarvo::test {

class PrivateConfigHome {
public:
    PrivateConfigHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvo-tests-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (::mkdtemp(buf.data()) == nullptr) return;
        folder_ = buf.data();
        ::setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    }
    ~PrivateConfigHome() {
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }
    PrivateConfigHome(const PrivateConfigHome&) = delete;
    PrivateConfigHome& operator=(const PrivateConfigHome&) = delete;

private:
    std::string folder_;
};

}  // namespace tarvo::test

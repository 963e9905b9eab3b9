#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/users.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // A password hash at the program's cost takes a good part of a second
    // and 64 MiB; the tests make hundreds. UsersTest holds the program to
    // its own cost.
    tarvo::passwordHashCost() = tarvo::lightestPasswordHashCost();
    // The program keeps records of what it writes in its configuration
    // folder: a test that writes without a folder of its own must not
    // leave them in the home of whoever runs the tests.
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvo-tests-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const bool made = ::mkdtemp(buf.data()) != nullptr;
    if (made) ::setenv("XDG_CONFIG_HOME", buf.data(), 1);
    const int rc = RUN_ALL_TESTS();
    std::error_code ec;
    if (made) std::filesystem::remove_all(buf.data(), ec);
    return rc;
}

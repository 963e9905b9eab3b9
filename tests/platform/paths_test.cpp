#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/paths/paths.h"

namespace fs = std::filesystem;
using namespace tarvo;

TEST(Paths, ResolveFindsFilesCaseInsensitively) {
    const fs::path dir = fs::temp_directory_path() / "tarvo_paths_test";
    fs::remove_all(dir);
    fs::create_directories(dir / "SysData");
    std::ofstream(dir / "SysData" / "krvrefmat.dbf") << "x";
    EXPECT_EQ(paths::resolve((dir / "sysdata" / "KRVREFMAT.DBF").string()),
              (dir / "SysData" / "krvrefmat.dbf").string());
    // Typed with backslashes.
    EXPECT_EQ(paths::resolve(dir.string() + "\\SYSDATA\\KrvRefMat.dbf"),
              (dir / "SysData" / "krvrefmat.dbf").string());
    // Nothing matches: the path comes back unchanged.
    EXPECT_EQ(paths::resolve((dir / "none.dbf").string()), (dir / "none.dbf").string());
    fs::remove_all(dir);
}

TEST(Paths, Join) {
    EXPECT_EQ(paths::join("/a/b/", "c"), "/a/b/c");
    EXPECT_EQ(paths::join("/a/b", "\\c\\d"), "/a/b/c/d");
}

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

#include "platform/registry/registry.h"
#include "support/temp_folders.h"

TEST(Paths, ProgramFolderComesFromTheRegistry) {
    test::TempFolders tmp;
    EXPECT_EQ(paths::readProgramFolder(), "");  // not installed
    CLASS_HKLM reg;
    reg.WORKING_SUBKEY("Software\\Pelvar_Int\\VQ7ESetings");
    ASSERT_EQ(reg.WRITESTRING("", "VQpath", tmp.path("prog") + " "), 0);
    EXPECT_EQ(paths::readProgramFolder(), tmp.path("prog"));

    paths::setProgramFolders(tmp.path("prog"));
    EXPECT_EQ(paths::folders().GCPROGDIR, tmp.path("prog"));
    EXPECT_EQ(paths::folders().GCPROGDRIVE, "");
    EXPECT_EQ(paths::folders().GCSYSDATADIR, tmp.path("Documents/TARVO_Lun27E SysData"));
    EXPECT_EQ(paths::folders().GCDATADIR, tmp.path("Documents/TARVO_Lun27E SysData/Data"));
}

TEST(Paths, FoldersFollowOverridesAndReset) {
    {
        test::TempFolders tmp;
        EXPECT_EQ(paths::dataRoot(), tmp.path("TARVO_LData"));
        EXPECT_EQ(paths::mapDataRoot("C:\\TARVO_LData\\RMD_Yed"), tmp.path("TARVO_LData/RMD_Yed"));
        EXPECT_EQ(paths::mapDataRoot("c:\\tarvo_ldata"), tmp.path("TARVO_LData"));
        EXPECT_EQ(paths::mapDataRoot("C:\\TARVO_LDataX\\a"), "C:/TARVO_LDataX/a");
        const std::string t = paths::makeTempFolder("x_");
        ASSERT_FALSE(t.empty());
        EXPECT_TRUE(fs::is_directory(t));
        EXPECT_TRUE(paths::isInside(t, tmp.path("tmp")));
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        EXPECT_EQ(paths::dataRoot(), std::string(home) + "/TARVO_LData");
    }
    EXPECT_TRUE(paths::folders().GCPROGDIR.empty());
}

TEST(Paths, IsInside) {
    struct Case {
        const char* path;
        const char* folder;
        bool inside;
    };
    const Case cases[] = {
        {"/a/b/c", "/a/b", true},     {"/a/b", "/a/b/", true},   {"/a/bc", "/a/b", false},
        {"/a/b/../x", "/a/b", false}, {"/a", "/a/b", false},     {"", "/a", false},
        {"/a/./b/c", "/a/b", true},
    };
    for (const Case& c : cases) EXPECT_EQ(paths::isInside(c.path, c.folder), c.inside) << c.path;
}

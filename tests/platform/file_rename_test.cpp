// The file kit's one rename: a failure comes back as a value with the
// system's reason and a message naming the file in the user's letters, and
// a rename that must not replace leaves whatever has the name alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/files/file_io.h"
#include "support/temp_folders.h"

using namespace tarvo;
namespace fs = std::filesystem;

namespace {

TEST(FileRename, AFailedRenameSaysWhyAndNamesTheFile) {
    test::TempFolders tmp;
    const paths::Path folder = tmp.path("Yem \u00c7e\u015fitleri");
    const paths::Path mine = folder / "B\u00dcT\u00c7E.VQD";
    const paths::Path taken = folder / "YEN\u0130.VQD";
    const paths::Path hidden = folder / "B\u00dcT\u00c7E.VQD.tmp123_abcdef";
    const struct {
        const char* what;
        paths::Path from, to;
        files::Taken taken;
        paths::Path named;
        int err;
        std::string text;  // empty: done
    } cases[] = {
        {"done", mine, folder / "ESK\u0130.VQD", files::Taken::Refuse, {}, 0, ""},
        {"a taken name is kept", mine, taken, files::Taken::Refuse, {}, EEXIST,
         paths::shown(mine) + " could not be renamed to YEN\xDD.VQD: File exists"},
        {"a taken name is replaced when asked", mine, taken, files::Taken::Replace, {}, 0, ""},
        {"nothing to rename", folder / "YOK.VQD", taken, files::Taken::Replace, {}, ENOENT,
         paths::shown(folder / "YOK.VQD") + " could not be renamed to YEN\xDD.VQD: No such file or directory"},
        // A hidden temporary is told by the user's file's name.
        {"a folder holds the name", hidden, folder / "Alt", files::Taken::Replace, mine, EISDIR,
         paths::shown(mine) + " could not be renamed to Alt: Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder.fs());
        ASSERT_TRUE(test::writeFile(mine, "mine"));
        ASSERT_TRUE(test::writeFile(taken, "taken"));
        ASSERT_TRUE(test::writeFile(hidden, "hidden"));
        ASSERT_TRUE(test::writeFile(folder / "Alt/A.DBF", "a"));
        const std::optional<files::FileRefusal> refused = files::renameFile(c.from, c.to, c.taken, c.named);
        if (c.text.empty()) {
            EXPECT_FALSE(refused) << refused->text;
            EXPECT_EQ(test::readFile(c.to), "mine");
            EXPECT_FALSE(fs::exists(c.from.fs()));
            continue;
        }
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->err, c.err);
        EXPECT_EQ(refused->text, c.text);
        EXPECT_EQ(test::readFile(taken), "taken");
        EXPECT_EQ(test::readFile(mine), "mine");
    }
}

}  // namespace

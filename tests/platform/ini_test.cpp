// The profile-file layer: reads and writes with the Windows profile rules.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "platform/ini/ini.h"
#include "platform/paths/paths.h"
#include "support/temp_folders.h"

namespace tarvo {
namespace {

using test::readFile;
using test::writeFile;

// Each test gets its own temporary folders, and file() writes the given bytes exactly as passed,
// so line ends and a missing final newline stay under the test's control.
class IniTest : public ::testing::Test {
protected:
    test::TempFolders folders_;
    paths::Path file(const std::string& name, const std::string& bytes) {
        const paths::Path p = folders_.path(name);
        writeFile(p, bytes);
        return p;
    }
};

TEST_F(IniTest, ReadsByNameWithoutCaseAndTrimsValues) {
    // The section name and key are padded with spaces, and a second section matches the first only
    // without case. Every case expects the first section's value, so the lookup trims names and
    // stops at the first section that matches.
    const paths::Path p = file("a.ini",
                               "; comment\r\n"
                               "[Other]\r\nkey=wrong\r\n"
                               " [ VQLunE_Update ] \r\n"
                               "  UpdateURL  =   http://x.example/a   \r\n"
                               "Quoted=\"  q  \"\r\n"
                               "Empty=\r\n"
                               "[vqlune_update]\r\nUpdateURL=second section is not read\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"VQLUNE_UPDATE", "updateurl", "http://x.example/a"},
        {"vqlune_update", "UPDATEURL", "http://x.example/a"},
        {"VQLunE_Update", "Quoted", "  q  "},
        {"VQLunE_Update", "Empty", ""},
        {"VQLunE_Update", "Missing", "dflt"},
        {"Missing", "UpdateURL", "dflt"},
        {"Other", "KEY", "wrong"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        // The last argument is the buffer size given to the read; 255 holds every value in this
        // file.
        EXPECT_EQ(ini::readString(c.section, c.key, "dflt", p, 255), c.expected);
    }
    // A file that does not exist gives the default, just as a missing section or key does.
    EXPECT_EQ(ini::readString("s", "k", "dflt", folders_.path("none.ini"), 255), "dflt");
}

TEST_F(IniTest, LongValuesAreCutToTheBuffer) {
    const std::string value(300, 'v');
    const paths::Path p = file("long.ini", "[s]\nk=" + value + "\n");  // LF-only file
    // A size of n gives at most n-1 characters: 255 gives 254 and 260 gives 259. 1024 is more than
    // the 300 stored, so the whole value comes back, and 0 gives an empty string.
    EXPECT_EQ(ini::readString("s", "k", "", p, 255).size(), 254u);
    EXPECT_EQ(ini::readString("s", "k", "", p, 260).size(), 259u);
    EXPECT_EQ(ini::readString("s", "k", "", p, 1024), value);
    EXPECT_EQ(ini::readString("s", "k", "", p, 0), "");
}

TEST_F(IniTest, NumbersAndKeyNames) {
    // "0x1F" reads as 31, so a hex prefix is accepted. "12ab" keeps its leading 12, while "ab"
    // gives 0 rather than the default. "no line" has no '=' and is left out of keyNames.
    const paths::Path p = file("n.ini", "[n]\r\na= 42 \r\nB=-12\r\nc=0x1F\r\nd=12ab\r\ne=ab\r\nno line\r\n[m]\r\nz=1\r\n");
    EXPECT_EQ(ini::readInt("n", "a", 7, p), 42);
    EXPECT_EQ(ini::readInt("n", "b", 7, p), -12);
    EXPECT_EQ(ini::readInt("n", "c", 7, p), 31);
    EXPECT_EQ(ini::readInt("n", "d", 7, p), 12);
    EXPECT_EQ(ini::readInt("n", "e", 7, p), 0);
    EXPECT_EQ(ini::readInt("n", "missing", 7, p), 7);
    // The section is found as "N" without case. The names come back in file order with the case
    // they were written in ("B").
    EXPECT_EQ(ini::keyNames("N", p), (std::vector<std::string>{"a", "B", "c", "d", "e"}));
    EXPECT_TRUE(ini::keyNames("gone", p).empty());
}

TEST_F(IniTest, WritesKeepEveryOtherLineByteForByte) {
    const std::string before = "; keep me  \r\n[A]\r\nx = 1\r\n\r\n[B]\r\ny=2\r\n";
    const paths::Path p = file("w.ini", before);
    // Section "a" matches "[A]". The old line " x = 1 " becomes "X=new", taking the caller's case
    // and dropping the spaces, while the comment keeps its trailing spaces and every other line
    // keeps its bytes.
    ASSERT_TRUE(ini::writeString("a", std::string("X"), std::string("new"), p));
    EXPECT_EQ(readFile(p), "; keep me  \r\n[A]\r\nX=new\r\n\r\n[B]\r\ny=2\r\n");
    // A new key goes right after the section's last entry, ahead of the blank line.
    ASSERT_TRUE(ini::writeString("A", std::string("z"), std::string("3"), p));  // after the last entry
    EXPECT_EQ(readFile(p), "; keep me  \r\n[A]\r\nX=new\r\nz=3\r\n\r\n[B]\r\ny=2\r\n");
    ASSERT_TRUE(ini::deleteKey("A", "x", p));
    EXPECT_EQ(readFile(p), "; keep me  \r\n[A]\r\nz=3\r\n\r\n[B]\r\ny=2\r\n");
    // Deleting a section removes its header, its entries and the blank line that followed them.
    ASSERT_TRUE(ini::deleteSection("a", p));
    EXPECT_EQ(readFile(p), "; keep me  \r\n[B]\r\ny=2\r\n");
    // Deleting what is not there changes nothing.
    ASSERT_TRUE(ini::deleteKey("B", "nope", p));
    ASSERT_TRUE(ini::deleteSection("nope", p));
    EXPECT_EQ(readFile(p), "; keep me  \r\n[B]\r\ny=2\r\n");
}

TEST_F(IniTest, NewSectionsAndFilesTakeTheFilesLineEnds) {
    // The last line has no line end. The write ends it first and uses LF for the new section,
    // since that is what the file already uses.
    const paths::Path lf = file("lf.ini", "[a]\nk=1");  // LF and no end on the last line
    ASSERT_TRUE(ini::writeString("b", std::string("k"), std::string("2"), lf));
    EXPECT_EQ(readFile(lf), "[a]\nk=1\n[b]\nk=2\n");
    EXPECT_EQ(ini::readString("B", "K", "", lf, 255), "2");

    // A file that does not exist yet is created with CRLF line ends.
    const paths::Path fresh = folders_.path("fresh.ini");
    ASSERT_TRUE(ini::writeString("VQLunE_Update", std::string("UpdateURL"), std::string("http://a"), fresh));
    EXPECT_EQ(readFile(fresh), "[VQLunE_Update]\r\nUpdateURL=http://a\r\n");
}

TEST_F(IniTest, ABareNameLivesInTheConfigurationFolder) {
    // A bare name is resolved in the configuration folder, and the read finds it under a
    // differently cased file name.
    ASSERT_TRUE(ini::writeString("s", std::string("k"), std::string("v"), paths::Path("TARVO.INI")));
    EXPECT_EQ(readFile(paths::join(paths::configFolder(), "TARVO.INI")), "[s]\r\nk=v\r\n");
    EXPECT_EQ(ini::readString("S", "K", "", paths::Path("tarvo.ini"), 255), "v");  // found without case
}

TEST_F(IniTest, KeepsTheFilesPermissions) {
    const paths::Path p = file("private.ini", "[s]\r\nk=1\r\n");
    std::filesystem::permissions(p.fs(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(ini::writeString("s", std::string("k"), std::string("2"), p));
    // Only the permission bits are compared, masked with perms::all, so the 0600 mode must survive
    // the rewrite.
    EXPECT_EQ(std::filesystem::status(p.fs()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(IniTest, AReadOnlyFileRefusesTheWrite) {
    const std::string before = "[s]\r\nk=1\r\n";
    const paths::Path p = file("locked.ini", before);
    std::filesystem::permissions(p.fs(), std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    EXPECT_FALSE(ini::writeString("s", std::string("k"), std::string("2"), p));
    // The nullopt form of the call is refused too, and afterwards the bytes and the 0440 mode are
    // both unchanged.
    EXPECT_FALSE(ini::writeString("s", std::nullopt, std::nullopt, p));
    EXPECT_EQ(readFile(p), before);
    EXPECT_EQ(std::filesystem::status(p.fs()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
}

TEST_F(IniTest, AWriteThroughALinkReachesItsTarget) {
    namespace fs = std::filesystem;
    // An absolute link, a relative one from another folder, and a chain.
    fs::create_directories(folders_.path("real").fs());
    fs::create_directories(folders_.path("links").fs());
    const paths::Path target = file("real/app.ini", "[s]\r\nk=1\r\n");
    struct Case {
        const char* link;
        std::string pointsTo;
    } cases[] = {{"links/abs.ini", target.native()}, {"links/rel.ini", "../real/app.ini"}, {"links/chain.ini", "rel.ini"}};
    for (const Case& c : cases) fs::create_symlink(c.pointsTo, folders_.path(c.link).fs());
    // The counter starts at 1, so the first write stores 2 and differs from the file's k=1.
    int value = 1;
    for (const Case& c : cases) {
        const paths::Path link = folders_.path(c.link);
        ASSERT_TRUE(ini::writeString("s", std::string("k"), std::to_string(++value), link)) << c.link;
        // The link is still a link after the write, so the new content replaced the target and not
        // the link.
        EXPECT_TRUE(fs::is_symlink(link.fs())) << c.link;
        EXPECT_EQ(readFile(target), "[s]\r\nk=" + std::to_string(value) + "\r\n") << c.link;
        EXPECT_EQ(ini::readString("s", "k", "", link, 255), std::to_string(value));
    }
    // The temporary file was made beside the target, and none is left.
    for (const char* folder : {"real", "links"}) {
        int files = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(folders_.path(folder).fs())) ++files;
        // "real" holds only app.ini and "links" holds only the three links, so no temporary file
        // is left in either folder.
        EXPECT_EQ(files, std::string(folder) == "real" ? 1 : 3) << folder;
    }
    // A link to a file not yet there makes that file.
    fs::create_symlink("../real/new.ini", folders_.path("links/new.ini").fs());
    // The link points to a file that does not exist yet; the write creates that file and leaves
    // the link in place.
    ASSERT_TRUE(ini::writeString("n", std::string("a"), std::string("b"), folders_.path("links/new.ini")));
    EXPECT_TRUE(fs::is_symlink(folders_.path("links/new.ini").fs()));
    EXPECT_EQ(readFile(folders_.path("real/new.ini")), "[n]\r\na=b\r\n");
}

TEST_F(IniTest, AWriteThatCannotCompleteLeavesTheFileIntact) {
    const std::string before = "[s]\r\nk=old\r\n";
    const paths::Path p = file("full.ini", before);
    // A file-size limit makes the temporary file's write fail, even for root.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Eight bytes is far less than the 100-character value, so writing the new contents cannot
    // succeed.
    small.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = ini::writeString("s", std::string("k"), std::string(100, 'n'), p);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(readFile(p), before);
    // No temporary file is left beside it.
    int files = 0;
    // Every entry whose name starts with "full.ini" is counted; a count of 1 means only the file
    // itself is there.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folders_.root().fs()))
        if (e.path().filename().string().rfind("full.ini", 0) == 0) ++files;
    EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace tarvo

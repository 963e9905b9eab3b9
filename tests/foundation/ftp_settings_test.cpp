#include "foundation/ftp_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/temp_folders.h"
#include "tests/support/without_write_access.h"

using namespace tarvo;

TEST(FtpSettingsFile, SectionSettingIsAPlainSearchWithCase) {
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"\r\nPROXY= host:1\r\nUSER=x\r\n", "proxy", " host:1"},  // value unchanged, leading blank kept
        {"\r\nuser=x\r\n", "USER", ""},                          // lower-case key: not found
        {"\r\nUSER =x\r\n", "USER", ""},                         // a blank before "=": not found
        {"\r\nSUPERUSER=a\r\nUSER=b\r\n", "USER", "a"},          // a longer key ending alike stands first
        {"\nUSER=a\nPROXY=b\n", "USER", "a\nPROXY=b\n"},         // LF only: the value runs on
        {"\r\nUSER=last", "USER", "last"},                       // to the end of the section
        {"\r\nUSER=a\r\n", "USER   ", "a"},                     // trailing blanks of the key dropped
    };
    for (const auto& c : cases) EXPECT_EQ(GETSECTIONSETTING(c.section, c.key, ""), c.value) << c.section;
    EXPECT_EQ(GETSECTIONSETTING("X=1", "Y", "dflt"), "dflt");
}

TEST(FtpSettingsFile, SectionEndsAtAnyBracket) {
    test::TempFolders folders;
    const paths::Path file = folders.path("KRVFTP.INI");
    ASSERT_TRUE(test::writeFile(file, "[OTHER]\r\nUSER=no\r\n[FTP]\r\nUSER=me\r\nPROXY=a[b\r\nSERVER=s\r\n"));
    EXPECT_EQ(GETINISTRING("ftp", "USER", file), "me");  // the heading is looked for upper-cased
    EXPECT_EQ(GETINISTRING("FTP", "PROXY", file), "a");
    EXPECT_EQ(GETINISTRING("FTP", "SERVER", file), "");  // after the "[" in the value
    EXPECT_EQ(GETINISTRING("FTP", "USER", folders.path("missing.ini")), "");
    ASSERT_TRUE(test::writeFile(file, "[ftp]\r\nUSER=me\r\n"));
    EXPECT_EQ(GETINISTRING("FTP", "USER", file), "");  // the heading is matched with case
}

TEST(FtpSettingsFile, WrittenFileReadsBackAndStaysPrivate) {
    test::TempFolders folders;
    const paths::Path file = folders.path("KRVFTP.INI");
    const FtpSetup values{"tarvoupd", "0A1B", "public_html", "127.0.0.1:21", " proxy:8080", "1"};
    ASSERT_TRUE(SETFTPSETUP(file, values));
    EXPECT_EQ(GETFTPSETUP(file), values);
    const std::string text = test::readFile(file);
    EXPECT_EQ(text.rfind("[FTP]", 0), 0u) << text;
    EXPECT_NE(text.find("USER=tarvoupd\r\nPASSWORD=0A1B\r\nDIRECTORY=public_html\r\n"), std::string::npos) << text;
    struct stat st{};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    FtpSetup changed = values;
    changed[4] = "";
    ASSERT_TRUE(SETFTPSETUP(file, changed));
    EXPECT_EQ(GETFTPSETUP(file), changed);
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A settings file in a folder that takes no new file cannot be replaced:
// the write answers false, so the window can say the settings were not
// kept, and nothing in the file changes.
TEST(FtpSettingsFile, AWriteThatDoesNotHappenAnswersFalse) {
    test::TempFolders folders;
    const paths::Path dir = folders.path("ftp");
    std::filesystem::create_directories(dir.fs());
    const paths::Path file = dir / "KRVFTP.INI";
    const FtpSetup values{"tarvoupd", "0A1B", "public_html", "127.0.0.1:21", "", "1"};
    ASSERT_TRUE(SETFTPSETUP(file, values));
    const std::string before = test::readFile(file);
    const std::string answer = test::runWithoutWriteAccess(folders.root(), dir, [&] {
        FtpSetup changed = values;
        changed[0] = "another";
        return std::string(SETFTPSETUP(file, changed) ? "written" : "refused");
    });
    EXPECT_EQ(answer, "refused");
    EXPECT_EQ(test::readFile(file), before);
}

// The update address helpers: the two profile readers and the slash rules.
#include <gtest/gtest.h>

#include "foundation/update_address.h"
#include "support/temp_folders.h"

namespace tarvo {
namespace {

TEST(SlashHelpers, EndInExactlyOneSeparatorOrNone) {
    struct Case {
        std::string (*fn)(const std::string&);
        const char* in;
        const char* out;
    } cases[] = {
        {NOFORWARDSLASH, "  http://a.b/setup// ", "http://a.b/setup"},
        {NOFORWARDSLASH, "http://", "http://"},
        {NOFORWARDSLASH, " http:// ", "http://"},
        {NOFORWARDSLASH, "/", ""},
        {NOFORWARDSLASH, "http:///", "http:"},  // only exactly "http://" is kept
        {ADDFORWARDSLASH, "http://a.b", "http://a.b/"},
        {ADDFORWARDSLASH, "http://a.b///", "http://a.b/"},
        {ADDFORWARDSLASH, "http://", "http://"},
        {ADDFORWARDSLASH, "", "/"},
        {ADDBACKSLASH, "C:\\data\\\\\\", "C:\\data\\"},
        {ADDBACKSLASH, " C:\\data ", "C:\\data\\"},
        {ADDBACKSLASH, "", "\\"},
        {NOBACKSLASH, "C:\\data\\\\ ", "C:\\data"},
        {NOBACKSLASH, "\\\\", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(c.fn(c.in), c.out);
    }
}

TEST(SlashHelpers, SplitPathAtEitherSeparator) {
    struct Case {
        const char* path;
        const char* drive;
        const char* folder;
        const char* name;
        const char* ext;
    } cases[] = {
        {"C:\\KRV-Setup\\KRV_Lun27E-setup.exe", "C:", "\\KRV-Setup\\", "KRV_Lun27E-setup", ".exe"},
        {"/pub/dir/a.b.txt", "", "/pub/dir/", "a.b", ".txt"},
        {"name", "", "", "name", ""},
        {"a/b\\c.d", "", "a/b\\", "c", ".d"},
        {"x.verylongext", "", "", "x", ".verylo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string d, f, n, e;
        MYSPLITPATH(c.path, d, f, n, e);
        EXPECT_EQ(d, c.drive);
        EXPECT_EQ(f, c.folder);
        EXPECT_EQ(n, c.name);
        EXPECT_EQ(e, c.ext);
    }
}

TEST(IniReaders, ScanAndProfileRoadsKeepTheirOwnRules) {
    test::TempFolders folders;
    const paths::Path p = folders.path("scan.ini");
    test::writeFile(p,
                    "[First]\r\nUpdateURL=in another section\r\n"
                    "xx[vqlune_update]yy\r\n"
                    "MyUpdateURL=  spaced value \r\n"
                    "[Next]\r\n");
    // The scan finds the heading anywhere in a line and the key after a prefix,
    // and keeps the blanks after "=".
    EXPECT_EQ(GETUNBUFFEREDINISTRING("VQLunE_Update", "UpdateURL", p), "  spaced value ");
    EXPECT_EQ(XGETINISTRING("VQLunE_Update", "UpdateURL", p, true), "  spaced value ");
    // The profile road sees no such section.
    EXPECT_EQ(XGETINISTRING("VQLunE_Update", "UpdateURL", p), "");
    // A key that stands only in a later section is not found.
    test::writeFile(p, "[VQLunE_Update]\nOther=1\n  [x\nUpdateURL=late\n");
    EXPECT_EQ(GETUNBUFFEREDINISTRING("VQLunE_Update", "UpdateURL", p), "");
    EXPECT_EQ(GETUNBUFFEREDINISTRING("VQLunE_Update", "UpdateURL", folders.path("missing.ini")), "");
}

TEST(IniReaders, TheProfileRoadTrimsAndCutsTo254) {
    test::TempFolders folders;
    ASSERT_TRUE(PUTINISTRING(kUpdateSection, kUpdateKey, kUpdateIniFile, "   " + std::string(300, 'u')));
    EXPECT_EQ(XGETINISTRING(kUpdateSection, kUpdateKey, kUpdateIniFile), std::string(254, 'u'));
}

}  // namespace
}  // namespace tarvo

// Quick line printing into a file standing for the port, and the library
// version query.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include "classlib/core/print_quick.h"
#include "support/temp_folders.h"

namespace tarvo::classlib {
namespace {

TEST(PrintQuick, BytesReachThePortAndTheBufferGoes) {
    test::TempFolders tmp;
    const std::string port = tmp.path("port.out");
    std::string buffer;
    {
        PRINTQUICK p;
        buffer = p.bufferPath();
        struct stat st {};
        ASSERT_EQ(::stat(buffer.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        PRINTQUICK other;
        EXPECT_NE(other.bufferPath(), buffer);  // no shared buffer between objects
        other.PRINTIT(port);

        p.QOUT(Value("ABC"))
            .SKIPLINES(0)
            .SKIPLINES(2)
            .MARGIN(0)
            .QQOUT(Value(12))
            .QOUT(Value("\xFE"))  // 1254 bytes go through unchanged
            .EJECTPAGE(false)
            .RESETPRINTER()
            .PRINTIT(port);
        EXPECT_EQ(test::readFile(port), std::string("     ABC\r\n") + "     " + "     \r\n\r\n" + "12" +
                                            "\xFE\r\n" + "\f" + "\x1b" "E" + "\f\r");
        EXPECT_NE(::access(buffer.c_str(), F_OK), 0);
        p.QOUT(Value("after"));  // reaches no file
    }
    EXPECT_EQ(test::readFile(port).find("after"), std::string::npos);

    PRINTQUICK noEject;
    noEject.QOUT(Value("x")).PRINTIT(port, false);
    EXPECT_EQ(test::readFile(port), "     x\r\n");

    PRINTQUICK failing;
    failing.QOUT(Value("kept"));
    failing.PRINTIT(tmp.path("no/such/folder/port"));
    EXPECT_EQ(test::readFile(failing.bufferPath()), "     kept\r\n\f\r");  // not deleted after a failed copy
}

TEST(PrintQuick, PortNames) {
    EXPECT_EQ(PRINTQUICK::portPath("LPT1"), "/dev/lp0");
    EXPECT_EQ(PRINTQUICK::portPath("lpt3"), "/dev/lp2");
    EXPECT_EQ(PRINTQUICK::portPath("LPT0"), "LPT0");
    EXPECT_EQ(PRINTQUICK::portPath("/tmp/x"), "/tmp/x");
}

TEST(DllVersion, LoadedLibraryWithAndWithoutTheFunctionAndOneNotLoaded) {
    WINDLLVERSION notLoaded(TARVO_DLL_VERSION_FIXTURE);  // not in the process yet
    EXPECT_EQ(notLoaded.MAJORVERSION, 0u);
    EXPECT_FALSE(notLoaded.ISWINNT());

    void* handle = ::dlopen(TARVO_DLL_VERSION_FIXTURE, RTLD_NOW);
    ASSERT_NE(handle, nullptr) << ::dlerror();
    WINDLLVERSION v(TARVO_DLL_VERSION_FIXTURE);
    EXPECT_EQ(v.MAJORVERSION, 6u);
    EXPECT_EQ(v.MINORVERSION, 1u);
    EXPECT_EQ(v.BUILD, 7601u);
    EXPECT_TRUE(v.ISWINNT());
    EXPECT_EQ(v.DLL("libc.so.6"), "libc.so.6");  // loaded, but no DllGetVersion
    EXPECT_EQ(v.MAJORVERSION, 6u);               // the earlier answer stays
    v.DLL("libsurely-not-loaded.so");
    EXPECT_EQ(v.BUILD, 7601u);
    ::dlclose(handle);
}

}  // namespace
}  // namespace tarvo::classlib

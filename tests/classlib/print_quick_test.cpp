// Quick line printing into a pseudo-terminal standing for the printer port,
// and the library version query.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "classlib/core/print_quick.h"
#include "support/temp_folders.h"

namespace tarvo::classlib {
namespace {

// A raw pseudo-terminal: its slave is the port (a character device), the
// test reads what the printer would get from the master.
struct PrinterPort {
    int master = -1;
    int slave = -1;
    std::string path;
    PrinterPort() {
        char name[256] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) return;
        termios t{};
        ::tcgetattr(slave, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(slave, TCSANOW, &t);
        path = name;
    }
    ~PrinterPort() {
        if (master >= 0) ::close(master);
        if (slave >= 0) ::close(slave);
    }
    // Everything the port has been sent so far.
    std::string received() const {
        std::string bytes;
        pollfd p{master, POLLIN, 0};
        while (::poll(&p, 1, 200) > 0 && (p.revents & POLLIN)) {
            char buf[4096];
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0) break;
            bytes.append(buf, size_t(n));
        }
        return bytes;
    }
};

TEST(PrintQuick, BytesReachThePortAndTheBufferGoes) {
    test::TempFolders tmp;
    PrinterPort printer;
    ASSERT_FALSE(printer.path.empty());
    const std::string port = printer.path;
    paths::Path buffer;
    {
        PRINTQUICK p;
        buffer = p.bufferPath();
        struct stat st {};
        ASSERT_EQ(::stat(buffer.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        PRINTQUICK other;
        EXPECT_NE(other.bufferPath(), buffer);  // no shared buffer between objects
        other.PRINTIT(port);
        EXPECT_EQ(printer.received(), "\f\r");

        p.QOUT(Value("ABC"))
            .SKIPLINES(0)
            .SKIPLINES(2)
            .MARGIN(0)
            .QQOUT(Value(12))
            .QOUT(Value("\xFE"))  // 1254 bytes go through unchanged
            .EJECTPAGE(false)
            .RESETPRINTER()
            .PRINTIT(port);
        EXPECT_EQ(printer.received(), std::string("     ABC\r\n") + "     " + "     \r\n\r\n" + "12" +
                                            "\xFE\r\n" + "\f" + "\x1b" "E" + "\f\r");
        EXPECT_NE(::access(buffer.c_str(), F_OK), 0);
        p.QOUT(Value("after"));  // reaches no file
    }
    EXPECT_EQ(printer.received(), "");

    PRINTQUICK noEject;
    noEject.QOUT(Value("x")).PRINTIT(port, false);
    EXPECT_EQ(printer.received(), "     x\r\n");

    PRINTQUICK failing;
    failing.QOUT(Value("kept"));
    failing.PRINTIT(tmp.path("no/such/folder/port").native());
    EXPECT_EQ(test::readFile(failing.bufferPath()), "     kept\r\n\f\r");  // not deleted after a failed copy
}

TEST(PrintQuick, APortThatIsNoDeviceTakesNothingAndTheBufferStays) {
    namespace fs = std::filesystem;
    test::TempFolders tmp;
    ASSERT_TRUE(test::writeFile(tmp.path("plain.txt"), "old"));
    fs::create_directories(tmp.path("folder").fs());
    for (const char* name : {"missing", "plain.txt", "folder"}) {
        const paths::Path port = tmp.path(name);
        PRINTQUICK p;
        p.QOUT(Value("kept"));
        p.PRINTIT(port.native());
        EXPECT_EQ(test::readFile(p.bufferPath()), "     kept\r\n\f\r") << name;
        EXPECT_EQ(fs::exists(port.fs()), std::string(name) != "missing") << name;
    }
    EXPECT_EQ(test::readFile(tmp.path("plain.txt")), "old");
    EXPECT_TRUE(fs::is_directory(tmp.path("folder").fs()));
}

TEST(PrintQuick, APortThatNeverDrainsEndsTheCopyAndTheBufferStays) {
    // Nobody reads the far end, so the port's queue fills and stays full.
    // Should the copy wait for ever, the watchdog hangs the line up after
    // a generous bound so that the test fails instead of hanging.
    PrinterPort printer;
    ASSERT_FALSE(printer.path.empty());
    const std::string lots(1 << 20, 'x');
    PRINTQUICK p;
    p.MARGIN(0).QQOUT(Value(lots));
    std::mutex mutex;
    std::condition_variable cv;
    bool finished = false, hungUp = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!cv.wait_for(lock, std::chrono::seconds(30), [&] { return finished; })) {
            hungUp = true;
            ::close(printer.master);
            printer.master = -1;
        }
    });
    p.PRINTIT(printer.path);
    {
        std::lock_guard lock(mutex);
        finished = true;
    }
    cv.notify_all();
    watchdog.join();
    EXPECT_FALSE(hungUp) << "PRINTIT waited for a port that never drains";
    EXPECT_EQ(test::readFile(p.bufferPath()), lots + "\f\r");  // kept for another try
}

TEST(PrintQuick, AnObjectThatNeverPrintsLeavesNoFolder) {
    namespace fs = std::filesystem;
    paths::Path buffer;
    {
        PRINTQUICK p;
        p.QOUT(Value("never printed"));
        buffer = p.bufferPath();
        ASSERT_TRUE(fs::exists(buffer.fs()));
    }
    EXPECT_FALSE(fs::exists(buffer.fs()));
    EXPECT_FALSE(fs::exists(buffer.parent().fs()));
}

TEST(PrintQuick, PortNames) {
    EXPECT_EQ(PRINTQUICK::portPath("LPT1").native(), "/dev/lp0");
    EXPECT_EQ(PRINTQUICK::portPath("lpt3").native(), "/dev/lp2");
    EXPECT_EQ(PRINTQUICK::portPath("LPT0").native(), "LPT0");
    EXPECT_EQ(PRINTQUICK::portPath("/tmp/x").native(), "/tmp/x");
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

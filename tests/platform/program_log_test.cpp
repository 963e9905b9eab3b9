// Every way a run can end leaves its line in the program's log; a crash
// leaves its stack. Each end happens in a forked child, whose death is its
// own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QtGlobal>

#include <functional>
#include <regex>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/program_log.h"
#include "support/without_write_access.h"
#include "support/temp_folders.h"

using namespace tarvo;

namespace {

struct Ending {
    const char* what;
    std::function<void()> end;  // never returns
    bool signalled;             // the child dies of a signal rather than exits
    int code;                   // the signal, or the exit code
    std::vector<std::string> logged;
};

// Runs `end` in a child that opened the log in `folder` and watches its end.
int endInChild(const paths::Path& folder, const std::function<void()>& end) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (!programlog::open(folder)) ::_exit(90);
        programlog::installEndWatch();
        end();
        ::_exit(91);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST(ProgramLog, EveryEndOfARunIsLoggedWithItsReasonAndCode) {
    const Ending endings[] = {
        {"own end", [] { programlog::endedNormally("Exit in the start dialog", 0); std::exit(0); }, false, 0,
         {"ended: Exit in the start dialog, exit code 0"}},
        {"crash", [] { ::raise(SIGSEGV); }, true, SIGSEGV, {"crashed: SIGSEGV (11), exit code 139\nstack:\n"}},
        {"abort", [] { std::abort(); }, true, SIGABRT, {"crashed: SIGABRT (6), exit code 134\nstack:\n"}},
        {"killed", [] { ::raise(SIGTERM); }, true, SIGTERM, {"ended by SIGTERM (15), exit code 143\n"}},
        {"exit elsewhere", [] { std::exit(3); }, false, 3, {"ended through exit() outside the program's own end\nstack:\n"}},
        // Qt warns, then calls exit() itself, when the display goes away.
        {"display lost",
         [] {
             qWarning("The X11 connection broke (error 1). Did the X11 server die?");
             std::exit(1);
         },
         false, 1,
         {"ended through exit() outside the program's own end; Qt's last word: The X11 connection broke (error 1). "
          "Did the X11 server die?\nstack:\n"}},
        {"uncaught", [] { std::thread([] { throw std::runtime_error("x"); }).join(); }, true, SIGABRT,
         {"ended by std::terminate (an exception nobody caught), exit code 134\nstack:\n"}},
        // A reader that went away makes the write fail; the program goes on
        // to its own end.
        {"broken pipe",
         [] {
             int ends[2];
             if (::pipe(ends) != 0) ::_exit(92);
             ::close(ends[0]);
             const bool failed = ::write(ends[1], "x", 1) < 0 && errno == EPIPE;
             programlog::endedNormally(failed ? "after a broken pipe" : "?", 0);
             std::exit(0);
         },
         false, 0, {"ended: after a broken pipe, exit code 0"}},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.what);
        test::TempFolders tmp;
        const paths::Path folder = tmp.path("config");
        const int status = endInChild(folder, e.end);
        if (e.signalled) {
            ASSERT_TRUE(WIFSIGNALED(status)) << status;
            EXPECT_EQ(WTERMSIG(status), e.code);
        } else {
            ASSERT_TRUE(WIFEXITED(status)) << status;
            EXPECT_EQ(WEXITSTATUS(status), e.code);
        }
        const std::string log = test::readFile(folder / "tarvo.log");
        EXPECT_NE(log.find(": started\n"), std::string::npos) << log;
        for (const std::string& text : e.logged) EXPECT_NE(log.find(text), std::string::npos) << log;
        // Every line, those written inside a signal handler too, starts
        // with a date a reader can read.
        const std::regex dated(R"(^\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} UTC\] pid \d+: )");
        for (std::size_t at = 0; at < log.size();) {
            const auto end = log.find('\n', at);
            const std::string one = log.substr(at, end - at);
            // Stack frames are the system's lines; "[0x...]" is a frame
            // without a name.
            if (!one.empty() && one.front() == '[' && one.rfind("[0x", 0) != 0) {
                EXPECT_TRUE(std::regex_search(one, dated)) << one;
            }
            at = end == std::string::npos ? log.size() : end + 1;
        }
        // A stack names at least one frame after its heading.
        const auto stack = log.find("stack:\n");
        if (stack != std::string::npos) {
            EXPECT_GT(log.size(), stack + 10) << log;
        }
        // The program's own end is not also taken for an exit from elsewhere.
        if (std::string(e.what) == "own end") {
            EXPECT_EQ(log.find("outside"), std::string::npos) << log;
        }
    }
}

TEST(ProgramLog, ALargeOldLogIsKeptOnceBeside) {
    test::TempFolders tmp;
    const paths::Path folder = tmp.path("config");
    ASSERT_TRUE(test::writeFile(folder / "tarvo.log", std::string(2u << 20, 'o')));
    ASSERT_TRUE(programlog::open(folder));
    programlog::line("hello");
    programlog::close();
    EXPECT_EQ(test::readFile(folder / "tarvo.log.1").size(), 2u << 20);
    const std::string log = test::readFile(folder / "tarvo.log");
    EXPECT_NE(log.find(": hello\n"), std::string::npos);
    EXPECT_LT(log.size(), 200u);
}

// An old log that cannot be put aside stays in the log, which says so,
// naming the file and the system's reason.
TEST(ProgramLog, AnOldLogThatCannotBeKeptAsideIsNamedInTheLog) {
    const struct {
        const char* what;
        bool lockedFolder;  // the folder takes no new name
        const char* reason;
    } cases[] = {
        {"a folder holds the old log's name", false, "Is a directory"},
        {"the folder takes no new name", true, "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolders tmp;
        const paths::Path folder = tmp.path("\u015eim\u015fek A\u011fao\u011flu/config");
        ASSERT_TRUE(test::writeFile(folder / "tarvo.log", std::string(2u << 20, 'o')));
        if (!c.lockedFolder) std::filesystem::create_directories((folder / "tarvo.log.1/full").fs());
        auto run = [&] {
            if (!programlog::open(folder)) return std::string("not opened");
            programlog::close();
            return test::readFile(folder / "tarvo.log");
        };
        const std::string log = c.lockedFolder ? test::runWithoutWriteAccess(tmp.root(), folder, run) : run();
        EXPECT_NE(log.find("the older log could not be kept aside: " + (folder / "tarvo.log").native() +
                           " could not be renamed to tarvo.log.1: " + c.reason + "\n"),
                  std::string::npos)
            << log.substr(log.size() > 400 ? log.size() - 400 : 0);
    }
}

// What stands under the log's name but is no plain file is not the log: a
// named pipe (with no reader at its other end, where an open that waits
// for one would stop the start for good), a link, a folder. The start goes
// on without a log and is told why.
TEST(ProgramLog, ALogNameThatIsNoPlainFileIsNotWrittenTo) {
    namespace fs = std::filesystem;
    test::TempFolders tmp;
    const paths::Path target = tmp.path("elsewhere.txt");
    ASSERT_TRUE(test::writeFile(target, "the user's text"));
    const struct {
        const char* what;
        std::function<void(const paths::Path&)> plant;
    } cases[] = {
        {"a named pipe", [](const paths::Path& log) { ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0); }},
        {"a link", [&](const paths::Path& log) { fs::create_symlink(target.fs(), log.fs()); }},
        {"a folder", [](const paths::Path& log) { fs::create_directories(log.fs()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const paths::Path folder = tmp.path(std::string("config ") + c.what);
        const paths::Path log = folder / "tarvo.log";
        fs::create_directories(folder.fs());
        c.plant(log);
        std::string why;
        EXPECT_FALSE(programlog::open(folder, &why));
        // Opened only now, to see that nothing went into the pipe.
        const int reader = ::open(log.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        EXPECT_TRUE(programlog::file().empty());
        programlog::line("not written");
        EXPECT_EQ(why, "the log " + log.native() + " is not a regular file; the program runs without a log");
        if (reader >= 0) {
            char buf[64];
            EXPECT_LE(::read(reader, buf, sizeof buf), 0);  // nothing went into the pipe
            ::close(reader);
        }
        programlog::close();
    }
    EXPECT_EQ(test::readFile(target), "the user's text");
}

}  // namespace

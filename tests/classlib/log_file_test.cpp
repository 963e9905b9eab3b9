// The log class: names, backup, the web server's folder, messages and reports.
#include <gtest/gtest.h>
#include <cerrno>
#include <cstdlib>

#include "classlib/core/log_file.h"
#include "foundation/files.h"
#include "platform/clock/clock.h"
#include "platform/registry/registry_store.h"
#include "support/temp_folders.h"

namespace tarvo::classlib {
namespace {

// Each case pairs an optional log name with an executable path. The expected name always ends in
// ".log": a relative name lands in the executable's folder, an absolute one keeps its own folder,
// and an empty name falls back to the executable's name.
TEST(LogFileNames, FromTheExecutableAndFromGivenNames) {
    test::TempFolders tmp;
    // The dot in "my.app" shows that only the last path component can hold an extension.
    const std::string dir = tmp.root().native() + "/my.app/";
    // The executable path is made to exist as an empty file before any LOGFILE is built on it.
    ASSERT_TRUE(test::writeFile(paths::Path(dir + "prog"), ""));
    struct Case {
        std::optional<std::string> name;
        std::string exe, fname;
    };
    const Case cases[] = {
        {std::nullopt, dir + "prog", dir + "prog.log"},  // a dot in a folder is no extension
        {std::nullopt, dir + "prog.exe", dir + "prog.log"},
        {"trace.txt", dir + "prog", dir + "trace.log"},
        {dir + "logs", dir + "prog", dir + "logs.log"},
        {"trace\\old", dir + "prog", dir + "trace\\old.log"},  // a backslash is a letter of the name
        {std::string(), dir + "prog", dir + "prog.log"},
    };
    for (const Case& c : cases) {
        // An absent name stays absent rather than becoming an empty path, because the table tests
        // the empty string as a case of its own.
        const std::optional<paths::Path> name = c.name ? std::optional(paths::Path(*c.name)) : std::nullopt;
        LOGFILE log(name, false, std::nullopt, paths::Path(c.exe));
        EXPECT_EQ(log.FNAME().native(), c.fname) << c.name.value_or("(none)");
        EXPECT_EQ(log.SERVERPATH(), paths::Path(tmp.root().native() + "/my.app"));
        EXPECT_TRUE(log.APPEND());
        EXPECT_TRUE(log.LOG2FILE());
        EXPECT_EQ(log.LOGPATH().native(), tmp.root().native() + "/my.app");
        // Constructing the object is expected to create the log file, still empty.
        EXPECT_EQ(test::readFile(paths::Path(c.fname)), "");
    }
    LOGFILE log(std::nullopt, false, std::nullopt, paths::Path(dir + "prog"));
    // APPEND and FNAME given a value of the wrong type just return the current setting.
    EXPECT_EQ(log.APPEND(Value("no")), true);  // a value of the wrong type changes nothing
    EXPECT_EQ(log.FNAME(Value(3)).native(), dir + "prog.log");
}

// With append false, the existing log is expected to be copied to the ".bak" file and then
// truncated. A later object with append left unset adds to what is there, and each message ends in
// CRLF.
TEST(LogFileNames, AppendFalseBacksUpAndStartsAnew) {
    test::TempFolders tmp;
    const paths::Path exe = tmp.path("prog");
    ASSERT_TRUE(test::writeFile(tmp.path("prog.log"), "old line\r\n"));
    LOGFILE log(std::nullopt, false, false, exe);
    EXPECT_EQ(log.BACKUPNAME(), tmp.path("prog.bak"));
    EXPECT_EQ(test::readFile(tmp.path("prog.bak")), "old line\r\n");
    EXPECT_EQ(test::readFile(tmp.path("prog.log")), "");
    EXPECT_TRUE(log.DEBUGMSG("first"));
    EXPECT_TRUE(log.DEBUGMSG("second"));
    EXPECT_EQ(test::readFile(tmp.path("prog.log")), "first\r\nsecond\r\n");

    LOGFILE continued(std::nullopt, false, std::nullopt, exe);
    EXPECT_TRUE(continued.DEBUGMSG("third"));
    EXPECT_EQ(test::readFile(tmp.path("prog.log")), "first\r\nsecond\r\nthird\r\n");
}

// With no web server key, the folder is expected to be LogFiles under GETWINDOWSDIR(), and looking
// the key up must not create it.
TEST(LogFileNames, WebServerFolderFromTheRegistryStoreWithoutCreatingTheKey) {
    test::TempFolders tmp;
    const paths::Path exe = tmp.path("prog.exe");
    {
        LOGFILE log(std::nullopt, true, std::nullopt, exe);
        EXPECT_EQ(log.FNAME().native(), GETWINDOWSDIR().native() + "/LogFiles/prog.log");
        EXPECT_FALSE(registry::keyExists(registry::Root::LocalMachine, LOGFILE::kWebServerKey));
    }
    // The stored folder names %systemroot% in lower case, yet the expected name below expands it
    // from SystemRoot and keeps the backslashes.
    ASSERT_EQ(registry::setValue(registry::Root::LocalMachine, LOGFILE::kWebServerKey, "LogFileDirectory",
                                 registry::stringValue("%systemroot%\\System32\\LogFiles")),
              registry::kSuccess);
    const char* saved = std::getenv("SystemRoot");
    // The value is copied at once, because a later setenv may invalidate the pointer that getenv
    // returned.
    const std::string savedText = saved ? saved : "";
    ::setenv("SystemRoot", tmp.root().c_str(), 1);
    LOGFILE log(std::nullopt, true, std::nullopt, exe);
    EXPECT_EQ(log.FNAME().native(), tmp.root().native() + "\\System32\\LogFiles/prog.log");
    // With the folder missing, output leaves the file: an empty message reports false and a
    // non-empty one reports true.
    EXPECT_FALSE(log.LOG2FILE());  // that folder does not exist
    EXPECT_FALSE(log.DEBUGMSG(""));  // to the debugger output, and empty
    EXPECT_TRUE(log.DEBUGMSG("to standard error"));
    if (saved) ::setenv("SystemRoot", savedText.c_str(), 1);
    else ::unsetenv("SystemRoot");
}

TEST(LogFileReports, StackLinesAndLabels) {
    test::TempFolders tmp;
    LOGFILE log(std::nullopt, false, std::nullopt, tmp.path("prog"));
    ErrorRecord e;
    e.SUBSYSTEM = Value("BASE");
    e.SUBCODE = Value(1003);
    e.GENCODE = 5;
    e.STACK = "MAIN (12)\r\nRUN (7)\r\nSTART (1)";
    e.ARGTYPE = 7;
    e.DESCRIPTION = Value("Zero divide");
    e.CANRETRY = Value(true);
    log.DUMPERROR(e);
    const std::string text = test::readFile(tmp.path("prog.log"));
    // rfind with position 0 can only match at offset 0, so this checks that the report starts with
    // the banner.
    EXPECT_EQ(text.rfind("***********************ERROR********************************\r\n", 0), 0u);
    // The stack text is expected to be split at CRLF into quoted lines, with the label blank on
    // every line after the first.
    for (const char* line : {"\r\nError Object created:\r\n--------------------\r\nSubSystem       :BASE\r\n"
                             "SubCode         :1003\r\nGenCode         :Zero divide\r\n"
                             "Stack           :'MAIN (12)'\r\n"
                             "                :'RUN (7)'\r\n"
                             "                :'START (1)'\r\n"
                             "OsCode          :0\r\nArgType         :STRING\r\n",
                             "\r\nCanRetry        :.T.\r\n", "\r\nDescription     :Zero divide\r\n",
                             "\r\nCallFuncSym     :\r\n--------------------\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;

    // With OSCODE set and no stack, the report is expected to hold the code as eight hex digits
    // and flags of 00000007.
    e.SUBCODE = Value(5333);
    e.OSCODE = Value(std::int64_t{0xC0000005LL});
    e.STACK.reset();
    log.DUMPERROR(e);
    EXPECT_NE(test::readFile(tmp.path("prog.log")).find("\r\nExceptionCode   :C0000005\r\nExceptionFlags  :00000007\r\n"),
              std::string::npos);
}

// Sharing errors are retried on the fake clock, so no real time passes. Ten attempts make nine 1
// ms sleeps, which leaves the fake time at 9.
TEST(LogFileOpen, RetriesSharingErrorsOnTheClockOnly) {
    clock::FakeClock fake;
    clock::install(&fake);
    // A running executable cannot be opened for writing: a sharing error.
    EXPECT_EQ(openLogWithRetries(executablePath()), -1);
    EXPECT_EQ(errno, ETXTBSY);
    EXPECT_EQ(fake.sleeps(), 9);  // ten attempts, 1 ms apart
    EXPECT_EQ(fake.nowMs(), 9);
    test::TempFolders tmp;
    // A folder fails with an error other than sharing, so the sleep count stays at nine.
    EXPECT_EQ(openLogWithRetries(tmp.root()), -1);  // a folder: given up at once
    EXPECT_EQ(fake.sleeps(), 9);
    // The fake clock is removed so that later tests run on the real one.
    clock::install(nullptr);
}

}  // namespace
}  // namespace tarvo::classlib

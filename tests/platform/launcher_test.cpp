/*
 * Checks how a Windows command line becomes an argument list and how a task starts it.
 * `splitCommandLine` splits on blanks and double quotes with no shell rules, and `commandFor` maps
 * known Windows programs onto the programs named in `launcher::settings()`. A `TKTASK` keeps its
 * command line and starts it through `launcher::current()`. A `ScopedLauncher` can swap in a
 * `RecordingLauncher` that only records calls, and without one a real process runs the
 * `argv_recorder` helper. The fixture resets the settings after each test, so viewers and
 * calculators set in one test never reach the next.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/launcher/launcher.h"
#include "platform/launcher/tktask.h"
#include "support/child_process.h"
#include "support/temp_folders.h"

using namespace tarvo;
using Argv = std::vector<std::string>;

namespace {

// A file that cannot be opened gives an empty list, since the first `getline` already fails.
std::vector<std::string> readLines(const paths::Path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path.c_str());
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

class LauncherSettings : public ::testing::Test {
protected:
    // The destructor body runs before `folders` is destroyed, so the settings are reset while the
    // temporary folders still exist.
    ~LauncherSettings() override { launcher::resetSettings(); }
    test::TempFolders folders;
};

}  // namespace

TEST(Launcher, SplitsWindowsCommandLinesWithoutAnyShellMeaning) {
    struct Case {
        const char* line;
        Argv argv;
    };
    // A quote inside a word joins the text around it, so `pro"g x"y` gives `prog xy`. `""` is an
    // empty argument, and an empty line gives no arguments at all.
    const Case cases[] = {
        {"prog a b", {"prog", "a", "b"}},
        {"  \"C:\\Program Files\\x.exe\"  \"a b\" c ", {"C:\\Program Files\\x.exe", "a b", "c"}},
        {"prog \"\" $(rm -rf ~) ;|&", {"prog", "", "$(rm", "-rf", "~)", ";|&"}},
        {"pro\"g x\"y", {"prog xy"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(launcher::splitCommandLine(c.line), c.argv) << c.line;
}

TEST_F(LauncherSettings, WindowsProgramsBecomeTheirSettings) {
    const std::string calc = test::helperPath("argv_recorder");
    // Calculators are tried in order. The first names no program that can be found, so `calc.exe`
    // becomes the second, with its own arguments.
    launcher::settings().calculators = {{"no-such-calculator-here"}, {calc, "--calc"}};
    launcher::settings().textViewer = {"text-viewer"};
    launcher::settings().richTextViewer = {"rich-viewer", "--rtf"};
    struct Case {
        std::string line;
        Argv argv;
    };
    // A viewer's file argument keeps its blanks unquoted. A name that starts with `-` gets `./` in
    // front, so the viewer cannot read it as an option.
    const Case cases[] = {
        {"/home/u/.config/tarvo\\system32\\calc.exe", {calc, "--calc"}},
        {"C:\\WINDOWS\\System32\\NOTEPAD.EXE /data/My Report.TXT", {"text-viewer", "/data/My Report.TXT"}},
        {"C:\\WINDOWS\\System32\\NOTEPAD.EXE", {"text-viewer"}},
        {"C:\\WINDOWS\\System32\\NOTEPAD.EXE --help.TXT", {"text-viewer", "./--help.TXT"}},
        {"/home/John Doe/.config/tarvo\\System32\\NOTEPAD.EXE /home/John Doe/A.TXT",
         {"text-viewer", "/home/John Doe/A.TXT"}},
        {"/home/John Doe/.config/tarvo\\system32\\calc.exe", {calc, "--calc"}},
        {"C:\\WINDOWS\\WRITE.EXE \"/data/a b.TXT\"", {"rich-viewer", "--rtf", "/data/a b.TXT"}},
        {"\"/opt/x y/prog\" -p \"a b\"", {"/opt/x y/prog", "-p", "a b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(launcher::commandFor(c.line), c.argv) << c.line;

    // With no calculator that can be found, `commandFor` gives an empty list.
    launcher::settings().calculators = {{"no-such-calculator-here"}};
    EXPECT_TRUE(launcher::commandFor("C:\\WINDOWS\\system32\\calc.exe").empty());
}

TEST_F(LauncherSettings, TaskKeepsItsCommandLineAndStartsThroughTheLauncher) {
    launcher::RecordingLauncher rec;
    launcher::ScopedLauncher guard(rec);
    launcher::settings().textViewer = {"text-viewer"};

    TKTASK task;
    task.LAUNCH();  // nothing set: nothing started
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_FALSE(task.ISTASK());

    task.COMMANDLINE("c:\\windows\\system32\\notepad.exe /tmp/Report.txt");
    // Setting empty text is ignored, and the earlier command line stays.
    task.COMMANDLINE("");  // an empty text leaves the first one
    EXPECT_EQ(task.COMMANDLINE(), "c:\\windows\\system32\\notepad.exe /tmp/Report.txt");
    EXPECT_EQ(task.TASKNAME(), task.COMMANDLINE());
    task.LAUNCH();
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0], (Argv{"text-viewer", "/tmp/Report.txt"}));
    EXPECT_TRUE(task.errorText().empty());
    // While the recording launcher has no exit code, the task reports `kStillActive`. Giving it
    // code 0 on the next step ends the task.
    EXPECT_EQ(task.RETURNCODE(), launcher::kStillActive);
    EXPECT_TRUE(task.ISTASK());
    rec.code = 0;
    EXPECT_FALSE(task.ISTASK());

    rec.fail = true;
    TKTASK failing;
    failing.COMMANDLINE(Argv{"missing program", "x"});
    // Turning an argument list back into text quotes each argument that holds a blank.
    EXPECT_EQ(failing.COMMANDLINE(), "\"missing program\" x");
    failing.LAUNCH();
    EXPECT_FALSE(failing.errorText().empty());
    EXPECT_FALSE(failing.ISTASK());
}

TEST_F(LauncherSettings, FakeProgramReceivesItsArgumentsUntouched) {
    const paths::Path out = folders.path("argv.txt");
    const paths::Path fifo = folders.path("release");
    // The helper blocks on this FIFO until something is written, so the test can see it still
    // running.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::setenv("TARVO_ARGV_FILE", out.c_str(), 1);
    ::setenv("TARVO_ARGV_FIFO", fifo.c_str(), 1);
    ::setenv("TARVO_ARGV_EXIT", "0", 1);

    const std::string prog = test::helperPath("argv_recorder");
    const paths::Path marker = folders.path("marker");
    TKTASK task;
    // The marker's path holds blanks: quoted, as a shell would still run
    // the substitution inside double quotes.
    task.COMMANDLINE("\"" + prog + "\" \"a b\" \"$(touch " + marker.native() + ")\" \xFE\xDD");
    task.LAUNCH();
    ASSERT_TRUE(task.errorText().empty()) << task.errorText();
    // It waits on the FIFO, so it is running.
    EXPECT_EQ(task.RETURNCODE(), launcher::kStillActive);
    EXPECT_TRUE(task.ISTASK());
    { std::ofstream(fifo.c_str()) << "go"; }  // lets it end
    // With no `ScopedLauncher` in place, the current launcher is expected to be the real
    // `ProcessLauncher`, which can wait for the exit.
    auto& process = dynamic_cast<launcher::ProcessLauncher&>(launcher::current());
    EXPECT_EQ(process.waitExit(task.PROCESSID()), 0u);
    EXPECT_FALSE(task.ISTASK());
    EXPECT_EQ(task.RETURNCODE(), 0u);
    EXPECT_EQ(readLines(out), (Argv{prog, "a b", "$(touch " + marker.native() + ")", "\xFE\xDD"}));
    // The marker file does not exist, so no shell ever ran the `$(touch ...)` text.
    EXPECT_FALSE(std::filesystem::exists(marker.fs()));

    // An exit code other than 0 counts as a task.
    ::unsetenv("TARVO_ARGV_FIFO");
    ::setenv("TARVO_ARGV_EXIT", "3", 1);
    TKTASK second;
    second.COMMANDLINE(Argv{prog});
    second.LAUNCH();
    EXPECT_EQ(process.waitExit(second.PROCESSID()), 3u);
    EXPECT_TRUE(second.ISTASK());
    ::unsetenv("TARVO_ARGV_FILE");
    ::unsetenv("TARVO_ARGV_EXIT");
}

TEST(Launcher, MissingProgramFailsQuietly) {
    TKTASK task;
    task.COMMANDLINE("/no/such/dir/NOPROGRAM.EXE arg");
    task.LAUNCH();
    EXPECT_FALSE(task.errorText().empty());
    // A launch that fails leaves the process id at 0.
    EXPECT_EQ(task.PROCESSID(), 0u);
    EXPECT_FALSE(task.ISTASK());
}

TEST(Launcher, FindsProgramsOnThePath) {
    // A bare name is searched on the path. A full path comes back only if that file exists.
    EXPECT_FALSE(launcher::findProgram("sh").empty());
    EXPECT_EQ(launcher::findProgram("no-such-program-xyz"), "");
    EXPECT_EQ(launcher::findProgram("/no/such/prog"), "");
    EXPECT_EQ(launcher::findProgram(test::helperPath("argv_recorder")), test::helperPath("argv_recorder"));
}

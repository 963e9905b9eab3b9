// The installer program as a user runs it from a terminal: what it says
// reaches the terminal in the terminal's letters.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/paths/paths.h"
#include "support/temp_folders.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// Runs the set-up (`setup`, the built one by default) on `program` with
// `home` as the home, its standard error into `errFile`, after `prepare`
// (false ends the child with 98) has set the child up; gives the set-up's
// wait status, or -1.
int runSetup(const std::string& home, const std::string& program, const std::string& errFile,
             const std::function<bool()>& prepare, const std::string& setup = TARVO_SETUP_PROGRAM) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        ::setenv("HOME", home.c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_DATA_HOME");
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (err < 0 || ::dup2(err, 2) < 0) ::_exit(97);
        const int out = ::open("/dev/null", O_WRONLY);
        if (out < 0 || ::dup2(out, 1) < 0) ::_exit(97);
        if (!prepare()) ::_exit(98);
        ::execl(setup.c_str(), setup.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(99);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child ? status : -1;
}

// A home named with Turkish letters on a disk that fills up: the failure
// names the folder as the terminal shows it (UTF-8, never the program's
// 1254 bytes) with the system's reason.
TEST(SetupProgram, AFullDiskIsReportedInTheTerminalsLetters) {
    test::TempFolders tmp;
    const std::string home = tmp.path("ev").native();
    const std::string program = tmp.path("program").native();
    fs::create_directories(home);
    const std::string errFile = tmp.path("stderr.txt").native();
    const int status = runSetup(home, program, errFile, [] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit r{16384, 16384};
        return ::setrlimit(RLIMIT_FSIZE, &r) == 0;
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string said = test::readFile(paths::Path(errFile));
    // The folders lie in the home, whose name holds Turkish letters.
    EXPECT_NE(said.find(home), std::string::npos) << said;
    EXPECT_EQ(said.find(paths::shown(paths::Path(home))), std::string::npos) << said;
    EXPECT_NE(said.find(std::strerror(EFBIG)), std::string::npos) << said;
}

// A program folder the user may not write to (installed read-only): the
// set-up ends with a failure and says which folder and why, before it
// records or writes anything.
TEST(SetupProgram, AReadOnlyProgramFolderIsRefusedWithItsReason) {
    test::TempFolders tmp;
    const std::string home = tmp.path("ev").native();
    const std::string program = tmp.path("program").native();
    fs::create_directories(home);
    fs::create_directories(program);
    const std::string errFile = tmp.path("stderr.txt").native();
    for (const std::string& folder : {tmp.root().native(), home}) fs::permissions(folder, fs::perms(0777));
    fs::permissions(program, fs::perms(0555));
    // Root writes anywhere: the set-up runs as an ordinary user, from a copy
    // that user can reach wherever the build lies (a checkout in a folder
    // only its owner may enter).
    const std::string setup = tmp.path("tarvo-setup").native();
    fs::copy_file(TARVO_SETUP_PROGRAM, setup);
    fs::permissions(setup, fs::perms(0755));
    const int status = runSetup(
        home, program, errFile, [] { return ::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0); },
        setup);
    fs::permissions(program, fs::perms(0777));
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string said = test::readFile(paths::Path(errFile));
    EXPECT_NE(said.find(program), std::string::npos) << said;
    EXPECT_NE(said.find(std::strerror(EACCES)), std::string::npos) << said;
    // Nothing was set up that the program could not start with.
    EXPECT_FALSE(fs::exists(fs::path(home) / "Documents"));
}

}  // namespace
}  // namespace tarvo

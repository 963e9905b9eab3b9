// The save lock makes a save's last look and its rename one step: a second
// save of the same file waits for the first, whoever holds it (another
// open in this process, another process), the system lets go of it when
// its holder dies, and it leaves nothing in the user's folder but what the
// user put there.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/clock/clock.h"
#include "platform/files/file_io.h"
#include "platform/files/save_lock.h"
#include "support/temp_folders.h"

using namespace tarvo;
using files::SaveLock;
namespace fs = std::filesystem;

namespace {

// A clock whose first pause is the moment another save lets go.
class ReleasingClock final : public clock::Clock {
public:
    explicit ReleasingClock(SaveLock& holder) : holder_(holder) {}
    std::int64_t nowMs() override { return now_; }
    std::chrono::system_clock::time_point wallNow() override { return {}; }
    void sleepMs(std::int64_t ms) override {
        now_ += ms;
        if (++sleeps == 1) holder_.release();
    }
    int sleeps = 0;

private:
    SaveLock& holder_;
    std::int64_t now_ = 0;
};

struct ClockInstalled {
    explicit ClockInstalled(clock::Clock* c) { clock::install(c); }
    ~ClockInstalled() { clock::install(nullptr); }
};

TEST(SaveLock, ASecondSaveWaitsForTheFirstAndTheNameGoesWithTheLast) {
    test::TempFolders tmp;
    const paths::Path file = tmp.path("HAFTA7.VQD");
    ASSERT_TRUE(test::writeFile(file, "problem"));
    const paths::Path name = files::saveLockName(file);
    EXPECT_EQ(name.name(), "HAFTA7.VQD.~lock");

    SaveLock first = SaveLock::take(file, 0);
    ASSERT_EQ(first.state(), SaveLock::State::Held);
    EXPECT_TRUE(fs::exists(name.fs()));
    // Another open, in this process too, does not pass.
    SaveLock second = SaveLock::take(file, 0);
    EXPECT_EQ(second.state(), SaveLock::State::Busy);
    EXPECT_FALSE(second.mayGoOn());

    // A save that waits takes it as soon as the first lets go (which
    // removes the name while it still holds it).
    ReleasingClock clock(first);
    {
        ClockInstalled installed(&clock);
        SaveLock waited = SaveLock::take(file, 1000);
        EXPECT_EQ(waited.state(), SaveLock::State::Held);
        EXPECT_EQ(clock.sleeps, 1);
        EXPECT_EQ(first.state(), SaveLock::State::None);
        EXPECT_TRUE(fs::exists(name.fs()));
    }
    EXPECT_FALSE(fs::exists(name.fs())) << "the last save leaves nothing behind";
    EXPECT_EQ(test::readFile(file), "problem");
}

TEST(SaveLock, AHolderThatDiesLetsGoAndItsLeftoverGoesWithTheNextSave) {
    test::TempFolders tmp;
    const paths::Path file = tmp.path("HAFTA7.VQD");
    ASSERT_TRUE(test::writeFile(file, "problem"));
    int up[2], down[2];
    ASSERT_EQ(::pipe(up), 0);
    ASSERT_EQ(::pipe(down), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another program's save, killed while it holds the lock.
        ::close(down[1]);
        SaveLock held = SaveLock::take(file, 0);
        const char ok = held.state() == SaveLock::State::Held ? 'y' : 'n';
        (void)!::write(up[1], &ok, 1);
        char wait;
        (void)!::read(down[0], &wait, 1);
        ::_exit(0);  // no release: as a crash leaves it
    }
    char ok = 0;
    ASSERT_EQ(::read(up[0], &ok, 1), 1);
    ::close(down[0]);
    ASSERT_EQ(ok, 'y');
    EXPECT_EQ(SaveLock::take(file, 0).state(), SaveLock::State::Busy);
    ::close(down[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(fs::exists(files::saveLockName(file).fs())) << "a crash leaves the lock file";

    {
        SaveLock next = SaveLock::take(file, 0);
        EXPECT_EQ(next.state(), SaveLock::State::Held);
    }
    EXPECT_FALSE(fs::exists(files::saveLockName(file).fs()));
    for (int fd : {up[0], up[1]}) ::close(fd);
}

TEST(SaveLock, AUsersFileUnderTheNameIsLockedButNeverWrittenOrRemoved) {
    test::TempFolders tmp;
    const paths::Path file = tmp.path("HAFTA7.VQD");
    ASSERT_TRUE(test::writeFile(file, "problem"));
    const paths::Path name = files::saveLockName(file);
    ASSERT_TRUE(test::writeFile(name, "notlarım"));
    {
        SaveLock lock = SaveLock::take(file, 0);
        EXPECT_EQ(lock.state(), SaveLock::State::Held);
        EXPECT_EQ(SaveLock::take(file, 0).state(), SaveLock::State::Busy);
    }
    EXPECT_EQ(test::readFile(name), "notlarım");
}

TEST(SaveLock, AFolderThatIsGoneFailsWithTheSystemsReason) {
    test::TempFolders tmp;
    SaveLock lock = SaveLock::take(tmp.path("away") / "HAFTA7.VQD", 0);
    EXPECT_EQ(lock.state(), SaveLock::State::Failed);
    EXPECT_EQ(lock.error(), ENOENT);
    EXPECT_FALSE(lock.mayGoOn());
}

// On a share that keeps no locks (every flock says ENOLCK) the lock file,
// made exclusively and marked with its maker, stands in: a second save
// waits for it; a leftover of a process of this computer that has ended is
// taken; one of another computer is never taken nor removed.
TEST(SaveLock, WithoutLocksTheMarkedLockFileStandsIn) {
    files::setLockHook([] { return ENOLCK; });
    struct Unhook {
        ~Unhook() { files::setLockHook({}); }
    } unhook;
    test::TempFolders tmp;
    const paths::Path file = tmp.path("HAFTA7.VQD");
    ASSERT_TRUE(test::writeFile(file, "problem"));
    const paths::Path name = files::saveLockName(file);

    SaveLock first = SaveLock::take(file, 0);
    ASSERT_EQ(first.state(), SaveLock::State::Held);
    const std::string mark = test::readFile(name);
    EXPECT_NE(mark.find(" process " + std::to_string(::getpid()) + "\n"), std::string::npos) << mark;
    EXPECT_EQ(SaveLock::take(file, 0).state(), SaveLock::State::Busy);
    first.release();
    EXPECT_FALSE(fs::exists(name.fs()));

    // A leftover of a process of this computer that has ended.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string process = " process " + std::to_string(::getpid()) + "\n";
    const std::string computer = mark.substr(0, mark.find(" boot "));
    const std::string boot = mark.substr(0, mark.size() - process.size());
    // And one of this computer from an earlier boot, whatever its process.
    for (const std::string& left : {boot + " process " + std::to_string(gone) + "\n",
                                    computer + " boot 1 process " + std::to_string(::getpid()) + "\n"}) {
        ASSERT_TRUE(test::writeFile(name, left));
        SaveLock taken = SaveLock::take(file, 0);
        EXPECT_EQ(taken.state(), SaveLock::State::Held) << left;
        taken.release();
        EXPECT_FALSE(fs::exists(name.fs()));
    }

    // Another computer's (another machine under the same name too), or a
    // process of this boot that still runs: waited for, never taken.
    const std::string elsewhere[] = {
        computer.substr(0, computer.find("held by ")) + "held by computer other-mill machine 1 boot 1 process " +
            std::to_string(gone) + "\n",
        computer + "0" + boot.substr(computer.size()) + " process " + std::to_string(gone) + "\n",
        boot + " process " + std::to_string(::getpid()) + "\n",
    };
    for (const std::string& theirs : elsewhere) {
        ASSERT_TRUE(test::writeFile(name, theirs));
        EXPECT_EQ(SaveLock::take(file, 0).state(), SaveLock::State::Busy) << theirs;
        EXPECT_EQ(test::readFile(name), theirs);
    }

    // A user's file under the name: the save goes on without a lock.
    ASSERT_TRUE(test::writeFile(name, "my notes"));
    EXPECT_EQ(SaveLock::take(file, 0).state(), SaveLock::State::NoLocks);
    EXPECT_EQ(test::readFile(name), "my notes");
}

}  // namespace

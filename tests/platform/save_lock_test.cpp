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
#include <fstream>
#include <functional>
#include <string>
#include <vector>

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

// The kit's test seams, set for one test and removed after it.
struct LockHooks {
    LockHooks(std::function<void(files::DiskCall)> calls, std::function<int(int)> answers) {
        files::setDiskCallHook(std::move(calls));
        files::setLockAnswerHook(std::move(answers));
    }
    ~LockHooks() {
        files::setDiskCallHook({});
        files::setLockAnswerHook({});
    }
};

// A Windows or Samba share through the Linux cifs client refuses a lock
// another holder keeps with EACCES: that is a save to wait for, as on the
// local disk, never a failure.
TEST(SaveLock, AHeldLockRefusedWithEaccesIsWaitedFor) {
    test::TempFolders tmp;
    const paths::Path file = tmp.path("HAFTA7.VQD");
    ASSERT_TRUE(test::writeFile(file, "problem"));
    SaveLock first = SaveLock::take(file, 0);
    ASSERT_EQ(first.state(), SaveLock::State::Held);
    LockHooks cifs({}, [](int answer) { return answer == EWOULDBLOCK ? EACCES : answer; });
    EXPECT_EQ(SaveLock::take(file, 0).state(), SaveLock::State::Busy);
    ReleasingClock clock(first);
    ClockInstalled installed(&clock);
    EXPECT_EQ(SaveLock::take(file, 1000).state(), SaveLock::State::Held);
    EXPECT_EQ(clock.sleeps, 1);
}

// A lock that fails for a reason of its own (an I/O error of the share)
// leaves no lock file that the take made; one that stood there before, the
// user's, stays.
TEST(SaveLock, ALockFileMadeAndNotLockedGoesAgain) {
    test::TempFolders tmp;
    const paths::Path file = tmp.path("HAFTA7.VQD");
    ASSERT_TRUE(test::writeFile(file, "problem"));
    const paths::Path name = files::saveLockName(file);
    LockHooks failing({}, [](int) { return EIO; });
    for (const bool usersFile : {false, true}) {
        SCOPED_TRACE(usersFile ? "the user's file under the name" : "made by the take");
        if (usersFile) ASSERT_TRUE(test::writeFile(name, "notlar\xc4\xb1m"));
        SaveLock lock = SaveLock::take(file, 0);
        EXPECT_EQ(lock.state(), SaveLock::State::Failed);
        EXPECT_EQ(lock.error(), EIO);
        EXPECT_EQ(fs::exists(name.fs()), usersFile);
        if (usersFile) EXPECT_EQ(test::readFile(name), "notlar\xc4\xb1m");
    }
}

// However the lock stays out of reach (another save holding it, its file
// removed between two opens, replaced under the lock just taken), a save
// waits for it no longer than the program's wait, on the program's clock,
// and then says the file is busy. Each call to the share takes 30 ms of
// that clock; past three waits the share gives way, so that a take that
// lost its bound ends with the lock rather than hanging the test.
TEST(SaveLock, EveryRetryStopsAtTheWait) {
    constexpr std::int64_t kCallMs = 30;
    constexpr std::int64_t kGiveWayMs = 3 * files::kSaveLockWaitMs;
    struct Case {
        const char* what;
        bool held;                                  // another open holds the lock
        bool removedBetweenOpens;                   // made before each open, removed before the next
        bool replacedUnderTheLock;                  // another file put under the name once locked
    };
    const std::vector<Case> cases = {
        {"another save holds it", true, false, false},
        {"its file goes between the two opens", false, true, false},
        {"its file is replaced once locked", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolders tmp;
        const paths::Path file = tmp.path("HAFTA7.VQD");
        ASSERT_TRUE(test::writeFile(file, "problem"));
        const paths::Path name = files::saveLockName(file);
        SaveLock holder;
        if (c.held) holder = SaveLock::take(file, 0);
        clock::FakeClock clock;
        ClockInstalled installed(&clock);
        int opens = 0;
        LockHooks share(
            [&](files::DiskCall call) {
                if (call != files::DiskCall::Lock) return;
                clock.advance(kCallMs);
                const bool interfering = clock.nowMs() < kGiveWayMs;
                if (!interfering) holder.release();
                if (c.removedBetweenOpens && interfering) {
                    if (opens++ % 2 == 0) ASSERT_TRUE(test::writeFile(name, ""));
                    else fs::remove(name.fs());
                }
            },
            [&](int answer) {
                if (c.replacedUnderTheLock && answer == 0 && clock.nowMs() < kGiveWayMs) {
                    fs::remove(name.fs());
                    EXPECT_TRUE(test::writeFile(name, ""));
                }
                return answer;
            });
        SaveLock lock = SaveLock::take(file);
        EXPECT_EQ(lock.state(), SaveLock::State::Busy);
        EXPECT_GE(clock.nowMs(), files::kSaveLockWaitMs);
        EXPECT_LE(clock.nowMs(), files::kSaveLockWaitMs + 300);
    }
}

// On a share that keeps no locks (every flock says ENOLCK) the lock file,
// made exclusively and marked with its maker, stands in: a second save
// waits for it; a leftover of a process of this computer that has ended is
// taken; one of another computer is never taken nor removed.
TEST(SaveLock, WithoutLocksTheMarkedLockFileStandsIn) {
    // A computer that cannot name itself (no machine id, as in some
    // containers) takes no stand-in: its saves go on with the last look.
    std::ifstream machine("/etc/machine-id");
    std::string id;
    if (!std::getline(machine, id) || id.empty()) GTEST_SKIP() << "this computer has no machine id";
    LockHooks nolocks({}, [](int) { return ENOLCK; });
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

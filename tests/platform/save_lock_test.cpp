// The save lock makes a save's last look and its rename one step: a second
// save of the same file waits for the first, whoever holds it (another
// open in this process, another process), the system lets go of it when
// its holder dies, and it leaves nothing in the user's folder but what the
// user put there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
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
// there at the put and gone at the open, replaced under the lock just taken), a save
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
        bool removedBetweenOpens;                   // made before each put, removed before the open
        bool replacedUnderTheLock;                  // another file put under the name once locked
    };
    const std::vector<Case> cases = {
        {"another save holds it", true, false, false},
        {"its file goes between the put and the open", false, true, false},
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
        LockHooks share(
            [&](files::DiskCall call) {
                if (call != files::DiskCall::Lock && call != files::DiskCall::Rename) return;
                clock.advance(kCallMs);
                const bool interfering = clock.nowMs() < kGiveWayMs;
                if (!interfering) holder.release();
                // Made just before the lock file is put in place, gone
                // before it is opened.
                if (c.removedBetweenOpens && interfering) {
                    if (call == files::DiskCall::Rename) ASSERT_TRUE(test::writeFile(name, ""));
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

// ---- the lock file on a share that keeps no locks

bool hasMachineId() {
    std::ifstream machine("/etc/machine-id");
    std::string id;
    return std::getline(machine, id) && !id.empty();
}

// When process `pid` started (field 22 of its stat line), as the marks
// name it; 0 when it cannot be read.
std::uint64_t startOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    std::string field;
    for (int i = 3; i <= 22 && rest >> field; ++i) {
    }
    return field.empty() ? 0 : std::stoull(field);
}

// The parts of a mark: its first line, and "held by computer NAME machine
// ID" and the boot's id as this computer writes them.
struct MarkParts {
    std::string head;
    std::string computer;
    std::string boot;
    // A mark naming `pid` (and its start time, when given), as this
    // program writes it or (without one) an older version did.
    std::string of(pid_t pid, std::optional<std::uint64_t> started, const std::string& bootId) const {
        return head + computer + " boot " + bootId + " process " + std::to_string(pid) +
               (started ? " started " + std::to_string(*started) : std::string()) + "\n";
    }
    std::string of(pid_t pid, std::optional<std::uint64_t> started) const { return of(pid, started, boot); }
};

// This process's mark, read from a stand-in it takes and lets go.
MarkParts thisProcessesMark(const paths::Path& file) {
    SaveLock lock = SaveLock::take(file, 0);
    const std::string mark = test::readFile(files::saveLockName(file));
    lock.release();
    MarkParts parts;
    const auto held = mark.find("held by ");
    const auto boot = mark.find(" boot ");
    const auto process = mark.find(" process ");
    if (held == std::string::npos || boot == std::string::npos || process == std::string::npos) return parts;
    parts.head = mark.substr(0, held);
    parts.computer = mark.substr(held, boot - held);
    parts.boot = mark.substr(boot + 6, process - boot - 6);
    return parts;
}

// On a share that keeps no locks (every flock says ENOLCK) the lock file,
// put in place with its maker's mark, stands in: a second save waits for
// it; one of another computer, or of a process that still runs, is never
// taken nor removed, and the take says whose it is.
TEST(SaveLock, WithoutLocksTheMarkedLockFileStandsIn) {
    // A computer that cannot name itself (no machine id, as in some
    // containers) takes no stand-in: its saves go on with the last look.
    if (!hasMachineId()) GTEST_SKIP() << "this computer has no machine id";
    LockHooks nolocks({}, [](int) { return ENOLCK; });
    test::TempFolders tmp;
    const paths::Path file = tmp.path("HAFTA7.VQD");
    ASSERT_TRUE(test::writeFile(file, "problem"));
    const paths::Path name = files::saveLockName(file);

    SaveLock first = SaveLock::take(file, 0);
    ASSERT_EQ(first.state(), SaveLock::State::Held);
    const std::string mark = test::readFile(name);
    EXPECT_NE(mark.find(" process " + std::to_string(::getpid()) + " started " + std::to_string(startOf(::getpid())) +
                        "\n"),
              std::string::npos)
        << mark;
    EXPECT_EQ(SaveLock::take(file, 0).state(), SaveLock::State::Busy);
    first.release();
    EXPECT_FALSE(fs::exists(name.fs()));
    const MarkParts parts = thisProcessesMark(file);
    ASSERT_FALSE(parts.computer.empty());

    // A process of this computer that has ended.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    // Another computer's (another machine under the same name too), or a
    // process of this boot that still runs (an older version's mark, with
    // no start time, too).
    const pid_t parent = ::getppid();
    MarkParts otherMill = parts;
    otherMill.computer = "held by computer other-mill machine 1";
    MarkParts otherMachine = parts;
    otherMachine.computer = parts.computer + "0";
    struct Theirs {
        std::string mark;
        std::string computer;  // as the take names it
        pid_t process;
    };
    const std::string here = parts.computer.substr(17, parts.computer.find(" machine ") - 17);
    const std::vector<Theirs> elsewhere = {
        {otherMill.of(gone, 1, "1"), "other-mill", gone},
        {otherMachine.of(gone, 1), here, gone},
        {parts.of(parent, startOf(parent)), here, parent},
        {parts.of(parent, std::nullopt), here, parent},
    };
    for (const Theirs& theirs : elsewhere) {
        ASSERT_TRUE(test::writeFile(name, theirs.mark));
        const SaveLock busy = SaveLock::take(file, 0);
        EXPECT_EQ(busy.state(), SaveLock::State::Busy) << theirs.mark;
        EXPECT_EQ(test::readFile(name), theirs.mark);
        EXPECT_EQ(busy.holder().file, name);
        EXPECT_EQ(busy.holder().computer, theirs.computer);
        EXPECT_EQ(busy.holder().process, theirs.process);
        EXPECT_TRUE(busy.holder().standIn);
    }

    // A user's file under the name: the save goes on without a lock.
    ASSERT_TRUE(test::writeFile(name, "my notes"));
    EXPECT_EQ(SaveLock::take(file, 0).state(), SaveLock::State::NoLocks);
    EXPECT_EQ(test::readFile(name), "my notes");
}

// A lock file carries its mark from its first moment: a save that stops at
// any step of its take (a crash, kill -9, a pulled cable) leaves either no
// lock file or one with its whole mark, never an empty one, and the next
// save goes on at once. So on a share whose locks work and on one without.
TEST(SaveLock, ASaveStoppedAtAnyStepLeavesNoLockFileWithoutItsMark) {
    if (!hasMachineId()) GTEST_SKIP() << "this computer has no machine id";
    for (const bool locks : {true, false}) {
        SCOPED_TRACE(locks ? "a share whose locks work" : "a share without locks");
        test::TempFolders tmp;
        const paths::Path file = tmp.path("HAFTA7.VQD");
        ASSERT_TRUE(test::writeFile(file, "problem"));
        const paths::Path name = files::saveLockName(file);
        auto answers = [locks](int answer) { return locks ? answer : ENOLCK; };
        bool ended = false;
        for (int stop = 1; !ended && stop < 100; ++stop) {
            SCOPED_TRACE("stopped at the disk call " + std::to_string(stop));
            const pid_t save = ::fork();
            ASSERT_GE(save, 0);
            if (save == 0) {
                LockHooks hooks(
                    [stop, calls = 0](files::DiskCall) mutable {
                        if (++calls == stop) ::_exit(0);
                    },
                    answers);
                SaveLock lock = SaveLock::take(file, 0);
                const bool held = lock.state() == SaveLock::State::Held;
                lock.release();
                ::_exit(held ? 3 : 4);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(save, &status, 0), save);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_NE(WEXITSTATUS(status), 4);
            ended = WEXITSTATUS(status) == 3;
            if (fs::exists(name.fs())) {
                const std::string left = test::readFile(name);
                EXPECT_EQ(left.rfind("TARVO save lock: ", 0), 0u) << left;
                EXPECT_NE(left.find("\nheld by computer "), std::string::npos) << left;
                EXPECT_EQ(left.back(), '\n');
            }
            LockHooks share({}, answers);
            SaveLock next = SaveLock::take(file, 0);
            EXPECT_EQ(next.state(), SaveLock::State::Held);
            next.release();
            EXPECT_FALSE(fs::exists(name.fs()));
        }
        EXPECT_TRUE(ended);
    }
}

// A lock file with this very process's mark that it does not hold now is a
// leftover of its own (a save whose share went away for a moment before it
// could remove it): taken at once, never waited for; while one of its own
// saves holds it, another of its saves waits. A mark naming this process's
// number but not its start time was another process's, now gone.
TEST(SaveLock, TheProgramsOwnMarkIsItsOwn) {
    if (!hasMachineId()) GTEST_SKIP() << "this computer has no machine id";
    LockHooks nolocks({}, [](int) { return ENOLCK; });
    test::TempFolders tmp;
    const paths::Path file = tmp.path("HAFTA7.VQD");
    ASSERT_TRUE(test::writeFile(file, "problem"));
    const paths::Path name = files::saveLockName(file);
    const MarkParts parts = thisProcessesMark(file);
    ASSERT_FALSE(parts.computer.empty());
    const pid_t me = ::getpid();
    const std::string own = parts.of(me, startOf(me));
    for (const std::string& left : {own, parts.of(me, startOf(me) + 1), parts.of(me, std::nullopt)}) {
        SCOPED_TRACE(left);
        ASSERT_TRUE(test::writeFile(name, left));
        SaveLock taken = SaveLock::take(file, 0);
        EXPECT_EQ(taken.state(), SaveLock::State::Held);
        EXPECT_EQ(test::readFile(name), own);
        EXPECT_EQ(SaveLock::take(file, 0).state(), SaveLock::State::Busy);
        taken.release();
        EXPECT_FALSE(fs::exists(name.fs()));
    }
}

// An empty lock file, or one whose mark names no maker, is no save under
// way (no save of this program leaves one) and not provably the program's:
// a user's file under the name, never written to or removed. Without locks
// the save goes on at once with its last look; with them it is locked like
// the program's own. Only the program's whole first line (an older
// version's mark), where locks work, is taken over and removed.
TEST(SaveLock, AnEmptyLockFileIsNobodysMark) {
    const std::string older = "TARVO save lock: this file stands for a save in progress and goes when the save ends.\n";
    struct Case {
        const char* what;
        std::string bytes;
        bool locks;
        SaveLock::State state;
        bool stays;
    };
    const std::vector<Case> cases = {
        {"empty, without locks", "", false, SaveLock::State::NoLocks, true},
        {"empty, with locks", "", true, SaveLock::State::Held, true},
        {"a half mark, without locks", older + "held by comp", false, SaveLock::State::NoLocks, true},
        {"an older version's mark, without locks", older, false, SaveLock::State::NoLocks, true},
        {"an older version's mark, with locks", older, true, SaveLock::State::Held, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolders tmp;
        const paths::Path file = tmp.path("HAFTA7.VQD");
        ASSERT_TRUE(test::writeFile(file, "problem"));
        const paths::Path name = files::saveLockName(file);
        ASSERT_TRUE(test::writeFile(name, c.bytes));
        LockHooks share({}, [&](int answer) { return c.locks ? answer : ENOLCK; });
        {
            SaveLock lock = SaveLock::take(file, 0);
            EXPECT_EQ(lock.state(), c.state);
            if (c.stays) EXPECT_EQ(test::readFile(name), c.bytes);
        }
        EXPECT_EQ(fs::exists(name.fs()), c.stays);
        if (c.stays) EXPECT_EQ(test::readFile(name), c.bytes);
    }
}

// A leftover whose maker is gone is taken by exactly one of several saves
// that find it at once (each a process of its own, every call of theirs to
// the share slowed a little, so that one's look and another's take
// overlap): at no moment do two hold the lock, and no save ever removes a
// lock another holds. Each save gets the lock in its turn.
TEST(SaveLock, ADeadMakersLeftoverIsTakenByExactlyOneOfSeveralTakers) {
    if (!hasMachineId()) GTEST_SKIP() << "this computer has no machine id";
    test::TempFolders tmp;
    const paths::Path file = tmp.path("HAFTA7.VQD");
    ASSERT_TRUE(test::writeFile(file, "problem"));
    const paths::Path name = files::saveLockName(file);
    const paths::Path holding = tmp.path("holding");
    MarkParts parts;
    {
        LockHooks nolocks({}, [](int) { return ENOLCK; });
        parts = thisProcessesMark(file);
    }
    ASSERT_FALSE(parts.computer.empty());
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const pid_t me = ::getpid();
    struct Case {
        const char* what;
        std::string leftover;
    };
    const std::vector<Case> cases = {
        {"of an earlier boot", parts.of(me, startOf(me), "an-earlier-boot")},
        {"of a process that has ended", parts.of(gone, 1)},
        {"of an older version's process that has ended", parts.of(gone, std::nullopt)},
        // The number now runs this test: a process started since.
        {"of a process whose number another has now", parts.of(me, startOf(me) + 1)},
    };
    constexpr int kTakers = 3;
    constexpr int kRounds = 12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int round = 0; round < kRounds; ++round) {
            ASSERT_TRUE(test::writeFile(name, c.leftover));
            int go[2];
            ASSERT_EQ(::pipe(go), 0);
            std::vector<pid_t> takers;
            for (int t = 0; t < kTakers; ++t) {
                const pid_t taker = ::fork();
                ASSERT_GE(taker, 0);
                if (taker != 0) {
                    takers.push_back(taker);
                    continue;
                }
                ::close(go[1]);
                char start;
                (void)!::read(go[0], &start, 1);
                unsigned seed = static_cast<unsigned>(::getpid()) * 2654435761u + static_cast<unsigned>(round);
                LockHooks share([&seed](files::DiskCall) { ::usleep(::rand_r(&seed) % 400); },
                                [](int) { return ENOLCK; });
                SaveLock lock = SaveLock::take(file);
                if (lock.state() != SaveLock::State::Held) ::_exit(4);
                // The only holder: a second one would find this file there.
                const int mine = ::open(holding.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
                if (mine < 0) ::_exit(2);
                const std::string own = test::readFile(name);
                ::usleep(2000);
                // Nobody removed it meanwhile, nor put another in its place.
                const std::string process = " process " + std::to_string(::getpid());
                const bool kept = test::readFile(name) == own && (own.find(process + " ") != std::string::npos ||
                                                                  own.find(process + "\n") != std::string::npos);
                ::close(mine);
                ::unlink(holding.c_str());
                lock.release();
                ::_exit(kept ? 0 : 3);
            }
            ::close(go[0]);
            ::close(go[1]);  // all start at once
            for (const pid_t taker : takers) {
                int status = 0;
                ASSERT_EQ(::waitpid(taker, &status, 0), taker);
                ASSERT_TRUE(WIFEXITED(status));
                EXPECT_EQ(WEXITSTATUS(status), 0)
                    << "round " << round << ": 2 two held it at once, 3 its lock was removed, 4 it never held it";
            }
            EXPECT_FALSE(fs::exists(name.fs()));
            if (HasFailure()) return;
        }
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(tmp.root().fs()))
            if (entry.path().filename().string().rfind("HAFTA7.VQD", 0) == 0) left.push_back(entry.path().filename());
        EXPECT_EQ(left, (std::vector<std::string>{"HAFTA7.VQD"})) << "no lock, taker's or temporary file stays";
    }
}

}  // namespace

// A save over a file read earlier asks with nothing held, then looks again
// under the save lock and writes only while the file is still the version
// it read or the user agreed to: a second save close behind another one
// waits for it, finds its version and asks, instead of writing over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/changed_elsewhere.h"
#include "platform/clock/clock.h"
#include "platform/files/atomic_write.h"
#include "platform/files/file_io.h"
#include "platform/files/save_lock.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

using namespace tarvo;
using files::SaveLock;

namespace {

// Another computer's save: it holds the lock, and at this save's first
// pause it renames its version in and lets go.
class OtherSave final : public clock::Clock {
public:
    OtherSave(SaveLock& lock, paths::Path file, std::string bytes)
        : lock_(lock), file_(std::move(file)), bytes_(std::move(bytes)) {}
    std::int64_t nowMs() override { return now_; }
    std::chrono::system_clock::time_point wallNow() override { return {}; }
    void sleepMs(std::int64_t ms) override {
        now_ += ms;
        if (lock_.state() == SaveLock::State::Held) {
            files::writeAtomically(file_, bytes_);
            lock_.release();
        }
    }

private:
    SaveLock& lock_;
    paths::Path file_;
    std::string bytes_;
    std::int64_t now_ = 0;
};

struct ClockInstalled {
    explicit ClockInstalled(clock::Clock* c) { clock::install(c); }
    ~ClockInstalled() { clock::install(nullptr); }
};

class SaveGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = tmp_.path("HAFTA7.VQD");
        ASSERT_TRUE(test::writeFile(file_, "as read"));
        known_ = files::fileIdentity(file_);
        ASSERT_TRUE(known_);
    }
    // The save: "mine" staged whole, with the lock checked held meanwhile;
    // `whileStaged_` runs with the new file made, before its commit.
    GuardedSave save() {
        return saveOverKnown(file_, "HAFTA7.VQD", known_, "Your changes stay open.", nullptr,
                             [&](const files::BeforeRename& lastLook) -> std::optional<files::FileIdentity> {
                                 ++writes_;
                                 heldWhileWriting_ = SaveLock::take(file_, 0).state() == SaveLock::State::Busy;
                                 files::StagedFile staged(file_);
                                 if (!staged.ok() || !files::writeAt(staged.fd(), "mine", 4, 0)) return std::nullopt;
                                 if (whileStaged_) std::exchange(whileStaged_, nullptr)();
                                 std::optional<files::FileIdentity> written = files::fileIdentity(staged.temp());
                                 if (!staged.commit(lastLook)) return std::nullopt;
                                 return written;
                             });
    }
    // What stands beside the file under its name (a temporary, a lock
    // file), the file itself too.
    std::vector<std::string> folder() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(file_.parent().fs()))
            if (e.path().filename().string().rfind(file_.name(), 0) == 0) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    int questions() {
        int n = 0;
        for (const auto& m : ui_->messages())
            n += m.text.find("has been changed by another program or computer") != std::string::npos;
        return n;
    }

    test::ScopedScriptedUi ui_;
    test::TempFolders tmp_;
    paths::Path file_;
    std::optional<files::FileIdentity> known_;
    int writes_ = 0;
    bool heldWhileWriting_ = false;
    std::function<void()> whileStaged_;
};

TEST_F(SaveGateTest, AnUnchangedFileIsWrittenUnderTheLockAndLeavesNoLockFile) {
    EXPECT_EQ(save(), GuardedSave::Written);
    EXPECT_EQ(writes_, 1);
    EXPECT_TRUE(heldWhileWriting_);
    EXPECT_EQ(known_, files::fileIdentity(file_));
    EXPECT_TRUE(ui_->messages().empty());
    EXPECT_FALSE(std::filesystem::exists(files::saveLockName(file_).fs()));
}

TEST_F(SaveGateTest, ASaveThatEndsWhileThisOneWaitsIsAskedAboutAndNoKeepsIt) {
    SaveLock other = SaveLock::take(file_, 0);
    ASSERT_EQ(other.state(), SaveLock::State::Held);
    OtherSave clock(other, file_, "theirs");
    ClockInstalled installed(&clock);
    ui_->answer(ui::Answer::No);
    EXPECT_EQ(save(), GuardedSave::Kept);
    EXPECT_EQ(questions(), 1);
    EXPECT_EQ(writes_, 0);
    EXPECT_EQ(test::readFile(file_), "theirs");
}

// While it waits the save says so; the notice is gone before the question.
TEST_F(SaveGateTest, ASaveThatWaitsShowsThatItWaitsUntilTheOtherEnds) {
    SaveLock other = SaveLock::take(file_, 0);
    OtherSave clock(other, file_, "theirs");
    ClockInstalled installed(&clock);
    bool waitUpAtTheQuestion = true;
    ui_->whileUp([&](const test::ScriptedUi::Shown&) { waitUpAtTheQuestion = ui_->waitShown(); });
    ui_->answer(ui::Answer::No);
    EXPECT_EQ(save(), GuardedSave::Kept);
    ASSERT_FALSE(ui_->waits().empty());
    EXPECT_EQ(ui_->waits()[0], "HAFTA7.VQD is being saved by another program or computer: waiting for that save to end...");
    EXPECT_FALSE(waitUpAtTheQuestion);
    EXPECT_FALSE(ui_->waitShown());
}

// A save that finds no other under way shows no notice.
TEST_F(SaveGateTest, ASaveThatNeedNotWaitShowsNoNotice) {
    EXPECT_EQ(save(), GuardedSave::Written);
    EXPECT_TRUE(ui_->waits().empty());
}

TEST_F(SaveGateTest, YesWritesOverTheVersionTheQuestionNamed) {
    SaveLock other = SaveLock::take(file_, 0);
    OtherSave clock(other, file_, "theirs");
    ClockInstalled installed(&clock);
    ui_->answer(ui::Answer::Yes);
    EXPECT_EQ(save(), GuardedSave::Written);
    EXPECT_EQ(questions(), 1);
    EXPECT_EQ(test::readFile(file_), "mine");
}

TEST_F(SaveGateTest, AVersionSavedAfterTheAnswerIsAskedAboutAgain) {
    ASSERT_TRUE(test::writeFile(file_, "theirs"));
    // Between the Yes and the lock, a third save goes through.
    SaveLock third = SaveLock::take(file_, 0);
    OtherSave clock(third, file_, "a third");
    ClockInstalled installed(&clock);
    ui_->answer(ui::Answer::Yes);
    ui_->answer(ui::Answer::No);
    EXPECT_EQ(save(), GuardedSave::Kept);
    EXPECT_EQ(questions(), 2);
    EXPECT_EQ(test::readFile(file_), "a third");
}

// On a share whose locks do not work, another computer's save goes
// through while this one makes its new file: the look just before the
// rename finds it, the new file goes, and the user is asked anew.
TEST_F(SaveGateTest, AVersionSavedWhileTheNewFileIsMadeIsFoundJustBeforeTheRename) {
    struct Case {
        ui::Answer answer;
        GuardedSave outcome;
        std::string stored;
        int writes;
    };
    for (const Case& c : {Case{ui::Answer::No, GuardedSave::Kept, "theirs", 1},
                          Case{ui::Answer::Yes, GuardedSave::Written, "mine", 2}}) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(test::writeFile(file_, "as read"));
        known_ = files::fileIdentity(file_);
        writes_ = 0;
        ui_->clear();
        whileStaged_ = [&] { ASSERT_TRUE(files::writeAtomically(file_, "theirs")); };
        ui_->answer(c.answer);
        EXPECT_EQ(save(), c.outcome);
        EXPECT_EQ(questions(), 1);
        EXPECT_EQ(writes_, c.writes);
        EXPECT_EQ(test::readFile(file_), c.stored);
        EXPECT_EQ(known_ == files::fileIdentity(file_), c.outcome == GuardedSave::Written);
        EXPECT_EQ(folder(), std::vector<std::string>{"HAFTA7.VQD"});
    }
}

// A file that cannot be read at that last look is never taken for the
// same: nothing is renamed and the save cannot tell.
TEST_F(SaveGateTest, AFileGoneAtTheLastLookIsNotWrittenOver) {
    whileStaged_ = [&] { std::filesystem::remove(file_.fs()); };
    errno = 0;
    EXPECT_EQ(save(), GuardedSave::CannotTell);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(ui_->messages().empty());
    EXPECT_TRUE(folder().empty());
}

TEST_F(SaveGateTest, ASaveThatNeverEndsIsToldAndNothingIsWritten) {
    SaveLock hung = SaveLock::take(file_, 0);
    clock::FakeClock clock;
    ClockInstalled installed(&clock);
    EXPECT_EQ(save(), GuardedSave::Busy);
    EXPECT_EQ(writes_, 0);
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text.rfind("HAFTA7.VQD is being saved by another program or computer", 0), 0u);
    EXPECT_EQ(test::readFile(file_), "as read");
}

// The box of a save that waited in vain names the lock file and whose it is
// as far as that file says, and what ends it: on a share without locks a
// lock file another computer left is the lock itself, ended by a save from
// that computer or by the user removing it; a lock the system keeps ends
// with its save or its program. Never "save again in a moment" for good.
TEST_F(SaveGateTest, TheBoxOfABusySaveNamesTheLockFileAndWhatEndsIt) {
    const paths::Path lock = files::saveLockName(file_);
    const std::string mark =
        "TARVO save lock: this file stands for a save in progress and goes when the save ends.\n"
        "held by computer de\xc4\x9firmen-2 machine 0f1e boot 1 process 4242 started 99\n";
    struct Case {
        const char* what;
        bool locks;
        std::vector<std::string> said;
    };
    const std::vector<Case> cases = {
        {"another computer's lock file on a share without locks", false,
         {"HAFTA7.VQD is being saved by another program or computer, and that save has not ended: its lock file " +
              paths::shown(lock) + " says it is held by TARVO, process 4242, on the computer de\xf0irmen-2.",
          "save again from that computer, or remove that file if that computer is not saving"}},
        {"a lock another program holds", true,
         {"HAFTA7.VQD is being saved by another program or computer, and that save has not ended: its lock file " +
              paths::shown(lock) + " says it is held",
          "That lock ends when that save ends, or when that program is closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui_->clear();
        SaveLock held;
        if (c.locks) held = SaveLock::take(file_, 0);
        else ASSERT_TRUE(test::writeFile(lock, mark));
        files::setLockAnswerHook([&](int answer) { return c.locks ? answer : ENOLCK; });
        clock::FakeClock clock;
        ClockInstalled installed(&clock);
        EXPECT_EQ(save(), GuardedSave::Busy);
        files::setLockAnswerHook({});
        ASSERT_EQ(ui_->messages().size(), 1u);
        const std::string& text = ui_->messages()[0].text;
        for (const std::string& part : c.said) EXPECT_NE(text.find(part), std::string::npos) << text;
        EXPECT_EQ(text.find("in a moment"), std::string::npos) << text;
        EXPECT_EQ(writes_, 0);
        EXPECT_EQ(test::readFile(file_), "as read");
        held.release();
        if (!c.locks) EXPECT_EQ(test::readFile(lock), mark);
        std::filesystem::remove(lock.fs());
    }
}

// A save into a folder that is not there (a typo in the path, a share
// away) says so, naming the folder, not a lock file nobody asked for.
TEST_F(SaveGateTest, ASaveIntoAFolderThatIsNotThereNamesTheFolder) {
    const paths::Path folder = tmp_.path("TARVO_LDta");
    file_ = folder / "HAFTA8.VQD";
    // A new file (Save As, New): nothing read earlier to look at first.
    SaveSteps steps;
    steps.write = [&](std::vector<std::optional<files::FileIdentity>>&, const files::BeforeRename&) {
        ++writes_;
        return false;
    };
    errno = 0;
    EXPECT_EQ(saveOverKnown({{file_, "HAFTA8.VQD", nullptr}}, "Your changes stay open.", nullptr, steps),
              GuardedSave::LockFailed);
    const int err = errno;
    EXPECT_EQ(writes_, 0);
    EXPECT_EQ(saveLockFailureText("The problem file", file_, err),
              "The problem file could not be saved: the folder " + paths::shown(folder) +
                  " is not there. Check the folder's name (and that its share or stick is there), then save again.");
    // A lock file that cannot serve is named, as before.
    file_ = tmp_.path("HAFTA7.VQD");
    EXPECT_EQ(saveLockFailureText("The table", file_, EISDIR),
              "The table could not be locked for the save: " + paths::shown(files::saveLockName(file_)) + ": " +
                  files::errnoText(EISDIR));
}

// ---- a save over several files at once

class SaveSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"B.DBF", "A.DBF"}) {
            files_.push_back({tmp_.path(name), name, nullptr});
            ASSERT_TRUE(test::writeFile(files_.back().file, "as read"));
        }
        for (std::size_t i = 0; i < files_.size(); ++i) {
            known_[i] = files::fileIdentity(files_[i].file);
            files_[i].known = &known_[i];
        }
        steps_.hold = [&] {
            held_ = true;
            ++holds_;
            if (hold_) hold_();
            return true;
        };
        steps_.letGo = [&] { held_ = false; };
        steps_.write = [&](std::vector<std::optional<files::FileIdentity>>& written,
                           const files::BeforeRename& lastLook) {
            ++writes_;
            if (write_) write_();
            if (!lastLook()) {
                held_ = false;
                return false;
            }
            for (std::size_t i = 0; i < files_.size(); ++i) {
                lockedWhileWriting_ += SaveLock::take(files_[i].file, 0).state() == SaveLock::State::Busy;
                if (!files::writeAtomically(files_[i].file, "mine")) return false;
                written[i] = files::fileIdentity(files_[i].file);
            }
            held_ = false;
            return true;
        };
    }
    GuardedSave save() { return saveOverKnown(files_, "Your changes stay open.", nullptr, steps_, &concerned_); }
    // Whether this save holds anything: what `hold` took, or a save lock.
    bool holdsAnything() {
        bool locked = false;
        for (const SavedFile& f : files_) locked = locked || SaveLock::take(f.file, 0).state() == SaveLock::State::Busy;
        return held_ || locked;
    }

    test::ScopedScriptedUi ui_;
    test::TempFolders tmp_;
    std::vector<SavedFile> files_;  // B first: not in the order of the paths
    std::optional<files::FileIdentity> known_[2];
    SaveSteps steps_;
    std::function<void()> hold_;
    std::function<void()> write_;  // runs as the write starts, before its last look
    bool held_ = false;
    int holds_ = 0, writes_ = 0, lockedWhileWriting_ = 0;
    std::size_t concerned_ = 99;
};

// Whatever order a save names its files in, it takes their locks in the
// order of their paths: two saves of overlapping sets never each hold a
// lock the other waits for.
TEST_F(SaveSetTest, TheLocksAreTakenInTheOrderOfThePaths) {
    SaveLock other = SaveLock::take(files_[0].file, 0);  // B, named first
    ASSERT_EQ(other.state(), SaveLock::State::Held);
    // At this save's first pause: did it take A's lock before waiting for B?
    bool aHeldWhileWaiting = false;
    struct FirstPause final : clock::Clock {
        std::function<void()> first;
        std::int64_t now = 0;
        std::int64_t nowMs() override { return now; }
        std::chrono::system_clock::time_point wallNow() override { return {}; }
        void sleepMs(std::int64_t ms) override {
            now += ms;
            if (first) std::exchange(first, nullptr)();
        }
    } clock;
    clock.first = [&] {
        aHeldWhileWaiting = SaveLock::take(files_[1].file, 0).state() == SaveLock::State::Busy;
        other.release();
    };
    ClockInstalled installed(&clock);
    EXPECT_EQ(save(), GuardedSave::Written);
    EXPECT_TRUE(aHeldWhileWaiting);
    EXPECT_EQ(lockedWhileWriting_, 2);
    EXPECT_EQ(known_[0], files::fileIdentity(files_[0].file));
    EXPECT_EQ(known_[1], files::fileIdentity(files_[1].file));
    EXPECT_TRUE(ui_->messages().empty());
}

// A file written in place by another program just before the hold took it
// is found by the last look: all that the hold took is let go, the locks
// too, before the user is asked, and No writes nothing.
TEST_F(SaveSetTest, TheLastLooksQuestionComesWithNothingHeld) {
    hold_ = [&] {
        if (holds_ == 1) ASSERT_TRUE(test::writeFile(files_[1].file, "theirs"));
    };
    bool heldAtTheQuestion = true;
    ui_->whileUp([&](const test::ScriptedUi::Shown&) { heldAtTheQuestion = holdsAnything(); });
    ui_->answer(ui::Answer::No);
    EXPECT_EQ(save(), GuardedSave::Kept);
    EXPECT_EQ(concerned_, 1u);
    EXPECT_FALSE(heldAtTheQuestion);
    EXPECT_EQ(holds_, 1);
    EXPECT_EQ(writes_, 0);
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text.rfind("A.DBF has been changed by another program or computer", 0), 0u);
    EXPECT_EQ(test::readFile(files_[0].file), "as read");
    EXPECT_EQ(test::readFile(files_[1].file), "theirs");
}

// A file saved elsewhere while the new files were made (a share whose
// locks do not work) is found by the look just before the first rename:
// the write renames nothing, lets go, and the user is asked with nothing
// held.
TEST_F(SaveSetTest, AFileSavedWhileTheWriteRunsIsAskedAboutWithNothingHeld) {
    write_ = [&] {
        if (writes_ == 1) ASSERT_TRUE(files::writeAtomically(files_[0].file, "theirs"));
    };
    bool heldAtTheQuestion = true;
    ui_->whileUp([&](const test::ScriptedUi::Shown&) { heldAtTheQuestion = holdsAnything(); });
    ui_->answer(ui::Answer::No);
    EXPECT_EQ(save(), GuardedSave::Kept);
    EXPECT_EQ(concerned_, 0u);
    EXPECT_FALSE(heldAtTheQuestion);
    EXPECT_EQ(writes_, 1);
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text.rfind("B.DBF has been changed by another program or computer", 0), 0u);
    EXPECT_EQ(test::readFile(files_[0].file), "theirs");
    EXPECT_EQ(test::readFile(files_[1].file), "as read");
}

// Another save of one file that never ends is told with every lock of the
// set let go.
TEST_F(SaveSetTest, ASaveThatNeverEndsIsToldWithNothingHeld) {
    SaveLock hung = SaveLock::take(files_[0].file, 0);  // B: its lock comes after A's
    clock::FakeClock clock;
    ClockInstalled installed(&clock);
    bool aLockedAtTheBox = true;
    ui_->whileUp([&](const test::ScriptedUi::Shown&) {
        aLockedAtTheBox = SaveLock::take(files_[1].file, 0).state() == SaveLock::State::Busy;
    });
    EXPECT_EQ(save(), GuardedSave::Busy);
    EXPECT_EQ(concerned_, 0u);
    EXPECT_FALSE(aLockedAtTheBox);
    EXPECT_EQ(holds_, 0);
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text.rfind("B.DBF is being saved by another program or computer", 0), 0u);
}

}  // namespace

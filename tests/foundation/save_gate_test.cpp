// A save over a file read earlier asks with nothing held, then looks again
// under the save lock and writes only while the file is still the version
// it read or the user agreed to: a second save close behind another one
// waits for it, finds its version and asks, instead of writing over it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "foundation/changed_elsewhere.h"
#include "platform/clock/clock.h"
#include "platform/files/atomic_write.h"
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
    // The save: "mine" written whole, with the lock checked held meanwhile.
    GuardedSave save() {
        return saveOverKnown(file_, "HAFTA7.VQD", known_, "Your changes stay open.", nullptr,
                             [&]() -> std::optional<files::FileIdentity> {
                                 ++writes_;
                                 heldWhileWriting_ = SaveLock::take(file_, 0).state() == SaveLock::State::Busy;
                                 if (!files::writeAtomically(file_, "mine")) return std::nullopt;
                                 return files::fileIdentity(file_);
                             });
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

}  // namespace

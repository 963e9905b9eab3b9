#pragma once
// The bound on a GUI test's wait for a box.
//
// A GUI test answers the program's boxes from timers that look for the
// modal window while its event loop runs. A box the program shows comes
// at once, so one that has not come within a few seconds never comes, and
// one that stands unanswered that long has no answerer: either way the
// test fails within seconds, saying what it waited for, instead of hanging
// until CTest's time limit. Three guards:
// - an answerer that acts on one box (onModal, leaveBoxes) gives up after
//   boxBoundMs() without its box and fails the test, naming it;
// - the test program's watch (tests/main) answers a message box nobody
//   answered within boxBoundMs() with Escape, the answer that keeps the
//   user's work, and fails the test: the box's event loop is left and the
//   test goes on to its own checks;
// - while an answerer waits (AwaitingBox), the program has to come back
//   to its event loop: when it has not for stuckBoundMs() (the program
//   stuck before its box, say a lock waited for without end), the watch
//   ends the test program, failed, naming the test.
// The bounds are real time, not the program's clock (which tests stop);
// the tests of the guards themselves shorten them (ScopedBoxBounds).
// An answerer's timers belong to the running test (testScope()): they end
// with it, so none answers, or fails, another test's boxes.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

namespace tarvo::test {

// Under the sanitizers on a small machine the program runs several times
// slower, and a box that comes at once by the program's steps may come
// seconds later by the wall clock: the bounds grow with it, still far
// below CTest's limit.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr std::int64_t kBoxBoundScale = 6;
#else
inline constexpr std::int64_t kBoxBoundScale = 1;
#endif
inline std::atomic<std::int64_t>& boxBoundMs() {
    static std::atomic<std::int64_t> ms{5000 * kBoxBoundScale};
    return ms;
}
inline std::atomic<std::int64_t>& stuckBoundMs() {
    static std::atomic<std::int64_t> ms{15000 * kBoxBoundScale};
    return ms;
}
class ScopedBoxBounds {
public:
    ScopedBoxBounds(std::int64_t boxMs, std::int64_t stuckMs) : box_(boxBoundMs()), stuck_(stuckBoundMs()) {
        boxBoundMs() = boxMs;
        stuckBoundMs() = stuckMs;
    }
    ~ScopedBoxBounds() {
        boxBoundMs() = box_;
        stuckBoundMs() = stuck_;
    }
    ScopedBoxBounds(const ScopedBoxBounds&) = delete;
    ScopedBoxBounds& operator=(const ScopedBoxBounds&) = delete;

private:
    std::int64_t box_, stuck_;
};

inline std::int64_t steadyNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The answerers waiting for a box now, and when the event loop last ran
// (read by the watch's own thread).
inline std::atomic<int>& boxesAwaited() {
    static std::atomic<int> count{0};
    return count;
}
inline std::atomic<std::int64_t>& eventLoopRanMs() {
    static std::atomic<std::int64_t> at{0};
    return at;
}

// The test whose answerer waits, as the watch's thread names it.
inline std::mutex& awaitingTestMutex() {
    static std::mutex m;
    return m;
}
inline std::string& awaitingTestName() {
    static std::string name;
    return name;
}

// Counts one waiting answerer while it lives; the wait starts now.
class AwaitingBox {
public:
    AwaitingBox() {
        if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
            std::lock_guard<std::mutex> hold(awaitingTestMutex());
            awaitingTestName() = std::string(info->test_suite_name()) + "." + info->name();
        }
        eventLoopRanMs() = steadyNowMs();
        ++boxesAwaited();
    }
    ~AwaitingBox() { --boxesAwaited(); }
    AwaitingBox(const AwaitingBox&) = delete;
    AwaitingBox& operator=(const AwaitingBox&) = delete;
};

// The parent of the running test's answerer timers; endTestScope() (the
// watch, as a test ends) deletes them.
inline QPointer<QObject>& testScopeSlot() {
    static QPointer<QObject> scope;
    return scope;
}
inline QObject* testScope() {
    QPointer<QObject>& scope = testScopeSlot();
    if (!scope) scope = new QObject;
    return scope.data();
}
inline void endTestScope() { delete testScopeSlot().data(); }

// An answerer's wait for its box: overdue after boxBoundMs(), when it
// fails the test once, naming `what`.
class BoxWait {
public:
    explicit BoxWait(const char* what) : what_(what) { since_.start(); }
    bool overdue() {
        if (!since_.hasExpired(boxBoundMs())) return false;
        ADD_FAILURE() << "waited " << since_.elapsed() << " ms for " << what_ << ", and none came";
        return true;
    }

private:
    const char* what_;
    QElapsedTimer since_;
};

}  // namespace tarvo::test

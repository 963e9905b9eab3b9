// The bound on a GUI test's wait for a box (support/box_bound.h): a box
// nobody answers, an answerer whose box never comes and a program that
// never comes back to its event loop while a box is awaited each fail the
// test within the bound instead of holding it until CTest's time limit.
// The bounds are shortened here so the guards act at once.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>

#include <chrono>
#include <thread>

#include "gui_dialogs/modal.h"
#include "support/box_bound.h"

namespace tarvo::test {
namespace {

// Turns the event loop until no answerer waits any more; the wait's own
// limit keeps a broken guard from holding this test.
bool answerersGaveUp() {
    QElapsedTimer limit;
    limit.start();
    while (boxesAwaited() > 0 && !limit.hasExpired(20000))
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return boxesAwaited() == 0;
}

TEST(BoxBound, AMessageBoxNobodyAnswersIsLeftWithEscapeAndFailsTheTest) {
    ScopedBoxBounds quick(200, 60000);
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    EXPECT_NONFATAL_FAILURE(answer = QMessageBox::question(nullptr, "Warning...", "Do you want to save?"),
                            "with no answerer; left with Escape: \"Warning...\" \"Do you want to save?\"");
    EXPECT_EQ(answer, QMessageBox::No);
}

TEST(BoxBound, AnAnswererWhoseBoxNeverComesFailsTheTest) {
    ScopedBoxBounds quick(200, 60000);
    bool acted = false;
    EXPECT_NONFATAL_FAILURE(
        {
            onModal([&acted](QWidget*) { acted = true; });
            answerersGaveUp();
        },
        "for a modal window to act on, and none came");
    EXPECT_FALSE(acted);
    EXPECT_NONFATAL_FAILURE(
        {
            leaveBoxes({BoxWay::Escape});
            answerersGaveUp();
        },
        "for a message box to leave, and none came");
}

// An answerer's wait ends with its test: a later test's box is not its.
TEST(BoxBound, AnAnswererEndsWithItsTest) {
    onModal([](QWidget*) {});
    EXPECT_EQ(boxesAwaited(), 1);
    endTestScope();
    EXPECT_EQ(boxesAwaited(), 0);
}

// The program stuck outside its event loop while the test waits for a box
// (a lock taken without end, say): the test program ends, failed, naming
// the test, since nothing inside it can end the wait.
TEST(BoxBoundDeathTest, AProgramThatNeverComesBackToItsEventLoopEndsTheTestFailed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ScopedBoxBounds quick(60000, 300);
            AwaitingBox waiting;
            std::this_thread::sleep_for(std::chrono::seconds(10));
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1), "AProgramThatNeverComesBackToItsEventLoopEndsTheTestFailed: waited .* for a box");
}

}  // namespace
}  // namespace tarvo::test

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "foundation/users.h"
#include "support/box_bound.h"
#include "support/config_home.h"
#include "support/misdecoded.h"

namespace {

// Every caption, label, message box and status line a GUI test brings up is
// looked at as the user would see it: a path glued into a 1254 text without
// its conversion shows as "gÃ¼l" and fails the running test.
class MisdecodedWatch final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w) return false;
        switch (event->type()) {
        case QEvent::WindowTitleChange:
            check(w->windowTitle(), "a window caption");
            break;
        case QEvent::Show:
            if (w->isWindow()) check(w->windowTitle(), "a window caption");
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                check(box->text(), "a message box");
                check(box->informativeText(), "a message box");
            } else if (auto* label = qobject_cast<QLabel*>(w)) {
                check(label->text(), "a label");
            }
            break;
        case QEvent::Paint:
            if (auto* bar = qobject_cast<QStatusBar*>(w)) check(bar->currentMessage(), "a status line");
            break;
        default:
            break;
        }
        return false;
    }

private:
    static void check(const QString& text, const char* where) {
        if (!text.isEmpty()) tarvo::test::expectNotMisdecodedUtf8(text.toStdString(), where);
    }
};

// The bound on every wait for a box (support/box_bound.h): a message box
// nobody answered is left with Escape and fails its test; a test whose
// answerer waits while the program does not come back to its event loop
// ends the test program, failed, naming the test. The answerers' timers
// end with their test.
class BoxWatch final : public ::testing::EmptyTestEventListener {
public:
    BoxWatch() : guard_([this] { watchStuck(); }) {
        ticks_.setInterval(100);
        QObject::connect(&ticks_, &QTimer::timeout, [this] { tick(); });
        ticks_.start();
    }
    ~BoxWatch() override {
        {
            std::lock_guard<std::mutex> hold(mutex_);
            ending_ = true;
        }
        wake_.notify_all();
        guard_.join();
    }

    void OnTestEnd(const ::testing::TestInfo&) override {
        tarvo::test::endTestScope();
        box_.clear();
    }

private:
    void tick() {
        tarvo::test::eventLoopRanMs() = tarvo::test::steadyNowMs();
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            box_.clear();
            return;
        }
        if (box != box_) {
            box_ = box;
            since_.start();
            return;
        }
        if (!since_.hasExpired(tarvo::test::boxBoundMs())) return;
        ADD_FAILURE() << "a message box stood " << since_.elapsed()
                      << " ms with no answerer; left with Escape: \"" << box->windowTitle().toStdString() << "\" \""
                      << box->text().toStdString() << "\"";
        box_.clear();
        QPointer<QMessageBox> left(box);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &escape);
        if (left && left->isVisible()) left->reject();
    }

    void watchStuck() {
        std::unique_lock<std::mutex> hold(mutex_);
        while (!wake_.wait_for(hold, std::chrono::milliseconds(250), [this] { return ending_; })) {
            if (tarvo::test::boxesAwaited() <= 0) continue;
            const std::int64_t still = tarvo::test::steadyNowMs() - tarvo::test::eventLoopRanMs();
            if (still < tarvo::test::stuckBoundMs()) continue;
            std::string test;
            {
                std::lock_guard<std::mutex> name(tarvo::test::awaitingTestMutex());
                test = tarvo::test::awaitingTestName();
            }
            std::fprintf(stderr,
                         "\n[  FAILED  ] %s: waited %lld s for a box while the program never came back to its "
                         "event loop (stuck before the box, e.g. a lock waited for without end)\n",
                         test.c_str(), static_cast<long long>(still / 1000));
            std::fflush(stderr);
            ::_exit(1);
        }
    }

    QTimer ticks_;
    QPointer<QMessageBox> box_;  // the box standing since `since_`
    QElapsedTimer since_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool ending_ = false;
    std::thread guard_;
};

}  // namespace

int main(int argc, char** argv) {
    // Tests never need a display. The offscreen screen is the smallest the
    // program is made for, so that every window is tried where it is tightest.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TARVO_SOURCE_DIR "/tests/main/offscreen_screen.json");
    ::testing::InitGoogleTest(&argc, argv);
    // The login and user dialogs hash passwords; at the program's cost each
    // takes a good part of a second (see core_main.cpp).
    tarvo::passwordHashCost() = tarvo::lightestPasswordHashCost();
    const tarvo::test::PrivateConfigHome configHome;
    QApplication app(argc, argv);
    MisdecodedWatch watch;
    app.installEventFilter(&watch);
    // Owned by the listener list from here; the QTimer it holds must go
    // while the application is still there.
    auto* boxes = new BoxWatch;
    ::testing::UnitTest::GetInstance()->listeners().Append(boxes);
    const int result = RUN_ALL_TESTS();
    delete ::testing::UnitTest::GetInstance()->listeners().Release(boxes);
    return result;
}

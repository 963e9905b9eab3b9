#include <gtest/gtest.h>

#include <string>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <QPushButton>

#include "dialogs/progress_box.h"
#include "dialogs/qt_ui_service.h"

namespace tarvo {
namespace {

ACTALERT* findProgressBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<ACTALERT*>(w); box && box->isVisible()) return box;
    return nullptr;
}

TEST(ProgressBox, StartsReadyCountsRefreshesAndCloses) {
    gui::QtUiService service;
    {
        auto progress = service.progress(nullptr, "");
        ACTALERT* box = findProgressBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Calculations are being made! Please wait.");
        EXPECT_EQ(box->OFTBASLIK->text(), "Getting ready...");
        EXPECT_EQ(box->OPBDURDUR->toolTip(), "Stop");
        EXPECT_FALSE(box->OPBDURDUR->icon().isNull());
        EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
        EXPECT_FALSE(progress->tick(1));
        EXPECT_EQ(box->OFTBASLIK->text(), "iteration: 1");
        EXPECT_FALSE(progress->tick(3));
        EXPECT_EQ(box->OFTBASLIK->text(), "iteration: 2");
    }
    EXPECT_EQ(findProgressBox(), nullptr);
}

// A wait that is not a count of passes keeps its own text through every
// refresh, and its Stop button.
TEST(ProgressBox, AWaitWithStopShowsItsTextNotACount) {
    gui::QtUiService service;
    auto progress = service.waitWithStop(nullptr, "Processing Message...", "Checking the update status, Plese Wait!");
    ACTALERT* box = findProgressBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "Processing Message...");
    EXPECT_EQ(box->OFTBASLIK->text(), "Checking the update status, Plese Wait!");
    EXPECT_FALSE(progress->tick(1));
    EXPECT_FALSE(progress->tick(2));
    EXPECT_EQ(box->OFTBASLIK->text(), "Checking the update status, Plese Wait!");
    EXPECT_TRUE(box->OPBDURDUR->isVisible());
}

TEST(ProgressBox, StopClickedDuringARefreshIsReported) {
    gui::QtUiService service;
    auto progress = service.progress(nullptr, "");
    ACTALERT* box = findProgressBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->LDURDUR);
    // The click waits in the queue until the box lets input run.
    QMetaObject::invokeMethod(box->OPBDURDUR, "click", Qt::QueuedConnection);
    EXPECT_FALSE(box->LDURDUR);
    EXPECT_TRUE(progress->tick(1));
    EXPECT_TRUE(box->LDURDUR);
    EXPECT_TRUE(progress->tick(2));  // stays stopped
}

TEST(ProgressBox, OtherWindowsTakeNoInputWhileItRuns) {
    QWidget other;
    other.show();
    gui::QtUiService service;
    auto progress = service.progress(&other, "");
    EXPECT_TRUE(QApplication::activeModalWidget() == findProgressBox());
    progress.reset();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(ProgressBox, TheCloseBoxDoesNotEndIt) {
    ACTALERT box;
    box.show();
    ASSERT_NE(box.windowHandle(), nullptr);
    // A close request from the window system (the close box, Alt+F4).
    box.windowHandle()->close();
    EXPECT_TRUE(box.isVisible());
    EXPECT_FALSE(box.LDURDUR);
    EXPECT_FALSE(box.close());
    EXPECT_TRUE(box.isVisible());
}

// A wait (not the solve) is the user's to leave: Escape and a close request
// from the window system ask to stop as Stop does; the box stays until its
// owner ends the wait. The solve's box takes neither.
TEST(ProgressBox, EscapeAndTheCloseBoxStopAWaitButNotTheSolve) {
    gui::QtUiService service;
    for (const char* how : {"Escape", "close box"}) {
        SCOPED_TRACE(how);
        for (const bool wait : {true, false}) {
            auto progress = wait ? service.waitWithStop(nullptr, "Processing Message...", "Checking the update status, Plese Wait!")
                                 : service.progress(nullptr, "");
            ACTALERT* box = findProgressBox();
            ASSERT_NE(box, nullptr);
            if (std::string(how) == "Escape") {
                QKeyEvent down(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(box, &down);
            } else {
                box->windowHandle()->close();
            }
            EXPECT_EQ(box->LDURDUR, wait) << (wait ? "wait" : "solve");
            EXPECT_EQ(progress->tick(1), wait);
            EXPECT_TRUE(box->isVisible());
        }
    }
    EXPECT_EQ(findProgressBox(), nullptr);
}

// Paint events that reached a wait box (or what it holds).
class PaintCounter : public QObject {
public:
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            if (auto* w = qobject_cast<QWidget*>(o); w && qobject_cast<ALERT*>(w->window())) ++count;
        return false;
    }
};

// A note the program keeps up while it blocks (the update check's half
// second) is drawn before showWait returns, its text readable.
TEST(WaitBox, IsPaintedBeforeShowWaitReturns) {
    gui::QtUiService service;
    PaintCounter paints;
    service.showWait("Setup file is upto date!");
    ALERT* box = service.waitBox();
    ASSERT_NE(box, nullptr);
    EXPECT_GT(paints.count, 0);
    ASSERT_NE(box->windowHandle(), nullptr);
    EXPECT_TRUE(box->windowHandle()->isExposed());
    // What the screen shows of the box: not one colour.
    const QImage shown = box->screen()->grabWindow(box->winId()).toImage();
    ASSERT_FALSE(shown.isNull());
    bool varied = false;
    for (int y = 0; y < shown.height() && !varied; y += 2)
        for (int x = 0; x < shown.width() && !varied; x += 2) varied = shown.pixel(x, y) != shown.pixel(0, 0);
    EXPECT_TRUE(varied);
    service.hideWait();
}

TEST(WaitBox, ShowsChangesItsTextAndGoes) {
    gui::QtUiService service;
    service.showWait("");
    ALERT* box = service.waitBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(box->windowTitle(), "Processing Message...");
    EXPECT_EQ(box->FTMESAGE->text(), "Process is being carried out. Please wait!");
    EXPECT_FALSE(box->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(box->windowFlags().testFlag(Qt::WindowSystemMenuHint));
    service.showWait("Reading data... Please wait!");
    EXPECT_EQ(service.waitBox(), box);
    EXPECT_EQ(box->FTMESAGE->text(), "Reading data... Please wait!");
    service.hideWait();
    EXPECT_EQ(service.waitBox(), nullptr);
}

TEST(WaitBox, WithAndWithoutOwner) {
    QWidget owner;
    for (QWidget* o : {static_cast<QWidget*>(nullptr), &owner}) {
        auto* box = new ALERT(o);
        box->AMESS("Setup file is upto date!");
        box->showCentred();
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->FTMESAGE->text(), "Setup file is upto date!");
        box->hide();
        delete box;
    }
}

}  // namespace
}  // namespace tarvo

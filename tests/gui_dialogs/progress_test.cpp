#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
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

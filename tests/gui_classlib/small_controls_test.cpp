// The advancing edit, blinking controls, locked tabs, the link and the
// pointer-tracking window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <memory>

#include "classlib/blinking.h"
#include "classlib/hyperlink.h"
#include "classlib/mouse_tracking.h"
#include "classlib/smart_sle.h"
#include "classlib/xtab_control.h"
#include "platform/launcher/launcher.h"

namespace tarvo {
namespace {

// Three SMARTSLE siblings: the first key that types a character replaces the old text, and Enter
// hands the focus to the next sibling with its text selected.
TEST(SmartSle, FirstCharacterReplacesAndEnterMovesOn) {
    QWidget owner;
    auto* a = new SMARTSLE(&owner);
    a->setObjectName("A");
    auto* b = new SMARTSLE(&owner);
    b->setObjectName("B");
    auto* c = new SMARTSLE(&owner);
    c->setObjectName("C");
    owner.show();
    // The owner has to be the active window before focusWidget reports the focus moves checked
    // below.
    QApplication::setActiveWindow(&owner);
    a->setText("123");
    a->setFocus();
    // Left types no character, so the text stays and LEMPTIED stays false.
    QTest::keyClick(a, Qt::Key_Left);  // no character: nothing cleared
    EXPECT_EQ(a->text(), "123");
    EXPECT_FALSE(a->LEMPTIED);
    QTest::keyClick(a, Qt::Key_4);
    EXPECT_EQ(a->text(), "4 ");
    EXPECT_TRUE(a->LEMPTIED);
    QTest::keyClick(a, Qt::Key_5);
    EXPECT_EQ(a->text(), "45 ");

    b->setText("pre-filled");
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), b);
    EXPECT_EQ(b->selectedText(), "pre-filled");
    EXPECT_EQ(b->text(), "pre-filled");  // Enter does not clear
    // After the last the list wraps to the first.
    c->NEXTSLE(c);
    EXPECT_EQ(QApplication::focusWidget(), a);
}

// The only sibling after `a` is a push button, not a SMARTSLE, so Enter leaves the focus where it
// is.
TEST(SmartSle, NextThatIsNoSmartSleKeepsTheFocus) {
    QWidget owner;
    auto* a = new SMARTSLE(&owner);
    a->setObjectName("A");
    new QPushButton("OK", &owner);
    owner.show();
    QApplication::setActiveWindow(&owner);
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), a);
    a->NEXTSLE(nullptr);  // nothing named: nothing happens
}

// The edit starts blinking at 333 ms. In the steps, 50 and -5 both come out as 200. Turning
// blinking off with 500 still stores 500, and the later 0 keeps that 500 while turning it back on.
TEST(Blinking, Intervals) {
    BLINKINGSLE edit;
    EXPECT_TRUE(edit.blinker()->active());
    EXPECT_EQ(edit.blinker()->interval(), 333);
    struct Step {
        bool on;
        int interval;
        int want;
        bool active;
    };
    const Step steps[] = {
        {true, 50, 200, true}, {true, -5, 200, true}, {false, 500, 500, false},
        {true, 0, 500, true},  {true, 0, 500, true},
    };
    for (const Step& s : steps) {
        edit.BLINKING(s.on, s.interval);
        EXPECT_EQ(edit.blinker()->interval(), s.want) << s.interval;
        EXPECT_EQ(edit.blinker()->active(), s.active) << s.interval;
    }
}

// Each tick flips the control between shown and hidden.
TEST(Blinking, PhasesAndDestroy) {
    QWidget owner;
    auto* text = new BLINKINGFIXEDTEXT(&owner, "Saved");
    owner.show();
    ASSERT_TRUE(text->isVisible());
    text->blinker()->tick();
    EXPECT_FALSE(text->isVisible());
    // Restarted in the hidden phase: hidden through the next tick, shown at the one after.
    text->BLINKING(true);
    text->blinker()->tick();
    EXPECT_FALSE(text->isVisible());
    text->blinker()->tick();
    EXPECT_TRUE(text->isVisible());
    // Destroying the control takes its timer with it.
    QPointer<Blinker> blinker = text->blinker();
    delete text;
    EXPECT_TRUE(blinker.isNull());
}

// The tabs are shown and events processed so that the tab bar is laid out before tabRect gives
// click points.
struct TabsFixture : ::testing::Test {
    XTABCONTROL tabs;
    void SetUp() override {
        for (const char* name : {"One", "Two", "Three"}) tabs.APPENDTAB(name, name, new QWidget);
        tabs.resize(400, 200);
        tabs.show();
        QApplication::processEvents();
    }
    QPoint tabCentre(int i) { return tabs.tabBar()->tabRect(i).center(); }
};

// PREVENTSELECTION blocks only the user's clicks; setCurrentIndex from code still selects a locked
// tab.
TEST_F(TabsFixture, LockedTabIgnoresClicks) {
    tabs.PREVENTSELECTION(1);
    QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabCentre(1));
    EXPECT_EQ(tabs.currentIndex(), 0);
    QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabCentre(2));
    EXPECT_EQ(tabs.currentIndex(), 2);
    tabs.ALLOWSELECTION(1);
    QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabCentre(1));
    EXPECT_EQ(tabs.currentIndex(), 1);
    // The program still selects a locked tab.
    tabs.PREVENTSELECTION(0);
    tabs.setCurrentIndex(0);
    EXPECT_EQ(tabs.currentIndex(), 0);
}

TEST_F(TabsFixture, NoKeyNorWheelChangesTheTab) {
    for (Qt::Key k : {Qt::Key_Right, Qt::Key_Left, Qt::Key_End, Qt::Key_Home})
        QTest::keyClick(tabs.tabBar(), k);
    QTest::keyClick(&tabs, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(&tabs, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(tabs.currentIndex(), 0);
    const QPoint at = tabCentre(0);
    // A hand-built wheel event of one notch down (-120) over the first tab, sent straight to the
    // tab bar.
    QWheelEvent wheel(at, tabs.tabBar()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(tabs.tabBar(), &wheel);
    EXPECT_EQ(tabs.currentIndex(), 0);
}

// ScopedLauncher routes opens to `recording` for this scope. The calls are the URL, then the path,
// and none for the right click. The failed fourth open is still recorded, which makes three.
TEST(Hyperlink, PressOpensLinkOrCaption) {
    launcher::RecordingLauncher recording;
    launcher::ScopedLauncher scoped(recording);
    QWidget owner;
    auto* link = new FIXEDTEXTHYPERLINK(&owner, "https://example.org/feed");
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(link->palette().color(QPalette::Window), QColor(255, 255, 255));
    owner.show();
    QTest::mouseClick(link, Qt::LeftButton);
    link->LINK = "/tmp/report.pdf";
    QTest::mouseClick(link, Qt::LeftButton);
    QTest::mouseClick(link, Qt::RightButton);
    recording.fail = true;
    QTest::mouseClick(link, Qt::LeftButton);  // a failed open leaves it as it was
    ASSERT_EQ(recording.calls.size(), 3u);
    // The first call is the configured opener command with the link appended as its last argument.
    std::vector<std::string> want = launcher::settings().opener;
    want.push_back("https://example.org/feed");
    EXPECT_EQ(recording.calls[0], want);
    EXPECT_EQ(recording.calls[1].back(), "/tmp/report.pdf");
    // Changing LINK does not change the caption, which keeps the text given at construction.
    EXPECT_EQ(link->text(), "https://example.org/feed");
    // The hand pointer only while hovered.
    EXPECT_FALSE(link->testAttribute(Qt::WA_SetCursor));
    link->MOUSEENTER();
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    link->MOUSEEXIT();
    EXPECT_FALSE(link->testAttribute(Qt::WA_SetCursor));
}

// Records MOUSEENTER and MOUSEEXIT into a shared log.
class Hoverable : public QWidget {
    Q_OBJECT
public:
    // The log belongs to the test and only a pointer to it is kept, so it must outlive the widget.
    Hoverable(QWidget* parent, std::vector<std::string>* log) : QWidget(parent), log_(log) {}
public slots:
    void MOUSEENTER() { log_->push_back("enter " + objectName().toStdString()); }
    void MOUSEEXIT() { log_->push_back("exit " + objectName().toStdString()); }

private:
    std::vector<std::string>* log_;
};

// The window's tracker calls MOUSEENTER and MOUSEEXIT by name on the child under the pointer. The
// pointer source is replaced so the look-up follows `pointer` instead of the real cursor.
TEST(MouseTracking, ExitThenEnterByName) {
    std::vector<std::string> log;
    NEWDATAWINDOW window;
    window.setGeometry(50, 50, 300, 100);
    auto* a = new Hoverable(&window, &log);
    a->setObjectName("a");
    a->setGeometry(0, 0, 100, 100);
    auto* b = new Hoverable(&window, &log);
    b->setObjectName("b");
    b->setGeometry(100, 0, 100, 100);
    auto* plain = new QWidget(&window);  // no methods
    plain->setGeometry(200, 0, 100, 100);
    window.show();
    QApplication::processEvents();

    QPoint pointer;
    window.tracker()->setPointerSource([&]() -> std::optional<QPoint> { return window.mapToGlobal(pointer); });
    auto moveTo = [&](int x, int y) {
        pointer = QPoint(x, y);
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), window.mapToGlobal(QPointF(x, y)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &move);
    };
    moveTo(10, 10);
    moveTo(60, 60);  // within the same control: nothing
    // Trace: (10,10) enters a, (60,60) is still a, (150,10) leaves a for b, and (250,10) leaves b
    // for the plain widget, which gets no call. Then (150,50) enters b again.
    moveTo(150, 10);
    moveTo(250, 10);
    moveTo(150, 50);
    const std::vector<std::string> want = {"enter a", "exit a", "enter b", "exit b", "enter b"};
    EXPECT_EQ(log, want);
    EXPECT_EQ(window.tracker()->hovered(), b);
    EXPECT_FALSE(window.tracker()->busy());

    // No position: no look-up.
    window.tracker()->setPointerSource([]() -> std::optional<QPoint> { return std::nullopt; });
    moveTo(10, 10);
    EXPECT_EQ(log.size(), want.size());
}

// lookUp is called directly, without mouse events: the link gets the hand at (10,10) and loses it
// at (150,50), outside its 100×30 geometry.
TEST(MouseTracking, DialogTellsTheLink) {
    NEWDATADIALOG dialog;
    dialog.resize(200, 60);
    auto* link = new FIXEDTEXTHYPERLINK(&dialog, "site");
    link->setGeometry(0, 0, 100, 30);
    dialog.show();
    QApplication::processEvents();
    QPoint pointer(10, 10);
    dialog.tracker()->setPointerSource([&]() -> std::optional<QPoint> { return dialog.mapToGlobal(pointer); });
    dialog.tracker()->lookUp();
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    pointer = QPoint(150, 50);
    dialog.tracker()->lookUp();
    EXPECT_FALSE(link->testAttribute(Qt::WA_SetCursor));
}

}  // namespace
}  // namespace tarvo

#include "small_controls_test.moc"

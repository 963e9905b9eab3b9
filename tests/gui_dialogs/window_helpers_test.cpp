#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QDialog>
#include <QScreen>

#include "platform/gui/window_helpers.h"

namespace tarvo {
namespace {

using gui::PlacementOrigin;
using std::nullopt;

TEST(QOMOVEWINDOW, PlacementRule) {
    struct Case {
        int W, H;
        std::optional<int> mode, x, y;
        PlacementOrigin origin;
    };
    const Case cases[] = {
        {0, 0, 1, nullopt, nullopt, {0, 0}},          // as large as the owner's canvas
        {700, 350, nullopt, nullopt, nullopt, {350, 300}},
        {700, 350, nullopt, 0, -20, {350, 280}},
        {700, 350, nullopt, 0, 20, {350, 300}},        // a positive y is ignored
        {700, 350, nullopt, 0, -1000, {350, -700}},    // a negative y has no limit
        {700, 350, nullopt, 30, 0, {380, 300}},
        {300, 100, 2, 5000, 0, {0, 100}},               // offset limited to the free width
        {300, 100, 1, 10, 20, {10, 80}},
        {300, 100, 1, -10, -20, {10, 80}},              // offsets count by their size
        {300, 100, 2, 10, 20, {290, 80}},
        {300, 100, 4, 10, 20, {290, 20}},
        {300, 100, 5, 10, 20, {10, 20}},
        {301, 101, 3, nullopt, nullopt, {150, 50}},
        {-301, -101, 3, nullopt, nullopt, {-151, -51}}, // halving rounds down
        {300, 100, 3, 500, 500, {300, 0}},              // mode 3: offsets within half
        {-50, -40, 1, 10, 10, {-50, 0}},                // larger than the reference
        {700, 350, 9, nullopt, nullopt, {350, 300}},    // unknown mode: the default row
        {-70, -70, nullopt, nullopt, nullopt, {-35, -60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " mode " << c.mode.value_or(-1));
        PlacementOrigin o = gui::placeWindow(c.W, c.H, c.mode, c.x, c.y);
        EXPECT_EQ(o.left, c.origin.left);
        EXPECT_EQ(o.bottom, c.origin.bottom);
    }
}

TEST(QOMOVEWINDOW, MovesAChildInItsOwnersCanvas) {
    QWidget owner;
    owner.resize(1000, 500);
    QWidget child(&owner);
    child.resize(300, 150);
    EXPECT_EQ(QOMOVEWINDOW(&child), QPoint(350, 300));
    EXPECT_EQ(child.pos(), QPoint(350, 50));  // top = 500 - 300 - 150
    EXPECT_EQ(QOMOVEWINDOW(&child, 1), QPoint(0, 350));
    EXPECT_EQ(child.pos(), QPoint(0, 0));
    EXPECT_EQ(QOMOVEWINDOW(&child, 4, 10, 10), QPoint(690, 10));
    EXPECT_EQ(child.pos(), QPoint(690, 340));
}

TEST(QOMOVEWINDOW, AWindowWithoutOwnerIsPlacedOnTheScreen) {
    QWidget w;
    w.resize(200, 100);
    const QSize screen = FULLWINSIZE();
    ASSERT_TRUE(screen.isValid());
    const QPoint origin = QOMOVEWINDOW(&w, 3);
    const QSize outer = w.frameGeometry().size();
    EXPECT_EQ(origin.x(), (screen.width() - outer.width()) >> 1);
    EXPECT_EQ(origin.y(), (screen.height() - outer.height()) >> 1);
}

TEST(QOMOVEWINDOW, KeepsAWindowInsideTheScreensFreeArea) {
    const QRect area(0, 0, 1366, 768);
    struct Case {
        QRect frame;
        QRect kept;
    };
    const Case cases[] = {
        {{100, 50, 800, 600}, {100, 50, 800, 600}},     // inside: left alone
        {{-89, 80, 1000, 600}, {0, 80, 1000, 600}},     // off the left edge
        {{900, 500, 800, 400}, {566, 368, 800, 400}},   // off the right and bottom
        {{-89, -20, 1568, 900}, {0, 0, 1366, 768}},     // larger than the screen
    };
    for (const Case& c : cases) EXPECT_EQ(gui::keepInside(c.frame, area), c.kept) << c.frame.x();

    // A dialog wider than its owner, centred over it, still lies on the screen.
    QWidget owner;
    owner.setGeometry(200, 100, 600, 400);
    owner.show();
    QDialog dialog(&owner);
    dialog.resize(1200, 300);
    QOMOVEWINDOW(&dialog, 3);
    const QRect screen = owner.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(dialog.frameGeometry())) << dialog.frameGeometry().x();
}

TEST(CHANGEWINDOW, TakesAwayOnlyTheNamedButtons) {
    QWidget w;
    CHANGEWINDOW(&w, true);
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(userMayClose(&w));

    QWidget v;
    CHANGEWINDOW(&v, false, true, true);
    EXPECT_TRUE(v.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(v.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(v.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(userMayClose(&v));
    CHANGEWINDOW(nullptr, true, true, true);  // nothing to do
}

TEST(MDITODIALOG, DropsMinimiseAndMaximiseOrKeepsMinimiseWithoutClose) {
    QWidget a;
    MDITODIALOG(&a);
    EXPECT_FALSE(a.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(a.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(a.windowFlags().testFlag(Qt::WindowCloseButtonHint));

    QWidget b;
    MDITODIALOG(&b, true);
    EXPECT_TRUE(b.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(b.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(b.windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

TEST(SYSTEMMENUCLOSE, RefusesCloseRequestsButNotTheProgramsOwnEnd) {
    QDialog d;
    d.show();
    SYSTEMMENUCLOSE(&d, false);
    EXPECT_FALSE(d.close());
    EXPECT_TRUE(d.isVisible());
    d.done(1);  // the program ends it
    EXPECT_FALSE(d.isVisible());
    SYSTEMMENUCLOSE(&d, true);
    EXPECT_TRUE(userMayClose(&d));
    EXPECT_TRUE(d.windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

}  // namespace
}  // namespace tarvo

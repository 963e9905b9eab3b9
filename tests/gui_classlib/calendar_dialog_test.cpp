// A date field on a window opens the calendar dialog and takes its date.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QTest>
#include <chrono>
#include <memory>

#include "classlib/calendar.h"
#include "classlib/calendar_dialog.h"
#include "dialogs/right_sle.h"
#include "gui_dialogs/modal.h"
#include "platform/clock/clock.h"

namespace tarvo {
namespace {

// Shared setup for the date field tests: a fake clock reading 10 July 2025, the calendar installed
// for date fields, and a shown window holding one RIGHTSLE date field that starts with 12/05/2024.
struct DateFieldFixture : ::testing::Test {
    clock::FakeClock fake;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    RIGHTSLE* field = nullptr;

    void SetUp() override {
        // 10 July 2025, noon UTC, on the program's clock.
        fake.setWall(std::chrono::system_clock::time_point(std::chrono::seconds(1752148800)));
        // The clock goes in before any field asks for today, so a field with no readable date
        // opens the calendar on the fake date; TearDown puts nullptr back so later tests do not
        // read it.
        clock::install(&fake);
        installDateFieldCalendar();
        window->setGeometry(100, 100, 400, 200);
        field = new RIGHTSLE(window.get());
        field->setGeometry(30, 40, 120, 22);
        // Ten characters, the length of a date such as 12/05/2024.
        field->setFieldSpec({'D', 10, 0});
        field->setText("12/05/2024");
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        // Clears any hook a test set, such as the one in TodayAndReadOnly, so the next test starts
        // from installDateFieldCalendar.
        RIGHTSLE::setCalendarHook(nullptr);
        clock::install(nullptr);
    }
    // Runs `act` on the dialog once it shows, records where it stood and what
    // it showed, and lets `act` close it.
    struct Seen {
        QPoint pos;
        QDate date;
        int firstDay = 0;
        bool opened = false;
    };
    // `act` and `seen` are captured by value because onModal runs the callback later, once the
    // dialog shows, after this function has returned. The returned copy is therefore taken before
    // the dialog opens, with `opened` false. Callers read `*seen` after triggering the dialog
    // instead.
    Seen expectDialog(std::function<void(DLGPECALENDAR*)> act, Seen* seen) {
        test::onModal([act, seen](QWidget* w) {
            auto* dialog = qobject_cast<DLGPECALENDAR*>(w);
            // An assertion failing here returns only from the lambda, so `opened` stays false and
            // the caller's ASSERT_TRUE reports it.
            ASSERT_NE(dialog, nullptr);
            seen->opened = true;
            seen->pos = dialog->pos();
            seen->date = dialog->CALENDAR()->CURRENTDATE();
            seen->firstDay = dialog->CALENDAR()->FIRSTDAYOFWEEK();
            EXPECT_EQ(dialog->windowTitle(), "Calendar");
            act(dialog);
        });
        return *seen;
    }
};

TEST_F(DateFieldFixture, DoubleClickOpensBelowTheFieldAndTakesThePick) {
    field->FIRSTDAYOFTHEWEEK = 2;
    Seen seen;
    expectDialog([](DLGPECALENDAR* d) {
        PECALENDAR* c = d->CALENDAR();
        // Right moves the pick one day, from 12 May to 13 May, and Return takes it into the field.
        QTest::keyClick(c, Qt::Key_Right);
        QTest::keyClick(c, Qt::Key_Return);
    }, &seen);
    QTest::mouseDClick(field, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(seen.opened);
    // Left alignment is the default, so the dialog's top-left corner sits at the field's
    // bottom-left corner.
    EXPECT_EQ(seen.pos, field->mapToGlobal(QPoint(0, field->height())));
    EXPECT_EQ(seen.date, QDate(2024, 5, 12));
    EXPECT_EQ(seen.firstDay, 2);
    EXPECT_EQ(field->text(), "13/05/2024");
}

TEST_F(DateFieldFixture, CommandOpensAtTheRightEdgeWhenNotLeftAligned) {
    field->LALIGNCALENDARLEFT = false;
    field->FIRSTDAYOFTHEWEEK = 0;  // not a weekday: Sunday first
    // Text that is not a date makes the calendar start on the clock's today.
    field->setText("not a date");
    Seen seen;
    expectDialog([](DLGPECALENDAR* d) {
        // 1 July 2025 is a Tuesday: row 2, column 3 holds the 8th.
        const QPoint p = d->CALENDAR()->layout().cell(2, 3).center();
        QTest::mouseClick(d->CALENDAR(), Qt::LeftButton, {}, p);
        // The first click selects the 8th and the double-click takes it.
        QTest::mouseDClick(d->CALENDAR(), Qt::LeftButton, {}, p);
    }, &seen);
    // 7755 is the Calendar... command, as the context menu's second item carries.
    field->COMMAND(7755);
    ASSERT_TRUE(seen.opened);
    // Right alignment anchors the dialog at the field's bottom-right corner.
    EXPECT_EQ(seen.pos, field->mapToGlobal(QPoint(field->width(), field->height())));
    EXPECT_EQ(seen.date, QDate(2025, 7, 10));  // today on the clock
    EXPECT_EQ(seen.firstDay, 1);
    EXPECT_EQ(field->text(), "08/07/2025");
}

TEST_F(DateFieldFixture, NearTheScreensEdgeTheDialogStaysOnTheScreen) {
    // The field's window in the screen's bottom-right corner: below the field
    // and right of its right edge there is no room for the dialog.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect's right() and bottom() are inclusive, hence the +1 that makes the window's corner
    // touch the available area's corner.
    window->move(screen.right() - window->width() + 1, screen.bottom() - window->height() + 1);
    field->move(window->width() - field->width(), window->height() - field->height());
    field->LALIGNCALENDARLEFT = false;
    QApplication::processEvents();
    QRect shown;
    test::onModal([&shown](QWidget* w) {
        shown = w->frameGeometry();
        // Rejecting closes the dialog without taking a date.
        static_cast<QDialog*>(w)->reject();
    });
    field->SHOWCALENDAR();
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(screen.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    // Above the field, since there is room there.
    EXPECT_LE(shown.bottom(), field->mapToGlobal(QPoint(0, 0)).y());
}

TEST(CalendarDialogPlace, BelowTheFieldAndOnTheScreen) {
    const QRect screen(0, 0, 800, 600);
    const QSize dialog(200, 150);
    // Each expected point traces the rules. With right alignment, x is 100 + 120 = 220. For the
    // field ending at 770, x is clamped to 800 - 200 = 600. Below the low field the dialog would
    // end at 670, past 600, so it goes above at 500 - 150 = 350. The tall field leaves room
    // neither below nor above, so y is 600 - 150 = 450.
    struct Case {
        const char* what;
        QRect field;
        bool alignLeft;
        QPoint expected;
    } cases[] = {
        {"room everywhere, left edge", QRect(100, 100, 120, 20), true, QPoint(100, 120)},
        {"room everywhere, right edge", QRect(100, 100, 120, 20), false, QPoint(220, 120)},
        {"too far right: ends at the screen's edge", QRect(650, 100, 120, 20), false, QPoint(600, 120)},
        {"too low: above the field", QRect(100, 500, 120, 20), true, QPoint(100, 350)},
        {"too low and no room above: at the bottom", QRect(100, 100, 120, 480), true, QPoint(100, 450)},
        {"left of the screen: at its left edge", QRect(-50, 100, 120, 20), true, QPoint(0, 120)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(calendarDialogPlace(c.field, dialog, c.alignLeft, screen), c.expected) << c.what;
    // A second screen to the right: the same rules in its own area.
    const QRect second(800, 0, 1024, 768);
    // x would be 1800, and 1800 + 200 passes the right edge at 1824, so x becomes 1624. Below the
    // field there is no room, since 720 + 150 exceeds 768, so y is 700 - 150 = 550.
    EXPECT_EQ(calendarDialogPlace(QRect(1700, 700, 100, 20), dialog, false, second), QPoint(1624, 550));
}

TEST_F(DateFieldFixture, EscapeAndTheCloseBoxLeaveTheField) {
    Seen seen;
    expectDialog([](DLGPECALENDAR* d) {
        QTest::keyClick(d->CALENDAR(), Qt::Key_Right);
        // Escape rejects the dialog, so the day moved to 13 May never reaches the field.
        QTest::keyPress(d->CALENDAR(), Qt::Key_Escape);
    }, &seen);
    field->SHOWCALENDAR();
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(field->text(), "12/05/2024");

    Seen again;
    expectDialog([](DLGPECALENDAR* d) {
        QTest::keyClick(d->CALENDAR(), Qt::Key_Left);
        d->close();
    }, &again);
    field->SHOWCALENDAR();
    ASSERT_TRUE(again.opened);
    EXPECT_EQ(field->text(), "12/05/2024");
}

TEST_F(DateFieldFixture, ContextMenuCalendarTakesThePick) {
    // The popup's second item, chosen from the keyboard, then Page Down in the calendar.
    auto* popupTimer = new QTimer(field);
    popupTimer->setInterval(0);
    QObject::connect(popupTimer, &QTimer::timeout, [popupTimer] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            popupTimer->stop();
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        }
    });
    popupTimer->start();
    Seen seen;
    expectDialog([](DLGPECALENDAR* d) {
        // Page Down moves one month, from 12 May to 12 June, and the keypad Enter takes it like
        // Return.
        QTest::keyClick(d->CALENDAR(), Qt::Key_PageDown);
        QTest::keyClick(d->CALENDAR(), Qt::Key_Enter);
    }, &seen);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), field->mapToGlobal(QPoint(5, 5)));
    // sendEvent delivers the event synchronously, so the menu and then the dialog both run inside
    // this call.
    QApplication::sendEvent(field, &menuEvent);
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(field->text(), "12/06/2024");
}

TEST_F(DateFieldFixture, TodayAndReadOnly) {
    // 7754 is the Today command: it writes the clock's date without any dialog.
    field->COMMAND(7754);
    EXPECT_EQ(field->text(), "10/07/2025");
    field->setReadOnly(true);
    bool opened = false;
    // A hook stands in for the dialog, so `opened` records whether either route below tried to
    // show a calendar on the read-only field.
    RIGHTSLE::setCalendarHook([&](RIGHTSLE&) -> std::optional<QDate> {
        opened = true;
        return std::nullopt;
    });
    field->COMMAND(7755);
    QTest::mouseDClick(field, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(opened);
}

TEST(DateFieldMenu, ItemsAndCommands) {
    // Built with no parent, so the unique_ptr owns the menu. Each action's data holds the command
    // number that COMMAND takes.
    std::unique_ptr<QMenu> menu(PEDATESLECONTEXTMENU(nullptr));
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "&Today");
    EXPECT_EQ(menu->actions()[0]->data().toInt(), 7754);
    EXPECT_EQ(menu->actions()[0]->objectName(), "FILENEW");
    EXPECT_EQ(menu->actions()[1]->text(), "&Calendar...");
    EXPECT_EQ(menu->actions()[1]->data().toInt(), 7755);
    EXPECT_EQ(menu->actions()[1]->objectName(), "FILEOPEN");
}

}  // namespace
}  // namespace tarvo

// The month calendar's mouse, keys, month menu and year editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "classlib/calendar.h"

namespace tarvo {
namespace {

struct CalendarFixture : ::testing::Test {
    PECALENDAR c{nullptr, QSize(300, 200)};
    void SetUp() override {
        c.FIRSTDAYOFTHEWEEK(2);
        c.show();
        QApplication::processEvents();  // the first paint lays out the title
    }
    void at(const QDate& d) {
        c.CURRENTDATE(d);
        c.repaint();
    }
    void click(int x, int y) { QTest::mouseClick(&c, Qt::LeftButton, {}, QPoint(x, y)); }
};

TEST_F(CalendarFixture, Keys) {
    struct Case {
        QDate from;
        Qt::Key key;
        QDate to;
    };
    const Case cases[] = {
        {QDate(2024, 5, 31), Qt::Key_Right, QDate(2024, 6, 1)},
        {QDate(2024, 5, 1), Qt::Key_Left, QDate(2024, 4, 30)},
        {QDate(2024, 5, 15), Qt::Key_Up, QDate(2024, 5, 8)},
        {QDate(2024, 5, 15), Qt::Key_Down, QDate(2024, 5, 22)},
        {QDate(2024, 3, 31), Qt::Key_PageUp, QDate(2024, 2, 29)},
        {QDate(2023, 3, 31), Qt::Key_PageUp, QDate(2023, 2, 28)},
        {QDate(2023, 12, 31), Qt::Key_PageDown, QDate(2024, 1, 31)},
        {QDate(2024, 5, 15), Qt::Key_Home, QDate(2024, 5, 1)},
        {QDate(2024, 2, 15), Qt::Key_End, QDate(2024, 2, 29)},
        {QDate(2024, 5, 15), Qt::Key_A, QDate(2024, 5, 15)},
    };
    for (const Case& k : cases) {
        at(k.from);
        QTest::keyClick(&c, k.key);
        EXPECT_EQ(c.CURRENTDATE(), k.to) << k.from.toString(Qt::ISODate).toStdString() << " key " << k.key;
        EXPECT_EQ(c.shownMonth(), k.to.month());
        EXPECT_EQ(c.shownYear(), k.to.year());
    }
}

TEST_F(CalendarFixture, YearMovesFromTheLeapDay) {
    at(QDate(2024, 2, 29));
    c.MOVEYEARS(1);
    EXPECT_EQ(c.CURRENTDATE(), QDate(2025, 2, 28));
    at(QDate(2024, 2, 29));
    c.MOVEYEARS(4);
    EXPECT_EQ(c.CURRENTDATE(), QDate(2028, 2, 29));
}

TEST_F(CalendarFixture, ClicksOnDaysAndArrows) {
    at(QDate(2024, 5, 15));
    // Row 4, column 5 (Friday): 24 May.
    click(4 * 42 + 5, 25 + 4 * 24 + 5);
    EXPECT_EQ(c.CURRENTDATE(), QDate(2024, 5, 24));
    // Row 1, column 1 is 29 April: a neighbouring month's cell does nothing,
    // and so does the day-name row.
    click(5, 25 + 24 + 5);
    click(200, 30);
    EXPECT_EQ(c.CURRENTDATE(), QDate(2024, 5, 24));
    // x = 19 is the left arrow; x = 20 is not.
    click(19, 10);
    EXPECT_EQ(c.CURRENTDATE(), QDate(2024, 4, 24));
    click(20, 10);
    EXPECT_EQ(c.CURRENTDATE(), QDate(2024, 4, 24));
    // The right arrow: x beyond grid right - 20.
    click(294 - 19, 10);
    EXPECT_EQ(c.CURRENTDATE(), QDate(2024, 5, 24));
    click(294 - 20, 10);
    EXPECT_EQ(c.CURRENTDATE(), QDate(2024, 5, 24));
}

TEST_F(CalendarFixture, DoubleClickPicksOnlyDaysOfTheShownMonth) {
    at(QDate(2024, 5, 15));
    QSignalSpy chosen(&c, &PECALENDAR::chosen);
    QSignalSpy closing(&c, &PECALENDAR::closeRequested);
    QTest::mouseDClick(&c, Qt::LeftButton, {}, QPoint(5, 25 + 24 + 5));  // 29 April
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(closing.count(), 0);
    // A real double click starts with a press, which selects the day.
    click(4 * 42 + 5, 25 + 4 * 24 + 5);
    QTest::mouseDClick(&c, Qt::LeftButton, {}, QPoint(4 * 42 + 5, 25 + 4 * 24 + 5));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toDate(), QDate(2024, 5, 24));
    EXPECT_EQ(closing.count(), 1);
}

TEST_F(CalendarFixture, EscapeOnPressEnterOnRelease) {
    at(QDate(2024, 5, 15));
    QSignalSpy chosen(&c, &PECALENDAR::chosen);
    QSignalSpy closing(&c, &PECALENDAR::closeRequested);
    QTest::keyPress(&c, Qt::Key_Escape);
    EXPECT_EQ(closing.count(), 1);
    EXPECT_EQ(chosen.count(), 0);
    QTest::keyPress(&c, Qt::Key_Return);
    EXPECT_EQ(closing.count(), 1);  // nothing yet
    QTest::keyRelease(&c, Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toDate(), QDate(2024, 5, 15));
    EXPECT_EQ(closing.count(), 2);
}

TEST_F(CalendarFixture, MonthMenu) {
    at(QDate(2024, 5, 31));
    std::unique_ptr<QMenu> menu(c.monthMenu());
    ASSERT_EQ(menu->actions().size(), 12);
    EXPECT_EQ(menu->actions()[0]->data().toInt(), 3001);
    EXPECT_EQ(menu->actions()[11]->data().toInt(), 3012);
    EXPECT_EQ(menu->actions()[1]->text(), c.monthNames()[1]);
    c.COMMAND(3002);  // an earlier month; February has no 31st
    EXPECT_EQ(c.CURRENTDATE(), QDate(2024, 2, 29));
    c.COMMAND(3000);
    c.COMMAND(3013);
    EXPECT_EQ(c.CURRENTDATE(), QDate(2024, 2, 29));

    // A click on the title's month name opens the menu; choosing March moves there.
    QTimer::singleShot(0, [] {
        if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            m->actions()[2]->trigger();
            m->close();
        }
    });
    const QRect r = c.monthNameRect();
    ASSERT_TRUE(r.isValid());
    click(r.left() + 2, r.top() + 2);
    EXPECT_EQ(c.CURRENTDATE(), QDate(2024, 3, 29));
}

TEST_F(CalendarFixture, YearEditor) {
    struct Case {
        QString typed;
        int year;
    };
    const Case cases[] = {{"2031", 2031}, {"", 2024}, {"abc", 2024}, {"1700", 2024}};
    for (const Case& k : cases) {
        at(QDate(2024, 2, 29));
        const QRect r = c.yearRect();
        ASSERT_TRUE(r.isValid());
        click(r.left() + 2, r.top() + 2);
        ASSERT_NE(c.OYEARSLE(), nullptr);
        ASSERT_NE(c.yearSpinner(), nullptr);
        EXPECT_EQ(c.OYEARSLE()->text(), "2024");
        EXPECT_EQ(c.yearSpinner()->minimum(), 1752);
        EXPECT_EQ(c.yearSpinner()->maximum(), 2999);
        c.OYEARSLE()->setText(k.typed);
        // Nothing moves until the calendar takes the focus back.
        EXPECT_EQ(c.CURRENTDATE().year(), 2024);
        click(100, 30);  // the day-name row: focus only
        EXPECT_EQ(c.OYEARSLE(), nullptr);
        EXPECT_EQ(c.CURRENTDATE().year(), k.year) << k.typed.toStdString();
        QApplication::processEvents();
    }
    // The spinner writes its position into the editor.
    click(c.yearRect().left() + 2, c.yearRect().top() + 2);
    ASSERT_NE(c.yearSpinner(), nullptr);
    c.yearSpinner()->stepUp();
    EXPECT_EQ(c.OYEARSLE()->text(), "2025");
    c.applyYearEditor();
    EXPECT_EQ(c.CURRENTDATE(), QDate(2025, 2, 28));
    // A later focus changes nothing.
    c.applyYearEditor();
    EXPECT_EQ(c.CURRENTDATE(), QDate(2025, 2, 28));
}

}  // namespace
}  // namespace tarvo

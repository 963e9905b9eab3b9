// The month calendar: layout, date rules, painting and what a move repaints.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPaintEvent>

#include "classlib/calendar.h"

namespace tarvo {
namespace {
namespace cal = calendar;

TEST(CalendarLayout, ThreeHundredByTwoHundred) {
    const cal::Layout l = cal::layoutFor(300, 200);
    EXPECT_EQ(l.gridRight, 294);
    EXPECT_EQ(l.columnWidth, 42);
    EXPECT_EQ(l.gridBottom - l.gridTop, 174);
    EXPECT_EQ(l.rowHeight, 24);
    EXPECT_EQ(l.gridBottom, 199);
    EXPECT_EQ(l.cell(1, 3), QRect(84, 49, 42, 24));
}

TEST(CalendarDates, ColumnsRowsAndCells) {
    // May 2024 starts on a Wednesday: column 3 when weeks start on Monday.
    const QDate may(2024, 5, 15);
    EXPECT_EQ(cal::CASTDATE2COLUMN(QDate(2024, 5, 1), 2), 3);
    EXPECT_EQ(cal::CASTROWCOL2DATE(may, 1, 1, 2), QDate(2024, 4, 29));  // second-to-last of April
    EXPECT_EQ(cal::CASTROWCOL2DATE(may, 1, 3, 2), QDate(2024, 5, 1));
    EXPECT_EQ(cal::CASTROWCOL2DATE(may, 5, 5, 2), QDate(2024, 5, 31));
    // Sunday first: the column is the weekday number.
    EXPECT_EQ(cal::CASTDATE2COLUMN(QDate(2024, 5, 1), 1), 4);
    EXPECT_EQ(cal::CASTDATE2COLUMN(QDate(2024, 5, 5), 2), 7);  // a Sunday, last with Monday first
    // A value outside 1-7 counts as Sunday first.
    EXPECT_EQ(cal::CASTDATE2COLUMN(QDate(2024, 5, 1), 0), 4);
    EXPECT_EQ(cal::CASTDATE2COLUMN(QDate(2024, 5, 1), 9), 4);
    // Six rows: Sunday 1 September 2024 is column 7 of a Monday week.
    EXPECT_EQ(cal::rowOfDate(QDate(2024, 9, 30), 2), 6);
    // Four rows: February 2021 starts on a Monday.
    EXPECT_EQ(cal::rowOfDate(QDate(2021, 2, 28), 2), 4);
    EXPECT_EQ(cal::rowOfDate(QDate(2021, 2, 1), 2), 1);
}

TEST(CalendarDates, LeapYearsAndMonthEnds) {
    EXPECT_FALSE(cal::ISLEAPYEAR(1900));
    EXPECT_TRUE(cal::ISLEAPYEAR(2000));
    EXPECT_FALSE(cal::ISLEAPYEAR(2023));
    EXPECT_TRUE(cal::ISLEAPYEAR(2024));
    EXPECT_EQ(cal::LASTDAYOFMONTH(QDate(2023, 12, 5)), QDate(2023, 12, 31));
    EXPECT_EQ(cal::LASTDAYOFMONTH(QDate(2024, 2, 3)), QDate(2024, 2, 29));
    EXPECT_EQ(cal::FIRSTDAYOFMONTH(QDate(2024, 2, 3)), QDate(2024, 2, 1));
    EXPECT_EQ(cal::firstDayFromLocale(Qt::Monday), 2);
    EXPECT_EQ(cal::firstDayFromLocale(Qt::Sunday), 1);
    EXPECT_EQ(cal::firstDayFromLocale(Qt::Saturday), 7);
}

TEST(CalendarDates, MonthAndYearMoves) {
    struct Case {
        QDate from;
        int months;
        int years;
        QDate to;
    };
    const Case cases[] = {
        {QDate(2024, 3, 31), -1, 0, QDate(2024, 2, 29)},
        {QDate(2023, 3, 31), -1, 0, QDate(2023, 2, 28)},
        {QDate(2023, 12, 31), 1, 0, QDate(2024, 1, 31)},
        // Leaving the year lands in January or December whatever n is.
        {QDate(2023, 11, 10), 5, 0, QDate(2024, 1, 10)},
        {QDate(2023, 2, 10), -4, 0, QDate(2022, 12, 10)},
        {QDate(2024, 2, 29), 0, 1, QDate(2025, 2, 28)},
        {QDate(2024, 2, 29), 0, 4, QDate(2028, 2, 29)},
        {QDate(2024, 7, 14), 0, -3, QDate(2021, 7, 14)},
    };
    for (const Case& c : cases) {
        const QDate got = c.months ? cal::movedMonths(c.from, c.months) : cal::movedYears(c.from, c.years);
        EXPECT_EQ(got, c.to) << c.from.toString(Qt::ISODate).toStdString() << " " << c.months << " " << c.years;
    }
}

TEST(CalendarDates, TypedYear) {
    EXPECT_EQ(cal::typedYear("2031"), 2031);
    EXPECT_EQ(cal::typedYear(" 1999x"), 1999);
    EXPECT_EQ(cal::typedYear(""), 0);
    EXPECT_EQ(cal::typedYear("abc"), 0);
    EXPECT_EQ(cal::typedYear("1751"), 0);
    EXPECT_EQ(cal::typedYear("3000"), 0);
}

QImage render(PECALENDAR& c) {
    QImage img(c.size(), QImage::Format_RGB32);
    c.render(&img);
    return img;
}

TEST(CalendarPaint, LinesHeaderAndHighlight) {
    PECALENDAR c(nullptr, QSize(300, 200));
    c.FIRSTDAYOFTHEWEEK(2);
    c.CURRENTDATE(QDate(2024, 5, 15));  // Wednesday: row 3, column 3
    ASSERT_EQ(c.CURRENTROWNUMBER(), 3);
    ASSERT_EQ(c.CURRENTCOLUMNNUMBER(), 3);
    const QImage img = render(c);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb grey = qRgb(128, 128, 128);
    // Horizontal lines at 25 + i * 24 and one lower; vertical at j * 42 and one right.
    EXPECT_EQ(img.pixel(10, 49), white);
    EXPECT_EQ(img.pixel(10, 50), grey);
    EXPECT_EQ(img.pixel(10, 169), white);
    EXPECT_EQ(img.pixel(42, 30), white);
    EXPECT_EQ(img.pixel(43, 30), grey);
    EXPECT_EQ(img.pixel(252, 190), white);
    // The title box's grey bottom edge.
    EXPECT_EQ(img.pixel(150, 24), grey);
    // The highlight fills the current cell inside its one-pixel margin.
    const QRgb highlight = c.palette().color(QPalette::Highlight).rgb();
    EXPECT_EQ(img.pixel(85, 117), highlight);
    EXPECT_EQ(img.pixel(124, 119), highlight);
    EXPECT_NE(img.pixel(84, 117), highlight);   // the margin: the column's line
    EXPECT_NE(img.pixel(131, 117), highlight);  // the next cell
    // Header text red in columns 1 and 7 only.
    auto hasColour = [&](int column, QRgb colour) {
        for (int x = (column - 1) * 42 + 2; x < column * 42 - 2; ++x)
            for (int y = 26; y < 48; ++y)
                if (img.pixel(x, y) == colour) return true;
        return false;
    };
    const QRgb red = qRgb(255, 0, 0);
    EXPECT_TRUE(hasColour(1, red));
    EXPECT_TRUE(hasColour(7, red));
    for (int col = 2; col <= 6; ++col) {
        EXPECT_FALSE(hasColour(col, red)) << col;
        EXPECT_TRUE(hasColour(col, qRgb(0, 0, 0))) << col;
    }
}

// Collects the regions the calendar repaints.
struct PaintSpy : QObject {
    QRegion painted;
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(e)->region();
            ++paints;
        }
        return false;
    }
};

TEST(CalendarPaint, RepaintsOnlyWhatChanged) {
    PECALENDAR c(nullptr, QSize(300, 200));
    c.FIRSTDAYOFTHEWEEK(2);
    c.CURRENTDATE(QDate(2024, 5, 15));
    c.show();
    QApplication::processEvents();
    PaintSpy spy;
    c.installEventFilter(&spy);

    c.CURRENTDATE(QDate(2024, 5, 15));
    QApplication::processEvents();
    EXPECT_EQ(spy.paints, 0);

    c.CURRENTDATE(QDate(2024, 5, 16));  // next cell of the same row
    QApplication::processEvents();
    const QRegion cells = QRegion(c.layout().cell(3, 3)) + QRegion(c.layout().cell(3, 4));
    EXPECT_EQ(spy.painted, cells);

    spy.painted = QRegion();
    c.CURRENTDATE(QDate(2024, 6, 3));
    QApplication::processEvents();
    EXPECT_EQ(spy.painted, QRegion(c.rect()));
    EXPECT_EQ(c.shownMonth(), 6);
    c.removeEventFilter(&spy);
}

}  // namespace
}  // namespace tarvo

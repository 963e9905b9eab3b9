/*
 * Plain date and layout arithmetic for the month calendar. layoutFor fixes the pixel grid.
 * weekdayNumber and CASTDATE2COLUMN map a date to a column for a chosen first day of the week.
 * rowOfDate and CASTROWCOL2DATE convert between dates and grid rows, starting from the column of
 * the month's first day. The move and parse helpers keep results within valid dates and the
 * spinner's year range.
 */
#include "classlib/calendar_dates.h"

#include <QDateTime>
#include <algorithm>
#include <chrono>

#include "platform/clock/clock.h"

namespace tarvo::calendar {

QRect Layout::cell(int row, int column) const {
    // Row 0 is the weekday header, so row r starts r rows below gridTop; columns count from 1.
    return QRect(gridLeft + (column - 1) * columnWidth, gridTop + row * rowHeight, columnWidth, rowHeight);
}

Layout layoutFor(int width, int height) {
    Layout l;
    l.width = width;
    l.height = height;
    const int gridWidth = width / 7 * 7;
    // Example: 231 x 200 gives gridWidth 231, columnWidth 33, gridHeight (175 / 6) * 6 = 174 and
    // rowHeight 174 / 7 = 24. A height at or below the title band gives an empty grid.
    const int gridHeight = height > l.titleHeight ? (height - l.titleHeight) / 6 * 6 : 0;
    l.gridRight = l.gridLeft + gridWidth;
    l.gridBottom = l.gridTop + gridHeight;
    l.columnWidth = gridWidth / 7;
    l.rowHeight = gridHeight / 7;
    return l;
}

bool ISLEAPYEAR(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

QDate FIRSTDAYOFMONTH(const QDate& d) { return QDate(d.year(), d.month(), 1); }

QDate LASTDAYOFMONTH(const QDate& d) {
    const QDate next = d.month() == 12 ? QDate(d.year() + 1, 1, 1) : QDate(d.year(), d.month() + 1, 1);
    // December's next month is 1 January of the following year; one day back from there is the
    // month's last day.
    return DATEDEC(next, 1);
}

QDate DATEDEC(const QDate& d, int days) { return d.addDays(-days); }

// Qt numbers Monday 1 to Sunday 7, and % 7 + 1 turns Sunday into 1 and Saturday into 7.
int weekdayNumber(const QDate& d) { return d.dayOfWeek() % 7 + 1; }

int normalisedFirstDay(int firstDay) { return firstDay >= 1 && firstDay <= 7 ? firstDay : 1; }

int firstDayFromLocale(Qt::DayOfWeek day) { return static_cast<int>(day) % 7 + 1; }

int CASTDATE2COLUMN(const QDate& d, int firstDay) {
    int column = weekdayNumber(d) - (normalisedFirstDay(firstDay) - 1);
    // Example: with the week starting on Monday (2), a Sunday gives 1 - 1 = 0, which wraps to
    // column 7.
    if (column < 1) column += 7;
    return column;
}

QDate CASTROWCOL2DATE(const QDate& current, int row, int column, int firstDay) {
    const QDate first = FIRSTDAYOFMONTH(current);
    const int firstColumn = CASTDATE2COLUMN(first, firstDay);
    return first.addDays(7 * (row - 1) + (column - firstColumn));
}

int rowOfDate(const QDate& d, int firstDay) {
    const int firstColumn = CASTDATE2COLUMN(FIRSTDAYOFMONTH(d), firstDay);
    // Example: in a month starting in column 3, day 5 gives (5 + 1) / 7 + 1 = row 1 and day 6
    // gives (6 + 1) / 7 + 1 = row 2.
    return (d.day() + firstColumn - 2) / 7 + 1;
}

QDate movedMonths(const QDate& d, int n) {
    const int m = d.month() + n;
    if (m < 1) return QDate(d.year() - 1, 12, d.day());
    if (m > 12) return QDate(d.year() + 1, 1, d.day());
    const QDate first(d.year(), m, 1);
    // Within the year the day is clamped to the target month, e.g. 31 March moved back one month
    // gives 29 or 28 February.
    return QDate(d.year(), m, std::min(d.day(), first.daysInMonth()));
}

QDate movedYears(const QDate& d, int n) {
    const int y = d.year() + n;
    // Example: 29 February 2024 moved by one year gives 28 February 2025.
    if (!ISLEAPYEAR(y) && d.month() == 2 && d.day() == 29) return QDate(y, 2, 28);
    return QDate(y, d.month(), d.day());
}

int typedYear(const QString& text) {
    int i = 0;
    while (i < text.size() && text.at(i) == ' ') ++i;
    int year = 0;
    int digits = 0;
    // At most six digits are read. E.g. "  1999x" gives 1999, while "12345" is outside 1752-2999
    // and gives 0.
    for (; i < text.size() && text.at(i).isDigit() && digits < 6; ++i, ++digits)
        year = year * 10 + text.at(i).digitValue();
    if (digits == 0 || year < kFirstYear || year > kLastYear) return 0;
    return year;
}

QString monthTitleName(int month) {
    static const char* const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
    return month >= 1 && month <= 12 ? QString::fromLatin1(names[month - 1]) : QString();
}

QString weekdayShortName(int weekday) {
    static const char* const names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    // An out-of-range weekday counts as 1 and gives Sun.
    return QString::fromLatin1(names[(normalisedFirstDay(weekday) - 1)]);
}

QDate today() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        clock::current().wallNow().time_since_epoch());
    // Converts the program clock's wall time to milliseconds and takes the local date of that
    // instant.
    return QDateTime::fromMSecsSinceEpoch(ms.count()).date();
}

}  // namespace tarvo::calendar

#pragma once
// The month calendar's arithmetic, kept apart from its painting so every rule
// is a plain function: the layout of a control of a given size, the column
// and row of a day for a first day of the week, and the three ways the
// selection moves by months and years.
//
// Weekdays are numbered 1 (Sunday) to 7 (Saturday). The calendar's first
// day of the week is always one of them: a value outside 1-7 counts as 1,
// because the column arithmetic has no meaning for another value.
#include <QDate>
#include <QRect>
#include <QString>

namespace tarvo::calendar {

// Integer layout of a control of width x height pixels, fixed at
// construction: a 25-pixel title band, a grid seven columns wide (width
// rounded down to a multiple of 7) and seven rows high in a height rounded
// down to a multiple of 6, so 0-6 pixels stay unused below the last row.
struct Layout {
    int width = 0;
    int height = 0;
    int titleHeight = 25;
    int gridLeft = 0;
    int gridTop = 25;
    int gridRight = 0;
    int gridBottom = 25;
    int columnWidth = 0;
    int rowHeight = 0;

    // The rectangle of cell (row 0-6, column 1-7), edges included in Qt's sense.
    QRect cell(int row, int column) const;
};
Layout layoutFor(int width, int height);

bool ISLEAPYEAR(int year);
QDate FIRSTDAYOFMONTH(const QDate& d);
QDate LASTDAYOFMONTH(const QDate& d);
QDate DATEDEC(const QDate& d, int days);

// 1 Sunday ... 7 Saturday.
int weekdayNumber(const QDate& d);
// The first day of the week kept by the calendar: 1-7, anything else 1.
int normalisedFirstDay(int firstDay);
// The first day of a locale week (Qt's Monday=1 ... Sunday=7) in 1-7 numbering.
int firstDayFromLocale(Qt::DayOfWeek day);

// Column 1-7 of a date's weekday when the week starts on `firstDay`.
int CASTDATE2COLUMN(const QDate& d, int firstDay);
// The date in cell (row, column) of the layout of the month of `current`;
// cells outside the month give days of the neighbouring months.
QDate CASTROWCOL2DATE(const QDate& current, int row, int column, int firstDay);
// Row 1-6 of a date in its own month's layout.
int rowOfDate(const QDate& d, int firstDay);

// Page Up/Down and the arrows: a move that leaves the year lands in December
// of the previous year or January of the next whatever n is; within the year
// a missing day becomes the month's last day.
QDate movedMonths(const QDate& d, int n);
// The same month and day n years on; 29 February becomes the 28th in a
// year without one.
QDate movedYears(const QDate& d, int n);

// The year typed into the year editor: the number at the start of the text
// when it is a year the spinner allows (1752-2999); 0 for anything else, which
// leaves the calendar where it is.
int typedYear(const QString& text);
constexpr int kFirstYear = 1752;
constexpr int kLastYear = 2999;

// Today on the program's clock, so tests can fix the date.
QDate today();

// The program's own month and weekday names (English, not the locale's).
QString monthTitleName(int month);
QString weekdayShortName(int weekday);

}  // namespace tarvo::calendar

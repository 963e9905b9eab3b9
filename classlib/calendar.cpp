/*
 * Paints and steers a month calendar whose layout and date arithmetic come from calendar_dates.
 * The current date is its only selection state. A move within the shown month repaints just the
 * old and new cells, and a move to another month repaints the whole control. paintEvent redraws
 * everything from current_ in a fixed order: background, title bevel, grid lines, title and day
 * numbers, arrows, and the highlight last. drawDays also records where the month name and year
 * landed, for monthNameRect() and yearRect().
 */
#include "classlib/calendar.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>

namespace tarvo {
namespace cal = calendar;

namespace {
const QColor kGrey(128, 128, 128);
}  // namespace

PECALENDAR::PECALENDAR(QWidget* owner, const QSize& size)
    : QWidget(owner), layout_(cal::layoutFor(size.width(), size.height())) {
    const QLocale locale = QLocale::system();
    // The locale's names feed monthNames() only; the painted title uses monthTitleName instead.
    for (int m = 1; m <= 12; ++m) monthNames_ << locale.monthName(m, QLocale::LongFormat);
    resize(size);
    setFocusPolicy(Qt::StrongFocus);
    current_ = cal::today();
    firstDay_ = cal::firstDayFromLocale(locale.firstDayOfWeek());
}

QDate PECALENDAR::CURRENTDATE(const QDate& d) {
    // An invalid date, or the one already current, changes and repaints nothing; d itself is
    // returned either way.
    if (!d.isValid() || d == current_) return d;
    if (d.year() == current_.year() && d.month() == current_.month()) moveWithinMonth(d);
    else showMonthOf(d);
    return d;
}

void PECALENDAR::FIRSTDAYOFTHEWEEK(int day) { firstDay_ = cal::normalisedFirstDay(day); }

int PECALENDAR::CURRENTROWNUMBER() const { return cal::rowOfDate(current_, firstDay_); }

int PECALENDAR::CURRENTCOLUMNNUMBER() const { return cal::CASTDATE2COLUMN(current_, firstDay_); }

QRect PECALENDAR::cellOf(const QDate& d) const {
    return layout_.cell(cal::rowOfDate(d, firstDay_), cal::CASTDATE2COLUMN(d, firstDay_));
}

void PECALENDAR::moveWithinMonth(const QDate& d) {
    // Only the two cells change; their lines are redrawn with them.
    update(cellOf(current_));
    current_ = d;
    update(cellOf(current_));
}

void PECALENDAR::showMonthOf(const QDate& d) {
    current_ = d;
    update();
}

void PECALENDAR::MOVEDAYS(int n) {
    // Example: on 31 January, MOVEDAYS(1) gives 1 February, another month, so the whole control
    // repaints.
    const QDate d = current_.addDays(n);
    if (d.year() == current_.year() && d.month() == current_.month()) moveWithinMonth(d);
    else showMonthOf(d);
}

void PECALENDAR::MOVEMONTHS(int n) { showMonthOf(cal::movedMonths(current_, n)); }

void PECALENDAR::MOVEYEARS(int n) { showMonthOf(cal::movedYears(current_, n)); }

// --- painting -------------------------------------------------------------

void PECALENDAR::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    // The raised title box; the title's fill leaves only its bottom edge.
    const int r = layout_.gridRight;
    const int b = layout_.gridTop - 1;
    // White top and left edges with grey right and bottom edges give the raised look.
    p.setPen(Qt::white);
    p.drawLine(0, b, 0, 0);
    p.drawLine(0, 0, r, 0);
    p.setPen(kGrey);
    p.drawLine(r, 0, r, b);
    p.drawLine(r, b, 0, b);
    drawOutline(p);
    drawDays(p);
    drawArrows(p);
    drawHighlight(p);
}

void PECALENDAR::drawOutline(QPainter& p) {
    const cal::Layout& l = layout_;
    // Draws the six inner boundaries each way as a white line with a grey one a pixel further on.
    // E.g. gridTop 25 and rowHeight 10 give lines at y 35, 45 and so on up to 85.
    for (int i = 1; i <= 6; ++i) {
        const int y = l.gridTop + i * l.rowHeight;
        p.setPen(Qt::white);
        p.drawLine(l.gridLeft, y, l.gridRight, y);
        p.setPen(kGrey);
        p.drawLine(l.gridLeft, y + 1, l.gridRight, y + 1);
    }
    for (int j = 1; j <= 6; ++j) {
        const int x = l.gridLeft + j * l.columnWidth;
        p.setPen(Qt::white);
        p.drawLine(x, l.gridTop, x, l.gridBottom);
        p.setPen(kGrey);
        p.drawLine(x + 1, l.gridTop, x + 1, l.gridBottom);
    }
}

void PECALENDAR::drawDays(QPainter& p) {
    const cal::Layout& l = layout_;
    const QDate first = cal::FIRSTDAYOFMONTH(current_);
    const QDate last = cal::LASTDAYOFMONTH(current_);
    const QRect titleRect(0, 0, l.width, l.titleHeight - 2);
    const QString month = cal::monthTitleName(first.month());
    const QString year = QString::number(first.year()).rightJustified(4, ' ');
    const QString title = month + ' ' + year;
    const QFontMetrics fm = p.fontMetrics();
    const int x = l.width / 2 - fm.horizontalAdvance(title) / 2;
    const int y = (l.titleHeight - 2) / 2 - fm.height() / 2;
    p.fillRect(titleRect, palette().color(QPalette::Button));
    p.setPen(palette().color(QPalette::WindowText));
    // Clipping keeps a long title inside the title band.
    p.setClipRect(titleRect);
    p.drawText(QRect(x, y, fm.horizontalAdvance(title) + 1, fm.height()), Qt::AlignLeft | Qt::AlignTop, title);
    p.setClipping(false);
    // The month rectangle spans the name and its following space, and the year rectangle starts at
    // its right edge.
    monthRect_ = QRect(QPoint(x, y), QPoint(x + fm.horizontalAdvance(month + ' '), l.titleHeight - 2));
    yearRect_ = QRect(QPoint(monthRect_.right(), y),
                      QPoint(monthRect_.right() + fm.horizontalAdvance(year), l.titleHeight - 2));

    // The header starts on the first day of the week; its ends are red
    // whatever weekdays they hold.
    const int gridWidth = l.gridRight - l.gridLeft;
    for (int i = 0; i < 7; ++i) {
        const QRect cell(l.gridLeft + i * gridWidth / 7, l.gridTop + 1, l.columnWidth, l.rowHeight);
        p.setPen(i == 0 || i == 6 ? QColor(255, 0, 0) : QColor(0, 0, 0));
        // Example: with first day 2 (Monday), i = 0 gives 2 (Mon) and i = 6 gives (1 + 6) % 7 + 1
        // = 1 (Sun).
        p.drawText(cell, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   cal::weekdayShortName((firstDay_ - 1 + i) % 7 + 1));
    }
    p.setPen(QColor(0, 0, 0));
    // Day 1 starts at its weekday's column in row 1, since row 0 holds the names. Each day steps
    // one column and wraps to the next row after column 7.
    int column = cal::CASTDATE2COLUMN(first, firstDay_);
    int row = 1;
    for (int d = 1; d <= last.day(); ++d) {
        const QRect cell = layout_.cell(row, column).translated(0, 2);
        p.drawText(cell, Qt::AlignHCenter | Qt::AlignTop, QString::number(d).rightJustified(2, ' '));
        if (++column > 7) {
            column = 1;
            ++row;
        }
    }
}

void PECALENDAR::drawArrows(QPainter& p) {
    const int r = layout_.gridRight;
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    const QPoint left[] = {{10, 13}, {14, 9}, {14, 17}};
    const QPoint right[] = {{r - 10, 13}, {r - 14, 9}, {r - 14, 17}};
    // Two filled triangles point outwards from the title band: 4 pixels deep and 8 high, the right
    // one mirrored from the grid's right edge.
    p.drawPolygon(left, 3, Qt::WindingFill);
    p.drawPolygon(right, 3, Qt::WindingFill);
    p.setBrush(Qt::NoBrush);
}

void PECALENDAR::drawHighlight(QPainter& p) {
    const QRect cell = cellOf(current_);
    // The one-pixel inset keeps the surrounding grid lines visible. Drawing this last covers the
    // plain number drawDays put in the cell.
    p.fillRect(cell.adjusted(1, 1, -1, -1), palette().color(QPalette::Highlight));
    p.setPen(palette().color(QPalette::HighlightedText));
    p.drawText(cell.translated(0, 2), Qt::AlignHCenter | Qt::AlignTop,
               QString::number(current_.day()).rightJustified(2, ' '));
}

}  // namespace tarvo

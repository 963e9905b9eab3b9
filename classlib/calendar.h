#pragma once
// PECALENDAR: a month calendar that paints itself. A title band with the
// month and year between two arrows, a row of day names (the first and last
// columns in red), up to six week rows and the current date highlighted.
//
// Layout and date rules are in calendar_dates.h; this class only wires them.
// A move within the shown month repaints the two cells concerned (with the
// grid lines inside them) and nothing else; another month repaints the whole
// control once; setting the date it already has repaints nothing.
//
// Mouse: a click on a day of the shown month selects it; in the title band
// a click at x < 20 or x > grid right - 20 shows the previous or next month,
// on the month name opens the month menu (commands 3001-3012) and on the
// year opens a year editor with a spinner (1752-2999) that is applied when the
// calendar takes the focus back. Keys: arrows by days and weeks, Page Up/Down
// by months, Home/End to the month's ends. Escape (on press) asks the owner to
// close without a date; Enter (on release) and a double click on a day of the
// shown month pick the current date (`chosen`) and close the owner.
#include <QDate>
#include <QStringList>
#include <QWidget>

#include "classlib/calendar_dates.h"

class QLineEdit;
class QMenu;
class QSpinBox;

namespace tarvo {

class PECALENDAR : public QWidget {
    Q_OBJECT
public:
    // The layout follows the size given here and is never recomputed.
    PECALENDAR(QWidget* owner, const QSize& size);

    QDate CURRENTDATE() const { return current_; }
    QDate CURRENTDATE(const QDate& d);
    void FIRSTDAYOFTHEWEEK(int day);  // outside 1-7 counts as 1
    int FIRSTDAYOFWEEK() const { return firstDay_; }
    int CURRENTROWNUMBER() const;
    int CURRENTCOLUMNNUMBER() const;
    int shownYear() const { return current_.year(); }
    int shownMonth() const { return current_.month(); }
    const calendar::Layout& layout() const { return layout_; }
    QRect monthNameRect() const { return monthRect_; }
    QRect yearRect() const { return yearRect_; }
    // The locale's month names, for the month menu.
    const QStringList& monthNames() const { return monthNames_; }

    void MOVEDAYS(int n);
    void MOVEMONTHS(int n);
    void MOVEYEARS(int n);
    void EDITMONTH();
    void EDITYEAR();
    // The month menu's commands 3001-3012; other numbers do nothing.
    void COMMAND(int id);
    // The month menu as EDITMONTH shows it (the caller owns it).
    QMenu* monthMenu();

    QLineEdit* OYEARSLE() const { return yearEdit_; }
    QSpinBox* yearSpinner() const { return yearSpinner_; }
    // Applies and closes an open year editor (what taking the focus back does).
    void applyYearEditor();

signals:
    // The user picked the current date (Enter or a double click).
    void chosen(const QDate& date);
    // The owner should close (after `chosen`, or on Escape without a date).
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    bool event(QEvent* e) override;

private:
    // Moves the highlight within the shown month: the old and new cells only.
    void moveWithinMonth(const QDate& d);
    // Shows d's month, repainting everything.
    void showMonthOf(const QDate& d);
    QRect cellOf(const QDate& d) const;
    void drawDays(class QPainter& p);
    void drawOutline(class QPainter& p);
    void drawArrows(class QPainter& p);
    void drawHighlight(class QPainter& p);

    calendar::Layout layout_;
    QDate current_;
    int firstDay_ = 1;
    QRect monthRect_;
    QRect yearRect_;
    QStringList monthNames_;
    QLineEdit* yearEdit_ = nullptr;
    QSpinBox* yearSpinner_ = nullptr;
};

}  // namespace tarvo

#pragma once
// DLGPECALENDAR: the modal "Calendar" dialog of a date field. It opens just
// below the field (at its left edge, or at its right edge when the field's
// LALIGNCALENDARLEFT is false), in screen coordinates, kept on the screen
// that holds the field, with the field's date selected (today when the
// field holds none) and the field's first day of the week. The picked date
// is DSELECTED, empty when the dialog closed without one (Escape, close box).
//
// installDateFieldCalendar() makes this dialog the calendar of every date
// field (RIGHTSLE's calendar hook): its double click, "&Calendar..." and
// SHOWCALENDAR open it.
#include <QDate>
#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace tarvo {

class PECALENDAR;
class RIGHTSLE;

// Where a dialog of outer size `dialog` goes for a field at `field` (both in
// screen coordinates): below the field at its left (or right) edge; moved
// left to end at the right edge of `screen` (the free area of the screen
// that holds the field), above the field when there is no room below it, and
// never past the screen's left or top edge.
QPoint calendarDialogPlace(const QRect& field, const QSize& dialog, bool alignLeft, const QRect& screen);
// The dialog's top-left corner for a field, in screen coordinates.
QPoint calendarDialogPosition(const RIGHTSLE& field, const QSize& dialog);

class DLGPECALENDAR : public QDialog {
    Q_OBJECT
public:
    DLGPECALENDAR(QWidget* owner, const RIGHTSLE& field);

    QDate DSELECTED;
    PECALENDAR* CALENDAR() const { return calendar_; }

private:
    void POSTINIT(const RIGHTSLE& field);
    PECALENDAR* calendar_ = nullptr;
};

void installDateFieldCalendar();

}  // namespace tarvo

#pragma once
// DLGPECALENDAR: the modal "Calendar" dialog of a date field. It opens just
// below the field (at its left edge, or at its right edge when the field's
// LALIGNCALENDARLEFT is false), in screen coordinates and without being
// moved back onto the screen, with the field's date selected (today when the
// field holds none) and the field's first day of the week. The picked date
// is DSELECTED, empty when the dialog closed without one (Escape, close box).
//
// installDateFieldCalendar() makes this dialog the calendar of every date
// field (RIGHTSLE's calendar hook): its double click, "&Calendar..." and
// SHOWCALENDAR open it.
#include <QDate>
#include <QDialog>
#include <QPoint>

namespace tarvo {

class PECALENDAR;
class RIGHTSLE;

// Where the dialog's top-left corner goes for a field, in screen coordinates.
QPoint calendarDialogPosition(const RIGHTSLE& field);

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

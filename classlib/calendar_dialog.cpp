#include "classlib/calendar_dialog.h"

#include "classlib/calendar.h"
#include "dialogs/right_sle.h"
#include "platform/gui/dialog_units.h"

namespace tarvo {

QPoint calendarDialogPosition(const RIGHTSLE& field) {
    const int x = field.LALIGNCALENDARLEFT ? 0 : field.width();
    return field.mapToGlobal(QPoint(x, field.height()));
}

DLGPECALENDAR::DLGPECALENDAR(QWidget* owner, const RIGHTSLE& field) : QDialog(owner) {
    setObjectName("DLGPECALENDAR");
    setWindowTitle("Calendar");
    setFixedSize(gui::dluSize(171, 91));
    const QRect place = gui::dluRect(2, 2, 165, 86);
    calendar_ = new PECALENDAR(this, place.size());
    calendar_->setObjectName("CALENDAR");
    calendar_->move(place.topLeft());
    connect(calendar_, &PECALENDAR::chosen, this, [this](const QDate& d) { DSELECTED = d; });
    connect(calendar_, &PECALENDAR::closeRequested, this, [this] { done(DSELECTED.isValid() ? Accepted : Rejected); });
    POSTINIT(field);
    calendar_->setFocus();
}

void DLGPECALENDAR::POSTINIT(const RIGHTSLE& field) {
    move(calendarDialogPosition(field));
    QDate d = field.date();
    if (!d.isValid()) d = calendar::today();
    calendar_->FIRSTDAYOFTHEWEEK(static_cast<int>(field.FIRSTDAYOFTHEWEEK));
    calendar_->CURRENTDATE(d);
}

void installDateFieldCalendar() {
    RIGHTSLE::setCalendarHook([](RIGHTSLE& field) -> std::optional<QDate> {
        DLGPECALENDAR dialog(field.parentWidget(), field);
        dialog.exec();
        if (!dialog.DSELECTED.isValid()) return std::nullopt;
        return dialog.DSELECTED;
    });
}

}  // namespace tarvo

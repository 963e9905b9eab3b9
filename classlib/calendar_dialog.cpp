/*
 * Opens the month calendar as a modal dialog beside a date field and hands the picked date back
 * through the field's calendar hook. calendarDialogPlace holds the placement rule, and
 * calendarDialogPosition feeds it the field's screen and the window frame's size. The dialog wires
 * the calendar's chosen and closeRequested signals so that only a picked date ends it as accepted.
 */
#include "classlib/calendar_dialog.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "classlib/calendar.h"
#include "dialogs/right_sle.h"
#include "platform/gui/dialog_units.h"

namespace tarvo {

QPoint calendarDialogPlace(const QRect& field, const QSize& dialog, bool alignLeft, const QRect& screen) {
    QPoint p(alignLeft ? field.x() : field.x() + field.width(), field.y() + field.height());
    const int screenRight = screen.x() + screen.width();
    const int screenBottom = screen.y() + screen.height();
    // Example: on a 1000 x 800 screen, a field at (900, 700) sized 80 x 20 with a 200 x 150 dialog
    // gives x 900, moved to 800. y starts at 720, and the dialog is then put above at 550.
    if (p.x() + dialog.width() > screenRight) p.setX(screenRight - dialog.width());
    if (p.y() + dialog.height() > screenBottom) {
        const int above = field.y() - dialog.height();
        // The dialog goes above the field when it fits there, otherwise it is pinned to the
        // screen's bottom edge.
        p.setY(above >= screen.y() ? above : screenBottom - dialog.height());
    }
    // This last clamp keeps the top-left corner on screen even when the dialog is larger than the
    // screen.
    p.setX(std::max(p.x(), screen.x()));
    p.setY(std::max(p.y(), screen.y()));
    return p;
}

QPoint calendarDialogPosition(const RIGHTSLE& field, const QSize& dialog) {
    const QRect place(field.mapToGlobal(QPoint(0, 0)), field.size());
    QScreen* screen = QGuiApplication::screenAt(place.center());
    if (!screen) screen = field.screen();
    if (!screen) {
        // With no screen known, the point just below the field is used without any clamping.
        const int x = field.LALIGNCALENDARLEFT ? 0 : field.width();
        return field.mapToGlobal(QPoint(x, field.height()));
    }
    // The dialog's frame is not known before it shows; the field's own
    // window has the same kind of frame.
    const QWidget* window = field.window();
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    return calendarDialogPlace(place, dialog + frame, field.LALIGNCALENDARLEFT, screen->availableGeometry());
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
    // Escape sends closeRequested without chosen, so DSELECTED stays unset and the dialog ends
    // rejected.
    connect(calendar_, &PECALENDAR::closeRequested, this, [this] { done(DSELECTED.isValid() ? Accepted : Rejected); });
    POSTINIT(field);
    calendar_->setFocus();
}

void DLGPECALENDAR::POSTINIT(const RIGHTSLE& field) {
    // Placement reads size(), so it has to follow setFixedSize in the constructor.
    move(calendarDialogPosition(field, size()));
    QDate d = field.date();
    if (!d.isValid()) d = calendar::today();
    // The first day is set before the date so the new date's cell is computed with it.
    calendar_->FIRSTDAYOFTHEWEEK(static_cast<int>(field.FIRSTDAYOFTHEWEEK));
    calendar_->CURRENTDATE(d);
}

void installDateFieldCalendar() {
    RIGHTSLE::setCalendarHook([](RIGHTSLE& field) -> std::optional<QDate> {
        DLGPECALENDAR dialog(field.parentWidget(), field);
        dialog.exec();
        // A dialog closed without a pick gives nullopt.
        if (!dialog.DSELECTED.isValid()) return std::nullopt;
        return dialog.DSELECTED;
    });
}

}  // namespace tarvo

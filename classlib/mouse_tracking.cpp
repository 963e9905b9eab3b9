/*
 * Watches mouse events application-wide and keeps only those of the tracked window and its
 * descendants. For those it runs lookUp, which hit-tests the injected pointer position and calls
 * MOUSEEXIT on the previous widget and MOUSEENTER on the new one. The tracker is a child of its
 * window, so it is destroyed with it.
 */
#include "classlib/mouse_tracking.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>

#include "classlib/core/call_by_name.h"

namespace tarvo {

MouseTracker::MouseTracker(QWidget* window)
    : QObject(window), window_(window), source_([]() -> std::optional<QPoint> { return QCursor::pos(); }) {
    // Children's mouse events are seen through the application, filtered to
    // this window's widgets.
    qApp->installEventFilter(this);
}

bool MouseTracker::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type t = e->type();
    if (t == QEvent::MouseMove || t == QEvent::HoverMove || t == QEvent::Enter) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == window_ || window_->isAncestorOf(w))) lookUp();
    }
    // Returning false lets every event continue to its target; the filter only observes.
    return false;
}

void MouseTracker::lookUp() {
    // A call made from a MOUSEENTER or MOUSEEXIT handler returns here without a look-up.
    if (busy_) return;
    busy_ = true;
    if (const std::optional<QPoint> at = source_ ? source_() : std::nullopt) {
        // Inside this window its own child answers; elsewhere whatever
        // window of the program lies there, or nothing.
        const QPoint local = window_->mapFromGlobal(*at);
        QWidget* found = nullptr;
        if (window_->rect().contains(local)) {
            found = window_->childAt(local);
            if (!found) found = window_;
        } else {
            found = QApplication::widgetAt(*at);
        }
        // hovered_ is a QPointer, so a destroyed widget reads as null and gets no MOUSEEXIT.
        if (found != hovered_.data()) {
            if (hovered_) classlib::callMethodNamed(hovered_, "MOUSEEXIT");
            hovered_ = found;
            if (hovered_) classlib::callMethodNamed(hovered_, "MOUSEENTER");
        }
    }
    busy_ = false;
}

NEWDATAWINDOW::NEWDATAWINDOW(QWidget* owner) : QWidget(owner), tracker_(new MouseTracker(this)) {
    setMouseTracking(true);
}

NEWDATADIALOG::NEWDATADIALOG(QWidget* owner) : QDialog(owner), tracker_(new MouseTracker(this)) {
    setMouseTracking(true);
}

}  // namespace tarvo

/*
 * Builds the date, search and timer entry fields. The date and search fields each create a button
 * on the owner, place both through pathFieldGeometry and keep the button in companion, which
 * button() casts back. The buttons reach their field through a QPointer, so a destroyed field
 * reads as null. The timer field runs a QTimer whose timeout calls TIMER, while START and STOP
 * fold each run's whole seconds into accumulated_.
 */
#include "classlib/edit_fields.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QTimer>
#include <chrono>
#include <cmath>

#include "classlib/core/call_by_name.h"
#include "platform/clock/clock.h"
#include "platform/gui/images.h"

namespace tarvo {
namespace {

// Lays the field and its button out from the rectangle the field was given.
void placeWithButton(QWidget* field, QWidget* button, const QRect& given) {
    const PathFieldGeometry g = pathFieldGeometry(given);
    field->setGeometry(g.field);
    button->setGeometry(g.button);
    // A widget added to an owner that is already visible stays hidden until shown.
    button->show();
}

// The button comes up without the platform button seeing the release, so no
// click follows the action.
void releaseWithoutClick(WMBITMAPBUTTON* b, QMouseEvent* e) {
    b->LDOWN = false;
    b->setDown(false);
    b->update();
    // Skipping the base handler is what suppresses the clicked signal; accepting keeps the release
    // from reaching the owner.
    e->accept();
}

}  // namespace

DATEPB::DATEPB(QWidget* owner, DATESLE* field) : WMBITMAPBUTTON(owner), field_(field) {
    setObjectName("DATEPB");
    setFocusPolicy(Qt::StrongFocus);
    setProperty("controlId", kId);
    HBITMAPUP = gui::loadPixmap("IBM_CALUP");
    HBITMAPDOWN = gui::loadPixmap("IBM_CALDN");
}

void DATEPB::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !field_ || field_->isReadOnly()) {
        WMBITMAPBUTTON::mouseReleaseEvent(e);
        return;
    }
    releaseWithoutClick(this, e);
    field_->COMMAND(7755);
}

DATESLE::DATESLE(QWidget* owner, const QRect& given) : RIGHTSLE(owner) {
    setObjectName("DATESLE");
    setFieldSpec({'D', 10, 0});
    setDate(QDate());
    FIRSTDAYOFTHEWEEK = 1;
    auto* b = new DATEPB(owner, this);
    placeWithButton(this, b, given);
    companion = b;
}

DATEPB* DATESLE::button() const { return static_cast<DATEPB*>(companion); }

SEARCHPB::SEARCHPB(QWidget* owner, SEARCHSLE* field) : WMBITMAPBUTTON(owner), field_(field) {
    setObjectName("SEARCHPB");
    setProperty("controlId", kId);
    HBITMAPUP = gui::loadPixmap("IBM_MAGNIFUP");
    HBITMAPDOWN = gui::loadPixmap("IBM_MAGNIFDN");
}

void SEARCHPB::mouseReleaseEvent(QMouseEvent* e) {
    // Unlike DATEPB, the base release still runs, so the button also gives its usual click.
    if (e->button() == Qt::LeftButton && field_ && !field_->isReadOnly()) field_->MOUSEBUTTONDOUBLECLICK();
    WMBITMAPBUTTON::mouseReleaseEvent(e);
}

SEARCHSLE::SEARCHSLE(QWidget* owner, const QRect& given) : RIGHTSLE(owner) {
    setObjectName("SEARCHSLE");
    auto* b = new SEARCHPB(owner, this);
    placeWithButton(this, b, given);
    companion = b;
}

SEARCHPB* SEARCHSLE::button() const { return static_cast<SEARCHPB*>(companion); }

// The field's parent widget is the one asked, with the field and its current text as arguments.
void SEARCHSLE::MOUSEBUTTONDOUBLECLICK() { classlib::callMethodNamed(parentWidget(), SYMMETHOD, this, text()); }

void SEARCHSLE::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        RIGHTSLE::mouseDoubleClickEvent(e);
        return;
    }
    MOUSEBUTTONDOUBLECLICK();
    e->accept();
}

TIMERSLE::TIMERSLE(QWidget* owner) : RIGHTSLE(owner) {
    setObjectName("TIMERSLE");
    timer_ = new QTimer(this);  // a child: destroying the field stops it
    connect(timer_, &QTimer::timeout, this, &TIMERSLE::TIMER);
}

bool TIMERSLE::running() const { return timer_->isActive(); }

TIMERSLE* TIMERSLE::START() {
    if (running()) return this;
    timer_->start(interval_);
    // TIMER runs at once, so the display is current without waiting one interval.
    startMs_ = clock::current().nowMs();
    TIMER();
    return this;
}

TIMERSLE* TIMERSLE::STOP() {
    if (!running()) return this;
    timer_->stop();
    // Each run keeps only whole seconds: a 2500 ms run adds 2, and its other 500 ms are dropped.
    accumulated_ += (clock::current().nowMs() - startMs_) / 1000;
    return this;
}

void TIMERSLE::RESET() {
    // STOP runs first so a running count is folded in and the timer halts; then both counters are
    // cleared. The text becomes "0" whatever the style.
    STOP();
    startMs_ = 0;
    accumulated_ = 0;
    setText("0");
}

void TIMERSLE::TIMER() {
    const std::int64_t elapsedMs = running() ? clock::current().nowMs() - startMs_ : 0;
    const std::int64_t seconds = accumulated_ + elapsedMs / 1000;
    switch (style_) {
    case 0: {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            clock::current().wallNow().time_since_epoch());
        // Style 0 shows the wall clock, so the stopwatch counters play no part.
        setText(QDateTime::fromMSecsSinceEpoch(ms.count()).time().toString("hh:mm:ss"));
        break;
    }
    case 1: setText(QString::number(seconds)); break;
    case 2: setText(QString::number(seconds / 60)); break;
    case 3: {
        // Unlike styles 1 and 2, this keeps the current run's fraction: 90 accumulated seconds and
        // 15000 ms running give 105 / 60 = 1.75 minutes.
        const double minutes = (accumulated_ + elapsedMs / 1000.0) / 60.0;
        setText(QString::number(std::round(minutes * 100.0) / 100.0));
        break;
    }
    default: break;
    }
}

}  // namespace tarvo

/*
 * Makes a widget blink by flipping its visibility on a timer. Blinker owns the timer and, on each
 * timeout, turns its hidden phase over and shows or hides the control. The label and line-edit
 * subclasses each create a Blinker and start it at once.
 */
#include "classlib/blinking.h"

#include <QTimer>
#include <algorithm>

namespace tarvo {

// Parenting the blinker to the control ties its lifetime, and its timer's, to the control.
Blinker::Blinker(QWidget* control) : QObject(control), control_(control), timer_(new QTimer(this)) {
    connect(timer_, &QTimer::timeout, this, &Blinker::tick);
}

bool Blinker::active() const { return timer_->isActive(); }

void Blinker::BLINKING(bool on, int interval) {
    if (interval != 0) interval_ = interval;
    if (on) {
        // The minimum applies only when starting; e.g. BLINKING(true, 100) stores 100, then raises
        // it to 200 ms.
        interval_ = std::max(200, interval_);
        // Resetting the phase makes the first timeout hide the control.
        hidden_ = false;
        timer_->start(interval_);
    } else {
        timer_->stop();
    }
}

void Blinker::tick() {
    hidden_ = !hidden_;
    control_->setVisible(!hidden_);
}

BLINKINGFIXEDTEXT::BLINKINGFIXEDTEXT(QWidget* owner, const QString& text)
    : QLabel(text, owner), blinker_(new Blinker(this)) {
    blinker_->BLINKING(true);
}

BLINKINGSLE::BLINKINGSLE(QWidget* owner) : QLineEdit(owner), blinker_(new Blinker(this)) {
    blinker_->BLINKING(true);
}

}  // namespace tarvo

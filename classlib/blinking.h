#pragma once
// BLINKINGFIXEDTEXT and BLINKINGSLE: a label and an edit that blink by
// hiding and showing themselves on a timer, from construction on (every
// 333 ms). BLINKING(on, interval): a non-zero interval is stored even when
// blinking stops; starting takes at least 200 ms and begins in the shown
// phase; stopping leaves the control as it is at that moment. The timer is
// the control's child, so destroying the control stops it.
#include <QLabel>
#include <QLineEdit>
#include <QObject>

class QTimer;

namespace tarvo {

// The blinking shared by both controls.
class Blinker : public QObject {
    Q_OBJECT
public:
    explicit Blinker(QWidget* control);
    void BLINKING(bool on = false, int interval = 0);
    int interval() const { return interval_; }
    bool hidden() const { return hidden_; }
    bool active() const;
    // One tick: the hidden phase turns over.
    void tick();

private:
    QWidget* control_;
    QTimer* timer_;
    int interval_ = 333;
    bool hidden_ = false;
};

class BLINKINGFIXEDTEXT : public QLabel {
    Q_OBJECT
public:
    explicit BLINKINGFIXEDTEXT(QWidget* owner = nullptr, const QString& text = {});
    void BLINKING(bool on = false, int interval = 0) { blinker_->BLINKING(on, interval); }
    Blinker* blinker() const { return blinker_; }

private:
    Blinker* blinker_;
};

class BLINKINGSLE : public QLineEdit {
    Q_OBJECT
public:
    explicit BLINKINGSLE(QWidget* owner = nullptr);
    void BLINKING(bool on = false, int interval = 0) { blinker_->BLINKING(on, interval); }
    Blinker* blinker() const { return blinker_; }

private:
    Blinker* blinker_;
};

}  // namespace tarvo

#pragma once
// Ready-made entry fields on RIGHTSLE:
// - DATESLE: a date field (weeks from Sunday, whatever the locale) with a
//   calendar button DATEPB (id 10101) glued to its right end; the button, a
//   double click or "&Calendar..." of its context menu opens the calendar.
// - SEARCHSLE: a text field with a magnifier button SEARCHPB (id 10103);
//   the button or a double click calls the owner's method SYMMETHOD
//   ("sleSearch") by name with the field and its text, when the owner has it.
// - TIMERSLE: the time of day or a stopwatch in seconds or minutes.
//
// The buttons belong to the fields' owner and stand where pathFieldGeometry
// puts the path field's button: the field loses 30 pixels of width.
#include <QPointer>
#include <QString>
#include <cstdint>
#include <string>

#include "dialogs/path_field.h"
#include "dialogs/right_sle.h"

class QTimer;

namespace tarvo {

class DATESLE;
class SEARCHSLE;

class DATEPB : public WMBITMAPBUTTON {
    Q_OBJECT
public:
    DATEPB(QWidget* owner, DATESLE* field);
    static constexpr int kId = 10101;

protected:
    // The left release opens the calendar (7755) unless the field is read-only.
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QPointer<DATESLE> field_;
};

class DATESLE : public RIGHTSLE {
    Q_OBJECT
public:
    // The field in `given` on `owner`, with its button beside it.
    DATESLE(QWidget* owner, const QRect& given);
    DATEPB* button() const;
};

class SEARCHPB : public WMBITMAPBUTTON {
    Q_OBJECT
public:
    SEARCHPB(QWidget* owner, SEARCHSLE* field);
    static constexpr int kId = 10103;

protected:
    // The left release searches unless the field is read-only, then clicks as usual.
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QPointer<SEARCHSLE> field_;
};

class SEARCHSLE : public RIGHTSLE {
    Q_OBJECT
public:
    SEARCHSLE(QWidget* owner, const QRect& given);
    SEARCHPB* button() const;

    std::string SYMMETHOD = "sleSearch";
    // Calls the owner's SYMMETHOD (QObject* field, QString text) if it has one.
    void MOUSEBUTTONDOUBLECLICK();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

// Counts on the program's monotonic clock in whole seconds, in a wide
// counter: a stopwatch neither wraps nor jumps back at midnight.
class TIMERSLE : public RIGHTSLE {
    Q_OBJECT
public:
    explicit TIMERSLE(QWidget* owner = nullptr);

    // 0 time of day "hh:mm:ss", 1 seconds, 2 full minutes, 3 minutes to two
    // decimals; any other style leaves the value alone.
    void STYLE(int style) { style_ = style; }
    // The refresh interval of the next START.
    void INTERVAL(int ms) { interval_ = ms; }
    TIMERSLE* START();
    TIMERSLE* STOP();
    void RESET();
    void TIMER();
    bool running() const;
    std::int64_t accumulatedSeconds() const { return accumulated_; }

private:
    QTimer* timer_ = nullptr;
    std::int64_t accumulated_ = 0;
    std::int64_t startMs_ = 0;
    int style_ = 1;
    int interval_ = 500;
};

}  // namespace tarvo

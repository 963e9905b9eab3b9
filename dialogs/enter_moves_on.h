#pragma once
// Enter moves on to the next control, as Tab does.
//
// Formulators type a column of values and press Enter after each, so the
// program's dialogs take Enter as "next field" rather than "press the default
// button". The filter turns Enter (and, where asked, the up and down arrows)
// into the Tab or Shift+Tab the watched control already understands: a line
// edit passes the focus on, a grid moves to its next cell.
#include <QObject>
#include <initializer_list>

class QWidget;

namespace tarvo {

class EnterMovesOn : public QObject {
    Q_OBJECT
public:
    enum class Keys {
        Enter,           // Enter and Return move forward
        EnterAndArrows,  // also Down forward and Up back
    };

    // Watches each of `fields`; the filter lives as long as `owner`.
    static EnterMovesOn* install(QWidget* owner, std::initializer_list<QWidget*> fields,
                                 Keys keys = Keys::Enter);

    EnterMovesOn(QObject* owner, Keys keys);
    void watch(QWidget* field);

    // +1 forward, -1 back, 0 for an event this filter leaves alone.
    static int moveFor(const QEvent* event, Keys keys);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Keys keys_;
};

}  // namespace tarvo

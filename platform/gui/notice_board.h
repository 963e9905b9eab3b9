#pragma once
// The board of late notices (platform/ui/late_notice.h) on Qt widgets.
//
// A notice that comes of itself is put on the main window's status line at
// once, so it is never lost, and its box comes up only when the user is
// not in the middle of something: no popup menu open, no modal box up, no
// mouse button down, no window on its close road, a main window up to show
// it over, and mouse and keys left alone for a moment. So a box never
// takes the click or key meant for another action (a menu's Exit). The
// board looks again four times a second while it holds a notice; a notice
// still held when the board goes (the program has ended) is written to the
// program's log. The program makes one at start-up; tests make their own.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <optional>

#include "platform/ui/late_notice.h"

class QStatusBar;

namespace tarvo::gui {

class NoticeBoard final : public QObject, public ui::LateNotices {
public:
    // How long mouse and keys are left alone before a box comes up.
    static constexpr std::int64_t kQuietMs = 1000;

    // Installs itself as the board, and the previous one again when it goes.
    NoticeBoard();
    ~NoticeBoard() override;
    NoticeBoard(const NoticeBoard&) = delete;
    NoticeBoard& operator=(const NoticeBoard&) = delete;

    void post(const ui::Message& m) override;

    // True when a box now would come into what the user is doing.
    bool userBusy() const;
    // The notices waiting for their box.
    std::size_t held() const { return held_.size(); }
    // How many times the board has looked (tests wait for looks, not time).
    int looks() const { return looks_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Held {
        ui::Message message;
        QPointer<QStatusBar> bar;  // the status line it was put on
        QString line;
    };
    void look();

    ui::LateNotices* previous_;
    std::deque<Held> held_;
    QTimer timer_;
    std::optional<std::int64_t> lastInput_;
    bool showing_ = false;
    int looks_ = 0;
};

}  // namespace tarvo::gui

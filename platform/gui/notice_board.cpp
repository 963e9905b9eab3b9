/*
 * Shows late notices without getting in the user's way. post puts a notice's one-line text on the
 * shown main window's status bar, queues it, and looks at once; a 250 ms timer keeps looking while
 * notices wait. Each look shows the oldest notice in a box only when userBusy finds nothing in the
 * way. An application-wide event filter records when the last mouse, key, wheel or touch input
 * came, and userBusy compares that time with kQuietMs. The constructor registers the board through
 * ui::installLateNotices, and the destructor puts the previous board back and logs every notice
 * never shown.
 */
#include "platform/gui/notice_board.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QStatusBar>

#include "platform/clock/clock.h"
#include "platform/gui/qtext.h"
#include "platform/log/program_log.h"

namespace tarvo::gui {
namespace {

constexpr int kLookMs = 250;

// The program's main window on the screen: the active window when it is
// one, else the first shown; none between a main window's close and the
// next.
QMainWindow* shownMainWindow() {
    // An active main window counts only when it is visible; otherwise the first visible top-level
    // main window is taken.
    if (auto* active = qobject_cast<QMainWindow*>(QApplication::activeWindow()); active && active->isVisible())
        return active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(w); main && main->isVisible()) return main;
    return nullptr;
}

// The notice on one line, as the status line shows it.
QString oneLine(const std::string& text) {
    QString line = toQ(text);
    // CR LF is replaced before a lone LF, so each pair gives one space rather than two: "a\r\nb"
    // becomes "a b".
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

bool isInput(QEvent::Type t) {
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

}  // namespace

// previous_ is read before this board is installed, so the destructor can restore it.
NoticeBoard::NoticeBoard() : previous_(ui::lateNoticeBoard()) {
    ui::installLateNotices(this);
    timer_.setInterval(kLookMs);
    connect(&timer_, &QTimer::timeout, this, [this] { look(); });
    // The filter is on the whole application, so input to any widget restarts the quiet period;
    // with no application object, no input is ever recorded.
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

NoticeBoard::~NoticeBoard() {
    // The previous board is restored only while this one is still installed; a board installed
    // later over this one is left in place.
    if (ui::lateNoticeBoard() == this) ui::installLateNotices(previous_);
    for (const Held& h : held_)
        programlog::line("not shown, the program ended first: " + h.line.toStdString());
}

void NoticeBoard::post(const ui::Message& m) {
    // bar stays null when no main window is shown; the notice is queued all the same.
    Held h{m, nullptr, oneLine(m.text)};
    if (QMainWindow* main = shownMainWindow()) {
        h.bar = main->statusBar();
        h.bar->showMessage(h.line);
    }
    held_.push_back(std::move(h));
    if (!timer_.isActive()) timer_.start();
    // Looking at once lets an idle user see the box without waiting for the first tick.
    look();
}

bool NoticeBoard::userBusy() const {
    if (ui::lateNoticesHeld() || QCoreApplication::closingDown()) return true;
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget()) return true;
    if (QGuiApplication::mouseButtons() != Qt::NoButton) return true;
    if (!shownMainWindow()) return true;
    // With input at 5000 ms and the clock at 5600, 600 < 1000 and the user is busy; from 6000 on,
    // the user is quiet. With no input ever, the user is not busy.
    return lastInput_ && clock::current().nowMs() - *lastInput_ < kQuietMs;
}

bool NoticeBoard::eventFilter(QObject* watched, QEvent* event) {
    // The event is always passed on; the filter only notes the time.
    if (isInput(event->type())) lastInput_ = clock::current().nowMs();
    return QObject::eventFilter(watched, event);
}

void NoticeBoard::look() {
    ++looks_;
    // While a box's own event loop runs, the timer's looks stop here, so only one box is up at a
    // time; looks_ still counts them.
    if (showing_) return;
    if (held_.empty()) {
        timer_.stop();
        return;
    }
    if (userBusy()) return;
    Held h = std::move(held_.front());
    held_.pop_front();
    // The status line is cleared only if it still shows this notice's text; QPointer makes bar
    // null once that status bar is destroyed.
    if (h.bar && h.bar->currentMessage() == h.line) h.bar->clearMessage();
    // The box runs an event loop of its own, in which the timer looks again.
    showing_ = true;
    ui::current().message(h.message);
    showing_ = false;
    // If notices are still queued, the timer keeps running and the next look shows the next one.
    if (held_.empty()) timer_.stop();
}

}  // namespace tarvo::gui

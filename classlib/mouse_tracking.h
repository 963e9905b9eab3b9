#pragma once
// NEWDATAWINDOW and NEWDATADIALOG: a window and a dialog that tell the
// widget under the pointer when the pointer arrives and leaves, by calling
// its MOUSEEXIT and MOUSEENTER methods by name (classlib/core/call_by_name.h)
// when it has them. The look-up runs on mouse moves, hover moves and
// enters (the moves, hit tests and cursor requests of the window and its
// children); a busy flag keeps calls made from inside MOUSEENTER/MOUSEEXIT
// from starting another look-up. The pointer's screen position comes from an
// injectable source, so tests place it without a real mouse.
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace tarvo {

class MouseTracker : public QObject {
    Q_OBJECT
public:
    // The pointer's screen position; nothing when it cannot be read.
    using PointerSource = std::function<std::optional<QPoint>()>;
    explicit MouseTracker(QWidget* window);

    void setPointerSource(PointerSource source) { source_ = std::move(source); }
    // Finds the widget under the pointer and tells the old and new ones.
    void lookUp();
    QObject* hovered() const { return hovered_; }
    bool busy() const { return busy_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* window_;
    PointerSource source_;
    QPointer<QObject> hovered_;
    bool busy_ = false;
};

class NEWDATAWINDOW : public QWidget {
    Q_OBJECT
public:
    explicit NEWDATAWINDOW(QWidget* owner = nullptr);
    MouseTracker* tracker() const { return tracker_; }

private:
    MouseTracker* tracker_;
};

class NEWDATADIALOG : public QDialog {
    Q_OBJECT
public:
    explicit NEWDATADIALOG(QWidget* owner = nullptr);
    MouseTracker* tracker() const { return tracker_; }

private:
    MouseTracker* tracker_;
};

}  // namespace tarvo

#include "platform/gui/window_helpers.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QObject>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>

namespace tarvo::gui {

PlacementOrigin placeWindow(int W, int H, std::optional<int> mode, std::optional<int> x,
                            std::optional<int> y) {
    auto limit = [](std::optional<int> offset, int freeSpace) {
        return offset ? std::min(std::abs(*offset), freeSpace) : 0;
    };
    // Halving is an arithmetic shift: it rounds toward minus infinity.
    const int halfW = W >> 1;
    const int halfH = H >> 1;
    switch (mode.value_or(0)) {
        case 1: return {limit(x, W), H - limit(y, H)};
        case 2: return {W - limit(x, W), H - limit(y, H)};
        case 3: return {halfW + limit(x, halfW), halfH - limit(y, halfH)};
        case 4: return {W - limit(x, W), limit(y, H)};
        case 5: return {limit(x, W), limit(y, H)};
        default: {
            // Only a negative y offset moves the window, and without limit.
            const int down = y ? std::min(*y, 0) : 0;
            return {halfW + limit(x, W), (H * 6) / 7 + down};
        }
    }
}

QPoint topLeftOf(PlacementOrigin origin, int referenceHeight, int windowHeight) {
    return {origin.left, referenceHeight - origin.bottom - windowHeight};
}

QRect keepInside(QRect frame, QRect area) {
    if (area.isEmpty()) return frame;
    frame.setSize(frame.size().boundedTo(area.size()));
    const int x = std::clamp(frame.left(), area.left(), area.right() + 1 - frame.width());
    const int y = std::clamp(frame.top(), area.top(), area.bottom() + 1 - frame.height());
    frame.moveTopLeft(QPoint(x, y));
    return frame;
}

void keepOnScreen(QWidget* window) {
    if (!window || !window->isWindow()) return;
    QScreen* screen = window->screen();
    if (QWidget* owner = window->parentWidget()) screen = owner->window()->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect frame = window->frameGeometry();
    const QRect fitted = keepInside(frame, screen->availableGeometry());
    if (fitted == frame) return;
    // The frame's decoration stays as it is; the client area gives way.
    if (fitted.size() != frame.size()) window->resize(window->size() - (frame.size() - fitted.size()));
    window->move(fitted.topLeft());
}

namespace {

// Refuses close requests (the close box, Alt+F4, close()) while the window
// carries the "no close" mark. The program ends such a window without a
// close request: QDialog::done(), hide() or delete.
class CloseGuard final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close &&
            !userMayClose(qobject_cast<QWidget*>(watched))) {
            event->ignore();
            return true;
        }
        return false;
    }
};

constexpr const char* kNoCloseProperty = "tarvoNoUserClose";

// The widget whose flags carry the caption buttons: an MDI child's frame.
QWidget* frameOf(QWidget* w) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) return sub;
    return w;
}

void setButtons(QWidget* w, std::optional<bool> close, std::optional<bool> min,
                std::optional<bool> max) {
    const bool visible = w->isVisible();
    Qt::WindowFlags f = w->windowFlags();
    if (!f.testFlag(Qt::CustomizeWindowHint)) {
        // Spell out the buttons the window has by default before changing any.
        f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowCloseButtonHint;
        if ((f & Qt::WindowType_Mask) != Qt::Dialog) f |= Qt::WindowMinMaxButtonsHint;
    }
    if (close) f.setFlag(Qt::WindowCloseButtonHint, *close);
    if (min) f.setFlag(Qt::WindowMinimizeButtonHint, *min);
    if (max) f.setFlag(Qt::WindowMaximizeButtonHint, *max);
    if (f != w->windowFlags()) {
        w->setWindowFlags(f);
        if (visible) w->show();
    }
}

}  // namespace

}  // namespace tarvo::gui

namespace tarvo {

QPoint QOMOVEWINDOW(QWidget* window, std::optional<int> mode, std::optional<int> xOffset,
                    std::optional<int> yOffset) {
    if (!window) return {};
    QWidget* w = gui::frameOf(window);
    const QSize outer = w->frameGeometry().size();
    QSize reference;
    QPoint base;  // reference's top-left in the coordinates of w's move()
    QWidget* owner = w->parentWidget();
    if (!w->isWindow() && owner) {
        reference = owner->contentsRect().size();
        base = owner->contentsRect().topLeft();
    } else if (owner) {
        QWidget* top = owner->window();
        reference = top->contentsRect().size();
        base = top->mapToGlobal(top->contentsRect().topLeft());
    } else {
        reference = FULLWINSIZE();
    }
    const gui::PlacementOrigin origin =
        gui::placeWindow(reference.width() - outer.width(), reference.height() - outer.height(),
                         mode, xOffset, yOffset);
    w->move(base + gui::topLeftOf(origin, reference.height(), outer.height()));
    gui::keepOnScreen(w);
    return {origin.left, origin.bottom};
}

void CHANGEWINDOW(QWidget* window, bool noClose, bool noMinimise, bool noMaximise) {
    if (!window) return;
    QWidget* w = gui::frameOf(window);
    std::optional<bool> min, max;
    if (noMinimise) min = false;
    if (noMaximise) max = false;
    gui::setButtons(w, std::nullopt, min, max);
    if (noClose) SYSTEMMENUCLOSE(window, false);
}

void MDITODIALOG(QWidget* window, bool keepMinimise) {
    if (!window) return;
    QWidget* w = gui::frameOf(window);
    gui::setButtons(w, std::nullopt, keepMinimise, false);
    if (keepMinimise) SYSTEMMENUCLOSE(window, false);
}

void SYSTEMMENUCLOSE(QWidget* window, bool enable) {
    if (!window) return;
    QWidget* w = gui::frameOf(window);
    if (!w->property(gui::kNoCloseProperty).isValid())
        w->installEventFilter(new gui::CloseGuard(w));
    w->setProperty(gui::kNoCloseProperty, !enable);
    gui::setButtons(w, enable, std::nullopt, std::nullopt);
}

bool userMayClose(const QWidget* window) {
    if (!window) return true;
    QVariant v = window->property(gui::kNoCloseProperty);
    return !(v.isValid() && v.toBool());
}

QSize FULLWINSIZE() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->size() : QSize();
}

}  // namespace tarvo

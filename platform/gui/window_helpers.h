#pragma once
// Window placement and caption-button helpers shared by every window.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace tarvo::gui {

// Placement rule of QOMOVEWINDOW in its own coordinates: the origin is the
// window's lower-left corner measured from the lower-left corner of the
// reference (the owner's client area, or the screen), y growing upward.
struct PlacementOrigin {
    int left = 0;
    int bottom = 0;
    bool operator==(const PlacementOrigin&) const = default;
};

// `freeWidth` and `freeHeight` are the reference size minus the window's
// outer size (negative when the window is larger). Mode 1 top-left, 2
// top-right, 3 centred, 4 bottom-right, 5 bottom-left; any other mode or
// none: centred across, a seventh of the free height below the top.
PlacementOrigin placeWindow(int freeWidth, int freeHeight, std::optional<int> mode,
                            std::optional<int> xOffset, std::optional<int> yOffset);

// The lower-left origin turned into the top-left corner Qt uses, inside a
// reference of height `referenceHeight` for a window of outer height
// `windowHeight`.
QPoint topLeftOf(PlacementOrigin origin, int referenceHeight, int windowHeight);

// A window's outer rectangle brought inside `area`: made no larger than the
// area, then moved the least distance that puts it inside, so that its
// caption and every control can be reached.
QRect keepInside(QRect frame, QRect area);

// Keeps a top-level window inside the free area of its screen (see
// keepInside); a window inside another is left alone.
void keepOnScreen(QWidget* window);

}  // namespace tarvo::gui

namespace tarvo {

// Moves `window` by the placement rule, relative to its owner's client area
// (its parent widget, or for a top-level window its transient parent) or to
// the screen when it has none. A top-level window then is kept inside the
// screen's free area (a window larger than its owner would otherwise hang
// off the screen). Returns the new lower-left origin.
QPoint QOMOVEWINDOW(QWidget* window, std::optional<int> mode = std::nullopt,
                    std::optional<int> xOffset = std::nullopt,
                    std::optional<int> yOffset = std::nullopt);

// Takes the caption buttons away: minimise and maximise buttons are removed,
// and "no close" removes the close button and refuses close requests (the
// close box, Alt+F4, QWidget::close()); the program ends such a window with
// QDialog::done(), hide() or delete.
void CHANGEWINDOW(QWidget* window, bool noClose = false, bool noMinimise = false,
                  bool noMaximise = false);

// A child window that behaves as a dialog: no minimise or maximise button;
// with `keepMinimise` the close button goes and the minimise button stays.
void MDITODIALOG(QWidget* window, bool keepMinimise = false);

// Enables or disables close requests to a window (close button, Alt+F4,
// QWidget::close()).
void SYSTEMMENUCLOSE(QWidget* window, bool enable = true);

// True while the user may close `window` (see SYSTEMMENUCLOSE).
bool userMayClose(const QWidget* window);

// Width and height of the primary screen in pixels.
QSize FULLWINSIZE();

}  // namespace tarvo

#pragma once
// The base of every window that opens inside the main window's MDI area
// (the data windows, the maintenance editors and the report editors).
//
// A box opened from a title-bar button (the save question a click on the
// close box asks) takes the pointer off the title bar: the window system
// tells the window it was left, and Qt's sub-window forgets which button is
// under the pointer. When the box goes, the pointer is back without having
// moved, and Qt acts only on the button a move last found: the first click
// on the close box after Escape at the question did nothing. A press here
// first finds the button under it, as a move there would have.
#include <QMdiSubWindow>

namespace tarvo::gui {

class MdiChild : public QMdiSubWindow {
    Q_OBJECT
public:
    using QMdiSubWindow::QMdiSubWindow;

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

}  // namespace tarvo::gui

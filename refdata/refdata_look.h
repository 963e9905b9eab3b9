#pragma once
// The look every maintenance editor shares: window background, shaded odd
// rows ("Server:RecNo%2>0"), light grey cell lines, two-line bold Arial 8
// captions on their own colour.
#include <QColor>

class QDialog;
class QPushButton;
class QWidget;

namespace tarvo::gui {
class Grid;
}

namespace tarvo::refdata {

QColor windowBackground();   // red 202, green 202, blue 255
QColor shadedRowColour();
QColor captionBackground();

// Fills `widget`'s background with `colour`.
void paintBackground(QWidget& widget, const QColor& colour = windowBackground());
// The opening of every maintenance dialog: object name, caption, icon
// (an image name), modal, the window background.
void dressDialog(QDialog& dialog, const char* name, const char* caption, const char* icon);
// A push button that shows only an image (24 x 24) and is never the default
// button; the caller sizes and places it. `tip` may be null.
QPushButton* imageButton(QWidget* owner, const char* name, const char* image, const char* tip);

// Applies the shared look to a grid: odd records shaded with `shade`.
void applyMaintenanceLook(gui::Grid& grid, const QColor& shade);

}  // namespace tarvo::refdata

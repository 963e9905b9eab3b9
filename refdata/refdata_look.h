#pragma once
// The look every maintenance editor shares: window background, shaded odd
// rows ("Server:RecNo%2>0"), light grey cell lines, two-line bold Arial 8
// captions on their own colour.
#include <QColor>

namespace tarvo::gui {
class Grid;
}

namespace tarvo::refdata {

QColor windowBackground();   // red 202, green 202, blue 255
QColor shadedRowColour();
QColor captionBackground();

// Applies the shared look to a grid: odd records shaded with `shade`.
void applyMaintenanceLook(gui::Grid& grid, const QColor& shade);

}  // namespace tarvo::refdata

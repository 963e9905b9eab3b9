#pragma once
// The program's tooltip rule and a small geometry helper.
//
// Qt shows a control's own tooltip and a toolbar button's action tooltip
// (with the action's status tip in the status bar) by itself. On top of
// that the program's rule says:
//   - a control without a tooltip whose "USEHLFORTOOLTIP" property is true
//     shows its status tip (its help line) instead;
//   - the edit part of a combo box shows the combo box's tooltip;
//   - a part of any other control never shows its control's tooltip.
// installToolTipRule() applies the rule to every window of the program.
#include <QRect>
#include <QString>

class QWidget;

namespace tarvo::gui {

// The tooltip `w` shows under the rule (empty: none).
QString toolTipFor(const QWidget* w);

// Installs the rule on the application (once; later calls do nothing).
void installToolTipRule();

}  // namespace tarvo::gui

namespace tarvo {

// The control's client area: origin (0, 0) and its width and height.
QRect CANVASAREA(const QWidget* control);

}  // namespace tarvo

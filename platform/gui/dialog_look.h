#pragma once
// The look the program's dialogs share: the lilac background, image buttons
// with tooltips, the window icon.
#include <QColor>
#include <QIcon>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace tarvo::gui {

// RGB(202, 202, 255), the background of the program's dialogs.
inline QColor dialogBackground() { return QColor(202, 202, 255); }

// Paints `w` (and the labels on it, which are transparent) in the dialog
// background.
void applyDialogBackground(QWidget* w);

// A push button that shows only `image` (scaled to fit), with a tooltip and
// the given object name.
QPushButton* imageButton(QWidget* parent, const QString& objectName, const QIcon& image,
                         const QString& tooltip, int width = 44, int height = 36);

// A label of the given object name and text.
QLabel* label(QWidget* parent, const QString& objectName, const QString& text,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);

}  // namespace tarvo::gui

#include <string>

namespace tarvo::gui {

// 1254 text for a label or message: CR LF and a lone CR become line breaks.
QString displayText(const std::string& cp1254);

}  // namespace tarvo::gui

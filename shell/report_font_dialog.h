#pragma once
// The report editor's font dialog: Qt's font chooser limited to fixed-pitch
// faces, with a colour choice beside it (Qt's chooser has none), preset
// with the editor's font and text colour.
#include <QColor>
#include <QDialog>
#include <QFont>

class QFontDialog;
class QPushButton;

namespace tarvo {

class ReportFontDialog : public QDialog {
    Q_OBJECT
public:
    ReportFontDialog(QWidget* owner, const QFont& font, const QColor& color);

    QFont chosenFont() const;
    QColor chosenColor() const { return color_; }
    void setChosenColor(const QColor& c);
    QFontDialog* fontChooser() const { return fonts_; }

private:
    QFontDialog* fonts_;
    QPushButton* colorButton_;
    QColor color_;
};

}  // namespace tarvo

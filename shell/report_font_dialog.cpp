/*
 * Builds a dialog that holds Qt's font chooser as an inner widget, limited to monospaced faces and
 * without its own buttons, with a colour button and OK/Cancel below it. The colour lives in
 * color_, and setChosenColor keeps the button's swatch icon in step with it. chosenFont reads the
 * chooser's current font when asked.
 */
#include "shell/report_font_dialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

ReportFontDialog::ReportFontDialog(QWidget* owner, const QFont& font, const QColor& color)
    : QDialog(owner), color_(color) {
    setObjectName("RTFCHANGEFONT");
    setWindowTitle("Font");
    fonts_ = new QFontDialog(this);
    // Makes the chooser draw inside this dialog instead of opening as a window of its own.
    fonts_->setWindowFlags(Qt::Widget);
    fonts_->setOptions(QFontDialog::MonospacedFonts | QFontDialog::NoButtons);
    // The chooser speaks points; the report font is sized in pixels.
    QFont preset = font;
    if (preset.pointSizeF() <= 0 && preset.pixelSize() > 0)
        preset.setPointSizeF(preset.pixelSize() * 72.0 / logicalDpiY());
    fonts_->setCurrentFont(preset);

    colorButton_ = new QPushButton("Colour...", this);
    colorButton_->setObjectName("COLOR");
    connect(colorButton_, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(color_, this, "Colour");
        // A cancelled colour dialog returns an invalid colour, so the earlier colour stays.
        if (c.isValid()) setChosenColor(c);
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* side = new QHBoxLayout;
    side->addWidget(new QLabel("Colour:", this));
    side->addWidget(colorButton_);
    side->addStretch();
    side->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fonts_);
    layout->addLayout(side);
    // Called last because it needs colorButton_ to exist for the swatch icon.
    setChosenColor(color);
}

QFont ReportFontDialog::chosenFont() const { return fonts_->currentFont(); }

void ReportFontDialog::setChosenColor(const QColor& c) {
    color_ = c;
    QPixmap swatch(16, 16);
    swatch.fill(c);
    colorButton_->setIcon(QIcon(swatch));
}

}  // namespace tarvo

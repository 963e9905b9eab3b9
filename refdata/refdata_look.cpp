/*
 * Shared look helpers for the maintenance dialogs and grids. dressDialog sets up a dialog and
 * paints it with the window background through paintBackground's default colour.
 * applyMaintenanceLook resets a grid's row rules and caption style to the shared ones.
 */
#include "refdata/refdata_look.h"

#include <QDialog>
#include <QFont>
#include <QPushButton>

#include "platform/gui/grid/grid.h"
#include "platform/gui/images.h"

namespace tarvo::refdata {

QColor windowBackground() { return QColor(202, 202, 255); }
// The window library's light yellow and light cyan stand behind the shaded
// rows and the captions.
QColor shadedRowColour() { return QColor(255, 255, 225); }
QColor captionBackground() { return QColor(225, 255, 255); }

void paintBackground(QWidget& widget, const QColor& colour) {
    // Without auto fill, the palette's Window colour is not painted behind the widget.
    widget.setAutoFillBackground(true);
    QPalette p = widget.palette();
    p.setColor(QPalette::Window, colour);
    widget.setPalette(p);
}

void dressDialog(QDialog& dialog, const char* name, const char* caption, const char* icon) {
    dialog.setObjectName(name);
    dialog.setWindowTitle(caption);
    dialog.setWindowIcon(gui::loadIcon(icon));
    dialog.setModal(true);
    paintBackground(dialog);
}

QPushButton* imageButton(QWidget* owner, const char* name, const char* image, const char* tip) {
    auto* b = new QPushButton(gui::loadIcon(image), QString(), owner);
    b->setObjectName(name);
    b->setToolTip(tip);
    // Not auto-default, so pressing Enter in the dialog does not click an image button.
    b->setAutoDefault(false);
    b->setIconSize(QSize(24, 24));
    return b;
}

void applyMaintenanceLook(gui::Grid& grid, const QColor& shade) {
    // Clearing the rules first means calling this twice leaves a single shading rule.
    grid.clearRowRules();
    // rec % 2 > 0 shades records 1, 3, 5 and so on.
    grid.addRowRule({[](const gui::ArrayServer&, int rec) { return rec % 2 > 0; }, std::nullopt, shade});
    grid.setGridLineColour(QColor(190, 190, 190));
    QFont f("Arial", 8);
    f.setBold(true);
    gui::BandStyle caption;
    caption.font = f;
    caption.text = QColor(Qt::black);
    caption.background = captionBackground();
    caption.alignment = Qt::AlignCenter;
    grid.setCaptionStyle(caption);
    grid.setCaptionHeight(32);
}

}  // namespace tarvo::refdata

#include "refdata/refdata_look.h"

#include <QFont>

#include "platform/gui/grid/grid.h"

namespace tarvo::refdata {

QColor windowBackground() { return QColor(202, 202, 255); }
// The window library's light yellow and light cyan stand behind the shaded
// rows and the captions.
QColor shadedRowColour() { return QColor(255, 255, 225); }
QColor captionBackground() { return QColor(225, 255, 255); }

void applyMaintenanceLook(gui::Grid& grid, const QColor& shade) {
    grid.clearRowRules();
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

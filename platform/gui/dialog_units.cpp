#include "platform/gui/dialog_units.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>

#include <algorithm>

namespace tarvo::gui {

namespace {
// Windows are built on the GUI thread only.
const FitTemplateToScreen* g_innermost = nullptr;
}  // namespace

DialogBaseUnits fontBaseUnits() {
    const QFontMetrics fm(QApplication::font());
    const int width = fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return {static_cast<double>((width / 26 + 1) / 2), static_cast<double>(fm.height())};
}

DialogBaseUnits dialogBaseUnits() { return g_innermost ? g_innermost->units() : fontBaseUnits(); }

FitTemplateToScreen::FitTemplateToScreen(QSize templateSize, QSize reserved, QSize available)
    : units_(fontBaseUnits()), outer_(g_innermost) {
    if (available.isEmpty()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            available = screen->availableGeometry().size();
    }
    if (!available.isEmpty() && !templateSize.isEmpty()) {
        const QSize room = available - reserved;
        units_.x = std::min(units_.x, room.width() * 4.0 / templateSize.width());
        units_.y = std::min(units_.y, room.height() * 8.0 / templateSize.height());
    }
    g_innermost = this;
}

FitTemplateToScreen::~FitTemplateToScreen() { g_innermost = outer_; }

QFont FitTemplateToScreen::font() const {
    QFont f = QApplication::font();
    const DialogBaseUnits full = fontBaseUnits();
    if (full.x <= 0 || full.y <= 0) return f;
    const double scale = std::min(units_.x / full.x, units_.y / full.y);
    if (scale >= 1.0) return f;
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * scale);
    else if (f.pixelSize() > 0)
        f.setPixelSize(std::max(1, static_cast<int>(f.pixelSize() * scale)));
    return f;
}

}  // namespace tarvo::gui

#pragma once
// The catalogue's pictures at toolbar size, and a desktop without an icon
// theme, for the tests that check where toolbar pictures come from.
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <vector>

#include "platform/gui/images.h"

namespace tarvo::test {

inline QImage imageOf(const QIcon& icon) { return icon.pixmap(20, 20).toImage().convertToFormat(QImage::Format_ARGB32); }

inline QImage catalogueImage(const char* name) {
    return gui::loadPixmap(name, 20, 20).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Every picture of the catalogue at toolbar size.
inline std::vector<QImage> catalogue() {
    static const char* const names[] = {
#define TARVO_IMAGE(ident, name, w, h, kind) name,
#include "platform/gui/image_table.inc"
#undef TARVO_IMAGE
    };
    std::vector<QImage> out;
    for (const char* n : names) out.push_back(catalogueImage(n));
    return out;
}

// No desktop theme to borrow from, as on a bare Debian.
struct NoIconTheme {
    QString theme = QIcon::themeName(), fallback = QIcon::fallbackThemeName();
    NoIconTheme() {
        QIcon::setThemeName(QStringLiteral("tarvo-no-such-theme"));
        QIcon::setFallbackThemeName(QStringLiteral("tarvo-no-such-theme"));
    }
    ~NoIconTheme() {
        QIcon::setThemeName(theme);
        QIcon::setFallbackThemeName(fallback);
    }
};

}  // namespace tarvo::test

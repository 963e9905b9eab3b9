/*
 * Builds a fixed list of image entries from image_table.inc, looks an entry up by its upper-cased
 * name, and loads the matching PNG from Qt resources under ":/images/", scaled when a size is
 * asked. loadIcon wraps that pixmap, and ignoreDesktopIconTheme empties Qt's theme and fallback
 * search paths and sets a theme name, so theme look-ups find nothing.
 */
#include "platform/gui/images.h"

#include <QFile>
#include <QString>

// Q_INIT_RESOURCE cannot be expanded inside a namespace, so it sits in this file-scope function.
static void initImageResources() { Q_INIT_RESOURCE(images); }

namespace tarvo::gui {
namespace {

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace

const std::vector<ImageInfo>& imageCatalogue() {
    // Each TARVO_IMAGE row of the table becomes one entry, with its ident dropped; the
    // function-local static is built once, on the first call.
    static const std::vector<ImageInfo> rows = {
#define TARVO_IMAGE(ident, name, w, h, kind) {name, w, h, ImageKind::kind},
#include "platform/gui/image_table.inc"
#undef TARVO_IMAGE
    };
    return rows;
}

const ImageInfo* findImage(std::string_view name) {
    const std::string key = upper(name);
    for (const ImageInfo& row : imageCatalogue())
        if (key == row.name) return &row;
    return nullptr;
}

QPixmap loadPixmap(std::string_view name, int width, int height) {
    // The static's initialiser runs once, on the first load, so resources are registered before
    // the first look-up of ":/images/".
    static const bool registered = (initImageResources(), true);
    (void)registered;
    const ImageInfo* info = findImage(name);
    if (!info) return {};
    QPixmap pm(QStringLiteral(":/images/%1.png").arg(QString::fromLatin1(info->name)));
    // Scaling happens only when both sizes are positive and differ from the PNG's; the aspect
    // ratio is ignored, so a 16x16 image asked for at 32x16 is stretched.
    if (!pm.isNull() && width > 0 && height > 0 && (pm.width() != width || pm.height() != height))
        pm = pm.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return pm;
}

QIcon loadIcon(std::string_view name, int width, int height) {
    QPixmap pm = loadPixmap(name, width, height);
    // A null pixmap gives an empty QIcon rather than an icon holding a null pixmap.
    return pm.isNull() ? QIcon() : QIcon(pm);
}

void ignoreDesktopIconTheme() {
    // A theme of this name exists nowhere, and no folder is searched.
    const QString none = QStringLiteral("tarvo-own-pictures-only");
    QIcon::setThemeSearchPaths({});
    QIcon::setFallbackSearchPaths({});
    QIcon::setThemeName(none);
    QIcon::setFallbackThemeName(none);
}

}  // namespace tarvo::gui

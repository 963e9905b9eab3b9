#pragma once
// The program's image catalogue: every icon and bitmap by resource name, with
// its native size. Names are matched without regard to letter case.
#include <QIcon>
#include <QPixmap>
#include <string_view>
#include <vector>

namespace tarvo::gui {

enum class ImageKind { Icon, Bitmap, Named };

struct ImageInfo {
    const char* name;  // resource name, capitals
    int width;
    int height;
    ImageKind kind;  // Named: loaded by name, no class of its own
};

const std::vector<ImageInfo>& imageCatalogue();

// The entry of `name`, or nullptr when the catalogue has no such image.
const ImageInfo* findImage(std::string_view name);

// The image at its own size, or scaled to width x height when both are
// given (non-zero). A name the catalogue lacks gives a null pixmap.
QPixmap loadPixmap(std::string_view name, int width = 0, int height = 0);

// The same image as an icon holding that one pixmap.
QIcon loadIcon(std::string_view name, int width = 0, int height = 0);

// Keeps the desktop's icon theme out of the program: a look-up by theme
// name (Qt's own menus of text fields ask for "edit-cut" and the like)
// finds nothing, so every picture shown is one of the catalogue's or none.
// Called once at start-up.
void ignoreDesktopIconTheme();

}  // namespace tarvo::gui

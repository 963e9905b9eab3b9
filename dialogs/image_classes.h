#pragma once
// One class per icon and bitmap of the program, named after its resource.
// Constructing one loads the picture: `KRVOK2()` is the Ok image,
// `ASOK(0, 16, 16)` the down arrow at 16 x 16. The optional arguments are
// load flags (unused here), width and height; left out, the image keeps its
// own size. Nothing is cached: every object is a new picture.
#include <QIcon>
#include <QPixmap>

#include "platform/gui/images.h"

namespace tarvo {

#define TARVO_IMAGE_Icon(ident, name)                                              \
    class ident : public QIcon {                                                   \
    public:                                                                        \
        explicit ident(int loadFlags = 0, int width = 0, int height = 0)           \
            : QIcon(gui::loadIcon(name, width, height)) { (void)loadFlags; }       \
    };
#define TARVO_IMAGE_Bitmap(ident, name)                                            \
    class ident : public QPixmap {                                                 \
    public:                                                                        \
        explicit ident(int loadFlags = 0, int width = 0, int height = 0)           \
            : QPixmap(gui::loadPixmap(name, width, height)) { (void)loadFlags; }   \
    };
#define TARVO_IMAGE_Named(ident, name)
#define TARVO_IMAGE(ident, name, w, h, kind) TARVO_IMAGE_##kind(ident, name)
#include "platform/gui/image_table.inc"
#undef TARVO_IMAGE
#undef TARVO_IMAGE_Named
#undef TARVO_IMAGE_Bitmap
#undef TARVO_IMAGE_Icon

}  // namespace tarvo

/*
 * Builds each picture button's list: one 16 x 16 image, the named catalogue icon.
 */
#include "classlib/picture_buttons.h"

#include "platform/gui/images.h"

namespace tarvo::classlib {

gui::ImageList pictureButtonImages(const char* name) {
    gui::ImageList list({16, 16});
    list.add(gui::loadIcon(name));
    return list;
}

}  // namespace tarvo::classlib

#pragma once
// Ready-made picture push buttons: each is the kit's BITMAPBUTTON with one
// picture of the catalogue, held at 16 x 16, and the caption to the right of
// it. Caption, size and style come from the creator. SILBMPBUTTON and
// INTERPOLBMPBUTTON are the kit button under names of their own.
#include <string>

#include "platform/gui/bitmap_button.h"

namespace tarvo::classlib {

// Builds the button's one-picture list from the catalogue's image `name`.
gui::ImageList pictureButtonImages(const char* name);

#define TARVO_PICTURE_BUTTON(Name, picture)                                                                 \
    class Name : public gui::BITMAPBUTTON {                                                                 \
    public:                                                                                                 \
        static constexpr const char* kPicture = picture;                                                    \
        Name(QWidget* owner, int id, QPoint position, QSize size, const std::string& caption, int style)    \
            : BITMAPBUTTON(owner, id, position, size, caption, style) {                                     \
            setCAPTIONPOS(CaptionPos::Right);                                                               \
            setIMAGELIST(pictureButtonImages(picture));                                                     \
        }                                                                                                   \
    };
#include "classlib/picture_button_table.inc"
#undef TARVO_PICTURE_BUTTON

// The two without a picture of their own.
class SILBMPBUTTON : public gui::BITMAPBUTTON {
public:
    using BITMAPBUTTON::BITMAPBUTTON;
};
class INTERPOLBMPBUTTON : public gui::BITMAPBUTTON {
public:
    using BITMAPBUTTON::BITMAPBUTTON;
};

}  // namespace tarvo::classlib

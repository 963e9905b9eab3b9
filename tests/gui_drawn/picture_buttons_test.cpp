// Picture buttons: each shows its catalogue picture at 16 x 16 left of the
// caption; the two plain ones are the kit button itself.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

#include "classlib/picture_buttons.h"
#include "platform/gui/images.h"

using namespace tarvo;
using namespace tarvo::classlib;
using gui::BITMAPBUTTON;

namespace {

// One row per button class in the picture button table. make builds that class with the given
// owner as parent.
struct Kind {
    const char* name;
    const char* picture;
    std::function<BITMAPBUTTON*(QWidget*)> make;
};

// The macro is defined to push one row, the included table expands it once per button class, and
// it is then undefined. Every button gets id 101 at (4, 4), size 110 x 28, caption "Tamam" and a
// last argument of 0.
std::vector<Kind> kinds() {
    std::vector<Kind> all;
#define TARVO_PICTURE_BUTTON(Name, picture)                                                          \
    all.push_back({#Name, picture, [](QWidget* owner) -> BITMAPBUTTON* {                               \
                       return new Name(owner, 101, QPoint(4, 4), QSize(110, 28), "Tamam", 0);          \
                   }});
#include "classlib/picture_button_table.inc"
#undef TARVO_PICTURE_BUTTON
    return all;
}

// Prefills magenta so unpainted pixels are recognisable, then renders the widget into the image.
QImage rendered(QWidget* w) {
    QImage img(w->size(), QImage::Format_ARGB32);
    img.fill(Qt::magenta);
    w->render(&img);
    return img;
}

}  // namespace

// The table has exactly 23 classes. Each puts its caption right of a 16 x 16 picture taken from
// one image list entry. The pixel check compares only the colour bits of the catalogue picture's
// fully opaque pixels, because translucent ones blend with the button face.
TEST(PictureButtons, EachShowsItsPictureLeftOfTheCaption) {
    const std::vector<Kind> all = kinds();
    ASSERT_EQ(all.size(), 23u);
    for (const Kind& k : all) {
        QWidget owner;
        BITMAPBUTTON* b = k.make(&owner);
        EXPECT_EQ(b->CAPTIONPOS(), BITMAPBUTTON::CaptionPos::Right) << k.name;
        EXPECT_EQ(b->controlId(), 101);
        EXPECT_EQ(b->geometry(), QRect(4, 4, 110, 28));
        EXPECT_EQ(b->text(), "Tamam");
        ASSERT_EQ(b->IMAGELIST().count(), 1) << k.name;
        const BITMAPBUTTON::Face f = b->face();
        EXPECT_EQ(f.picture.size(), QSize(16, 16)) << k.name;
        EXPECT_LT(f.picture.right(), f.caption.left()) << k.name;

        // The opaque pixels of the catalogue picture appear where the face
        // puts the picture.
        const QImage want = gui::loadPixmap(k.picture, 16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(want.isNull()) << k.name;
        const QImage got = rendered(b);
        int opaque = 0, same = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QRgb w = want.pixel(x, y);
                if (qAlpha(w) != 255) continue;
                ++opaque;
                if ((got.pixel(f.picture.x() + x, f.picture.y() + y) & 0xFFFFFF) == (w & 0xFFFFFF)) ++same;
            }
        EXPECT_GT(opaque, 0) << k.name;
        EXPECT_EQ(same, opaque) << k.name;
    }
}

// The two plain classes have no image list entries and no picture area, and they render pixel for
// pixel like a base button with the same arguments.
TEST(PictureButtons, ThePlainOnesAreTheKitButton) {
    QWidget owner;
    BITMAPBUTTON kit(&owner, 7, {0, 0}, {90, 26}, "Sil", 0);
    SILBMPBUTTON sil(&owner, 7, {0, 0}, {90, 26}, "Sil", 0);
    INTERPOLBMPBUTTON interpol(&owner, 7, {0, 0}, {90, 26}, "Sil", 0);
    for (BITMAPBUTTON* b : {static_cast<BITMAPBUTTON*>(&sil), static_cast<BITMAPBUTTON*>(&interpol)}) {
        EXPECT_EQ(b->CAPTIONPOS(), kit.CAPTIONPOS());
        EXPECT_EQ(b->IMAGELIST().count(), 0);
        EXPECT_TRUE(b->face().picture.isEmpty());
        EXPECT_EQ(rendered(b), rendered(&kit));
    }
}

// The picture and caption form one block with a 4-pixel gap, centred in the area. For Right the
// block is 16 + 4 + 20 = 40 wide, so x = (100 - 40) / 2 = 30 and the caption starts at 30 + 16 + 4
// = 50. The picture's y is (40 - 16) / 2 = 12 and the caption's is (40 - 10) / 2 = 15. For Bottom
// the block is 16 + 4 + 10 = 30 high, starting at 5 with the caption at 25. Centre stacks both on
// the centre.
TEST(BitmapButtonFace, ThePictureAndCaptionAsOneCentredBlock) {
    using P = BITMAPBUTTON::CaptionPos;
    const QRect area(0, 0, 100, 40);
    struct Case {
        P pos;
        QRect picture, caption;
    } cases[] = {
        {P::Right, {30, 12, 16, 16}, {50, 15, 20, 10}},
        {P::Left, {54, 12, 16, 16}, {30, 15, 20, 10}},
        {P::Bottom, {42, 5, 16, 16}, {40, 25, 20, 10}},
        {P::Top, {42, 19, 16, 16}, {40, 5, 20, 10}},
        {P::Centre, {42, 12, 16, 16}, {40, 15, 20, 10}},
    };
    for (const Case& c : cases) {
        const BITMAPBUTTON::Face f = gui::bitmapButtonFace(area, {16, 16}, {20, 10}, c.pos);
        EXPECT_EQ(f.picture, c.picture) << int(c.pos);
        EXPECT_EQ(f.caption, c.caption) << int(c.pos);
    }
    // Without a picture the caption alone is centred.
    const BITMAPBUTTON::Face none = gui::bitmapButtonFace(area, {}, {20, 10}, P::Right);
    EXPECT_TRUE(none.picture.isEmpty());
    EXPECT_EQ(none.caption, QRect(40, 15, 20, 10));
}

#include <gtest/gtest.h>

#include <QImage>
#include <set>
#include <string>

#include "dialogs/image_classes.h"
#include "platform/gui/images.h"

namespace tarvo {
namespace {

TEST(ImageCatalogue, EveryNameLoadsAtItsListedSize) {
    for (const gui::ImageInfo& row : gui::imageCatalogue()) {
        SCOPED_TRACE(row.name);
        QPixmap pm = gui::loadPixmap(row.name);
        ASSERT_FALSE(pm.isNull());
        EXPECT_EQ(pm.width(), row.width);
        EXPECT_EQ(pm.height(), row.height);
        // A picture, not a blank canvas.
        QImage img = pm.toImage();
        std::set<QRgb> colours;
        for (int y = 0; y < img.height(); y += 2)
            for (int x = 0; x < img.width(); x += 2) colours.insert(img.pixel(x, y));
        EXPECT_GE(colours.size(), 2u);
    }
}

TEST(ImageCatalogue, HoldsEveryClassOnceAndTheClassCountsAreRight) {
    std::set<std::string> names;
    int icons = 0, bitmaps = 0;
    for (const gui::ImageInfo& row : gui::imageCatalogue()) {
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
        icons += row.kind == gui::ImageKind::Icon;
        bitmaps += row.kind == gui::ImageKind::Bitmap;
    }
    EXPECT_EQ(icons, 142);
    EXPECT_EQ(bitmaps, 5);
}

TEST(ImageCatalogue, NamesMatchWithoutRegardToCase) {
    ASSERT_NE(gui::findImage("KrvIptal2"), nullptr);
    EXPECT_STREQ(gui::findImage("KrvIptal2")->name, "KRVIPTAL2");
    EXPECT_FALSE(gui::loadPixmap("krvok2").isNull());
    EXPECT_EQ(gui::findImage("NO_SUCH_IMAGE"), nullptr);
    EXPECT_TRUE(gui::loadPixmap("NO_SUCH_IMAGE").isNull());
}

QSize iconSize(const QIcon& icon) {
    auto sizes = icon.availableSizes();
    return sizes.isEmpty() ? QSize() : sizes.front();
}

TEST(ImageClasses, ConstructTheirPictureAtOwnOrRequestedSize) {
    struct Case {
        QIcon icon;
        QSize size;
    };
    const Case cases[] = {
        {KRVLU27(), {32, 32}},     {KRVOK2(), {32, 32}},   {KRVIPTAL2(), {32, 32}},
        {PSWICO(), {32, 32}},      {RUNSTOP(), {32, 32}},  {MAYMUNCUK(), {32, 32}},
        {ASOK(), {32, 32}},        {ASOK(0, 16, 16), {16, 16}}, {YUKOK(0, 16, 16), {16, 16}},
        {BMMUHT(), {16, 16}},      {KRVICO(), {48, 48}},   {YMEKLE(), {16, 16}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.icon.isNull());
        EXPECT_EQ(iconSize(c.icon), c.size);
    }
    EXPECT_EQ(SOLBAS().size(), QSize(16, 16));
    EXPECT_EQ(BMPBACK().size(), QSize(74, 74));
}

TEST(ImageClasses, EveryObjectIsANewPicture) {
    KRVLU27 large, small;
    EXPECT_NE(large.cacheKey(), small.cacheKey());
}

}  // namespace
}  // namespace tarvo

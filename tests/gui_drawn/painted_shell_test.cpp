// The painted shell's background drawn into images, its bitmap property
// rules, the status key items and the tool-bar handling.
#include <gtest/gtest.h>

#include <QDir>
#include <cmath>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QToolBar>

#include "classlib/painted_windows/shell_painting.h"
#include "classlib/painted_windows/shell_window.h"
#include "platform/gui/qtext.h"

using namespace tarvo;
using namespace tarvo::classlib;

namespace {

// Opaque colours compared directly with pixels read from RGB32 images, whose alpha always reads as
// 0xFF, so the alpha byte has to be FF for the comparisons to match.
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;

// Prefills the image with magenta so any pixel that paintShellArea leaves untouched stays
// recognisable, then paints the whole image as the shell area with 96 as the last argument, the
// same value the title font tests use.
QImage paint(QSize size, const ShellPaintSettings& s) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::magenta);
    QPainter p(&img);
    paintShellArea(p, QRect(QPoint(0, 0), size), s, 96);
    return img;
}

// A pixmap of a single colour, so every pixel of it that lands in the painted image reads back as
// exactly that colour.
QPixmap solid(QSize size, QRgb colour) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    return QPixmap::fromImage(img);
}

// Recomputes the gradient colour expected at row y. The per-row step is the fall in green over the
// image height, and row y subtracts the truncated (y + 1) * step from the start green and blue,
// with red expected to be 0. For a 30-row image with the default start of 255, step is 8.5 and row
// 0 expects green 255 - 8 = 247. Blue uses the same step as green, and x only picks which pixel to
// compare.
bool isGradientRow(const QImage& img, int x, int y, const ShellPaintSettings& s) {
    const int h = img.height();
    const double step = double(s.colorIni.green() - s.colorEnd.green()) / h;
    const int g = s.colorIni.green() - int((y + 1) * step);
    return img.pixel(x, y) == qRgb(0, g, s.colorIni.blue() - int((y + 1) * step));
}

}  // namespace

// Default settings paint cyan at the top falling to black at the bottom. Over 300 rows the step is
// 255 / 300 = 0.85, so row 150 expects 255 - int(151 * 0.85) = 255 - 128 = 127 in both green and
// blue.
TEST(PaintedShell, TitleOverTheCyanToBlackGradient) {
    ShellPaintSettings s;
    s.title = "Tarvo Yem";
    const QImage img = paint({400, 300}, s);
    EXPECT_EQ(img.pixel(0, 0), qRgb(0, 255, 255));
    EXPECT_EQ(img.pixel(399, 0), qRgb(0, 255, 255));
    EXPECT_EQ(img.pixel(0, 299), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(0, 150), qRgb(0, 255 - int(151 * 0.85), 255 - int(151 * 0.85)));
    // White title pixels, with the black shadow 3 px right and down of some.
    int white = 0, shadowed = 0;
    // The loops stop 3 pixels short of the right and bottom edges, so reading (x + 3, y + 3) for
    // the shadow stays inside the 400 x 300 image.
    for (int y = 0; y < 297; ++y)
        for (int x = 0; x < 397; ++x)
            if (img.pixel(x, y) == qRgb(255, 255, 255)) {
                ++white;
                if (img.pixel(x + 3, y + 3) == qRgb(0, 0, 0)) ++shadowed;
            }
    // More than 50 white pixels shows the title was drawn. At least one black pixel at the 3-pixel
    // offset shows the shadow was drawn.
    EXPECT_GT(white, 50);
    EXPECT_GT(shadowed, 0);
    // Centred: the white pixels sit around the middle row.
    EXPECT_EQ(img.pixel(200, 10), qRgb(0, 255 - int(11 * 0.85), 255 - int(11 * 0.85)));
}

// Style 1 tiles the 10 x 10 tile from the area's origin. In 35 x 25 the green corner recurs at
// every x and y that is a multiple of 10, which is 4 columns by 3 rows, and the partial tiles at
// the right and bottom are clipped.
TEST(PaintedShell, BitmapStyles) {
    QImage tile(10, 10, QImage::Format_RGB32);
    tile.fill(kRed);
    tile.setPixel(0, 0, kGreen);
    ShellPaintSettings tiled;
    tiled.bitmapObject = QPixmap::fromImage(tile);
    tiled.bitmapStyle = 1;
    QImage img = paint({35, 25}, tiled);
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 35; ++x)
            ASSERT_EQ(img.pixel(x, y), (x % 10 == 0 && y % 10 == 0) ? kGreen : kRed) << x << "," << y;

    // Style 3 stretches the 10 x 10 bitmap over the whole 40 x 30 area, so even the far corner is
    // blue.
    ShellPaintSettings stretched;
    stretched.bitmapObject = solid({10, 10}, kBlue);
    stretched.bitmapStyle = 3;
    img = paint({40, 30}, stretched);
    EXPECT_EQ(img.pixel(0, 0), kBlue);
    EXPECT_EQ(img.pixel(39, 29), kBlue);

    // Each covered rect is traced for a 40 x 30 area. Centred, a 10 x 10 bitmap lands at
    // ((40-10)/2, (30-10)/2) = (15, 10). Style 4 measures its position from the lower left, so
    // (10, 20) with a 10 x 5 bitmap gives y = 30 - 5 - 20 = 5. A 50-wide bitmap is put at x 0 and
    // clipped to 40, with y = 30 - 10 - 5 = 15. Style 9 without a position behaves like the lower
    // left at (0, 20).
    struct Case {
        const char* what;
        QSize bitmap;
        std::uint32_t style;
        std::optional<QPoint> position;
        QRect covered;  // where the bitmap lands in a 40 x 30 area
    } cases[] = {
        {"centred", {10, 10}, 2, {}, {15, 10, 10, 10}},
        {"wider than the area: stretched", {50, 10}, 2, {}, {0, 0, 40, 30}},
        {"taller than the area: stretched", {10, 40}, 2, {}, {0, 0, 40, 30}},
        {"lower left", {10, 10}, 4, QPoint(0, 0), {0, 20, 10, 10}},
        {"at (10, 20)", {10, 5}, 4, QPoint(10, 20), {10, 5, 10, 5}},
        {"style 4 wider: at x 0, not stretched", {50, 10}, 4, QPoint(10, 5), {0, 15, 40, 10}},
        {"any other style is a position", {10, 10}, 9, {}, {0, 20, 10, 10}},
    };
    // Each pixel inside the covered rect must be blue, and each pixel outside it must hold its
    // gradient row colour. This proves the bitmap paints nothing beyond its rect.
    for (const Case& c : cases) {
        ShellPaintSettings s;
        s.bitmapObject = solid(c.bitmap, kBlue);
        s.bitmapStyle = c.style;
        s.bitmapPosition = c.position;
        img = paint({40, 30}, s);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                if (c.covered.contains(x, y))
                    ASSERT_EQ(img.pixel(x, y), kBlue) << c.what << " " << x << "," << y;
                else
                    ASSERT_TRUE(isGradientRow(img, x, y, s)) << c.what << " " << x << "," << y;
            }
    }
}

// A gradient drawn into a rect of height 0 must leave the magenta prefill untouched at (0, 0).
TEST(PaintedShell, AZeroHeightAreaPaintsNothing) {
    ShellPaintSettings s;
    s.title = "T";
    s.copyright1 = "c";
    QImage img(40, 5, QImage::Format_RGB32);
    img.fill(Qt::magenta);
    QPainter p(&img);
    MDIDRAW_GRADIENT(p, QRect(0, 0, 40, 0), s.colorIni, s.colorEnd);
    p.end();
    EXPECT_EQ(img.pixel(0, 0), QColor(Qt::magenta).rgb());
}

// fitTitleFont takes a measure callback mapping a pixel height to a text width. While the width
// exceeds the available 100, it divides by a divisor that starts at 250 and grows by 1.25 each
// step, up to seven divisors. The returned pixel height is the one for the last divisor tried.
TEST(PaintedShell, TheTitleFontShrinksByTheDivisorSteps) {
    // Height basis 301 at 96 dpi: 301 / 250 = 1.204, kept as 1.20 -> 38 px.
    EXPECT_EQ(titlePixelHeight(301, 250, 96), 38);
    const TitleFit never = fitTitleFont(301, 100, 96, [](int) { return 1000; });
    ASSERT_EQ(never.divisors.size(), 7u);
    EXPECT_DOUBLE_EQ(never.divisors.front(), 250);
    EXPECT_DOUBLE_EQ(never.divisors.back(), 250 * std::pow(1.25, 6));
    EXPECT_EQ(never.pixelHeight, titlePixelHeight(301, never.divisors.back(), 96));
    // A width that fits at the third size stops there.
    const TitleFit third = fitTitleFont(301, 100, 96, [](int px) { return px * 4; });
    ASSERT_EQ(third.divisors.size(), 3u);
    EXPECT_LE(third.pixelHeight * 4, 100);
    // A width of 5 fits at once, so only the first divisor is tried.
    EXPECT_EQ(fitTitleFont(301, 1000, 96, [](int) { return 5; }).divisors.size(), 1u);
}

// A pixmap given to BITMAP turns style 0 into 2 and leaves any other style alone. BITMAPPOSITION
// sets 4. A file that fails to load changes neither the style nor the file bitmap. A loaded file
// sets 2 even over 4. BITMAPTOLOWERLEFT(true) sets 4 at (0, 0), while false leaves the style as it
// is. CLOSE releases the file bitmap.
TEST(PaintedShell, BitmapPropertiesAndTheirStyles) {
    const QString path = QDir::tempPath() + "/painted_shell_bitmap.png";
    ASSERT_TRUE(solid({4, 4}, kBlue).save(path));
    ACF_SHELLWINDOW shell;
    EXPECT_EQ(shell.settings().bitmapStyle, 0u);
    EXPECT_EQ(shell.settings().colorIni, QColor(0, 255, 255));
    EXPECT_EQ(shell.settings().copyTextColor, QColor(220, 220, 192));
    shell.BITMAP(solid({4, 4}, kRed));
    EXPECT_EQ(shell.settings().bitmapStyle, 2u);
    shell.BITMAPPOSITION({10, 20});
    EXPECT_EQ(shell.settings().bitmapStyle, 4u);
    shell.BITMAP(solid({4, 4}, kRed));  // a bitmap object keeps any style but 0
    EXPECT_EQ(shell.settings().bitmapStyle, 4u);
    shell.BITMAP(paths::Path("/nonexistent/picture.bmp"));  // does not load: nothing changes
    EXPECT_EQ(shell.settings().bitmapStyle, 4u);
    EXPECT_TRUE(shell.settings().fileBitmap.isNull());
    shell.BITMAP(gui::pathFromQ(path));
    EXPECT_EQ(shell.settings().bitmapStyle, 2u);
    EXPECT_FALSE(shell.settings().fileBitmap.isNull());
    shell.BITMAPTOLOWERLEFT(false);
    EXPECT_EQ(shell.settings().bitmapStyle, 2u);
    shell.BITMAPTOLOWERLEFT(true);
    EXPECT_EQ(shell.settings().bitmapStyle, 4u);
    EXPECT_EQ(shell.settings().bitmapPosition, QPoint(0, 0));
    shell.CLOSE();
    EXPECT_TRUE(shell.settings().fileBitmap.isNull());
    QFile::remove(path);
}

// drawKeyItem returns 1 for every name, including an unknown one. INS, CAPS, NUM and SCROLL draw
// in the on or off colour for their state. OTHER draws nothing, so every pixel stays white.
TEST(PaintedShell, KeyItemsOnOffAndOthers) {
    const QColor on(0, 0, 200), off(200, 0, 0);
    struct Case {
        const char* name;
        bool on;
        QColor expected;  // invalid: nothing drawn
    } cases[] = {{"INS", true, on}, {"CAPS", false, off}, {"NUM", true, on}, {"SCROLL", false, off},
                 {"OTHER", true, QColor()}};
    for (const Case& c : cases) {
        QImage img(60, 20, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        EXPECT_EQ(drawKeyItem(p, img.rect(), c.name, c.on, on, off), 1) << c.name;
        p.end();
        int match = 0, drawn = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 60; ++x) {
                if (img.pixel(x, y) != qRgb(255, 255, 255)) ++drawn;
                if (c.expected.isValid() && img.pixel(x, y) == c.expected.rgb()) ++match;
            }
        if (c.expected.isValid())
            EXPECT_GT(match, 0) << c.name;
        else
            EXPECT_EQ(drawn, 0) << c.name;
    }
}

// The shell answers key states through whichever provider was installed last. Fixed reports only
// NumLock as on.
TEST(PaintedShell, TheShellsKeyItemsAskTheProvider) {
    struct Fixed : KeyStateProvider {
        bool isOn(KeyItem item) const override { return item == KeyItem::NumLock; }
    };
    ACF_SHELLWINDOW shell;
    shell.setKeyStateProvider(std::make_shared<Fixed>());
    EXPECT_TRUE(shell.keyStates().isOn(KeyItem::NumLock));
    EXPECT_FALSE(shell.keyStates().isOn(KeyItem::CapsLock));
    // The LED reader: a folder of fake LEDs.
    const QString dir = QDir::tempPath() + "/painted_shell_leds";
    // Clears anything left from an earlier run, so only the two LED folders made here exist.
    QDir(dir).removeRecursively();
    QDir().mkpath(dir + "/input3::capslock");
    QDir().mkpath(dir + "/input3::numlock");
    QFile caps(dir + "/input3::capslock/brightness");
    ASSERT_TRUE(caps.open(QIODevice::WriteOnly));
    caps.write("1\n");
    caps.close();
    QFile num(dir + "/input3::numlock/brightness");
    ASSERT_TRUE(num.open(QIODevice::WriteOnly));
    num.write("0\n");
    num.close();
    bool insert = false;
    LedKeyStateProvider leds(&insert, gui::pathFromQ(dir));
    EXPECT_TRUE(leds.isOn(KeyItem::CapsLock));
    EXPECT_FALSE(leds.isOn(KeyItem::NumLock));
    EXPECT_FALSE(leds.isOn(KeyItem::ScrollLock));
    EXPECT_FALSE(leds.isOn(KeyItem::Insert));
    insert = true;
    EXPECT_TRUE(leds.isOn(KeyItem::Insert));
    QDir(dir).removeRecursively();
}

// ACF_TOOLBAR destroys the previous bar when a different one or nullptr is set, and QPointer going
// null shows the deletion. Setting the current bar again keeps it.
TEST(PaintedShell, ToolBarsReplacedAndSwapped) {
    ACF_SHELLWINDOW shell;
    QPointer<QToolBar> a = new QToolBar;
    QPointer<QToolBar> b = new QToolBar;
    shell.ACF_TOOLBAR(a);
    EXPECT_EQ(shell.OLDTOOLBAR(), a.data());
    shell.ACF_TOOLBAR(a);  // the current one: nothing destroyed
    EXPECT_FALSE(a.isNull());
    shell.ACF_TOOLBAR(b);
    EXPECT_TRUE(a.isNull());
    shell.ACF_TOOLBAR(nullptr);
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(shell.OLDTOOLBAR(), nullptr);

    QPointer<QToolBar> c = new QToolBar;
    QPointer<QToolBar> d = new QToolBar;
    int notices = 0;
    // The lambda checks that at emission time OLDTOOLBAR already returns the bar passed with the
    // signal.
    QObject::connect(&shell, &ACF_SHELLWINDOW::toolBarHeightChanged, [&](QToolBar* t) {
        ++notices;
        EXPECT_EQ(t, shell.OLDTOOLBAR());
    });
    // SETCHILDTOOLBAR returns the bar now current. It signals once per actual change, hides the
    // replaced bar rather than destroying it, and signals nothing when given the current one.
    EXPECT_EQ(shell.SETCHILDTOOLBAR(c), c.data());
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(shell.SETCHILDTOOLBAR(c), c.data());  // the current one: no notice
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(shell.SETCHILDTOOLBAR(d), d.data());
    EXPECT_EQ(notices, 2);
    EXPECT_FALSE(c.isNull());  // hidden, not destroyed
    EXPECT_TRUE(c->isHidden());
    EXPECT_FALSE(d->isHidden());
    // With childToolBarLocation at 0 the request is ignored: d stays current and no notice
    // follows.
    shell.childToolBarLocation = 0;
    EXPECT_EQ(shell.SETCHILDTOOLBAR(c), d.data());
    EXPECT_EQ(notices, 2);
}

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <functional>
#include <memory>

#include "dialogs/icon_push_button.h"
#include "dialogs/image_classes.h"

namespace tarvo {
namespace {

TEST(ICONPUSHBUTTON, FaceGeometry) {
    struct Case {
        bool icon, pressed, focused;
        QRect frame, iconBox, caption;  // frame and caption as left, top, right, bottom (exclusive)
    };
    const int W = 100, H = 30, B = 4, S = H - 4;
    auto box = [](int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); };
    const Case cases[] = {
        {true, false, false, box(0, 0, W + 1, H + 1), QRect(B, 2, S, S), box(S + 4, 2, W - 3, H - 2)},
        {true, false, true, box(1, 1, W, H), QRect(B, 2, S, S), box(S + 5, 3, W - 4, H - 3)},
        {true, true, true, box(1, 1, W, H), QRect(B, 2, S, S), box(S + 6, 4, W - 4, H - 3)},
        {false, false, false, box(0, 0, W + 1, H + 1), QRect(), box(4, 2, W - 3, H - 2)},
        {false, false, true, box(1, 1, W, H), QRect(), box(5, 3, W - 4, H - 3)},
        {false, true, true, box(1, 1, W, H), QRect(), box(6, 4, W - 4, H - 3)},
    };
    for (const Case& c : cases) {
        IconButtonFace f = iconButtonFace(W, H, c.icon, c.pressed, c.focused, B);
        EXPECT_EQ(f.frame, c.frame);
        EXPECT_EQ(f.icon, c.iconBox);
        EXPECT_EQ(f.caption, c.caption);
    }
    // A button 19 pixels high draws a 15 x 15 icon.
    EXPECT_EQ(iconButtonFace(80, 19, true, false, false, 7).icon, QRect(7, 2, 15, 15));
}

TEST(ICONPUSHBUTTON, OneIconServesForTheOtherWhenMissing) {
    ICONPUSHBUTTON a;
    KRVOK2 ok;
    a.ICONUP(ok);
    EXPECT_EQ(a.iconDown().cacheKey(), ok.cacheKey());

    ICONPUSHBUTTON b;
    KRVIPTAL2 cancel;
    b.ICONDOWN(cancel);
    EXPECT_EQ(b.iconUp().cacheKey(), cancel.cacheKey());

    ICONPUSHBUTTON c;
    KRVOK2 up;
    KRVIPTAL2 down;
    c.ICONDOWN(down);
    c.ICONUP(up);  // a down icon is set already: it stays
    EXPECT_EQ(c.iconDown().cacheKey(), down.cacheKey());
}

TEST(ICONPUSHBUTTON, StateChoosesTheIcon) {
    OKPUSHBUTTON ok(nullptr, "Add");
    EXPECT_EQ(ok.shownIcon().cacheKey(), ok.iconUp().cacheKey());
    ok.setDown(true);
    EXPECT_EQ(ok.shownIcon().cacheKey(), ok.iconDown().cacheKey());
    ok.setDown(false);
    ok.DISABLE();
    EXPECT_TRUE(ok.disabledLook());
    EXPECT_FALSE(ok.isEnabled());
    EXPECT_EQ(ok.shownIcon().cacheKey(), ok.iconDisabled().cacheKey());
    ok.ENABLE();
    EXPECT_FALSE(ok.disabledLook());
    EXPECT_EQ(ok.shownIcon().cacheKey(), ok.iconUp().cacheKey());

    // Cancel has no disabled icon: disabled, it shows its up icon.
    CANCELPUSHBUTTON cancel(nullptr, "Cancel");
    EXPECT_TRUE(cancel.iconDisabled().isNull());
    cancel.DISABLE();
    EXPECT_EQ(cancel.shownIcon().cacheKey(), cancel.iconUp().cacheKey());
}

TEST(ICONPUSHBUTTON, TextColourZeroMeansTheSystemColour) {
    ICONPUSHBUTTON b;
    EXPECT_EQ(b.captionColour(), b.palette().color(QPalette::ButtonText));
    b.BUTTONTEXTCOLOR(qRgb(200, 0, 0));
    EXPECT_EQ(b.captionColour(), QColor(200, 0, 0));
    b.BUTTONTEXTCOLOR(0);
    EXPECT_EQ(b.captionColour(), b.palette().color(QPalette::ButtonText));
}

TEST(ICONPUSHBUTTON, PredefinedButtonsCarryTheirIcons) {
    struct Case {
        const char* name;
        std::function<ICONPUSHBUTTON*()> make;
        bool disabledIcon;
    };
    const Case cases[] = {
        {"OK", [] { return new OKPUSHBUTTON; }, true},
        {"CANCEL", [] { return new CANCELPUSHBUTTON; }, false},
        {"HELP", [] { return new HELPPUSHBUTTON; }, true},
        {"BMC", [] { return new BMCPBUTTON; }, false},
        {"COARITME", [] { return new COARITMEPBUTTON; }, false},
        {"ARGIR", [] { return new ARGIRPBUTTON; }, true},
        {"COPKUT", [] { return new COPKUTPUSHBUTTON; }, true},
        {"HSEC", [] { return new HSECPUSHBUTTON; }, true},
        {"HKAL", [] { return new HKALPUSHBUTTON; }, true},
        {"EKLE", [] { return new EKLEPBUTTON; }, false},
        {"KAYDET", [] { return new KAYDETPBUTTON; }, true},
        {"GBELIR", [] { return new GBELIRPUSHBUTTON; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ICONPUSHBUTTON> b(c.make());
        EXPECT_FALSE(b->iconUp().isNull());
        EXPECT_FALSE(b->iconDown().isNull());
        EXPECT_NE(b->iconUp().cacheKey(), b->iconDown().cacheKey());
        EXPECT_EQ(!b->iconDisabled().isNull(), c.disabledIcon);
    }
    SEARCHPBUTTON search;
    EXPECT_EQ(search.iconDown().cacheKey(), search.iconUp().cacheKey());
}

TEST(ICONPUSHBUTTON, PaintsItsFaceInEveryState) {
    OKPUSHBUTTON b(nullptr, "Add");
    b.resize(90, 30);
    const QImage up = b.grab().toImage();
    b.setDown(true);
    const QImage down = b.grab().toImage();
    b.setDown(false);
    b.DISABLE();
    const QImage disabled = b.grab().toImage();
    EXPECT_NE(up, down);
    EXPECT_NE(up, disabled);
}

TEST(ICONPUSHBUTTON, IconIsStretchedToHeightLessFourWhateverItsOwnSize) {
    // A small icon on a tall button, and a large icon on a short one: the
    // face always shows it square, height - 4 pixels, at (border, 2).
    struct Case {
        int iconSize, height;
    };
    for (const Case c : {Case{16, 30}, Case{32, 19}, Case{16, 19}}) {
        SCOPED_TRACE(c.iconSize);
        SCOPED_TRACE(c.height);
        QPixmap solid(c.iconSize, c.iconSize);
        solid.fill(Qt::red);
        ICONPUSHBUTTON b;
        b.ICONUP(QIcon(solid));
        b.resize(90, c.height);
        const QImage face = b.grab().toImage();
        const int S = c.height - 4, B = 4;
        for (const QPoint p : {QPoint(B, 2), QPoint(B + S - 1, 2), QPoint(B, 2 + S - 1),
                               QPoint(B + S - 1, 2 + S - 1)})
            EXPECT_EQ(face.pixelColor(p), QColor(Qt::red)) << p.x() << "," << p.y();
        EXPECT_NE(face.pixelColor(B + S, 2 + S / 2), QColor(Qt::red));
        EXPECT_NE(face.pixelColor(B + S / 2, 2 + S), QColor(Qt::red));
    }
}

}  // namespace
}  // namespace tarvo

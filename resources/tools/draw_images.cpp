// Draws every image of the program into resources/images/<name>.png.
//
// Run once after changing a drawing; the PNG files are committed.
//   g++ -std=c++20 -fPIC -I. resources/tools/draw_images.cpp \
//       $(pkg-config --cflags --libs Qt6Gui) -o /tmp/draw_images
//   QT_QPA_PLATFORM=offscreen /tmp/draw_images resources/images
//
// Every motif is drawn on a 32 x 32 canvas and scaled to the image's size,
// so 16 and 48 pixel images share the look of the 32 pixel ones.
#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QString>
#include <cstdio>
#include <functional>
#include <map>

namespace {

// How draw treats a row of the image table. Bitmap rows get an opaque grey background in a format
// without alpha; Icon and Named rows start fully transparent.
enum Kind { Icon, Bitmap, Named };
struct Row {
    const char* name;
    int w, h;
    Kind kind;
};
// One entry per image listed in image_table.inc, in that order. The macro keeps only each entry's
// name, size and kind. main writes exactly these files, and draw must find a drawing for every
// name.
const Row kRows[] = {
#define TARVO_IMAGE(ident, name, w, h, kind) {name, w, h, kind},
#include "platform/gui/image_table.inc"
#undef TARVO_IMAGE
};

using P = QPainter;
// Colours shared by the motifs so that related images match.
const QColor kDarkRed(150, 20, 20), kGreen(20, 150, 40), kRed(210, 30, 30), kBlue(30, 70, 190),
    kCyan(0, 170, 200), kYellow(240, 200, 20), kGrey(130, 130, 130), kOutline(40, 40, 40);

// Round caps and joins give thick strokes rounded ends and corners. The widths are in canvas units
// and scale with the image.
QPen pen(QColor c, double w) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// A tick from (6,17) down to (13,24) and up to (26,8). A width of 5 becomes 2.5 pixels on a
// 16-pixel image and 7.5 on a 48-pixel one.
void check(P& p, QColor c, double w = 5) {
    p.setPen(pen(c, w));
    p.drawPolyline(QPolygonF({{6, 17}, {13, 24}, {26, 8}}));
}
// Two diagonals between the corners (8,8) and (24,24), leaving an 8-unit margin on every side.
void cross(P& p, QColor c, double w = 5) {
    p.setPen(pen(c, w));
    p.drawLine(QPointF(8, 8), QPointF(24, 24));
    p.drawLine(QPointF(24, 8), QPointF(8, 24));
}
// Draws the same shape twice: first in translucent black moved 2 units right and down, then in its
// colour on top. save and restore confine the shift to the shadow, so the shape itself stays in
// place.
void shadowed(P& p, const std::function<void(QColor)>& draw, QColor c) {
    p.save();
    p.translate(2, 2);
    draw(QColor(0, 0, 0, 90));
    p.restore();
    draw(c);
}
// A filled circle on the canvas centre. Its outline is the fill darkened by factor 150, which
// divides the colour's value by 1.5.
void disc(P& p, QColor fill, double r = 13) {
    p.setPen(pen(fill.darker(150), 1.5));
    p.setBrush(fill);
    p.drawEllipse(QPointF(16, 16), r, r);
}
// A white bar 18 units wide and 6 high across the disc, centred at y 16.
void noEntry(P& p) {
    disc(p, kRed);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7, 13, 18, 6));
}
// Text centred in r. The pixel size is in canvas units, so it scales with the image like the
// strokes. The font is asked for by family name, and Qt picks a substitute if that family is not
// installed.
void letter(P& p, const QString& t, QColor c, QRectF r, int px, bool bold = true) {
    QFont f("DejaVu Sans");
    f.setPixelSize(px);
    f.setBold(bold);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, t);
}
// A block arrow around the canvas centre. Qt's y axis points down, so angleDeg turns it clockwise:
// 90 points down, -90 up and 180 left. onBlack first fills the whole canvas black behind it.
void arrow(P& p, double angleDeg, QColor c, bool onBlack = false) {
    if (onBlack) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRect(QRectF(0, 0, 32, 32));
    }
    p.save();
    p.translate(16, 16);
    p.rotate(angleDeg);  // 0: pointing right
    QPolygonF a({{-12, -4}, {2, -4}, {2, -11}, {13, 0}, {2, 11}, {2, 4}, {-12, 4}});
    p.setPen(pen(c.darker(160), 1.2));
    p.setBrush(c);
    p.drawPolygon(a);
    p.restore();
}
// A triangle pointing left (tip at x 9) or right (tip at x 23). With bar, a 4-unit bar stands at
// the tip side, from x 5 to 9 or from 23 to 27.
void triangle(P& p, bool left, bool bar) {
    p.setPen(Qt::NoPen);
    p.setBrush(kDarkRed);
    if (left) {
        p.drawPolygon(QPolygonF({{24, 6}, {24, 26}, {9, 16}}));
        if (bar) p.drawRect(QRectF(5, 6, 4, 20));
    } else {
        p.drawPolygon(QPolygonF({{8, 6}, {8, 26}, {23, 16}}));
        if (bar) p.drawRect(QRectF(23, 6, 4, 20));
    }
}
// A sheet with a dark outline. Later shapes drawn over it appear on the paper.
void page(P& p, QRectF r, QColor fill = Qt::white) {
    p.setPen(pen(kOutline, 1.2));
    p.setBrush(fill);
    p.drawRect(r);
}
// n strokes inset 3 units from the sides. y starts 4 below the top and steps by (height − 6)/n, so
// a 20-high rect with n = 4 gives top+4, +7.5, +11 and +14.5.
void lines(P& p, QRectF r, QColor c, int n) {
    p.setPen(pen(c, 1.5));
    for (int i = 0; i < n; ++i) {
        double y = r.top() + 4 + i * (r.height() - 6) / n;
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
    }
}
// A pencil turned 45 degrees about (22,18): a yellow body 18 units long with a wooden point at its
// end. save and restore keep the turn from affecting later drawing.
void pencil(P& p) {
    p.save();
    p.translate(22, 18);
    p.rotate(45);
    p.setPen(pen(kOutline, 1));
    p.setBrush(kYellow);
    p.drawRect(QRectF(-2.5, -12, 5, 18));
    p.setBrush(QColor(240, 200, 160));
    p.drawPolygon(QPolygonF({{-2.5, 6}, {2.5, 6}, {0, 11}}));
    p.restore();
}
// A pad with four ring strokes at x 9, 13, 17 and 21, crossing its top edge at y 5, and four ruled
// lines below.
void notepad(P& p, QColor paper, QColor ring) {
    page(p, QRectF(6, 5, 20, 24), paper);
    p.setPen(pen(ring, 2));
    for (int x = 9; x <= 23; x += 4) p.drawLine(QPointF(x, 3), QPointF(x, 7));
    lines(p, QRectF(6, 9, 20, 20), QColor(120, 120, 160), 4);
}
// A lightning polygon zig-zagging from the top at y 4 down to y 29, outlined in a darker shade of
// its fill.
void bolt(P& p, QColor c) {
    p.setPen(pen(c.darker(150), 1));
    p.setBrush(c);
    p.drawPolygon(QPolygonF({{19, 4}, {10, 18}, {16, 18}, {12, 29}, {24, 13}, {18, 13}, {22, 4}}));
}
// A body narrowing from 16 units at the top to 12 at the bottom, a lid, a handle, and three ribs
// at x 12, 16 and 20. The ribs are drawn last so they stay visible on the body.
void bin(P& p, QColor c) {
    p.setPen(pen(c.darker(170), 1.5));
    p.setBrush(c);
    p.drawPolygon(QPolygonF({{8, 10}, {24, 10}, {22, 29}, {10, 29}}));
    p.drawRect(QRectF(6, 6, 20, 4));
    p.drawRect(QRectF(13, 3, 6, 3));
    p.setPen(pen(c.darker(170), 1.2));
    for (int x : {12, 16, 20}) p.drawLine(QPointF(x, 13), QPointF(x, 26));
}
// Two bars crossing at r's centre. Each is as long as r's width and a third of it thick (t is one
// sixth, doubled). r's height is not used.
void plusSign(P& p, QColor c, QRectF r) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    double cx = r.center().x(), cy = r.center().y(), a = r.width() / 2, t = r.width() / 6;
    p.drawRect(QRectF(cx - a, cy - t, 2 * a, 2 * t));
    p.drawRect(QRectF(cx - t, cy - a, 2 * t, 2 * a));
}
// The handle is drawn first, so the filled lens covers its inner end. The red plus then sits
// inside the lens.
void magnifier(P& p) {
    p.setPen(pen(kOutline, 3));
    p.drawLine(QPointF(19, 19), QPointF(28, 28));
    p.setPen(pen(kOutline, 2.5));
    p.setBrush(QColor(210, 235, 255));
    p.drawEllipse(QPointF(13, 13), 9, 9);
    plusSign(p, kRed, QRectF(8, 8, 10, 10));
}
void tree(P& p, QColor accent, int variant) {
    // A small hierarchy: root box with two children.
    p.setPen(pen(kOutline, 1.5));
    // Root box and two child boxes joined by connectors. The accent mark to the right is chosen by
    // variant; a value outside 0 to 4 draws only the hierarchy.
    p.setBrush(QColor(230, 230, 240));
    p.drawRect(QRectF(3, 3, 9, 7));
    p.drawLine(QPointF(7, 10), QPointF(7, 24));
    p.drawLine(QPointF(7, 15), QPointF(12, 15));
    p.drawLine(QPointF(7, 24), QPointF(12, 24));
    p.drawRect(QRectF(12, 12, 7, 6));
    p.drawRect(QRectF(12, 21, 7, 6));
    p.setPen(pen(accent.darker(150), 1));
    p.setBrush(accent);
    switch (variant) {
        case 0: p.drawPolygon(QPolygonF({{20, 8}, {20, 28}, {30, 18}})); break;  // play arrow
        case 1: {  // dotted line
            // This case replaces the accent pen with a blue dotted one, so the accent colour has
            // no effect on this variant.
            QPen d(kBlue, 2, Qt::DotLine);
            p.setPen(d);
            p.drawLine(QPointF(21, 6), QPointF(21, 29));
            p.drawLine(QPointF(21, 6), QPointF(29, 6));
            break;
        }
        case 2: p.drawPolygon(QPolygonF({{22, 10}, {30, 18}, {22, 26}, {25, 18}})); break;  // arrow head
        case 3: p.drawPolygon(QPolygonF({{21, 26}, {30, 26}, {25.5, 17}})); break;          // triangle
        case 4: p.drawPolygon(QPolygonF({{20, 14}, {27, 14}, {30, 18}, {27, 22}, {20, 22}})); break;  // tag
    }
}
void twoBoxes(P& p, const QString& top, const QString& bottom) {
    p.setPen(pen(kOutline, 1.2));
    p.setBrush(QColor(255, 240, 170));
    p.drawRect(QRectF(2, 2, 28, 13));
    p.setBrush(QColor(190, 225, 255));
    p.drawRect(QRectF(2, 17, 28, 13));
    // Labels longer than two characters shrink from 11 to 9 pixels in both boxes, so a
    // three-letter label fits the 28-unit width and the two halves stay the same size.
    int px = top.size() > 2 || bottom.size() > 2 ? 9 : 11;
    letter(p, top, kDarkRed, QRectF(2, 2, 28, 13), px);
    letter(p, bottom, kBlue, QRectF(2, 17, 28, 13), px);
}
void frameBoxes(P& p, QColor frame, int content) {  // 0 empty, 1 ticked, 2 down arrows
    // A frame holding two small boxes at y 6 and y 18, each followed by a line. content adds a
    // green tick or a downward arrow inside each box.
    p.setPen(pen(frame, 2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3, 3, 26, 26));
    for (int i = 0; i < 2; ++i) {
        QRectF b(8, 6 + i * 12, 9, 9);
        p.setPen(pen(kOutline, 1.2));
        p.setBrush(Qt::white);
        p.drawRect(b);
        p.setPen(pen(kOutline, 1.2));
        p.drawLine(QPointF(19, b.center().y()), QPointF(26, b.center().y()));
        if (content == 1) {
            p.setPen(pen(kGreen, 2));
            p.drawPolyline(QPolygonF({{b.left() + 2, b.center().y()}, {b.center().x(), b.bottom() - 2},
                                      {b.right() + 1, b.top() - 1}}));
        } else if (content == 2) {
            p.setPen(pen(kDarkRed, 1.5));
            p.drawLine(QPointF(b.center().x(), b.top() + 2), QPointF(b.center().x(), b.bottom() - 2));
            p.drawPolyline(QPolygonF({{b.left() + 2, b.center().y()}, {b.center().x(), b.bottom() - 2},
                                      {b.right() - 2, b.center().y()}}));
        }
    }
}
void banknotes(P& p, int variant) {
    // Three notes stepped 2 units right and 5 up each, their green growing darker as i rises.
    // Variant 1 moves them 2 units lower and adds a yellow coin at the lower right.
    for (int i = 0; i < 3; ++i) {
        QRectF r(3 + i * 2, 16 - i * 5 + (variant ? 2 : 0), 24, 11);
        p.setPen(pen(QColor(20, 90, 30), 1));
        p.setBrush(QColor(110, 190 - i * 15, 110));
        p.drawRect(r);
        p.setBrush(QColor(200, 240, 200));
        p.drawEllipse(r.center(), 3, 3);
    }
    if (variant) {
        p.setPen(Qt::NoPen);
        p.setBrush(kYellow);
        p.drawEllipse(QPointF(25, 26), 5, 5);
    }
}
void multitool(P& p, int variant) {
    p.save();
    p.translate(16, 16);
    // The body is tilted 35 degrees one way or the other about the centre, and the hole on the
    // blade moves to the matching side, so the two variants mirror each other.
    p.rotate(variant ? 35 : -35);
    p.setPen(pen(QColor(200, 200, 210).darker(140), 1));
    p.setBrush(QColor(210, 210, 220));
    p.drawRect(QRectF(-3, -15, 6, 10));  // blade
    p.drawEllipse(QPointF(variant ? 4 : -4, -8), 2.5, 2.5);
    p.setPen(pen(QColor(120, 0, 0), 1));
    p.setBrush(kRed);
    p.drawRoundedRect(QRectF(-5, -6, 10, 21), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    plusSign(p, Qt::white, QRectF(-2.5, 1, 5, 5));
    p.restore();
}
void spider(P& p, QColor c) {
    p.setPen(pen(c.darker(130), 1.5));
    // Four legs on each side: s is −1 for left and 1 for right. Each leg bends at 8 units out and
    // ends at 13, at heights 10, 14, 18 and 22.
    for (int s : {-1, 1})
        for (int i = 0; i < 4; ++i) {
            double y = 10 + i * 4;
            p.drawPolyline(QPolygonF({{16, 16}, {16.0 + s * 8, y - 3}, {16.0 + s * 13, y + 3}}));
        }
    p.setBrush(c);
    p.drawEllipse(QPointF(16, 18), 5, 6);
    p.drawEllipse(QPointF(16, 10), 3, 3);
}
void cow(P& p) {
    // An oval head with two ear ellipses, then a pink muzzle drawn over the lower head and two
    // black eyes at y 13.
    p.setPen(pen(QColor(10, 90, 20), 1.5));
    p.setBrush(QColor(90, 190, 90));
    p.drawEllipse(QRectF(8, 6, 16, 18));
    p.drawEllipse(QRectF(3, 7, 7, 4));
    p.drawEllipse(QRectF(22, 7, 7, 4));
    p.setBrush(QColor(240, 190, 190));
    p.drawEllipse(QRectF(10, 18, 12, 10));
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(13, 13), 1.5, 1.5);
    p.drawEllipse(QPointF(19, 13), 1.5, 1.5);
}
void carpet(P& p) {
    // A red rug with two nested diamonds and fringe strokes above and below it, every 3 units from
    // x 5 to 26.
    p.setPen(pen(QColor(100, 20, 20), 1));
    p.setBrush(QColor(170, 40, 40));
    p.drawRect(QRectF(4, 6, 24, 20));
    p.setBrush(QColor(230, 190, 80));
    p.drawPolygon(QPolygonF({{16, 9}, {24, 16}, {16, 23}, {8, 16}}));
    p.setBrush(QColor(40, 60, 140));
    p.drawPolygon(QPolygonF({{16, 12}, {20, 16}, {16, 20}, {12, 16}}));
    p.setPen(pen(QColor(230, 190, 80), 1));
    for (int x = 5; x <= 27; x += 3) {
        p.drawLine(QPointF(x, 3), QPointF(x, 6));
        p.drawLine(QPointF(x, 26), QPointF(x, 29));
    }
}
void carrot(P& p) {
    // An orange wedge whose point lies at the lower left (6,29), with three green leaf strokes
    // fanning from (23,11).
    p.setPen(pen(QColor(160, 70, 0), 1));
    p.setBrush(QColor(250, 130, 20));
    p.drawPolygon(QPolygonF({{20, 8}, {26, 14}, {6, 29}}));
    p.setPen(pen(kGreen, 2.5));
    p.drawLine(QPointF(23, 11), QPointF(28, 3));
    p.drawLine(QPointF(23, 11), QPointF(30, 8));
    p.drawLine(QPointF(23, 11), QPointF(22, 2));
}
void key(P& p) {
    // A cyan square over the whole canvas, a dashed line at y 22, a red key with its head at
    // (9,11), and a blue question mark in the lower right corner.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 235, 245));
    p.drawRect(QRectF(0, 0, 32, 32));
    p.setPen(QPen(kOutline, 1.5, Qt::DashLine));
    p.drawLine(QPointF(2, 22), QPointF(30, 22));
    p.setPen(pen(QColor(120, 0, 0), 1.2));
    p.setBrush(kRed);
    p.drawEllipse(QPointF(9, 11), 6, 6);
    p.drawRect(QRectF(14, 9.5, 13, 3));
    p.drawRect(QRectF(22, 12, 2.5, 4));
    letter(p, "?", kBlue, QRectF(18, 18, 14, 14), 12);
}
void house(P& p) {
    // Roof triangle, walls, then a door, in that order so each covers the one before. A grey
    // stroke at the lower right is drawn last, across the wall corner.
    p.setPen(pen(kOutline, 1.2));
    p.setBrush(QColor(220, 80, 60));
    p.drawPolygon(QPolygonF({{3, 15}, {16, 4}, {29, 15}}));
    p.setBrush(QColor(245, 230, 190));
    p.drawRect(QRectF(7, 15, 18, 13));
    p.setBrush(QColor(120, 80, 40));
    p.drawRect(QRectF(14, 20, 5, 8));
    p.setPen(pen(kGrey.darker(130), 2.5));
    p.drawLine(QPointF(22, 30), QPointF(30, 22));  // small tool
}
void ornament(P& p) {
    // A green square, a yellow diamond, a smaller green diamond inside it, and a yellow disc
    // ringed in red at the centre. The splash reuses this at four times the size.
    p.setPen(pen(QColor(20, 100, 30), 1));
    p.setBrush(QColor(40, 160, 60));
    p.drawRect(QRectF(2, 2, 28, 28));
    p.setBrush(kYellow);
    p.drawPolygon(QPolygonF({{16, 3}, {29, 16}, {16, 29}, {3, 16}}));
    p.setBrush(QColor(40, 160, 60));
    p.drawPolygon(QPolygonF({{16, 8}, {24, 16}, {16, 24}, {8, 16}}));
    p.setPen(pen(kRed, 2.5));
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(16, 16), 4.5, 4.5);
}
void rainbow(P& p) {
    // Six arcs whose radius falls from 13 in steps of 2.2, all centred at (16,26). Qt counts arc
    // angles in sixteenths of a degree, so 0 to 180*16 is the upper half. Flat caps keep the band
    // ends square.
    const QColor cs[] = {kRed, QColor(250, 140, 0), kYellow, kGreen, kBlue, QColor(120, 40, 160)};
    for (int i = 0; i < 6; ++i) {
        p.setPen(QPen(cs[i], 2.2, Qt::SolidLine, Qt::FlatCap));
        double r = 13 - i * 2.2;
        p.drawArc(QRectF(16 - r, 26 - r, 2 * r, 2 * r), 0, 180 * 16);
    }
}
void stripes(P& p, bool vertical) {
    // Vertical stripes are five equal bars 5.4 units apart. Horizontal stripes grow by 3.5 units
    // each, from 10 to 24 wide.
    const QColor cs[] = {kRed, kYellow, kGreen, kCyan, kBlue};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        p.setBrush(cs[i]);
        if (vertical)
            p.drawRect(QRectF(3 + i * 5.4, 4, 4.6, 24));
        else
            p.drawRect(QRectF(4, 3 + i * 5.4, 10 + i * 3.5, 4.6));
    }
}
void chart(P& p) {
    // Bar heights are 8 + (i·7) mod 19, which gives 8, 15, 22 and 10, all standing on the axis at
    // y 29.
    const QColor cs[] = {kRed, kGreen, kBlue, kYellow};
    p.setPen(pen(kOutline, 1.5));
    p.drawLine(QPointF(3, 29), QPointF(29, 29));
    for (int i = 0; i < 4; ++i) {
        p.setBrush(cs[i]);
        double h = 8 + (i * 7) % 19;
        p.drawRect(QRectF(5 + i * 6, 29 - h, 5, h));
    }
}
void tableGrid(P& p) {
    // A light blue panel divided by rows at y 10, 16 and 22 and by columns at x 12 and 20.
    p.setPen(pen(kBlue, 1.8));
    p.setBrush(QColor(220, 232, 255));
    p.drawRect(QRectF(3, 4, 26, 24));
    for (double y : {10.0, 16.0, 22.0}) p.drawLine(QPointF(3, y), QPointF(29, y));
    for (double x : {12.0, 20.0}) p.drawLine(QPointF(x, 4), QPointF(x, 28));
}
void form(P& p) {
    // The green band is drawn last, over the top of the sheet, so it hides the outline there.
    page(p, QRectF(5, 3, 22, 26));
    lines(p, QRectF(5, 9, 22, 20), kBlue, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawRect(QRectF(5, 3, 22, 5));
}
void arithmetic(P& p) {
    // Plus, minus, times and equals in the four quarters, each in its own colour.
    plusSign(p, kRed, QRectF(3, 3, 11, 11));
    p.setPen(pen(kBlue, 3));
    p.drawLine(QPointF(19, 8.5), QPointF(29, 8.5));
    p.setPen(pen(kGreen, 3));
    p.drawLine(QPointF(4, 20), QPointF(13, 29));
    p.drawLine(QPointF(13, 20), QPointF(4, 29));
    p.setPen(pen(kDarkRed, 3));
    p.drawLine(QPointF(19, 21), QPointF(29, 21));
    p.drawLine(QPointF(19, 27), QPointF(29, 27));
}
void strands(P& p) {
    // Two cubic curves crossing at the centre, one rising and one falling. The brush is cleared so
    // the paths are not filled.
    QPainterPath a, b;
    a.moveTo(3, 8);
    a.cubicTo(12, 8, 20, 24, 29, 24);
    b.moveTo(3, 24);
    b.cubicTo(12, 24, 20, 8, 29, 8);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(kRed, 3.5));
    p.drawPath(a);
    p.setPen(pen(kBlue, 3.5));
    p.drawPath(b);
}
void listArrow(P& p) {
    // A sheet with five lines and a red arrow pointing right from its middle, with the head at x
    // 29.
    page(p, QRectF(3, 3, 18, 26));
    lines(p, QRectF(3, 3, 18, 26), kOutline, 5);
    p.setPen(pen(kRed, 3));
    p.drawLine(QPointF(15, 16), QPointF(29, 16));
    p.drawPolyline(QPolygonF({{24, 11}, {29, 16}, {24, 21}}));
}
void door(P& p) {
    // A door with two darker panels and a yellow knob at (21,17).
    p.setPen(pen(QColor(80, 10, 10), 1.5));
    p.setBrush(QColor(140, 30, 30));
    p.drawRect(QRectF(8, 3, 16, 26));
    p.setBrush(QColor(110, 20, 20));
    p.drawRect(QRectF(11, 6, 10, 9));
    p.drawRect(QRectF(11, 17, 10, 9));
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(21, 17), 1.6, 1.6);
}
void printer(P& p) {
    // The paper on top is drawn first so the blue body covers its lower part. The output sheet is
    // drawn after the body, over its lower edge.
    page(p, QRectF(9, 3, 14, 10));
    p.setPen(pen(QColor(10, 30, 100), 1.5));
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
    page(p, QRectF(8, 20, 16, 9));
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(25, 16), 1.5, 1.5);
}
void calculator(P& p) {
    // A rounded blue body, a green display, and a 3 by 3 grid of white keys 5 units apart.
    p.setPen(pen(QColor(10, 30, 100), 1.5));
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(6, 2, 20, 28), 2, 2);
    p.setBrush(QColor(200, 230, 200));
    p.drawRect(QRectF(9, 5, 14, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) p.drawRect(QRectF(9 + c * 5, 14 + r * 5, 3.5, 3.5));
}
void floppy(P& p) {
    // The polygon's cut corner at the upper right gives the disk shape. The grey shutter, the
    // white label and the dark slot are drawn over it in that order.
    p.setPen(pen(QColor(70, 0, 0), 1.5));
    p.setBrush(kDarkRed);
    p.drawPolygon(QPolygonF({{3, 3}, {26, 3}, {29, 6}, {29, 29}, {3, 29}}));
    p.setBrush(QColor(210, 210, 220));
    p.drawRect(QRectF(9, 3, 13, 9));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7, 17, 18, 12));
    p.setBrush(kDarkRed);
    p.drawRect(QRectF(17, 5, 3, 5));
}
void scissors(P& p) {
    // Two blades crossing above two finger rings.
    p.setPen(pen(QColor(90, 90, 100), 2.2));
    p.drawLine(QPointF(11, 19), QPointF(22, 3));
    p.drawLine(QPointF(21, 19), QPointF(10, 3));
    p.setPen(pen(kDarkRed, 2.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(9, 24), 4.5, 4.5);
    p.drawEllipse(QPointF(23, 24), 4.5, 4.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kOutline);
    p.drawEllipse(QPointF(16, 11.5), 1.6, 1.6);
}
void twoSheets(P& p) {
    // The back sheet with grey lines, then the front sheet moved 8 right and 6 down, which hides
    // part of the back one.
    page(p, QRectF(4, 3, 16, 20));
    lines(p, QRectF(4, 3, 16, 20), kGrey, 4);
    page(p, QRectF(12, 9, 16, 20));
    lines(p, QRectF(12, 9, 16, 20), kBlue, 4);
}
void clipboard(P& p) {
    // A brown board, a white sheet with three lines, and a grey clip drawn last across the board's
    // top edge.
    p.setPen(pen(QColor(90, 55, 20), 1.5));
    p.setBrush(QColor(190, 130, 60));
    p.drawRoundedRect(QRectF(5, 5, 22, 25), 2, 2);
    page(p, QRectF(9, 9, 14, 18));
    lines(p, QRectF(9, 11, 14, 16), kGrey, 3);
    p.setPen(pen(kOutline, 1.2));
    p.setBrush(QColor(200, 200, 210));
    p.drawRoundedRect(QRectF(11, 2, 10, 6), 1.5, 1.5);
}
void folder(P& p) {
    // The back of the folder with its tab, then a yellow front slanted and drawn over it.
    p.setPen(pen(QColor(140, 100, 0), 1.5));
    p.setBrush(QColor(230, 180, 50));
    p.drawPolygon(QPolygonF({{3, 8}, {12, 8}, {14, 11}, {28, 11}, {28, 27}, {3, 27}}));
    p.setBrush(kYellow);
    p.drawPolygon(QPolygonF({{6, 15}, {30, 15}, {27, 27}, {3, 27}}));
}
// The folder shut, with a red cross: the open problem file is put away
// (the waste bin stays the picture of deleting).
void closedFolder(P& p) {
    // A smaller folder in the upper left with a white disc at (24,24). The cross is drawn at half
    // size about the canvas centre, so its corners at 8 and 24 land at 12 and 20.
    p.setPen(pen(QColor(140, 100, 0), 1.5));
    p.setBrush(QColor(230, 180, 50));
    p.drawPolygon(QPolygonF({{2, 6}, {11, 6}, {13, 9}, {26, 9}, {26, 24}, {2, 24}}));
    p.setBrush(kYellow);
    p.drawRect(QRectF(2, 12, 24, 12));
    p.setPen(pen(kDarkRed, 1.2));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(24, 24), 7, 7);
    p.save();
    p.translate(16, 16);
    p.scale(0.5, 0.5);
    cross(p, kRed, 5);
    p.restore();
}
void fontLetters(P& p) {
    // A large blue capital on the left overlapped by a smaller dark red lower-case letter on the
    // right.
    letter(p, "A", kBlue, QRectF(1, 2, 20, 28), 26);
    letter(p, "a", kDarkRed, QRectF(16, 10, 15, 20), 16);
}
void alignedLines(P& p, Qt::Alignment a) {
    p.setPen(pen(kOutline, 2.5));
    const double widths[] = {24, 16, 24, 12, 20};
    for (int i = 0; i < 5; ++i) {
        const double w = widths[i], y = 6 + i * 5;
        // Five strokes of widths 24, 16, 24, 12 and 20, 5 units apart. Left alignment starts them
        // at 4, right alignment ends them at 28, and centred ones start at 16 − w/2, so width 16
        // spans 8 to 24.
        const double x = a == Qt::AlignLeft ? 4 : a == Qt::AlignRight ? 28 - w : 16 - w / 2;
        p.drawLine(QPointF(x, y), QPointF(x + w, y));
    }
}
void recordStep(P& p, bool down, bool toEnd) {
    // The record triangles of the pads, turned to the rows' direction.
    p.save();
    // The turn is about the canvas centre, so translate there, rotate and translate back. The
    // right-pointing triangle then points down for 90 and up for −90, with toEnd adding the bar at
    // the tip.
    p.translate(16, 16);
    p.rotate(down ? 90 : -90);
    p.translate(-16, -16);
    triangle(p, false, toEnd);
    p.restore();
}
void percent(P& p) {
    // A green square filled edge to edge, with a white percent sign.
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawRect(QRectF(2, 2, 28, 28));
    letter(p, "%", Qt::white, QRectF(2, 2, 28, 28), 22);
}
void blocks(P& p) {
    // Six coloured blocks in two rows of three, 9 units apart across and 10 down.
    const QColor cs[] = {kRed, kGreen, kBlue, kYellow, kCyan, QColor(200, 60, 200)};
    p.setPen(pen(kOutline, 1));
    for (int i = 0; i < 6; ++i) {
        p.setBrush(cs[i]);
        p.drawRect(QRectF(3 + (i % 3) * 9, 8 + (i / 3) * 10, 8, 9));
    }
}
void panes(P& p, int n) {
    const QColor cs[] = {kRed, kGreen, kBlue, kYellow, kCyan};
    p.setPen(pen(kOutline, 1.2));
    p.setBrush(QColor(240, 240, 240));
    p.drawRect(QRectF(2, 3, 28, 26));
    // The first two panes sit side by side on top; the other n − 2 share 24 units below. With n =
    // 5 those are three panes 7 wide at x 4.5, 12.5 and 20.5.
    for (int i = 0; i < n; ++i) {
        p.setBrush(cs[i % 5]);
        QRectF r = i < 2 ? QRectF(4 + i * 13, 6, 11, 10) : QRectF(4 + (i - 2) * (24.0 / (n - 2)) + 0.5, 18,
                                                                    24.0 / (n - 2) - 1, 9);
        p.drawRect(r);
    }
}
void quarters(P& p) {
    const QColor cs[] = {kRed, kGreen, kBlue, kYellow};
    p.setPen(pen(kOutline, 1));
    // Four 13-unit squares that touch, filling 3 to 29 in both directions.
    for (int i = 0; i < 4; ++i) {
        p.setBrush(cs[i]);
        p.drawRect(QRectF(3 + (i % 2) * 13, 3 + (i / 2) * 13, 13, 13));
    }
}
void documentsTick(P& p) {
    // Sheets drawn from offset 6 down to 0, so the front sheet at (4,3) comes last. Its lines and
    // the tick go on top.
    for (int i = 2; i >= 0; --i) page(p, QRectF(4 + i * 3, 3 + i * 3, 18, 22));
    lines(p, QRectF(4, 3, 18, 22), kGrey, 4);
    check(p, kGreen, 4);
}
void logo(P& p, const QString& text) {
    // A vertical sky gradient over the canvas, a row of grey and golden buildings along the
    // bottom, and the text in a 12-unit band at the top in 8-pixel type.
    QLinearGradient sky(0, 0, 0, 32);
    sky.setColorAt(0, QColor(120, 180, 240));
    sky.setColorAt(1, QColor(220, 240, 255));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRect(QRectF(0, 0, 32, 32));
    p.setBrush(QColor(90, 90, 110));
    p.drawRect(QRectF(3, 18, 6, 14));
    p.drawRect(QRectF(10, 14, 7, 18));
    p.drawRect(QRectF(19, 20, 5, 12));
    p.setBrush(QColor(200, 160, 60));
    p.drawRect(QRectF(25, 10, 5, 22));
    letter(p, text, kDarkRed, QRectF(0, 1, 32, 12), 8);
}
void padlock(P& p, bool locked) {
    // Locked: the shackle arc sits over the body, with both legs down to it. Open: the arc is
    // moved right and up, with a single leg at x 30.
    p.setPen(pen(kGrey.darker(140), 3));
    p.setBrush(Qt::NoBrush);
    if (locked)
        p.drawArc(QRectF(9, 4, 14, 16), 0, 180 * 16);
    else
        p.drawArc(QRectF(16, 2, 14, 16), 0, 180 * 16);
    if (locked) {
        p.drawLine(QPointF(9, 12), QPointF(9, 15));
        p.drawLine(QPointF(23, 12), QPointF(23, 15));
    } else {
        p.drawLine(QPointF(30, 10), QPointF(30, 14));
    }
    p.setPen(pen(QColor(140, 100, 0), 1.2));
    p.setBrush(kYellow);
    p.drawRect(QRectF(6, 15, 20, 14));
    p.setBrush(kOutline);
    p.drawEllipse(QPointF(16, 21), 2, 2);
}
void calendar(P& p) {
    // A sheet with a red band at the top and a grid of 4 by 3 grey day squares.
    page(p, QRectF(5, 5, 22, 23));
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawRect(QRectF(5, 5, 22, 6));
    p.setBrush(kGrey);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) p.drawRect(QRectF(7.5 + c * 5, 13 + r * 5, 3, 3));
}
void bulb(P& p) {
    // The gradient runs from white at (16,12) to yellow at radius 10, so the globe is lit in the
    // middle. The grey base sits below it.
    QRadialGradient g(QPointF(16, 12), 10);
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, kYellow);
    p.setPen(pen(QColor(160, 130, 0), 1.2));
    p.setBrush(g);
    p.drawEllipse(QPointF(16, 12), 9, 9);
    p.setBrush(kGrey);
    p.drawRect(QRectF(12, 21, 8, 7));
}
// A calendar leaf with the light bulb: the tip of the day.
void tipOfDay(P& p) {
    p.setPen(pen(kGrey.darker(150), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3, 5, 26, 24));
    p.setBrush(kRed);
    p.drawRect(QRectF(3, 5, 26, 6));
    p.save();
    // The bulb's 32-unit drawing is scaled by 0.55 from (8,10) to fit below the red band. Its
    // centre (16,12) lands at (16.8,16.6).
    p.translate(8, 10);
    p.scale(0.55, 0.55);
    bulb(p);
    p.restore();
}
void splash(P& p, int w, int h) {
    // Drawn in pixels rather than on the 32 canvas, because draw returns before scaling this
    // image. The ornament is scaled 4 times to 128 units and shifted by w/2 − 64 to centre it. The
    // two text bands start at y 210 and 270.
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(202, 202, 255));
    g.setColorAt(1, QColor(60, 120, 70));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(0, 0, w, h);
    p.save();
    p.translate(w / 2.0 - 64, 60);
    p.scale(4, 4);
    ornament(p);
    p.restore();
    QFont f("DejaVu Sans");
    f.setPixelSize(40);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 210, w, 60), Qt::AlignCenter, "TARVO_Lun 2.7E");
    f.setPixelSize(18);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(0, 270, w, 40), Qt::AlignCenter, "Least-cost feed formulation");
}
void paper(P& p, int w, int h) {
    // A light grey ground with a fixed texture. For each pixel, ((7x + 13y) XOR xy) mod 11 picks a
    // darker pixel for 0 or 1, a lighter pixel for 10, and leaves the rest unchanged.
    p.fillRect(0, 0, w, h, QColor(232, 232, 232));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int v = ((x * 7 + y * 13) ^ (x * y)) % 11;
            if (v < 2) p.fillRect(x, y, 1, 1, QColor(222, 222, 222));
            else if (v > 9) p.fillRect(x, y, 1, 1, QColor(242, 242, 242));
        }
}

// Motif of each up (base) image, drawn on the 32 x 32 canvas.
const std::map<QString, std::function<void(P&)>>& motifs() {
    // Built once, on the first call. Names map either to a drawing function or to a lambda that
    // fixes its arguments. Several names share one drawing, such as RSEARCH, SEARCH and
    // IBM_MAGNIFUP.
    static const std::map<QString, std::function<void(P&)>> m = {
        {"KRVLU27", ornament},
        {"MAINICON0", ornament},
        {"MAYMUNCUK", [](P& p) { multitool(p, 0); }},
        {"ZUV_MAIN", [](P& p) { multitool(p, 1); }},
        {"KRVMAIN", rainbow},
        {"PSWICO", key},
        {"HAVUCH", carrot},
        {"HALICO", carpet},
        {"BMMUHT", [](P& p) { stripes(p, true); }},
        {"ICON_DEPENSE", [](P& p) { notepad(p, Qt::white, kOutline); pencil(p); }},
        {"ICON_COMPTES", [](P& p) { page(p, QRectF(3, 6, 18, 23)); page(p, QRectF(7, 3, 18, 23));
                                     lines(p, QRectF(7, 3, 18, 23), kGrey, 4); pencil(p); }},
        {"ICON_AA", house},
        {"ICON_RECETTE", [](P& p) { banknotes(p, 0); }},
        {"ICON_RECETTE2", [](P& p) { banknotes(p, 1); }},
        {"KRVOK2", [](P& p) { check(p, kGreen); }},
        {"KRVIPTAL2", [](P& p) { cross(p, kRed); }},
        {"KRVATLA", [](P& p) {
             // An S curve from the lower left to the upper right, with a red triangle at its upper
             // end and a green one at its lower end.
             QPainterPath s;
             s.moveTo(5, 26);
             s.cubicTo(30, 26, 2, 6, 25, 6);
             p.setBrush(Qt::NoBrush);
             p.setPen(pen(kBlue, 4));
             p.drawPath(s);
             p.setPen(Qt::NoPen);
             p.setBrush(kRed);
             p.drawPolygon(QPolygonF({{23, 0}, {31, 6}, {23, 12}}));
             p.setBrush(kGreen);
             p.drawPolygon(QPolygonF({{8, 20}, {0, 26}, {8, 32}}));
         }},
        {"RUNSTOP", noEntry},
        {"RSEARCH", magnifier},
        {"SEARCH", magnifier},
        {"HEPSEC", [](P& p) { frameBoxes(p, Qt::white, 1); }},
        {"HEPKAL", [](P& p) { frameBoxes(p, Qt::white, 0); }},
        {"HEPSECUP", [](P& p) { frameBoxes(p, kOutline, 1); }},
        {"HEPKALUP", [](P& p) { frameBoxes(p, kOutline, 0); }},
        {"GRUPBELIRUP", [](P& p) { frameBoxes(p, kDarkRed, 2); }},
        {"COPKUTU", [](P& p) { bin(p, QColor(170, 170, 170)); }},
        {"COPKUTUBMP", [](P& p) { bin(p, QColor(170, 170, 170)); }},
        {"COPKUTUUP", [](P& p) { bin(p, QColor(80, 120, 220)); }},
        {"COPKUTUX", [](P& p) { bin(p, kCyan); }},
        {"KAYEKLE", [](P& p) { plusSign(p, kDarkRed, QRectF(4, 4, 24, 24)); }},
        {"ARAYAGIR", [](P& p) { arrow(p, 45, kDarkRed); }},
        {"SOLBAS", [](P& p) { triangle(p, true, true); }},
        {"SOLAKAY", [](P& p) { triangle(p, true, false); }},
        {"SAGAKAY", [](P& p) { triangle(p, false, false); }},
        {"SAGBAS", [](P& p) { triangle(p, false, true); }},
        {"SPOROLOG", [](P& p) { disc(p, kGrey); letter(p, "!", Qt::white, QRectF(0, 0, 32, 32), 22); }},
        {"VQCVAR", [](P& p) { disc(p, kBlue); check(p, Qt::white, 4); }},
        {"EXIS", [](P& p) { disc(p, kRed); p.save(); p.translate(16, 16); p.scale(0.75, 0.75);
                            // The white cross is shrunk to 0.75 about the centre so it stays
                            // inside the disc.
                            p.translate(-16, -16); cross(p, Qt::white, 5); p.restore(); }},
        {"YMBM2", [](P& p) { twoBoxes(p, "FI", "N"); }},
        {"BMBMO2", [](P& p) { twoBoxes(p, "N", "NR"); }},
        {"YMYMG2", [](P& p) { twoBoxes(p, "FI", "FIG"); }},
        {"YMYMK2", [](P& p) { twoBoxes(p, "FI", "FIC"); }},
        {"YMBM", [](P& p) { twoBoxes(p, "YM", "BM"); }},
        {"YMYMG", [](P& p) { twoBoxes(p, "YM", "YMG"); }},
        {"YMYMK", [](P& p) { twoBoxes(p, "YM", "YMK"); }},
        {"BMBMO", [](P& p) { twoBoxes(p, "BM", "BMO"); }},
        {"RUNMODE", [](P& p) { tree(p, kGreen, 0); }},
        {"RUNRUN", [](P& p) { tree(p, kGreen, 0); }},
        {"RUNMODE2", [](P& p) { tree(p, kYellow, 0); }},
        {"RUNMODE3", [](P& p) { tree(p, kRed, 0); }},
        {"RUNMODE4", [](P& p) { tree(p, kBlue, 1); }},
        {"MEKOANAL", [](P& p) { tree(p, kGreen, 2); }},
        {"BENZHMOUP", [](P& p) { tree(p, kGreen, 3); }},
        {"RAPORALUP", [](P& p) { tree(p, kYellow, 4); }},
        {"IKIIKI", quarters},
        {"DORTLUP", [](P& p) {
             // Like quarters, but with 12-unit squares 14 units apart, which leaves 2-unit gaps
             // between them.
             const QColor cs[] = {kRed, kGreen, kBlue, kYellow};
             p.setPen(pen(kOutline, 1));
             for (int i = 0; i < 4; ++i) {
                 p.setBrush(cs[i]);
                 p.drawRect(QRectF(3 + (i % 2) * 14, 3 + (i / 2) * 14, 12, 12));
             }
         }},
        {"KRVYILDIRIM", [](P& p) { notepad(p, Qt::white, kOutline); bolt(p, kCyan); }},
        {"KRVYILDIRIM4", [](P& p) { notepad(p, QColor(255, 240, 120), kOutline); bolt(p, QColor(220, 0, 200)); }},
        {"KRVYILDIRIM2", [](P& p) { p.fillRect(QRectF(0, 0, 32, 32), Qt::black); bolt(p, kCyan); }},
        {"COKLUCP", [](P& p) { panes(p, 5); }},
        {"BESLIP", documentsTick},
        {"ASOK", [](P& p) { arrow(p, 90, kGreen); }},
        {"YUKOK", [](P& p) { arrow(p, -90, kRed); }},
        {"ICOOKUP", [](P& p) { shadowed(p, [&](QColor c) { check(p, c); }, kGreen); }},
        {"ICOCANCELUP", [](P& p) { shadowed(p, [&](QColor c) { cross(p, c); }, kRed); }},
        {"ICONOUP", noEntry},
        {"NOUP", noEntry},
        {"ICOHELPUP", [](P& p) { letter(p, "?", kCyan.darker(110), QRectF(0, 0, 32, 32), 28); }},
        {"COWCOW", cow},
        {"CKATILIM", [](P& p) { stripes(p, false); }},
        {"STKUP", chart},
        {"HTANIUP", tableGrid},
        {"FORMUP", form},
        {"COARITMEUP", arithmetic},
        {"INTERPOLUP", strands},
        {"ARGIRUP", listArrow},
        {"KAPIUP", door},
        {"PRINTERUP", printer},
        {"GREENNOTEPAD", [](P& p) { notepad(p, QColor(190, 240, 180), kGreen.darker(130)); }},
        {"HESMAK", calculator},
        {"AMDONUP", [](P& p) { arrow(p, 180, kBlue); }},
        {"DISKUP", floppy},
        {"PYPYDUP", percent},
        {"GRPUP", blocks},
        {"ICON_NEW", [](P& p) { page(p, QRectF(7, 3, 18, 26)); }},
        {"SPREDIT", [](P& p) { spider(p, kRed); }},
        {"SPREDITD", [](P& p) { spider(p, kGrey); }},
        {"KRVIPTAL", [](P& p) { cross(p, kRed, 2); }},
        {"KRVOK", [](P& p) { check(p, kGreen, 2); }},
        {"KRVOK2D", [](P& p) { check(p, QColor(150, 220, 150)); }},
        {"KRVOK3", [](P& p) { p.fillRect(QRectF(1, 1, 30, 30), QColor(20, 30, 110)); check(p, QColor(60, 220, 80)); }},
        {"SOLAOK", [](P& p) { arrow(p, 180, kGreen, true); }},
        {"SAGAOK", [](P& p) { arrow(p, 0, Qt::black); }},
        {"KRVICO", [](P& p) { logo(p, "TARVO"); }},
        {"KRVICON", [](P& p) { logo(p, "TARVO"); }},
        {"ICOCANCELDISABLED", [](P& p) { shadowed(p, [&](QColor c) { cross(p, c); }, kGrey); }},
        {"A1_FORUMLIB", [](P& p) {
             // A black square with a magenta inset and the text in black across the middle.
             p.fillRect(QRectF(2, 2, 28, 28), Qt::black);
             p.fillRect(QRectF(5, 5, 22, 22), QColor(220, 0, 200));
             letter(p, "Lib", Qt::black, QRectF(2, 2, 28, 28), 11);
         }},
        {"YMEKLE", [](P& p) { page(p, QRectF(3, 5, 18, 24)); plusSign(p, kGreen, QRectF(15, 3, 15, 15)); }},
        {"URTDETAY", [](P& p) { page(p, QRectF(5, 3, 18, 26)); lines(p, QRectF(5, 3, 18, 26), kGrey, 5);
                                 // The magnifier is scaled by 0.8 from (6,6) over the lined sheet.
                                 // Its lens centre (13,13) lands at (16.4,16.4).
                                 p.save(); p.translate(6, 6); p.scale(0.8, 0.8); magnifier(p); p.restore(); }},
        {"IDI_COCPADICON", [](P& p) { notepad(p, Qt::white, kBlue); }},
        {"LOCKEDBITMAP", [](P& p) { padlock(p, true); }},
        {"UNLOCKEDBITMAP", [](P& p) { padlock(p, false); }},
        {"IBM_MAGNIFUP", magnifier},
        {"IBM_CALUP", calendar},
        {"LIGHTBULB", bulb},
        {"EDITCUT", scissors},
        {"EDITCOPY", twoSheets},
        {"EDITPASTE", clipboard},
        {"FILEOPEN", folder},
        {"FILECLOSE", closedFolder},
        {"SAVEAS", [](P& p) { floppy(p); pencil(p); }},
        {"FONTSEL", fontLetters},
        {"ALIGNLEFT", [](P& p) { alignedLines(p, Qt::AlignLeft); }},
        {"ALIGNCENTER", [](P& p) { alignedLines(p, Qt::AlignHCenter); }},
        {"ALIGNRIGHT", [](P& p) { alignedLines(p, Qt::AlignRight); }},
        {"RECFIRST", [](P& p) { recordStep(p, false, true); }},
        {"RECPREV", [](P& p) { recordStep(p, false, false); }},
        {"RECNEXT", [](P& p) { recordStep(p, true, false); }},
        {"RECLAST", [](P& p) { recordStep(p, true, true); }},
        {"KRVTOD", tipOfDay},
    };
    return m;
}

// The image whose motif a variant repeats, and how it changes it.
enum class Variant { Up, Down, Disabled };
// Maps a pressed or disabled image name to the up image whose motif it reuses and reports which
// case through v. Any other name is its own base, with v set to Up. The pairs are listed one by
// one because the suffixes vary (DOWN, DN, DISABLE, DISABLED).
QString baseOf(const QString& name, Variant& v) {
    static const std::map<QString, QString> down = {
        {"ICOOKDOWN", "ICOOKUP"},       {"ICOCANCELDOWN", "ICOCANCELUP"}, {"ICONODOWN", "ICONOUP"},
        {"ICOHELPDOWN", "ICOHELPUP"},   {"BMMUHTDOWN", "BMMUHT"},         {"RUNRUNDOWN", "RUNRUN"},
        {"COPKUTUDOWN", "COPKUTUUP"},   {"COWCOWDOWN", "COWCOW"},         {"CKATILIMDOWN", "CKATILIM"},
        {"STKDOWN", "STKUP"},           {"HTANIDOWN", "HTANIUP"},         {"FORMDOWN", "FORMUP"},
        {"COARITMEDOWN", "COARITMEUP"}, {"INTERPOLDOWN", "INTERPOLUP"},   {"ARGIRDOWN", "ARGIRUP"},
        {"KAPIDOWN", "KAPIUP"},         {"PRINTERDOWN", "PRINTERUP"},     {"GREENNOTEPADDOWN", "GREENNOTEPAD"},
        {"HESMAKDOWN", "HESMAK"},       {"HEPSECDOWN", "HEPSECUP"},       {"HEPKALDOWN", "HEPKALUP"},
        {"MEKOANALDOWN", "MEKOANAL"},   {"BENZHMODOWN", "BENZHMOUP"},     {"RAPORALDOWN", "RAPORALUP"},
        {"AMDONDOWN", "AMDONUP"},       {"NODOWN", "NOUP"},               {"DISKDOWN", "DISKUP"},
        {"PYPYDDOWN", "PYPYDUP"},       {"GRPDOWN", "GRPUP"},             {"GRUPBELIRDOWN", "GRUPBELIRUP"},
        {"YMEKLEDOWN", "YMEKLE"},       {"URTDETAYDOWN", "URTDETAY"},     {"IBM_MAGNIFDN", "IBM_MAGNIFUP"},
        {"IBM_CALDN", "IBM_CALUP"},
    };
    static const std::map<QString, QString> disabled = {
        {"ICOOKDISABLED", "ICOOKUP"},     {"ICONODISABLED", "ICONOUP"},   {"ICOHELPDISABLED", "ICOHELPUP"},
        {"RUNRUNDISABLE", "RUNRUN"},      {"COPKUTUDISABLE", "COPKUTUUP"}, {"COWCOWDISABLE", "COWCOW"},
        {"CKATILIMDISABLE", "CKATILIM"},  {"HTANIDISABLE", "HTANIUP"},    {"ARGIRDISABLED", "ARGIRUP"},
        {"PRINTERDISABLE", "PRINTERUP"},  {"GREENNOTEPADDISABLE", "GREENNOTEPAD"},
        {"HEPSECDISABLE", "HEPSECUP"},    {"HEPKALDISABLE", "HEPKALUP"},  {"NODISABLED", "NOUP"},
        {"DISKDISABLED", "DISKUP"},
    };
    if (auto it = down.find(name); it != down.end()) { v = Variant::Down; return it->second; }
    if (auto it = disabled.find(name); it != disabled.end()) { v = Variant::Disabled; return it->second; }
    v = Variant::Up;
    return name;
}

QImage draw(const Row& row) {
    const QString name = row.name;
    // Bitmap rows and the splash image have no alpha channel. The other images are ARGB, so pixels
    // the motif does not touch stay transparent.
    QImage img(row.w, row.h, row.kind == Bitmap || name == "SPLASH_BMP" ? QImage::Format_RGB32
                                                                        : QImage::Format_ARGB32);
    img.fill(row.kind == Bitmap ? QColor(192, 192, 192) : QColor(0, 0, 0, 0));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // These two images are drawn at full size. They skip the canvas scaling, the motif lookup and
    // the variant effects.
    if (name == "SPLASH_BMP") { splash(p, row.w, row.h); return img; }
    if (name == "BMPBACK") { paper(p, row.w, row.h); return img; }
    Variant v;
    // 0MAINICON uses the MAINICON0 motif. The substitution happens before baseOf, so it can have
    // no pressed or disabled variant.
    QString base = baseOf(name == "0MAINICON" ? "MAINICON0" : name, v);
    auto it = motifs().find(base);
    // The run stops at the first image without a drawing. Images already saved stay on disk.
    if (it == motifs().end()) {
        std::fprintf(stderr, "no drawing for %s\n", row.name);
        std::exit(1);
    }
    // Fits the 32 canvas to the shorter side and centres it on the longer one. A 48 x 32 image
    // gets s = 1 and a shift of 8 units to the right.
    double s = std::min(row.w, row.h) / 32.0;
    p.translate((row.w - 32 * s) / 2, (row.h - 32 * s) / 2);
    p.scale(s, s);
    // A pressed image moves its motif one canvas unit right and down, on top of being darkened
    // below.
    if (v == Variant::Down) p.translate(1, 1);
    it->second(p);
    p.end();
    // Every pixel with any alpha is darkened by factor 130. On Bitmap rows the grey background is
    // opaque, so it darkens too.
    if (v == Variant::Down) {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                QColor c = img.pixelColor(x, y);
                if (c.alpha()) img.setPixelColor(x, y, c.darker(130));
            }
    } else if (v == Variant::Disabled) {
        // Each pixel becomes the grey 110 + gray/3, which lies between 110 and 195, so the image
        // is flattened toward a mid grey. Its alpha is kept.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                QColor c = img.pixelColor(x, y);
                int g = 110 + qGray(c.rgb()) / 3;
                img.setPixelColor(x, y, QColor(g, g, g, c.alpha()));
            }
    }
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    // A QGuiApplication must exist before QFont and text drawing can be used, so it is created
    // before any image is drawn.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: draw_images OUTPUT_FOLDER\n");
        return 2;
    }
    // The folder is not created here. If it does not exist, the first save fails and the run ends
    // with status 1.
    QDir out(argv[1]);
    for (const Row& row : kRows) {
        QImage img = draw(row);
        // Each image is written as <name>.png, with the format taken from the extension. Status 1
        // means a write failed; status 2 is kept for a missing argument.
        if (!img.save(out.filePath(QString(row.name) + ".png"))) {
            std::fprintf(stderr, "cannot write %s\n", row.name);
            return 1;
        }
    }
    return 0;
}

#pragma once
// The painted shell's MDI background as plain drawing on a QPainter, so that
// it can be drawn into an image and checked without a window: a vertical
// gradient, a bitmap (tiled, centred, stretched or at a point), a title with
// a drop shadow sized to three quarters of the width, and two small text
// lines in the lower corners. Nothing is cached between paints.
#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvo::classlib {

// What the shell's write-only properties set.
struct ShellPaintSettings {
    std::string title;       // 1254 bytes; a CR makes it a block of lines
    std::string copyright1;  // lower left
    std::string copyright2;  // lower right
    QColor colorIni{0, 255, 255};
    QColor colorEnd{0, 0, 0};
    QColor titleTextColor{255, 255, 255};
    QColor titleShadowColor{0, 0, 0};
    QColor copyTextColor{220, 220, 192};
    std::optional<QPoint> titleOffset;
    QPixmap bitmapObject;  // used first when set
    QPixmap fileBitmap;    // loaded from a path
    // x from the left edge, y up from the bottom edge.
    std::optional<QPoint> bitmapPosition;
    // 0 none, 1 tiled, 2 centred, 3 stretched, 4 (or any other) at the position.
    std::uint32_t bitmapStyle = 0;

    const QPixmap* bitmap() const;  // the object, else the file bitmap, else null
};

// One solid row per pixel, each channel S - trunc(y * (S - E) / H) for row
// y = 1..H. A zero-height area paints nothing.
void MDIDRAW_GRADIENT(QPainter& p, QRect client, QColor start, QColor end);
// Styles 2, 3, 4 and any other non-zero style but 1.
void MDIDRAW_CENTREBITMAP(QPainter& p, QRect client, const ShellPaintSettings& s);
// Style 1: tiles from (0, 0), the last column and row reaching past the area.
void MDIDRAW_SHELLBITMAP(QPainter& p, QRect client, const ShellPaintSettings& s);
void MDIDRAW_TITLE(QPainter& p, QRect client, const ShellPaintSettings& s, int logicalDpiY);
void MDIDRAW_COPYTEXT(QPainter& p, QRect client, const ShellPaintSettings& s, int logicalDpiY);
// The whole background, layer by layer.
void paintShellArea(QPainter& p, QRect client, const ShellPaintSettings& s, int logicalDpiY);

// The title font's fitting: divisors from 250, times 1.25 while the measured
// width passes `maxWidth`, giving up (keeping the last font) past 1000.
// `widthAt` measures the title at a font pixel height.
struct TitleFit {
    std::vector<double> divisors;  // every divisor tried, in order
    int pixelHeight = 0;           // of the font kept
};
TitleFit fitTitleFont(int heightBasis, int maxWidth, int logicalDpiY, const std::function<int(int)>& widthAt);
// Font pixel height for a divisor: trunc(dpi * 24 * round2(basis / divisor) / 72).
int titlePixelHeight(int heightBasis, double divisor, int logicalDpiY);

}  // namespace tarvo::classlib

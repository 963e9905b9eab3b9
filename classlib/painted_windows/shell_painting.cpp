#include "classlib/painted_windows/shell_painting.h"

#include <QFont>
#include <QFontMetrics>
#include <cmath>

#include "platform/gui/qtext.h"

namespace tarvo::classlib {

namespace {

// The title's lines: CR LF or a lone CR ends a line.
QString titleText(const std::string& title, bool& multiLine) {
    QString t = gui::toQ(title);
    // Only a CR marks the title as multi-line; a lone LF does not.
    multiLine = t.contains('\r');
    t.replace("\r\n", "\n");
    t.replace('\r', '\n');
    return t;
}

QFont titleFont(int pixelHeight) {
    QFont f("Times New Roman");
    // The pixel size is at least 1, so a tiny area still gives a usable font.
    f.setPixelSize(std::max(1, pixelHeight));
    f.setBold(true);
    f.setItalic(true);
    return f;
}

// The block of a multi-line title laid out in `maxWidth`, one pixel wider
// as it was measured.
QSize titleBlock(const QFontMetrics& m, const QString& text, int maxWidth) {
    const QRect r = m.boundingRect(QRect(0, 0, maxWidth, 0), Qt::AlignHCenter, text);
    return {r.width() + 1, r.height()};
}

}  // namespace

const QPixmap* ShellPaintSettings::bitmap() const {
    if (!bitmapObject.isNull()) return &bitmapObject;
    // A bitmap object wins over the bitmap read from a file when both are set.
    if (!fileBitmap.isNull()) return &fileBitmap;
    return nullptr;
}

void MDIDRAW_GRADIENT(QPainter& p, QRect client, QColor start, QColor end) {
    const int h = client.height();
    const int w = client.width();
    if (h <= 0) return;  // no rows, and no step to divide by
    const int s[3] = {start.red(), start.green(), start.blue()};
    const int e[3] = {end.red(), end.green(), end.blue()};
    double step[3];
    // step is the drop per row, and row y gets the start minus trunc(y * step). From red 200 to
    // 100 over 100 rows, the first row is 199 and the last exactly 100.
    for (int c = 0; c < 3; ++c) step[c] = s[c] == e[c] ? 0.0 : double(s[c] - e[c]) / h;
    for (int y = 1; y <= h; ++y) {
        int ch[3];
        for (int c = 0; c < 3; ++c) ch[c] = std::clamp(s[c] - int(std::trunc(y * step[c])), 0, 255);
        p.fillRect(QRect(client.left(), client.top() + y - 1, w, 1), QColor(ch[0], ch[1], ch[2]));
    }
}

void MDIDRAW_CENTREBITMAP(QPainter& p, QRect client, const ShellPaintSettings& s) {
    const QPixmap* bmp = s.bitmap();
    if (!bmp) return;
    const int bw = bmp->width(), bh = bmp->height();
    const int cw = client.width(), ch = client.height();
    const std::uint32_t style = s.bitmapStyle;
    // Style 3 stretches. Style 2 centres, and stretches when the bitmap is larger than the area in
    // either direction. Other styles use bitmapPosition's x, with y measured up from the bottom
    // edge, or the bottom-left corner without a position. Example: a width of 800 and a bitmap of
    // 200 under style 2 give x = 300.
    bool stretch = style == 3;
    int x = 0, y = 0;
    if (style != 3) {
        if (cw > bw)
            x = style == 2 ? (cw - bw) / 2 : (s.bitmapPosition ? s.bitmapPosition->x() : 0);
        else if (style == 2 && cw < bw)
            stretch = true;
        if (ch > bh)
            y = style == 2 ? (ch - bh) / 2
                           : (s.bitmapPosition ? ch - s.bitmapPosition->y() - bh : ch - bh);
        else if (style == 2 && ch < bh)
            stretch = true;
    }
    // Stretching covers the whole area even when one direction asked for it.
    if (stretch)
        p.drawPixmap(client, *bmp);
    else
        p.drawPixmap(QRect(client.left() + x, client.top() + y, std::min(cw, bw), std::min(ch, bh)), *bmp,
                     QRect(0, 0, std::min(cw, bw), std::min(ch, bh)));
}

void MDIDRAW_SHELLBITMAP(QPainter& p, QRect client, const ShellPaintSettings& s) {
    const QPixmap* bmp = s.bitmap();
    // Zero sizes are excluded before they are used as divisors.
    if (!bmp || bmp->width() <= 0 || bmp->height() <= 0) return;
    const int bw = bmp->width(), bh = bmp->height();
    // Tiles start at the painter's origin, not at the client's corner, and each count runs one
    // past the last whole tile so the right and bottom edges are covered.
    for (int i = 0; i <= (client.left() + client.width()) / bw; ++i)
        for (int j = 0; j <= (client.top() + client.height()) / bh; ++j) p.drawPixmap(i * bw, j * bh, *bmp);
}

int titlePixelHeight(int heightBasis, double divisor, int logicalDpiY) {
    // size is basis / divisor rounded to hundredths: basis 501, divisor 250 and 96 DPI give 2.00
    // and 96 * 24 * 2 / 72 = 64 pixels.
    const double size = std::round(heightBasis / divisor * 100.0) / 100.0;
    return int(logicalDpiY * 24 * size / 72);
}

TitleFit fitTitleFont(int heightBasis, int maxWidth, int logicalDpiY, const std::function<int(int)>& widthAt) {
    TitleFit fit;
    double divisor = 250;
    // The divisors run 250, 312.5, 390.625 and so on, each 1.25 times the last. After the seventh,
    // about 953.7, the next passes 1000, and the loop ends with that height even if it is still
    // wider than maxWidth. divisors records every size tried.
    for (;;) {
        fit.divisors.push_back(divisor);
        fit.pixelHeight = titlePixelHeight(heightBasis, divisor, logicalDpiY);
        if (widthAt(fit.pixelHeight) <= maxWidth) break;
        divisor *= 1.25;
        if (divisor > 1000) break;
    }
    return fit;
}

void MDIDRAW_TITLE(QPainter& p, QRect client, const ShellPaintSettings& s, int logicalDpiY) {
    QRect r = client;
    // The offset moves only the top-left corner, so the title area shrinks toward the
    // bottom-right.
    if (s.titleOffset) r.adjust(s.titleOffset->x(), s.titleOffset->y(), 0, 0);
    // Whole-pixel widths of the original: right - left, here width.
    const int maxW = ((r.width() + 1) * 3) / 4;
    const int basis = r.height() + 1;
    bool multiLine = false;
    const QString text = titleText(s.title, multiLine);
    int flags = Qt::AlignCenter | Qt::TextSingleLine;
    QFont font;
    // With an offset, the size is fixed at divisor 250 and the text wraps from the top-left;
    // without one, it is fitted to three quarters of the width and centred.
    if (s.titleOffset) {
        font = titleFont(titlePixelHeight(basis, 250, logicalDpiY));
        flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    } else {
        const TitleFit fit = fitTitleFont(basis, maxW, logicalDpiY, [&](int px) {
            const QFontMetrics m(titleFont(px));
            return multiLine ? titleBlock(m, text, maxW).width() : m.horizontalAdvance(text);
        });
        font = titleFont(fit.pixelHeight);
        if (multiLine) {
            const int blockH = titleBlock(QFontMetrics(font), text, maxW).height();
            // A multi-line block is centred vertically by hand, then drawn top-aligned in a
            // rectangle of exactly its height.
            r.setTop(r.top() + (r.height() - blockH) / 2);
            r.setHeight(blockH);
            flags = Qt::AlignHCenter | Qt::AlignTop;
        }
    }
    p.save();
    p.setFont(font);
    // The shadow goes first, 3 pixels right and down, so the text covers all of it except that
    // offset.
    p.setPen(s.titleShadowColor);
    p.drawText(r.translated(3, 3), flags, text);
    p.setPen(s.titleTextColor);
    p.drawText(r, flags, text);
    p.restore();
}

void MDIDRAW_COPYTEXT(QPainter& p, QRect client, const ShellPaintSettings& s, int logicalDpiY) {
    QFont font("Arial");
    // Eight points at the given DPI: 96 DPI gives 10 pixels.
    font.setPixelSize(std::max(1, (logicalDpiY * 8) / 72));
    p.save();
    p.setFont(font);
    p.setPen(s.copyTextColor);
    const QFontMetrics m(font);
    auto line = [&](const std::string& text, Qt::Alignment align) {
        if (text.empty()) return;
        const QString t = gui::toQ(text);
        // The height is measured at a fixed 395-pixel width. The text is drawn across the client
        // width less 5-pixel margins, ending 2 pixels above the client's bottom.
        const int h = m.boundingRect(QRect(5, 0, 395, 0), int(align) | Qt::TextWordWrap, t).height();
        const int bottom = client.top() + client.height() - 2;
        const QRect r(QPoint(client.left() + 5, bottom - h), QPoint(client.left() + client.width() - 5 - 1, bottom - 1));
        p.drawText(r, int(align) | Qt::TextWordWrap, t);
    };
    // Both lines end at the same bottom, one aligned left and the other right.
    line(s.copyright1, Qt::AlignLeft);
    line(s.copyright2, Qt::AlignRight);
    p.restore();
}

void paintShellArea(QPainter& p, QRect client, const ShellPaintSettings& s, int logicalDpiY) {
    // Styles 1 and 3 skip the gradient; style 0 paints only the gradient, and any other style
    // paints it behind the centred or positioned bitmap.
    if (s.bitmapStyle != 1 && s.bitmapStyle != 3) MDIDRAW_GRADIENT(p, client, s.colorIni, s.colorEnd);
    if (s.bitmapStyle == 1)
        MDIDRAW_SHELLBITMAP(p, client, s);
    else if (s.bitmapStyle != 0)
        MDIDRAW_CENTREBITMAP(p, client, s);
    if (!s.title.empty()) MDIDRAW_TITLE(p, client, s, logicalDpiY);
    if (!s.copyright1.empty() || !s.copyright2.empty()) MDIDRAW_COPYTEXT(p, client, s, logicalDpiY);
}

}  // namespace tarvo::classlib

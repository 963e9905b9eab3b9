#pragma once
// Dialog units of the program's dialog templates in pixels, as the templates
// are laid out on Windows: a quarter of the dialog font's average character
// width across, an eighth of its line height down. The font is the
// application's, so the program's fixed dialogs grow with it and their
// captions keep room, while the templates' places read as given.
#include <QApplication>
#include <QFontMetrics>
#include <QRect>
#include <QSize>

namespace tarvo::gui {

struct DialogBaseUnits {
    int x;
    int y;
};

inline DialogBaseUnits dialogBaseUnits() {
    const QFontMetrics fm(QApplication::font());
    const int width = fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return {(width / 26 + 1) / 2, fm.height()};
}

inline int dluX(int x) { return x * dialogBaseUnits().x / 4; }
inline int dluY(int y) { return y * dialogBaseUnits().y / 8; }
inline QRect dluRect(int x, int y, int w, int h) { return QRect(dluX(x), dluY(y), dluX(w), dluY(h)); }
inline QSize dluSize(int w, int h) { return QSize(dluX(w), dluY(h)); }

}  // namespace tarvo::gui

#pragma once
// Dialog units of the program's dialog templates ("MS Shell Dlg" 8 points)
// in pixels: a quarter of a 6-pixel average character across, an eighth of
// a 13-pixel line down. The fixed dialogs of the maintenance application
// place their controls with it, so the templates' places read as given.
#include <QRect>
#include <QSize>

namespace tarvo::shell {

inline int dluX(int x) { return x * 6 / 4; }
inline int dluY(int y) { return y * 13 / 8; }
inline QRect dluRect(int x, int y, int w, int h) { return QRect(dluX(x), dluY(y), dluX(w), dluY(h)); }
inline QSize dluSize(int w, int h) { return QSize(dluX(w), dluY(h)); }

}  // namespace tarvo::shell

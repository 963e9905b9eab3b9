#pragma once
// The update dialogs are laid out in dialog units of their 8-point font: a
// quarter of the average character width across, an eighth of the line
// height down.
#include <QRect>

namespace tarvo {

inline QRect dialogUnits(int x, int y, int w, int h) {
    auto px = [](int v) { return v * 6 / 4; };
    auto py = [](int v) { return v * 13 / 8; };
    return QRect(px(x), py(y), px(w), py(h));
}

}  // namespace tarvo

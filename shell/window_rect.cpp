#include "shell/window_rect.h"

#include <algorithm>
#include <cstdlib>

namespace tarvo::shell {

namespace {
// The numeric value of a text: leading blanks, an optional sign and digits;
// anything else reads as 0.
int numberOf(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && v < 1000000) v = v * 10 + (text[i++] - '0');
    return static_cast<int>(negative ? -v : v);
}
}  // namespace

std::optional<QRect> parseScreenPosition(const std::string& value) {
    std::size_t c1 = value.find(',');
    if (c1 == std::string::npos) return std::nullopt;
    std::size_t c2 = value.find(',', c1 + 1);
    if (c2 == std::string::npos) return std::nullopt;
    std::size_t c3 = value.find(',', c2 + 1);
    if (c3 == std::string::npos) return std::nullopt;
    const int left = numberOf(value.substr(0, c1));
    const int top = numberOf(value.substr(c1 + 1, c2 - c1 - 1));
    const int width = numberOf(value.substr(c2 + 1, c3 - c2 - 1));
    const int height = numberOf(value.substr(c3 + 1));
    return QRect(left, top, width, height);
}

std::string formatScreenPosition(const QRect& outer) {
    return std::to_string(std::max(outer.left(), 0)) + "," + std::to_string(std::max(outer.top(), 0)) + "," +
           std::to_string(outer.width()) + "," + std::to_string(outer.height());
}

QRect clampToScreen(const QRect& stored, const QRect& area) {
    const int w = std::clamp(stored.width(), std::min(kMinShellWidth, area.width()), area.width());
    const int h = std::clamp(stored.height(), std::min(kMinShellHeight, area.height()), area.height());
    const int x = std::clamp(stored.left(), area.left(), area.left() + area.width() - w);
    const int y = std::clamp(stored.top(), area.top(), area.top() + area.height() - h);
    return QRect(x, y, w, h);
}

}  // namespace tarvo::shell

#include "shell/pad_geometry.h"

#include <cmath>
#include <cstdlib>

namespace tarvo::shell {

int pageWidthPixels(double dpi) {
    // The device width of the 10-inch line, widened by the factor the ruler
    // has always used so that its page edge stands where the text wraps.
    const double device = kLineWidthTwips * dpi / 1440.0;
    return static_cast<int>(std::lround(device * 1.181019332162));
}

RulerMarks rulerMarks(int stripWidth) {
    RulerMarks m;
    for (int k = 1; 96 * k - 48 < stripWidth; ++k) {
        m.numbers.push_back({96 * k, std::to_string(k)});
        m.bars.push_back({96 * k - 48, "|"});
    }
    return m;
}

int marginInches(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(v) || std::fabs(v) > 1e6) return 0;
    return static_cast<int>(std::trunc(v));
}

Indents marginIndents(const std::string& leftText, const std::string& rightText) {
    const int left = marginInches(leftText);
    const int right = marginInches(rightText);
    return {left * 1440, (10 - right) * 1440};
}

}  // namespace tarvo::shell

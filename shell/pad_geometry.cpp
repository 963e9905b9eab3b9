#include "shell/pad_geometry.h"

#include <cmath>

#include "foundation/numbers.h"
#include "platform/text/number_entry.h"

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

std::optional<int> marginInches(const std::string& number) {
    if (text::decimalsOf(number) > 0) return std::nullopt;
    const double v = numberTextValue(number);
    if (!std::isfinite(v) || std::fabs(v) > 1e6) return std::nullopt;
    return static_cast<int>(v);
}

Indents marginIndents(int leftInches, int rightInches) { return {leftInches * 1440, (10 - rightInches) * 1440}; }

}  // namespace tarvo::shell

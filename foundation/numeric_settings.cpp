#include "foundation/numeric_settings.h"

#include <cmath>

namespace tarvo {

NumericSettings& numericSettings() {
    static NumericSettings s;
    return s;
}

bool floatEqual(double a, double b) { return std::fabs(a - b) < numericSettings().floatDelta; }

ScopedNumericSettings::ScopedNumericSettings(double floatDelta, int digits) : previous_(numericSettings()) {
    numericSettings().floatDelta = floatDelta;
    numericSettings().digits = digits;
}

ScopedNumericSettings::~ScopedNumericSettings() { numericSettings() = previous_; }

}  // namespace tarvo

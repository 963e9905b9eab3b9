#pragma once
// Program-wide numeric settings: the tolerance under which two floating
// values compare equal, and the digits before the point used when a value is
// turned into text without a given width. The solver narrows the tolerance
// for the length of a solve and puts both back afterwards.
namespace tarvo {

struct NumericSettings {
    double floatDelta = 1e-12;
    int digits = 10;
};

NumericSettings& numericSettings();

// Two floating values equal under the current tolerance.
bool floatEqual(double a, double b);

// Sets both settings for its lifetime and puts the previous ones back on
// every way out of the scope.
class ScopedNumericSettings {
public:
    ScopedNumericSettings(double floatDelta, int digits);
    ~ScopedNumericSettings();
    ScopedNumericSettings(const ScopedNumericSettings&) = delete;
    ScopedNumericSettings& operator=(const ScopedNumericSettings&) = delete;

    double previousDelta() const { return previous_.floatDelta; }
    int previousDigits() const { return previous_.digits; }

private:
    NumericSettings previous_;
};

}  // namespace tarvo

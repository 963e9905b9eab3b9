#pragma once
// Number texts and rounding.
//
// Nearly every number of the problem model, the problem file and the
// reference tables is a number text: a decimal number right-aligned in 11
// characters ("     12.500"), "." as the decimal point, and 11 blanks for
// "no value". The normalisers below turn whatever the user typed into such a
// text; the typing filters strip an edit field while the user types.
//
// All functions are free of state and never fail. Texts are 1254 bytes.
#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

// Width of every number text.
inline constexpr int kNumberTextWidth = 11;

// The text of "no value": 11 blanks.
std::string blankNumberText();

// True when the text is empty or holds only blanks (no value).
bool isBlankNumberText(std::string_view text);

// The number a number text spells ("  -12.500" -> -12.5). Leading and
// trailing blanks are ignored, "," counts as "."; reading stops at the first
// character that cannot continue the number. A blank or unreadable text reads
// as 0, so a caller that must tell "no value" from 0 tests for blanks first.
double numberTextValue(std::string_view text);

// `value` rounded half up (MROUND) and written with `decimals` decimals,
// right-aligned in 11 characters. A zero never shows a minus. When the text would be longer than 11 characters the
// decimals are reduced until it fits; when even the integral part does not
// fit the result is 11 blanks.
std::string numberText(double value, int decimals);

// A computed value as its 11-character cell and field keep it, `mark` (a
// broken limit's "*", or nothing) directly before its digits: with
// `decimals` decimals where mark and number fit, else rounded (MROUND) to
// as many fewer as they need ("*366542.4997" at 4 is "*366542.500"), never
// cut. A value whose whole part does not fit even then is not written as
// another number: the text says the bound it passes, ">" and the largest
// whole number that fits beside the mark (">9999999999", "*>999999999"), or
// "<-" and the lowest for a negative value ("<-999999999"). So the window,
// the problem file and its read-back hold one text. A value that is no
// number (not finite) gives the mark alone.
std::string fittedNumberText(double value, int decimals, std::string_view mark = {});

// The number a result text spells ("   *12.500" -> 12.5): a broken limit's
// "*" left out, blanks reading as 0 as numberTextValue reads them. A text
// saying only a bound the value passes (">9999999999", "< 0.000") has none.
std::optional<double> resultTextValue(std::string_view text);

// A positive `value` as numberText writes it with `decimals` decimals when
// that fits in 11 characters with every decimal; a larger one, which would
// lose decimals there, says so: "> " and the largest number that fits
// beside it with the decimals left ("> 999999.99" for 4 decimals). Any
// other value as numberText writes it.
std::string boundedNumberText(double value, int decimals);

// Round half up to n decimals. A fraction that falls short of one half by
// less than 1e-10 still counts as one half, so MROUND(2.675, 2) = 2.68 and
// MROUND(1.005, 2) = 1.01. Negative values round symmetrically:
// MROUND(-v, n) = -MROUND(v, n). Zero comes back as +0.
double MROUND(double value, int n);

// Round half away from zero to n decimals, without tolerance:
// MROUND2(1.005, 2) = 1.0, MROUND2(-2.5, 0) = -3.
double MROUND2(double value, int n);

// True when a and b are equal at n decimals: |a - b|, rounded to n decimals,
// is below 1/10^n.
bool FLOATEQUAL(double a, double b, int n);

// Normalise a typed number to a number text with exactly d decimals; a
// leading minus is kept, any other minus dropped. Digits beyond d are cut,
// nothing is rounded; with d = 0 every point is dropped ("12.5" -> "125").
// No digit and no point gives 11 blanks; a lone minus gives minus zero.
std::string SDAYA(std::string_view text, int d);

// Normalise a typed number that is never negative (every minus is dropped):
// cut to d decimals, round half up (MROUND) to min(d, L) decimals, show L
// decimals. Callers pass (3, 3) for shares, prices and limits,
// (nutrient decimals, 4) for nutrient values and (0, 0) for whole numbers.
std::string SDAYA2(std::string_view text, int d, int L = 4);

// As SDAYA2, but a leading minus stays (a minus elsewhere is dropped).
std::string SDAYA3(std::string_view text, int d, int L = 4);

// The decimals SDAYA2 and SDAYA3 keep of a typed number: d, up to L. A
// typed number with more would be stored cut or rounded: it is refused.
int keptDecimals(int d, int L);

// Typing filter for values that may be negative: the trimmed text keeping
// only "-.,0123456789".
std::string CHGALPHA1(std::string_view text);

// Typing filter for values that are never negative: the trimmed text keeping
// only ".,0123456789".
std::string CHGALPHA2(std::string_view text);

}  // namespace tarvo

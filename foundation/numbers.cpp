#include "foundation/numbers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

namespace tarvo {
namespace {

constexpr double kHalfTolerance = 1e-10;

std::string_view trimBlanks(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

std::string keepOnly(std::string_view s, std::string_view allowed) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (allowed.find(c) != std::string_view::npos) out.push_back(c);
    return out;
}

std::string rightAlign(const std::string& s) {
    if (static_cast<int>(s.size()) >= kNumberTextWidth) return s;
    return std::string(kNumberTextWidth - s.size(), ' ') + s;
}

// 10^n; from the table where it is a double without rounding (as pow gives
// it), through pow elsewhere.
double powerOfTen(int n) {
    static constexpr double exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (n >= 0 && n <= 22) return exact[n];
    return std::pow(10.0, n);
}

// Round half up for value >= 0, with the tolerance for fractions that fall a
// hair short of one half because x * 10^n has no exact binary form.
double roundHalfUpNonNegative(double value, int n) {
    const double p = powerOfTen(n);
    const double x = value * p;
    if (!std::isfinite(x) || p == 0.0) return value;
    double i = 0.0;
    const double f = std::modf(x, &i);
    if (f - 0.5 > 0.0 || std::fabs(f - 0.5) < kHalfTolerance) i += 1.0;
    return i / p;
}

enum class SignRule { Drop, KeepLeading };

// The common steps of the normalisers, up to the text with its decimals
// fixed: trim, "," -> ".", sign rule, character filter, leading zeros,
// decimals cut or padded to d, "0" before a leading point. Empty optional for
// "no value".
std::optional<std::string> normaliseText(std::string_view typed, int d, SignRule sign) {
    if (d < 0) d = 0;
    std::string s(trimBlanks(typed));
    if (s.empty()) return std::nullopt;
    std::replace(s.begin(), s.end(), ',', '.');

    if (sign == SignRule::KeepLeading) {
        const bool leading = s.front() == '-';
        if (s.find('-') != std::string::npos) {
            s.erase(std::remove(s.begin(), s.end(), '-'), s.end());
            if (leading) s.insert(s.begin(), '-');
        }
        s = keepOnly(s, "-.0123456789");
    } else {
        s = keepOnly(s, ".0123456789");
    }
    if (s.empty()) return std::nullopt;

    // A text that starts with a minus keeps its zeros.
    const auto firstNonZero = s.find_first_not_of('0');
    if (firstNonZero == std::string::npos)
        s = "0";
    else
        s.erase(0, firstNonZero);

    if (d > 0) {
        const auto point = s.find('.');
        if (point != std::string::npos) {
            std::string integral = s.substr(0, point);
            std::string fraction = s.substr(point + 1);
            fraction.erase(std::remove(fraction.begin(), fraction.end(), '.'), fraction.end());
            fraction.resize(static_cast<std::size_t>(d), '0');
            s = integral + "." + fraction;
        } else {
            s += "." + std::string(static_cast<std::size_t>(d), '0');
        }
    } else {
        s.erase(std::remove(s.begin(), s.end(), '.'), s.end());
    }

    // A text of points alone spells zero, also when d = 0 removed them all;
    // a lone minus spells minus zero.
    if (s.empty()) s = "0";
    if (s == "-") s = "-0";
    if (s.front() == '.') s.insert(s.begin(), '0');
    if (s.size() >= 2 && s[0] == '-' && s[1] == '.') s.insert(s.begin() + 1, '0');
    return s;
}

// SDAYA2 and SDAYA3 after the common steps: round and show L decimals.
std::string roundedNumberText(std::string_view typed, int d, int L, SignRule sign) {
    if (L < 0) L = 0;
    const auto s = normaliseText(typed, d, sign);
    if (!s) return blankNumberText();
    const int n = std::min(std::max(d, 0), L);
    return numberText(MROUND(numberTextValue(*s), n), L);
}

}  // namespace

std::string blankNumberText() { return std::string(kNumberTextWidth, ' '); }

bool isBlankNumberText(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

double numberTextValue(std::string_view text) {
    std::string s(trimBlanks(text));
    std::replace(s.begin(), s.end(), ',', '.');
    std::size_t start = 0;
    if (!s.empty() && s[0] == '+') start = 1;
    // Only digits and the point start a number: "nan" or "inf" read as 0.
    const std::size_t digitAt = start + (start < s.size() && s[start] == '-' ? 1 : 0);
    if (digitAt >= s.size() || !(std::isdigit(static_cast<unsigned char>(s[digitAt])) || s[digitAt] == '.'))
        return 0.0;
    double v = 0.0;
    const auto r = std::from_chars(s.data() + start, s.data() + s.size(), v, std::chars_format::fixed);
    if (r.ec != std::errc()) return 0.0;
    return v;
}

std::string numberText(double value, int decimals) {
    if (!std::isfinite(value)) return blankNumberText();
    // More than 9 decimals never fit in 11 characters.
    for (int n = std::clamp(decimals, 0, kNumberTextWidth - 2); n >= 0; --n) {
        double v = MROUND(value, n);
        if (v == 0.0) v = 0.0;  // no "-0.000"
        char buf[400];
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, n);
        if (r.ec != std::errc()) continue;
        std::string s(buf, r.ptr);
        if (static_cast<int>(s.size()) <= kNumberTextWidth) return rightAlign(s);
    }
    return blankNumberText();
}

std::string fittedNumberText(double value, int decimals, std::string_view mark) {
    const std::string lead(mark);
    if (!std::isfinite(value)) return rightAlign(lead);
    const int room = kNumberTextWidth - static_cast<int>(lead.size());
    for (int n = std::clamp(decimals, 0, std::max(room - 2, 0)); n >= 0; --n) {
        double v = MROUND(value, n);
        if (v == 0.0) v = 0.0;  // no "-0.000"
        char buf[400];
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, n);
        if (r.ec != std::errc()) continue;
        if (static_cast<int>(r.ptr - buf) <= room) return rightAlign(lead + std::string(buf, r.ptr));
    }
    const std::string sign = value < 0.0 ? "<-" : ">";
    const int nines = std::max(room - static_cast<int>(sign.size()), 1);
    return rightAlign(lead + sign + std::string(static_cast<std::size_t>(nines), '9'));
}

std::optional<double> resultTextValue(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text) {
        if (c == '>' || c == '<') return std::nullopt;
        if (c != '*') s.push_back(c);
    }
    return numberTextValue(s);
}

std::string boundedNumberText(double value, int decimals) {
    const std::string full = numberText(value, decimals);
    const auto point = full.find('.');
    const int shown = point == std::string::npos ? 0 : static_cast<int>(full.size() - point - 1);
    if (!(value > 0.0) || !std::isfinite(value) || (shown == decimals && !isBlankNumberText(full))) return full;
    // The whole digits of the first value that does not fit, and the
    // decimals left beside them after "> " and the point.
    const int whole = kNumberTextWidth - 1 - decimals;
    const int left = std::max(0, kNumberTextWidth - 2 - whole - 1);
    std::string bound = "> " + std::string(static_cast<std::size_t>(whole), '9');
    if (left > 0) bound += "." + std::string(static_cast<std::size_t>(left), '9');
    return rightAlign(bound);
}

double MROUND(double value, int n) {
    if (value == 0.0) return 0.0;
    // Symmetric for negatives, so a value that already has n decimals comes
    // back unchanged whatever its sign.
    const double r = value < 0.0 ? -roundHalfUpNonNegative(-value, n) : roundHalfUpNonNegative(value, n);
    return r == 0.0 ? 0.0 : r;
}

double MROUND2(double value, int n) {
    if (value == 0.0) return 0.0;
    const double p = powerOfTen(n);
    const double x = value * p;
    if (!std::isfinite(x) || p == 0.0) return value;
    const double r = x < 0.0 ? std::ceil(x - 0.5) : std::floor(x + 0.5);
    return r / p;
}

bool FLOATEQUAL(double a, double b, int n) {
    const double e = MROUND(1.0 / std::pow(10.0, n), n);
    const double g = MROUND(std::fabs(a - b), n);
    return g < e;
}

std::string SDAYA(std::string_view text, int d) {
    auto s = normaliseText(text, d, SignRule::KeepLeading);
    if (!s) return blankNumberText();
    // Too long for a number text: give up decimals (cut, as SDAYA never
    // rounds) rather than write past the 11 characters of a cell.
    while (static_cast<int>(s->size()) > kNumberTextWidth) {
        const auto point = s->find('.');
        if (point == std::string::npos) return blankNumberText();
        s->pop_back();
        if (s->size() == point + 1) s->pop_back();
    }
    return rightAlign(*s);
}

std::string SDAYA2(std::string_view text, int d, int L) {
    return roundedNumberText(text, d, L, SignRule::Drop);
}

std::string SDAYA3(std::string_view text, int d, int L) {
    return roundedNumberText(text, d, L, SignRule::KeepLeading);
}

int keptDecimals(int d, int L) { return std::clamp(std::min(d, L), 0, L); }

std::string CHGALPHA1(std::string_view text) { return keepOnly(trimBlanks(text), "-.,0123456789"); }

std::string CHGALPHA2(std::string_view text) { return keepOnly(trimBlanks(text), ".,0123456789"); }

}  // namespace tarvo

/*
 * Builds the fixed-width text cells and the 100-column lines of the reports. Each helper pads with
 * blanks to a width, and each has its own rule for a longer text: right, centre and line keep it
 * whole, while left cuts it. line() ends every row with CR LF.
 */
#include "reports/cells.h"

#include <charconv>
#include <cmath>

#include "foundation/numbers.h"

namespace tarvo::reports {

std::string blanks(std::size_t n) { return std::string(n, ' '); }
std::string repeated(char c, std::size_t n) { return std::string(n, c); }

std::string right(std::string_view text, std::size_t w) {
    // A longer text stays whole, so right("12345", 3) gives "12345" and pushes later cells to the
    // right.
    if (text.size() >= w) return std::string(text);
    return blanks(w - text.size()) + std::string(text);
}

std::string left(std::string_view text, std::size_t w) {
    // Example: left("ABCDEF", 3) gives "ABC", and left("AB", 4) gives "AB" followed by two blanks.
    if (text.size() >= w) return std::string(text.substr(0, w));
    return std::string(text) + blanks(w - text.size());
}

std::string centre(std::string_view text, std::size_t w) {
    if (text.size() >= w) return std::string(text);
    const std::size_t spare = w - text.size();
    // Example: "ab" in 7 leaves 5 spare, so 2 blanks go before the text and 3 after it.
    return blanks(spare / 2) + std::string(text) + blanks(spare - spare / 2);
}

std::string num(double v, std::size_t w, int d) {
    // A NaN or infinite value gives a cell of w blanks.
    if (!std::isfinite(v)) return right("", w);
    double r = MROUND(v, d);
    // The comparison is also true for -0.0, so a small negative that rounds to zero (-0.0004 at 3
    // decimals) is replaced by positive zero.
    if (r == 0.0) r = 0.0;  // no "-0.000"
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, d);
    // A value whose fixed form does not fit the buffer gives a blank cell rather than a partial
    // number.
    if (res.ec != std::errc()) return right("", w);
    return right(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)), w);
}

std::string code(long n) { return right(std::to_string(n), 3); }

std::string trimmed(std::string_view text) {
    const auto b = text.find_first_not_of(' ');
    // Only the ' ' character is trimmed; an empty or all-blank text gives an empty string.
    if (b == std::string_view::npos) return {};
    const auto e = text.find_last_not_of(' ');
    return std::string(text.substr(b, e - b + 1));
}

std::string trimmedRight(std::string_view text) {
    const auto e = text.find_last_not_of(' ');
    if (e == std::string_view::npos) return {};
    return std::string(text.substr(0, e + 1));
}

std::string line(std::string_view content) {
    // A longer line (a deep data folder, a number wider than its cell) is
    // printed whole: a report must not hide what it names.
    if (content.size() >= kLineWidth) return std::string(content) + "\r\n";
    return left(content, kLineWidth) + "\r\n";
}

std::string centredLine(std::string_view text) { return line(centre(text, kLineWidth)); }

std::string blankLine() { return line(""); }

}  // namespace tarvo::reports

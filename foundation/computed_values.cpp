#include "foundation/computed_values.h"

#include <charconv>
#include <cmath>

#include "platform/text/number_entry.h"

namespace tarvo {
namespace {

// `where` without the blanks a name field pads it with.
std::string cellName(const std::string& where) {
    const auto b = where.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return where.substr(b, where.find_last_not_of(' ') - b + 1);
}

// The decimals every matrix and ration cell shows.
constexpr int kCellDecimals = 4;

// `value` written with exactly `decimals` decimals; empty when it has no
// such text (a number of hundreds of digits is wider than any field anyway).
std::string fixedDecimalText(double value, int decimals) {
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) return {};
    return std::string(buf, r.ptr);
}

}  // namespace

ComputedNumber computedNumber(double value, int decimals, int width) {
    ComputedNumber out;
    if (!std::isfinite(value)) return out;
    const int kept = keptDecimals(decimals, kCellDecimals);
    const double shown = MROUND(value, kCellDecimals);
    const double r = MROUND(value, kept);
    // Judged as typing judges the same number: its text at the field's
    // decimals against the field's width.
    const std::string number = fixedDecimalText(r, kept);
    if (number.empty() || text::fieldRefusal(number, width, kept)) return out;
    out.text = SDAYA3(number, kept, kCellDecimals);
    if (r != shown) {
        out.roundedFrom = fixedDecimalText(shown, kCellDecimals);
        out.roundedTo = number;
    }
    return out;
}

std::optional<std::string> ComputedCells::take(const ComputedNumber& number, const std::string& where) {
    const std::string name = cellName(where);
    if (!number.text) {
        notFitting.push_back(name);
        return std::nullopt;
    }
    if (number.rounded())
        rounded.push_back(name + ": " + number.roundedFrom + " rounded to " + number.roundedTo);
    return number.text;
}

std::string ComputedCells::notice() const {
    std::string text;
    auto part = [&text](const char* sentence, const std::vector<std::string>& lines) {
        if (lines.empty()) return;
        if (!text.empty()) text += "\r\n\r\n";
        text += sentence;
        text += "\r\n";
        for (const std::string& line : lines) text += "\r\n" + line;
    };
    part(kResultsNotFitting, notFitting);
    part(kResultsRounded, rounded);
    return text;
}

}  // namespace tarvo

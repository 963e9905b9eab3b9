#include "foundation/computed_values.h"

#include <algorithm>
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

std::string roundingShown(double value, int decimals) {
    const double stored = MROUND(value, decimals);
    // The value written at k decimals is the value rounded once more: from
    // the cell's 4 on, the first k at which that text still rounds to the
    // stored value shows the digits that decide it.
    for (int k = std::max(decimals + 1, kCellDecimals); k <= 17; ++k) {
        const std::string text = fixedDecimalText(value, k);
        if (text.empty()) break;
        if (MROUND(numberTextValue(text), decimals) == stored) return text;
    }
    // Every digit the value holds.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}

ComputedNumber computedNumber(double value, int decimals, text::NumberSign sign, int width) {
    ComputedNumber out;
    out.refusal = ComputedNumber::Refusal::TooWide;
    if (!std::isfinite(value)) return out;
    const int kept = keptDecimals(decimals, kCellDecimals);
    const double shown = MROUND(value, kCellDecimals);
    const double r = MROUND(value, kept);
    // Judged as typing judges the same number: its text at the field's
    // decimals by the field's sign rule and against its width. MROUND gives
    // a zero without a minus, so a result that rounds to 0 is 0.
    const std::string number = fixedDecimalText(r, kept);
    if (number.empty()) return out;
    if (!text::numberEntry(number, sign)) {
        out.refusal = ComputedNumber::Refusal::BelowZero;
        out.refusedValue = number;
        return out;
    }
    if (text::fieldRefusal(number, width, kept)) return out;
    out.refusal = ComputedNumber::Refusal::None;
    out.text = SDAYA3(number, kept, kCellDecimals);
    if (r != shown) {
        out.roundedFrom = roundingShown(value, kept);
        out.roundedTo = number;
    }
    return out;
}

std::optional<std::string> ComputedCells::take(const ComputedNumber& number, const std::string& where) {
    const std::string name = cellName(where);
    if (!number.text) {
        if (number.refusal == ComputedNumber::Refusal::BelowZero)
            belowZero.push_back(name + ": " + number.refusedValue);
        else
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
    part(kResultsBelowZero, belowZero);
    part(kResultsRounded, rounded);
    return text;
}

}  // namespace tarvo

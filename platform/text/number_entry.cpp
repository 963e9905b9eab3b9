#include "platform/text/number_entry.h"

#include <algorithm>

namespace tarvo::text {

std::string_view withoutCellEnd(std::string_view text) {
    if (text.ends_with("\r\n")) return text.substr(0, text.size() - 2);
    if (text.ends_with('\n')) return text.substr(0, text.size() - 1);
    return text;
}

std::optional<std::string> numberEntry(std::string_view text, NumberSign sign) {
    const std::string_view cell = withoutCellEnd(text);
    std::size_t b = 0, e = cell.size();
    while (b < e && cell[b] == ' ') ++b;
    while (e > b && cell[e - 1] == ' ') --e;
    const std::string_view number = cell.substr(b, e - b);
    if (number.empty()) return std::string();  // blanks only: the value is emptied
    std::size_t i = 0;
    if (number[0] == '-') {
        if (sign == NumberSign::Unsigned) return std::nullopt;
        ++i;
    }
    bool digit = false, mark = false;
    for (; i < number.size(); ++i) {
        const char c = number[i];
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if ((c == '.' || c == ',') && !mark) {
            mark = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digit) return std::nullopt;
    return std::string(number);
}

std::string entryRefusal(std::string_view text, NumberSign sign) {
    const std::string_view cell = withoutCellEnd(text);
    std::string out(kIncompatibleEntryText);
    if (cell.find_first_of("\t\r\n") != std::string_view::npos)
        return out + "\r\n\r\n" + kMoreThanOneCellText;
    if (std::count(cell.begin(), cell.end(), '.') + std::count(cell.begin(), cell.end(), ',') > 1)
        return out + "\r\n\r\nA number takes one decimal mark (. or ,) and no thousands marks.";
    if (sign == NumberSign::Unsigned && !numberEntry(text, sign) && numberEntry(text, NumberSign::Signed))
        return out + "\r\n\r\nThis field takes no negative numbers.";
    return out + "\r\n\r\n" + notANumberText(sign);
}

std::string notANumberText(NumberSign sign) {
    return sign == NumberSign::Signed
               ? "This field takes a number only: digits, one decimal mark (. or ,) and a minus before it."
               : "This field takes a number only: digits and one decimal mark (. or ,).";
}

int decimalsOf(std::string_view number) {
    const std::size_t mark = number.find_first_of(".,");
    if (mark == std::string_view::npos) return 0;
    const std::size_t last = number.find_last_not_of('0');
    return last > mark ? static_cast<int>(last - mark) : 0;
}

std::string decimalsRefusal(int decimals) {
    std::string text = std::string(kIncompatibleEntryText) + "\r\n\r\nThis field takes ";
    if (decimals <= 0) return text + "whole numbers only.";
    return text + "at most " + std::to_string(decimals) + (decimals == 1 ? " decimal." : " decimals.");
}

std::string numberAt(std::string_view number, int decimals) {
    if (number.empty()) return std::string();
    const bool minus = number.front() == '-';
    if (minus) number.remove_prefix(1);
    const std::size_t mark = number.find_first_of(".,");
    std::string_view whole = number.substr(0, mark);
    const std::string_view fraction = mark == std::string_view::npos ? std::string_view() : number.substr(mark + 1);
    while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
    std::string out = whole.empty() ? std::string("0") : std::string(whole);
    if (decimals > 0) {
        std::string places(fraction.substr(0, std::min(fraction.size(), static_cast<std::size_t>(decimals))));
        places.resize(static_cast<std::size_t>(decimals), '0');
        out += '.' + places;
    }
    if (minus && out.find_first_not_of("0.") != std::string::npos) out.insert(out.begin(), '-');
    return out;
}

std::string largestNumber(int width, int decimals) {
    if (decimals <= 0) return std::string(static_cast<std::size_t>(std::max(width, 1)), '9');
    const int whole = std::max(width - decimals - 1, 1);
    return std::string(static_cast<std::size_t>(whole), '9') + '.' + std::string(static_cast<std::size_t>(decimals), '9');
}

std::string widthRefusal(int width, int decimals, bool negative) {
    std::string text(kIncompatibleEntryText);
    text += "\r\n\r\nThis field holds numbers ";
    if (negative) text += "from -" + largestNumber(width - 1, decimals) + ' ';
    return text + "up to " + largestNumber(width, decimals) + '.';
}

std::optional<std::string> fieldRefusal(std::string_view number, int width, int decimals) {
    if (number.empty()) return std::nullopt;
    decimals = std::max(decimals, 0);
    if (decimalsOf(number) > decimals) return decimalsRefusal(decimals);
    // Judged on the text, not on a value read from it: a number of hundreds
    // of digits is no value a double holds.
    const std::string written = numberAt(number, decimals);
    if (static_cast<int>(written.size()) > width) return widthRefusal(width, decimals, written.front() == '-');
    return std::nullopt;
}

}  // namespace tarvo::text

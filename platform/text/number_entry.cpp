#include "platform/text/number_entry.h"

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

}  // namespace tarvo::text

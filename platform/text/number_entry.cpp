#include "platform/text/number_entry.h"

namespace tarvo::text {

bool isNumberEntry(std::string_view text, NumberSign sign) {
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    if (b == e) return true;  // blanks only: the cell is emptied
    if (text[b] == '-') {
        if (sign == NumberSign::Unsigned) return false;
        ++b;
    }
    bool digit = false, mark = false;
    for (std::size_t i = b; i < e; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if ((c == '.' || c == ',') && !mark) {
            mark = true;
        } else {
            return false;
        }
    }
    return digit;
}

}  // namespace tarvo::text

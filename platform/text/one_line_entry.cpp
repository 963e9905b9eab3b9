#include "platform/text/one_line_entry.h"

namespace tarvo::text {

std::string_view withoutLineEnd(std::string_view text) {
    if (text.ends_with("\r\n")) return text.substr(0, text.size() - 2);
    if (text.ends_with('\n')) return text.substr(0, text.size() - 1);
    return text;
}

bool holdsLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

bool holdsTab(std::string_view text) { return text.find('\t') != std::string_view::npos; }

}  // namespace tarvo::text

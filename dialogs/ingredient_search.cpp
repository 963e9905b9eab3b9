#include "dialogs/ingredient_search.h"

#include "foundation/text_helpers.h"

namespace tarvo::search {
namespace {

std::string_view rightTrimmed(std::string_view s) {
    const auto end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

std::string_view trimmed(std::string_view s) {
    const auto b = s.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string_view() : rightTrimmed(s.substr(b));
}

}  // namespace

Answer keyAction(const Key& key, bool hasRows, int currentColumn) {
    if (key.kind == Kind::FocusLost) {
        if (key.from != From::Grid && key.toOtherControl) return {Action::Close, false};
        return {};
    }
    if (!hasRows) return {};
    if (key.from == From::Grid) {
        if (key.kind == Kind::Character && key.code > 32 && currentColumn >= 1) return {Action::Open, true};
        return {};
    }
    if (key.from != From::Field) return {};
    if (key.kind == Kind::Character) {
        if (key.code == 13) return {Action::Search, true};
        if (key.code == 27) return {Action::Close, true};
        if (key.code >= 32) return {Action::MarkPending, false};
        return {};  // Backspace and other control characters edit without a new search
    }
    switch (key.code) {
    case KeyUp: return {Action::LineBack, true};
    case KeyDown: return {Action::LineForward, true};
    case KeyPageUp: return {Action::PageBack, true};
    case KeyPageDown: return {Action::PageForward, true};
    default: return {};
    }
}

Outcome find(const std::vector<Row>& rows, Column column, std::string_view text, bool pending, int current) {
    Outcome out;
    out.row = current;
    if (rows.empty()) return out;
    if (!pending) {
        // Nothing typed since the last search: stay, stepping back onto the
        // last row from past the end.
        if (current < 0 || current >= static_cast<int>(rows.size())) {
            out.row = static_cast<int>(rows.size()) - 1;
            return out;  // not found: the sound, and pending again
        }
        out.found = true;
        out.pending = false;
        return out;
    }
    if (column == Column::Logical) {
        const bool wanted = std::string_view("JYT").find(trimmed(text)) != std::string_view::npos;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].checked == wanted) {
                out.row = static_cast<int>(i);
                out.found = true;
                break;
            }
        }
    } else {
        const std::string v = TRUPPERQO(rightTrimmed(text));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::string name = TRUPPERQO(rightTrimmed(rows[i].name));
            if (name.compare(0, v.size(), v) == 0) {
                out.row = static_cast<int>(i);
                out.found = true;
                break;
            }
        }
    }
    out.pending = !out.found;
    return out;
}

}  // namespace tarvo::search

#pragma once
// What a one-line field (a name cell of a grid, a code, a file, type, group
// or combination name typed in a dialog) takes of a typed or pasted text.
//
// A name is one line: the field shows one line, so a line break inside the
// text would be stored where nobody sees it. Such a text is refused whole,
// with a word (paths::tableNameRefusal), never cut at the break. A single
// line end at the very end ("\n" or "\r\n") is the end of one cell copied
// from a spreadsheet, not part of the name: the field drops it before the
// name is judged. A name is one cell too: a tab inside is the edge between
// cells copied side by side ("a<TAB>b" from a spreadsheet's row), which the
// field would keep unseen in the name; such a text is refused whole as well.
// The bytes may be UTF-8 or 1254: line ends and tabs are the same in both.
#include <string_view>

namespace tarvo::text {

// The text without one line end at its end; any other line break stays.
std::string_view withoutLineEnd(std::string_view text);

// Whether the text holds a line break anywhere.
bool holdsLineBreak(std::string_view text);

// Whether the text holds a tab anywhere: more than one cell pasted.
bool holdsTab(std::string_view text);

}  // namespace tarvo::text

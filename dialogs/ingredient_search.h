#pragma once
// The incremental search of the Add Feed Ingredient picker, as plain rules:
// which key does what (the key table) and where a search lands.
//
// Typing a character in the grid opens the search field with that
// character; Enter in the field searches, Escape closes it, the cursor keys
// move the grid while the field keeps the focus. A search compares
// Turkish-upper-cased texts, so "i" finds "İ..." and "ı" finds "I...".
// Enter again with an unchanged text does not look for a further match: the
// search is pending only after a character was typed.
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::search {

// ---- the key table

enum class From { Grid, Field, Button };
enum class Kind { Character, KeyDown, FocusLost };
enum class Action { None, Open, Search, Close, MarkPending, LineBack, LineForward, PageBack, PageForward };

struct Key {
    From from = From::Grid;
    Kind kind = Kind::Character;
    // Character: the character code; KeyDown: the key (the Key* constants).
    int code = 0;
    // FocusLost: the focus went to another control of the dialog (neither
    // the search field nor the search button).
    bool toOtherControl = false;
};
inline constexpr int KeyUp = 38;
inline constexpr int KeyDown = 40;
inline constexpr int KeyPageUp = 33;
inline constexpr int KeyPageDown = 34;

struct Answer {
    Action action = Action::None;
    bool consumed = false;  // the control does not see the key
};

// `hasRows`: the grid has a list with at least one row; `currentColumn`:
// the grid's current column (1-based, 0 for none). Space belongs to the
// check column (it toggles the row), so it opens no search.
Answer keyAction(const Key& key, bool hasRows, int currentColumn);

// ---- the search

struct Row {
    std::string name;      // YMNAME as stored
    bool checked = false;  // CHCK
};
enum class Column { Text, Logical };

struct Outcome {
    int row = -1;          // 0-based row in list order to stand on; -1 past the end
    bool found = false;    // false: the warning sound
    bool pending = true;   // the search pending flag afterwards
};

// `rows` in the list's order, `current` the row the list stands on (-1 past
// the end). A text column searches the names whatever text column is
// current; the logical column searches the check marks, true for a text
// found in "JYT". Without a match the list stays where it was.
Outcome find(const std::vector<Row>& rows, Column column, std::string_view text, bool pending, int current);

}  // namespace tarvo::search

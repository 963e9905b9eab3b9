/*
 * Tests the search logic behind the picker's search field without any widgets. find takes the
 * rows, the column kind, the text, a flag for a character typed since the last search, and the
 * current row. It returns the row to go to, whether it matched, and whether the search stays
 * pending. keyAction maps a key, by its source and kind, to an action and whether the key is
 * consumed, given whether there are rows and which column is current.
 */
#include "dialogs/ingredient_search.h"

#include <gtest/gtest.h>

#include "reference_data.h"

using namespace tarvo::search;

namespace {

// The list as the picker shows it: ordered by Turkish upper case.
std::vector<Row> list() {
    // kSoya is the only row marked true, which the Logical-column searches below rely on.
    return {{"ARPA"}, {pickertest::kIrmik}, {"MISIR"}, {pickertest::kSoya, true},
            {"SOYA YA\xD0I"}, {pickertest::kInceKepek}, {pickertest::kSeker}};
}

TEST(IngredientSearch, FindsByTurkishUpperCasePrefix) {
    struct Case {
        const char* why;
        std::string text;
        int row;
        bool found;
    };
    // Every case starts at row 3. A miss leaves the row there and keeps the search pending, and
    // the text "ARPA ARPA" misses because it is longer than every name.
    const Case cases[] = {
        {"prefix", "so", 3, true},
        {"trailing blanks of the text are dropped", "soya y  ", 4, true},
        {"i is the dotted capital", "i", 5, true},
        {"dotless i is the plain capital", "\xFD", 1, true},
        {"plain I", "I", 1, true},
        {"empty text: the first row", "", 0, true},
        {"longer than every name", "ARPA ARPA", 3, false},
        {"no such name: the list stays", "Z", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Outcome o = find(list(), Column::Text, c.text, true, 3);
        EXPECT_EQ(o.row, c.row);
        EXPECT_EQ(o.found, c.found);
        EXPECT_EQ(o.pending, !c.found);
    }
}

TEST(IngredientSearch, WithoutATypedCharacterEnterDoesNotSearchAgain) {
    // A second Enter (or Enter after Backspace) stays on the found row.
    Outcome o = find(list(), Column::Text, "m", false, 2);
    EXPECT_EQ(o.row, 2);
    EXPECT_TRUE(o.found);
    EXPECT_FALSE(o.pending);
    // Past the end it steps back onto the last row and sounds.
    o = find(list(), Column::Text, "m", false, -1);
    EXPECT_EQ(o.row, 6);
    EXPECT_FALSE(o.found);
    EXPECT_TRUE(o.pending);
    // The check column searches the marks: J, Y, T or nothing mean checked.
    EXPECT_EQ(find(list(), Column::Logical, "T", true, 0).row, 3);
    EXPECT_EQ(find(list(), Column::Logical, "F", true, 3).row, 0);
    // An empty list never finds anything.
    EXPECT_FALSE(find({}, Column::Text, "a", true, -1).found);
}

TEST(IngredientSearch, KeyTable) {
    struct Case {
        const char* why;
        Key key;
        bool rows;
        int column;
        Action action;
        bool consumed;
    };
    // Character codes 13, 27 and 8 are Enter, Escape and Backspace. Column 0 means no current
    // column. MarkPending is not consumed, so the typed character still reaches the field.
    const Case cases[] = {
        {"a letter in the grid opens the search", {From::Grid, Kind::Character, 's'}, true, 3, Action::Open, true},
        {"no rows, no search", {From::Grid, Kind::Character, 's'}, false, 3, Action::None, false},
        {"no current column, no search", {From::Grid, Kind::Character, 's'}, true, 0, Action::None, false},
        {"Space belongs to the check column", {From::Grid, Kind::Character, ' '}, true, 3, Action::None, false},
        {"Enter searches", {From::Field, Kind::Character, 13}, true, 3, Action::Search, true},
        {"Escape closes", {From::Field, Kind::Character, 27}, true, 3, Action::Close, true},
        {"typing marks the search pending", {From::Field, Kind::Character, 'x'}, true, 3, Action::MarkPending, false},
        {"Backspace edits only", {From::Field, Kind::Character, 8}, true, 3, Action::None, false},
        {"Up", {From::Field, Kind::KeyDown, KeyUp}, true, 3, Action::LineBack, true},
        {"Down", {From::Field, Kind::KeyDown, KeyDown}, true, 3, Action::LineForward, true},
        {"Page Up", {From::Field, Kind::KeyDown, KeyPageUp}, true, 3, Action::PageBack, true},
        {"Page Down", {From::Field, Kind::KeyDown, KeyPageDown}, true, 3, Action::PageForward, true},
        {"other keys", {From::Field, Kind::KeyDown, 37}, true, 3, Action::None, false},
        {"focus to another control closes", {From::Button, Kind::FocusLost, 0, true}, true, 3, Action::Close, false},
        {"focus to the button keeps it", {From::Field, Kind::FocusLost, 0, false}, true, 3, Action::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Answer a = keyAction(c.key, c.rows, c.column);
        EXPECT_EQ(a.action, c.action);
        EXPECT_EQ(a.consumed, c.consumed);
    }
}

}  // namespace

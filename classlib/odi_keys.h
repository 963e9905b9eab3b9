#pragma once
// The key rules of ODI_SLE, the typed date and number edit, as pure functions
// of (text, selection, key) -> (text, caret), so they are tested without a
// widget. The date rules and the number rules are two separate sets; they
// share nothing but the shape of their input.
//
// Date text: always ten characters dd.mm.yyyy; the empty date is the mask
// "  .  .    ". Typed digits overwrite in place and are not validated while
// typing; "+"/"D" and "-"/"d" step a day, "M"/"m" a month, "Y"/"y" a year
// (DATE_ADDMONTH, so a missing day gives the empty date), "*" gives today and
// a blank the empty date.
//
// Number text: an optional "-", the integer digits grouped by "," in threes,
// and "." with at most `decimals` digits. Every key rebuilds the text.
#include <QDate>
#include <string>

namespace tarvo::odi {

struct EditState {
    std::string text;
    int selStart = 0;  // 0-based; equal to selEnd for a plain caret
    int selEnd = 0;
};

// A typed character (8 for Backspace), or the Delete key.
struct Key {
    bool deleteKey = false;
    char ch = 0;
};
inline Key typed(char c) { return {false, c}; }
inline Key deleteKey() { return {true, 0}; }

struct NumberSpec {
    int integerLength = 0;  // digits before the point; none are taken while 0
    int decimals = 0;
};

inline constexpr const char* kEmptyDate = "  .  .    ";

// The date moved by n months; the empty date for an empty date and for a day
// the target month lacks (31 April, 29 February in a common year).
QDate DATE_ADDMONTH(const QDate& date, int n);

QDate dateOfText(const std::string& text);  // dd.mm.yyyy; invalid otherwise
std::string textOfDate(const QDate& d);     // the mask for an invalid date

EditState dateKey(const EditState& in, Key key, const QDate& today);
EditState numberKey(const EditState& in, Key key, const NumberSpec& spec);

// The caret conversions between the number text and its digits: backwards
// subtracts the "," among the first `position` characters of `text`;
// forwards adds the "," among the first reference + 1 characters.
int SETPOS(const std::string& text, int position, int reference, bool backwards);

}  // namespace tarvo::odi

#pragma once
// The key rules of the right-aligned number and date field (RIGHTSLE), as
// plain functions of the field's state.
//
// A number field keeps its text a formatted, right-aligned number at every
// key: the text is split at the decimal separator into an integer part and
// a decimal part, the key changes one of them, and the whole is formatted
// again through the field spec. The first key after the field was entered
// (everything selected) replaces the value. Digits go in front of the
// separator while the integer part is typed; the separator key moves past
// it; in the decimals a digit at the first place is inserted and one at a
// later place overwrites from there on.
//
// Two corner cases are decided here: Backspace with the
// caret directly after the separator removes nothing (the caret steps back
// over the separator), and a text without a separator is split as "0" and
// "0" with the caret counted from there, never before the text.
#include <string>
#include <string_view>

namespace tarvo::numkeys {

// The field spec: 'N' number, 'D' date, 0 none; text width; decimals.
struct FieldSpec {
    char type = 0;
    int length = 0;
    int decimals = 0;
};

inline constexpr char kDecimalSep = '.';
inline constexpr char kThousandSep = ',';

// The leading number of a text (blanks first and after a sign are
// skipped); 0 when there is none.
double numberValue(std::string_view text);
// A number in the field's picture: `decimals` decimals, right-aligned in
// `length` characters; stars when it does not fit. A zero has no sign.
std::string transform(const FieldSpec& spec, double value);
// SETFIELD: thousands separators dropped, the leading number times
// `factor`, in the field's picture.
std::string SETFIELD(const FieldSpec& spec, std::string_view text, double factor = 1.0);
// ZEROPAD: the whole part of the value with leading zeros, as wide as the field.
std::string ZEROPAD(const FieldSpec& spec, std::string_view text);

// Key codes of the rules (the key-down codes of the keyboard, or the
// character's own code for a typed character).
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnd = 35;
inline constexpr int kHome = 36;
inline constexpr int kLeft = 37;
inline constexpr int kRight = 39;
inline constexpr int kDelete = 46;

struct Key {
    bool keyDown = false;  // a key-down code; otherwise a typed character
    int code = 0;
};

struct NumberState {
    std::string text;
    int selStart = 0;  // 0-based caret positions
    int selEnd = 0;
    bool allSelected = true;
    bool negativePending = false;
};

struct NumberOutcome {
    NumberState state;  // the new text, caret (selStart == selEnd) and flags
    bool beep = false;  // a digit that did not fit
    bool modified = false;
};

// PROCESSNUM for a number field of `spec`.
NumberOutcome PROCESSNUM(const NumberState& in, const Key& key, const FieldSpec& spec);

// ---- dates: dd/MM/yyyy

// The date text one day later (+1) or earlier (-1); empty when the text is
// no valid date.
std::string stepDate(std::string_view text, int days);
bool isValidDate(std::string_view text);

// FIRSTDAYOFTHEWEEK from the locale's first day (1 Monday ... 7 Sunday):
// Monday 2, Sunday 1, any other day 0.
unsigned firstDayCode(int isoDayOfWeek);

}  // namespace tarvo::numkeys

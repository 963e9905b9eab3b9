/*
 * Turns one key press on a date field or a number field into the new text and caret, with no
 * widget involved. dateKey works on a fixed ten-character dd.mm.yyyy text, overwriting digits in
 * place and never moving the points, and does its date arithmetic through dateOfText,
 * DATE_ADDMONTH and textOfDate. numberKey edits a raw copy, then strips the sign and separators
 * and rebuilds the grouped text from scratch. Both clamp the caller's selection; numberKey always
 * answers a collapsed caret, while dateKey keeps the given selection for the arithmetic keys and
 * for keys it ignores.
 */
#include "classlib/odi_keys.h"

#include <algorithm>

namespace tarvo::odi {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The count is clamped to the text, so a caret past the end counts every separator and a negative
// one counts none.
int commasIn(const std::string& text, int count) {
    count = std::clamp(count, 0, static_cast<int>(text.size()));
    return static_cast<int>(std::count(text.begin(), text.begin() + count, ','));
}

std::string withoutCommas(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), ','), s.end());
    return s;
}

}  // namespace

// Steps one month at a time |n| times, carrying into the year at each wrap, and only at the end
// rebuilds the date with the original day: 31.01.2024 plus one month asks for 31 February, which
// gives an invalid date.
QDate DATE_ADDMONTH(const QDate& date, int n) {
    if (!date.isValid()) return QDate();
    int year = date.year();
    int month = date.month();
    for (int i = 0; i < (n < 0 ? -n : n); ++i) {
        month += n < 0 ? -1 : 1;
        if (month < 1) {
            month = 12;
            --year;
        } else if (month > 12) {
            month = 1;
            ++year;
        }
    }
    return QDate(year, month, date.day());  // invalid when the day is missing
}

QDate dateOfText(const std::string& text) {
    // Only the exact shape dd.mm.yyyy gets through; a partly typed text such as "12.0 .    " fails
    // the digit test and answers an invalid date.
    if (text.size() != 10 || text[2] != '.' || text[5] != '.') return QDate();
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (!isDigit(text[i])) return QDate();
    return QDate(std::stoi(text.substr(6, 4)), std::stoi(text.substr(3, 2)), std::stoi(text.substr(0, 2)));
}

std::string textOfDate(const QDate& d) {
    return d.isValid() ? d.toString("dd.MM.yyyy").toStdString() : std::string(kEmptyDate);
}

EditState dateKey(const EditState& in, Key key, const QDate& today) {
    EditState out = in;
    const std::string mask = kEmptyDate;
    // A text of any other length is replaced by the mask first, so every index below stays within
    // the ten characters.
    if (out.text.size() != 10) out.text = mask;
    int s = std::clamp(std::min(in.selStart, in.selEnd), 0, 10);
    const int f = std::clamp(std::max(in.selStart, in.selEnd), 0, 10);
    auto caret = [&out](int at) {
        out.selStart = out.selEnd = at;
        return out;
    };
    if (key.deleteKey || key.ch == 8) {
        // With a selection, Backspace and Delete only move the caret to its start; the text stays.
        if (s != f) return caret(s);
        if (key.ch == 8) {
            // Backspace steps over a point so it blanks the digit before it: caret 3 in
            // "12.05.2024" blanks index 1, giving "1 .05.2024" with the caret at 1.
            if (s > 0 && out.text[s - 1] == '.') --s;
            if (s > 0) {
                out.text[s - 1] = ' ';
                --s;
            }
            return caret(s);
        }
        // Delete pulls the digits after the caret one place left across the points.
        std::string t = out.text;
        // Removing the character at the caret, padding to eight and re-inserting the points shifts
        // the rest left: caret 0 in "12.05.2024" gives "20.52.024 ". A caret on a point removes
        // only that point, so the text comes back unchanged.
        if (s < 10) t.erase(s, 1);
        t.erase(std::remove(t.begin(), t.end(), '.'), t.end());
        t = (t + "        ").substr(0, 8);
        out.text = t.substr(0, 2) + "." + t.substr(2, 2) + "." + t.substr(4, 4);
        return caret(s);
    }
    const char c = key.ch;
    // shown is invalid for a partly typed text, so the day keys then do nothing, while the month
    // and year keys turn it into the mask.
    const QDate shown = dateOfText(out.text);
    switch (c) {
    case '+': case 'D':
        if (shown.isValid()) out.text = textOfDate(shown.addDays(1));
        return out;
    case '-': case 'd':
        if (shown.isValid()) out.text = textOfDate(shown.addDays(-1));
        return out;
    case 'M': out.text = textOfDate(DATE_ADDMONTH(shown, 1)); return out;
    case 'm': out.text = textOfDate(DATE_ADDMONTH(shown, -1)); return out;
    case 'Y': out.text = textOfDate(DATE_ADDMONTH(shown, 12)); return out;
    case 'y': out.text = textOfDate(DATE_ADDMONTH(shown, -12)); return out;
    case '*': out.text = textOfDate(today); return out;
    case ' ': out.text = mask; return out;
    default: break;
    }
    // Any other character, and a digit with the caret at the end, leaves the text as it was.
    if (!isDigit(c) || s >= 10) return out;
    // A selection is blanked back to the mask before the digit lands at its start.
    for (int i = s; i < f; ++i) out.text[i] = mask[i];
    // A digit typed before a point lands behind it: the points never move.
    if (out.text[s] == '.') ++s;
    out.text[s] = c;
    // After the digit the caret skips any point: typing '5' at caret 1 of "1 .  .    " gives "15.
    // .    " with the caret at 3.
    ++s;
    while (s < 10 && out.text[s] == '.') ++s;
    return caret(s);
}

int SETPOS(const std::string& text, int position, int reference, bool backwards) {
    return backwards ? position - commasIn(text, position) : position + commasIn(text, reference + 1);
}

EditState numberKey(const EditState& in, Key key, const NumberSpec& spec) {
    const std::string before = in.text;
    std::string t = before;
    int s = std::clamp(std::min(in.selStart, in.selEnd), 0, static_cast<int>(t.size()));
    const int f = std::clamp(std::max(in.selStart, in.selEnd), 0, static_cast<int>(t.size()));
    const bool backspace = !key.deleteKey && key.ch == 8;
    if (s != f) {
        t.erase(s, f - s);
    } else if (backspace || key.deleteKey) {
        // Delete shifts the caret one right and then removes the character before it, as Backspace
        // would; at the end of the text nothing is erased and the caret stays. Delete on the comma
        // of "1,234" removes it, and the rebuild below puts it back.
        if (key.deleteKey) ++s;
        if (s > 0) {
            if (s - 1 < static_cast<int>(t.size())) t.erase(s - 1, 1);
            --s;
        }
    }
    // p counts the characters other than commas before the caret in the text as it was before the
    // key; the final caret is derived from it.
    int p = SETPOS(before, s, s, true);
    char c = key.deleteKey ? 0 : key.ch;
    // With decimals, a typed comma is taken as the point.
    if (c == ',' && spec.decimals > 0) c = '.';
    if (c == '-' && (t.empty() || t[0] != '-')) {
        t.insert(t.begin(), '-');
        ++p;
    } else if (c == '+' && !t.empty() && t[0] == '-') {
        t.erase(0, 1);
        if (p > 0) --p;
    } else if (c == ' ') {
        t.clear();
        p = 0;
    } else if (isDigit(c) || (c == '.' && spec.decimals > 0)) {
        // A digit before the minus sign goes behind it.
        if (!t.empty() && t[0] == '-' && s == 0) {
            s = 1;
            p = std::max(p, 0) + 1;
        }
        const bool hasPoint = t.find('.') != std::string::npos;
        // A second point is not inserted; typing '.' then only moves the caret just behind the
        // existing one.
        if (c != '.' || !hasPoint) {
            t.insert(std::min<std::size_t>(s, t.size()), 1, c);
            ++p;
        }
        if (c == '.') {
            s = static_cast<int>(t.find('.')) + 1;
            p = SETPOS(before, s, s, true);
        }
    }

    const bool negative = !t.empty() && t[0] == '-';
    if (negative) t.erase(0, 1);
    const std::size_t point = t.find('.');
    // Commas are dropped and the integer part is cut to its first integerLength digits, so digits
    // past the limit are lost at its right; decimals are cut to the spec's count, and a point with
    // no digits after it stays.
    std::string integer = withoutCommas(point == std::string::npos ? t : t.substr(0, point));
    integer = integer.substr(0, std::max(spec.integerLength, 0));
    std::string decimals;
    if (point != std::string::npos)
        decimals = withoutCommas(t.substr(point + 1)).substr(0, std::max(spec.decimals, 0));
    std::string groups;
    // Groups of three are peeled from the right: "1234567" becomes "1" followed by ",234,567".
    while (integer.size() > 3) {
        groups = "," + integer.substr(integer.size() - 3) + groups;
        integer.erase(integer.size() - 3);
    }
    std::string result = (negative ? "-" : "") + integer + groups;
    if (point != std::string::npos) result += "." + decimals;

    EditState out;
    out.text = result;
    // Turns the digit count back into a text position: "1,234" with the caret at 5 and '5' typed
    // gives p 5 and text "12,345"; one comma lies in its first six characters, so the caret lands
    // at 6, the end.
    const int at = std::clamp(SETPOS(result, p, s, false), 0, static_cast<int>(result.size()));
    out.selStart = out.selEnd = at;
    return out;
}

}  // namespace tarvo::odi

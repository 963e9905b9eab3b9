/*
 * Implements the Value variant's readers, comparisons and conversions, plus the date and number
 * text forms the classes share. kind() is the variant's index, so valType and the comparisons
 * depend on the variant alternatives staying in the order of Kind. A reader that meets another
 * kind returns a reference to one of the namespace-scope empties below, never to a temporary.
 * Dates travel as Julian day numbers, which fromYmd and toYmd convert. dateToText and textToDate
 * re-parse the shared format on every call, so setDateFormat takes effect at the next conversion.
 */
#include "classlib/core/value.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/text/upper.h"

namespace tarvo::classlib {

namespace {
// The readers hand out references to these when the value holds another kind, so they must live
// for the whole program.
const std::string kEmptyText;
const ListRef kNoList;
const CodeBlock kNoBlock;
const Symbol kNoSymbol;
// A function-local static is built on its first call, so code running during other files' static
// initialization still finds the default format.
std::string& formatStore() {
    static std::string format = "dd/mm/yyyy";
    return format;
}
}  // namespace

// Julian day numbers by the usual integer algorithm (proleptic Gregorian).
Date Date::fromYmd(int y, int m, int d) {
    // February is listed with 28 days; the leap day is added below.
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Years outside 1..9999 and impossible months or days give the empty date. Real dates here are
    // far from day 0: year 1, January 1 is day 1721426.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return {};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    int last = kDays[m - 1] + (m == 2 && leap ? 1 : 0);
    if (d > last) return {};
    // The year is shifted to start in March so the leap day falls at its end. Example 2000-01-01:
    // a = 1, yy = 6799, mm = 10, and the sum comes to 2451545.
    int a = (14 - m) / 12;
    int yy = y + 4800 - a;
    int mm = m + 12 * a - 3;
    return Date{d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045};
}

void Date::toYmd(int& y, int& m, int& d) const {
    if (empty()) {
        y = m = d = 0;
        return;
    }
    // Inverse of fromYmd. For day 2451545: a = 2483589, b = 67, c = 36465, dd = 99, e = 306, mm =
    // 10, giving d = 1, m = 1, y = 2000.
    int a = day + 32044;
    int b = (4 * a + 3) / 146097;
    int c = a - 146097 * b / 4;
    int dd = (4 * c + 3) / 1461;
    int e = c - 1461 * dd / 4;
    int mm = (5 * e + 2) / 153;
    d = e - (153 * mm + 2) / 5 + 1;
    // mm counts from March; mm / 10 is 1 only for January and February, which belong to the
    // following calendar year.
    m = mm + 3 - 12 * (mm / 10);
    y = 100 * b + dd - 4800 + mm / 10;
}

int Date::dow() const {
    // Example: day 2451545 (2000-01-01) gives 2451546 % 7 + 1 = 7, a Saturday.
    if (empty()) return 0;
    // Julian day 0 was a Monday; Sunday is 1.
    return int((day + 1) % 7) + 1;
}

// The items move into a new shared object; every copy of the returned Value shares it, so an
// append through one is seen through all.
Value Value::list(ValueList items) { return Value(std::make_shared<ValueList>(std::move(items))); }
Value Value::block(BlockFn fn) { return Value(CodeBlock(std::make_shared<const BlockFn>(std::move(fn)))); }
// The name is upper-cased once here, so Symbol comparison in equals is plain string equality.
Value Value::symbol(std::string_view name) { return Value(Symbol{text::upperAnsi(name)}); }

char Value::valType() const {
    switch (kind()) {
    case Kind::Nil: return 'U';
    case Kind::Whole:
    case Kind::Decimal: return 'N';
    case Kind::DateValue: return 'D';
    case Kind::Text: return 'C';
    case Kind::Logical: return 'L';
    case Kind::List: return 'A';
    case Kind::Block: return 'B';
    case Kind::Name: return 'S';
    case Kind::Server: return 'O';
    }
    // Reached only if kind() falls outside the enum; such a value answers as nil.
    return 'U';
}

double Value::number() const {
    // Whole and decimal numbers both read as double; any other kind reads as 0.
    if (auto* w = std::get_if<std::int64_t>(&v_)) return double(*w);
    if (auto* d = std::get_if<double>(&v_)) return *d;
    return 0;
}
const std::string& Value::text() const {
    auto* t = std::get_if<std::string>(&v_);
    return t ? *t : kEmptyText;
}
Date Value::date() const {
    auto* d = std::get_if<Date>(&v_);
    return d ? *d : Date{};
}
bool Value::logical() const {
    auto* b = std::get_if<bool>(&v_);
    return b && *b;
}
const ListRef& Value::listRef() const {
    auto* l = std::get_if<ListRef>(&v_);
    return l ? *l : kNoList;
}
// Precondition: the value is a list. The assert is active only when NDEBUG is not defined.
ValueList& Value::items() const {
    assert(listRef());
    return *listRef();
}
const CodeBlock& Value::blockRef() const {
    auto* b = std::get_if<CodeBlock>(&v_);
    return b ? *b : kNoBlock;
}
const Symbol& Value::sym() const {
    auto* s = std::get_if<Symbol>(&v_);
    return s ? *s : kNoSymbol;
}
DataServer* Value::server() const {
    auto* s = std::get_if<ServerRef>(&v_);
    return s ? s->server : nullptr;
}

Value Value::call(std::span<const Value> args) const {
    const CodeBlock& b = blockRef();
    // Both the shared pointer and the std::function inside it are checked, because calling an
    // empty std::function throws std::bad_function_call; either gap yields nil.
    if (!b || !*b) return {};
    return (*b)(args);
}

bool equals(const Value& a, const Value& b) {
    // Numbers are tested before kinds, so a whole 2 equals a decimal 2.0 although their kinds
    // differ.
    if (a.isNumber() && b.isNumber()) return a.number() == b.number();
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
    case Value::Kind::Nil: return true;
    case Value::Kind::DateValue: return a.date() == b.date();
    case Value::Kind::Text: {
        const std::string& l = a.text();
        const std::string& r = b.text();
        return l.size() >= r.size() && l.compare(0, r.size(), r) == 0;
    }
    case Value::Kind::Logical: return a.logical() == b.logical();
    // Lists and code blocks are equal only when they are the same shared object, not when their
    // contents match.
    case Value::Kind::List: return a.listRef() == b.listRef();
    case Value::Kind::Block: return a.blockRef() == b.blockRef();
    case Value::Kind::Name: return a.sym() == b.sym();
    case Value::Kind::Server: return a.server() == b.server();
    default: return false;
    }
}

namespace {
// Bytes compare as unsigned, so characters at 0x80 and above sort after ASCII. When one text is a
// prefix of the other, the shorter one sorts first.
int compareText(const std::string& l, const std::string& r) {
    size_t n = std::min(l.size(), r.size());
    for (size_t i = 0; i < n; ++i) {
        auto x = static_cast<unsigned char>(l[i]);
        auto y = static_cast<unsigned char>(r[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return l.size() == r.size() ? 0 : (l.size() < r.size() ? -1 : 1);
}
}  // namespace

bool lessOrEqual(const Value& a, const Value& b) {
    // Equality runs first, so prefix-equal texts count as <=. For example, "ABC" <= "AB" is true
    // even though compareText would put "ABC" after "AB".
    if (equals(a, b)) return true;
    if (a.isNumber() && b.isNumber()) return a.number() < b.number();
    // Nil, lists, blocks, symbols and servers have no order here, so they are <= only when equals
    // already said so.
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
    case Value::Kind::DateValue: return a.date().day < b.date().day;
    case Value::Kind::Text: return compareText(a.text(), b.text()) < 0;
    case Value::Kind::Logical: return !a.logical() && b.logical();
    default: return false;
    }
}

bool lessThan(const Value& a, const Value& b) {
    if (a.isNumber() && b.isNumber()) return a.number() < b.number();
    // Mixed kinds sort by their Kind position: nil before numbers before dates before texts. Whole
    // and decimal values never reach here together.
    if (a.kind() != b.kind()) return int(a.kind()) < int(b.kind());
    switch (a.kind()) {
    case Value::Kind::DateValue: return a.date().day < b.date().day;
    case Value::Kind::Text: return compareText(a.text(), b.text()) < 0;
    case Value::Kind::Logical: return !a.logical() && b.logical();
    case Value::Kind::Name: return a.sym().name < b.sym().name;
    // Nil, lists, blocks and servers never order before one another, so a sort treats each such
    // pair as equivalent.
    default: return false;
    }
}

ListRef copyList(const ListRef& list) {
    // A null list yields a fresh empty list rather than null.
    return list ? std::make_shared<ValueList>(*list) : std::make_shared<ValueList>();
}

const std::string& dateFormat() { return formatStore(); }
void setDateFormat(std::string format) { formatStore() = std::move(format); }

namespace {
// The format's pieces: 'd', 'm', 'y' (four digits) or 'Y' (two digits), or a
// separator character.
struct FormatPiece {
    char what;
    int width;
};
// Example: "dd/mm/yyyy" gives d(2), '/', m(2), '/', y(4), and "dd.mm.yy" gives d, '.', m, '.',
// Y(2). Letters match case-insensitively, and any run of d or m has width 2 whatever its length.
std::vector<FormatPiece> parseFormat(const std::string& f) {
    std::vector<FormatPiece> out;
    for (size_t i = 0; i < f.size();) {
        char c = char(std::tolower(static_cast<unsigned char>(f[i])));
        if (c == 'd' || c == 'm' || c == 'y') {
            size_t j = i;
            while (j < f.size() && std::tolower(static_cast<unsigned char>(f[j])) == c) ++j;
            int w = int(j - i);
            out.push_back({c == 'y' && w < 4 ? 'Y' : c, c == 'y' ? (w < 4 ? 2 : 4) : 2});
            i = j;
        } else {
            out.push_back({f[i], 1});
            ++i;
        }
    }
    return out;
}
}  // namespace

std::string dateToText(Date d) {
    int y, m, dd;
    d.toYmd(y, m, dd);
    std::string out;
    for (const FormatPiece& p : parseFormat(dateFormat())) {
        char buf[8];
        // Only separator pieces map to -1: a d, m or y of either case is lowered and taken as a
        // field, so a separator never carries one of these letters.
        int v = p.what == 'd' ? dd : p.what == 'm' ? m : p.what == 'y' ? y : p.what == 'Y' ? y % 100 : -1;
        if (v < 0) {
            out += p.what;
            continue;
        }
        // The empty date keeps the separators but blanks each field to its width, e.g. "  /  /
        // " for the default format.
        if (d.empty()) {
            out.append(size_t(p.width), ' ');
            continue;
        }
        // Each field is zero-padded to the piece's width: day 5 gives "05", and year 2005 under
        // 'Y' gives "05".
        std::snprintf(buf, sizeof buf, "%0*d", p.width, v);
        out += buf;
    }
    return out;
}

Date textToDate(std::string_view text) {
    int y = 0, m = 0, d = 0;
    size_t i = 0;
    for (const FormatPiece& p : parseFormat(dateFormat())) {
        if (p.what != 'd' && p.what != 'm' && p.what != 'y' && p.what != 'Y') {
            // A separator consumes at most one non-digit character and none when a digit stands
            // there, so "05/03/2024" and "05-03-2024" both read.
            if (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
            continue;
        }
        while (i < text.size() && text[i] == ' ') ++i;
        size_t start = i;
        while (i < text.size() && i - start < size_t(p.width) && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        // A field with no digits makes the whole text unreadable. Text after the last field is
        // ignored.
        if (i == start) return {};
        int v = 0;
        std::from_chars(text.data() + start, text.data() + i, v);
        if (p.what == 'd') d = v;
        else if (p.what == 'm') m = v;
        else if (p.what == 'y') y = v;
        else y = v + (v < 50 ? 2000 : 1900);  // two-digit years: the usual century window
    }
    // fromYmd checks the combination, so "31/02/2024" gives the empty date.
    return Date::fromYmd(y, m, d);
}

std::string dateToDigits(Date d) {
    // Blanks rather than zeros keep the eight-character width for the empty date.
    if (d.empty()) return std::string(8, ' ');
    int y, m, dd;
    d.toYmd(y, m, dd);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, dd);
    return buf;
}

Date digitsToDate(std::string_view t) {
    // Only exactly eight digits are tried, and fromYmd still rejects something like "20240230".
    if (t.size() != 8) return {};
    for (char c : t)
        if (!std::isdigit(static_cast<unsigned char>(c))) return {};
    int y = 0, m = 0, d = 0;
    std::from_chars(t.data(), t.data() + 4, y);
    std::from_chars(t.data() + 4, t.data() + 6, m);
    std::from_chars(t.data() + 6, t.data() + 8, d);
    return Date::fromYmd(y, m, d);
}

double textToNumber(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    bool negative = false;
    // At most one sign is taken. A second sign or a letter ends the number before any digit,
    // giving zero.
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
    size_t start = i;
    while (i < t.size() && (std::isdigit(static_cast<unsigned char>(t[i])) || t[i] == '.')) ++i;
    double v = 0;
    if (i > start) std::from_chars(t.data() + start, t.data() + i, v);
    return negative ? -v : v;
}

std::string numberToText(double value, int length, int decimals) {
    if (length <= 0) return {};
    if (decimals < 0) decimals = 0;
    char buf[128];
    // Example: 3.14159 with length 8 and 2 decimals gives "    3.14"; the width pads but never
    // truncates.
    std::snprintf(buf, sizeof buf, "%*.*f", length, decimals, value);
    std::string s = buf;
    // A too-wide result becomes length asterisks: 12345.6 with length 5 and 2 decimals formats as
    // "12345.60" and returns "*****".
    if (int(s.size()) > length) return std::string(size_t(length), '*');
    return s;
}

}  // namespace tarvo::classlib

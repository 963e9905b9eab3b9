#pragma once
// The loosely typed value that the general classes pass around: nil, a whole
// or decimal number, a date (possibly the empty date), a 1254 text, a
// logical, a list, a code block, a name symbol, or a reference to a data
// server. A table row is a list of such values, one per field.
//
// Lists and code blocks are shared by reference, as callers of the classes
// expect: a server keeps the very list its caller gave it, so the caller sees
// rows appended and reordered. Copying a Value copies the reference.
//
// Equality and less-or-equal follow the platform's ordinary comparisons:
// numbers, dates and logicals by value; a text equals another when it begins
// with the other (the right-hand side's length decides, so "ABC" = "AB" but
// "A" = "AB" is false). Values of different kinds are never equal.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace tarvo::classlib {

class Value;
class DataServer;
using ValueList = std::vector<Value>;
using ListRef = std::shared_ptr<ValueList>;
// A callable with its arguments; a missing argument reads as nil.
using BlockFn = std::function<Value(std::span<const Value>)>;
using CodeBlock = std::shared_ptr<const BlockFn>;

// A date as a Julian day number; 0 is the empty date.
struct Date {
    std::int32_t day = 0;
    bool empty() const { return day == 0; }
    static Date fromYmd(int year, int month, int day);  // empty when not a real date
    void toYmd(int& year, int& month, int& dayOfMonth) const;  // 0,0,0 for the empty date
    int dow() const;  // 1 Sunday .. 7 Saturday, 0 for the empty date
    bool operator==(const Date&) const = default;
};

// A name symbol: the upper-cased name.
struct Symbol {
    std::string name;
    bool operator==(const Symbol&) const = default;
};

// A non-owning reference to a data server (what code blocks are handed).
struct ServerRef {
    DataServer* server = nullptr;
};

class Value {
public:
    enum class Kind { Nil, Whole, Decimal, DateValue, Text, Logical, List, Block, Name, Server };

    Value() = default;
    Value(int v) : v_(std::int64_t(v)) {}
    Value(std::int64_t v) : v_(v) {}
    Value(double v) : v_(v) {}
    Value(Date v) : v_(v) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(bool v) : v_(v) {}
    Value(ListRef v) : v_(std::move(v)) {}
    Value(CodeBlock v) : v_(std::move(v)) {}
    Value(Symbol v) : v_(std::move(v)) {}
    Value(ServerRef v) : v_(v) {}

    static Value list(ValueList items = {});
    static Value block(BlockFn fn);
    static Value symbol(std::string_view name);  // upper-cases (1254 Turkish rules)

    Kind kind() const { return Kind(v_.index()); }
    bool isNil() const { return kind() == Kind::Nil; }
    bool isNumber() const { return kind() == Kind::Whole || kind() == Kind::Decimal; }
    bool isText() const { return kind() == Kind::Text; }
    bool isDate() const { return kind() == Kind::DateValue; }
    bool isLogical() const { return kind() == Kind::Logical; }
    bool isList() const { return kind() == Kind::List; }
    bool isBlock() const { return kind() == Kind::Block; }
    bool isSymbol() const { return kind() == Kind::Name; }

    // The value's type letter: U nil, N number, D date, C text, L logical,
    // A list, B code block, S symbol, O server.
    char valType() const;

    // Readers give the kind's empty value when the value is of another kind.
    double number() const;
    const std::string& text() const;
    Date date() const;
    bool logical() const;
    const ListRef& listRef() const;  // null when not a list
    ValueList& items() const;        // the list's items; asserts a list
    const CodeBlock& blockRef() const;
    const Symbol& sym() const;
    DataServer* server() const;

    // Calls a code block; nil when the value is not one.
    Value call(std::span<const Value> args = {}) const;

    // The platform's '=' (see above) and '<='.
    friend bool equals(const Value& a, const Value& b);
    friend bool lessOrEqual(const Value& a, const Value& b);
    // A strict order for sorting: numbers, dates and logicals by value, texts
    // byte by byte (unsigned); values of different kinds by kind.
    friend bool lessThan(const Value& a, const Value& b);

private:
    std::variant<std::monostate, std::int64_t, double, Date, std::string, bool, ListRef, CodeBlock,
                 Symbol, ServerRef>
        v_;
};

bool equals(const Value& a, const Value& b);
bool lessOrEqual(const Value& a, const Value& b);
bool lessThan(const Value& a, const Value& b);

// A shallow copy of a list (the items, not what they refer to).
ListRef copyList(const ListRef& list);

// --- Text forms shared by the classes -------------------------------------

// The current date format for reading and showing dates: "dd" "mm" "yyyy"
// (or "yy") with any separators. Default "dd/mm/yyyy".
const std::string& dateFormat();
void setDateFormat(std::string format);
std::string dateToText(Date d);                 // blanks in the format's shape for the empty date
Date textToDate(std::string_view text);         // empty date when it does not read
std::string dateToDigits(Date d);               // "yyyymmdd"; eight blanks for the empty date
Date digitsToDate(std::string_view text);       // empty when not eight digits of a real date

// The number at the start of a text (blanks first allowed); 0 when none.
double textToNumber(std::string_view text);
// The number right-aligned in `length` characters with `decimals` decimals;
// asterisks when it does not fit.
std::string numberToText(double value, int length, int decimals);

}  // namespace tarvo::classlib

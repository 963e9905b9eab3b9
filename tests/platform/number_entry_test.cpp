// Which typed or pasted texts a number cell or field takes whole, and as
// which number text.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "platform/text/number_entry.h"

namespace tarvo::text {
namespace {

constexpr const char* kRefused = nullptr;

TEST(NumberEntry, TakesOnlyWhatItStoresAsTheUserReadsIt) {
    struct Case {
        const char* text;
        const char* unsignedField;  // the number text, or kRefused
        const char* signedField;
    };
    const Case cases[] = {
        {"12", "12", "12"},
        {" 12.5 ", "12.5", "12.5"},
        {"12,5", "12,5", "12,5"},  // the comma is the decimal mark of the keyboard
        {"7,75\n", "7,75", "7,75"},
        {".5", ".5", ".5"},
        {"5.", "5.", "5."},
        {"", "", ""},  // empties the value
        {"   ", "", ""},
        {"\n", "", ""},
        {"-5", kRefused, "-5"},
        {"-5\r\n", kRefused, "-5"},
        {"- 5", kRefused, kRefused},
        {"-", kRefused, kRefused},
        {".", kRefused, kRefused},
        {"5-", kRefused, kRefused},
        {"1e15", kRefused, kRefused},   // would have become 115
        {"1e6", kRefused, kRefused},    // would have become 16
        {"12abc34", kRefused, kRefused},  // would have become 1234
        {"1.2.3", kRefused, kRefused},  // would have become 1.23
        {"1,2.3", kRefused, kRefused},
        {"1.234,50", kRefused, kRefused},  // a thousands mark: would have become 1.2345
        {"1.234,50\n", kRefused, kRefused},
        {"2.5\n3.5\n4.5", kRefused, kRefused},  // a pasted column: would have become 2.535
        {"2000\n3000\n", kRefused, kRefused},     // would have become 20003000
        {"7.75\n8.25\n9.5\n", kRefused, kRefused},
        {"2.5\t3.5", kRefused, kRefused},
        {"abc", kRefused, kRefused},  // would have emptied the value
        {"+5", kRefused, kRefused},
        {"1 000", kRefused, kRefused},
        {"\t7", kRefused, kRefused},
        // One line end is a spreadsheet cell's own end; a second is a second cell.
        {"7.75\n", "7.75", "7.75"},
        {"7.75\r\n", "7.75", "7.75"},
        {" 7.75 \n", "7.75", "7.75"},
        {"7.75\n\n", kRefused, kRefused},
        {"7.75\r\n\r\n", kRefused, kRefused},
        {"7.75\r", kRefused, kRefused},
        {"\n7.75", kRefused, kRefused},
    };
    for (const Case& c : cases) {
        const auto u = numberEntry(c.text, NumberSign::Unsigned);
        const auto s = numberEntry(c.text, NumberSign::Signed);
        EXPECT_EQ(u.has_value(), c.unsignedField != kRefused) << '"' << c.text << '"';
        EXPECT_EQ(s.has_value(), c.signedField != kRefused) << '"' << c.text << '"';
        if (u && c.unsignedField) {
            EXPECT_EQ(*u, c.unsignedField) << '"' << c.text << '"';
        }
        if (s && c.signedField) {
            EXPECT_EQ(*s, c.signedField) << '"' << c.text << '"';
        }
    }
}

TEST(NumberEntry, DropsOnlyOneCellEnd) {
    EXPECT_EQ(withoutCellEnd("ab\n"), "ab");
    EXPECT_EQ(withoutCellEnd("ab\r\n"), "ab");
    EXPECT_EQ(withoutCellEnd("ab\n\n"), "ab\n");
    EXPECT_EQ(withoutCellEnd("a\nb"), "a\nb");
    EXPECT_EQ(withoutCellEnd("ab\r"), "ab\r");
    EXPECT_EQ(withoutCellEnd(""), "");
}

// A refusal says why: a paste of more than one cell, a number with its
// thousands marked, and a text that is no number at all, which is told
// what the field takes rather than left to guess.
TEST(NumberEntry, ARefusalSaysWhyInPlainWords) {
    const std::string plain = kIncompatibleEntryText;
    const std::string letters = plain + "\r\n\r\nThis field takes a number only: digits, one decimal mark (. or ,) "
                                        "and a minus before it.";
    const std::string cells = plain + "\r\n\r\nThe text pasted holds more than one cell: paste one cell at a time.";
    const std::string marks = plain + "\r\n\r\nA number takes one decimal mark (. or ,) and no thousands marks.";
    const std::pair<const char*, std::string> cases[] = {
        {"2.5\n3.5\n4.5", cells},  // a column
        {"2.5\t3.5", cells},        // a row
        {"7.75\n\n", cells},        // a cell and an empty one
        {"7.75\r\n8\r\n", cells},
        {"1.250,50", marks},
        {"1,250.50\n", marks},  // one cell, its own line end dropped
        {"1.2.3", marks},
        {"abc", letters},
        {"1e15", letters},
        {"12abc34", letters},
    };
    for (const auto& [text, refusal] : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(numberEntry(text, NumberSign::Signed) && numberEntry(text, NumberSign::Unsigned));
        EXPECT_EQ(entryRefusal(text, NumberSign::Signed), refusal);
    }
}

// A minus where no value is below zero is the one refusal whose reason the
// plain message leaves out: a user who typed a negative price is told why.
TEST(NumberEntry, SaysWhyANegativeNumberIsRefusedWhereNoneIsTaken) {
    const std::string negative = std::string(kIncompatibleEntryText) + "\r\n\r\nThis field takes no negative numbers.";
    const std::string noSign = std::string(kIncompatibleEntryText) +
                               "\r\n\r\nThis field takes a number only: digits and one decimal mark (. or ,).";
    const std::string withSign = std::string(kIncompatibleEntryText) +
                                 "\r\n\r\nThis field takes a number only: digits, one decimal mark (. or ,) and a "
                                 "minus before it.";
    struct Case {
        const char* text;
        NumberSign sign;
        std::string refusal;
    };
    const Case cases[] = {
        {"-0.5", NumberSign::Unsigned, negative},
        {" -12,5\n", NumberSign::Unsigned, negative},
        {"-abc", NumberSign::Unsigned, noSign},  // no number to be negative
        {"-", NumberSign::Unsigned, noSign},
        {"5-", NumberSign::Unsigned, noSign},
        {"1e15", NumberSign::Unsigned, noSign},
        {"5-", NumberSign::Signed, withSign},
        {"-1e15", NumberSign::Signed, withSign},
    };
    for (const Case& c : cases) EXPECT_EQ(entryRefusal(c.text, c.sign), c.refusal) << c.text;
}

// Zeros at the end of the decimals change no value and are not counted.
TEST(NumberEntry, CountsTheDecimalsANumberCarries) {
    const std::pair<const char*, int> cases[] = {
        {"21.125", 3}, {"21,125", 3}, {"0.000123", 6}, {"2500,555", 3}, {"21.1200", 2},
        {"12", 0},     {"12.", 0},    {"12.000", 0},   {".5", 1},       {"-0.1575", 4},
        {"100", 0},    {"", 0},
    };
    for (const auto& [number, decimals] : cases) EXPECT_EQ(decimalsOf(number), decimals) << '"' << number << '"';
}

TEST(NumberEntry, NamesTheDecimalsAFieldTakes) {
    EXPECT_EQ(decimalsRefusal(2), "Incompatible data entry...\r\n\r\nThis field takes at most 2 decimals.");
    EXPECT_EQ(decimalsRefusal(1), "Incompatible data entry...\r\n\r\nThis field takes at most 1 decimal.");
    EXPECT_EQ(decimalsRefusal(0), "Incompatible data entry...\r\n\r\nThis field takes whole numbers only.");
}

// A number is read once and written with its field's decimals: the mark
// typed with no decimal after it is no decimal, so "12.0" in a field that
// keeps none is 12, never 120.
TEST(NumberEntry, WritesANumberWithItsFieldsDecimals) {
    struct Case {
        const char* number;
        int decimals;
        const char* written;
    };
    const Case cases[] = {
        {"12.0", 0, "12"},       {"12,00", 0, "12"},      {"13500.00", 0, "13500"}, {"12.", 0, "12"},
        {"12", 0, "12"},         {"7,5", 2, "7.50"},      {"21.1200", 2, "21.12"},  {".5", 1, "0.5"},
        {"0012.50", 2, "12.50"}, {"000", 0, "0"},         {"-0.0", 1, "0.0"},       {"-12,5", 4, "-12.5000"},
        {"-.5", 1, "-0.5"},      {"12", 3, "12.000"},     {"", 2, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(numberAt(c.number, c.decimals), c.written) << '"' << c.number << '"';
}

// The one rule of decimals and width every number field asks: a number the
// field cannot store as typed is refused whole, the message naming the
// field's decimals or the largest number it holds. The width is judged on
// the digits, so a number of hundreds of digits is refused as well (read
// as a double first, it was 0, or infinity).
TEST(NumberEntry, RefusesWhatItsFieldCannotHoldNamingTheLargestNumber) {
    const std::string wide = "Incompatible data entry...\r\n\r\nThis field holds numbers up to ";
    const std::string digits310 = "1" + std::string(309, '0');
    struct Case {
        std::string number;
        int width, decimals;
        std::optional<std::string> refusal;
    };
    const Case cases[] = {
        {"99999999.99", 11, 2, std::nullopt},
        {"123456789.12", 11, 2, wide + "99999999.99."},  // shown as 123456789.1
        {"12345678.123", 11, 3, wide + "9999999.999."},  // shown as 12345678.12
        {"123456789012", 11, 3, wide + "9999999.999."},  // shown blank
        {"123456789012", 11, 0, wide + "99999999999."},
        {"99999999999", 11, 0, std::nullopt},
        {"13500000", 11, 0, std::nullopt},
        {"13500000.000", 11, 0, std::nullopt},  // zeros after the mark are no decimals
        {"1234567.1234", 11, 4, wide + "999999.9999."},  // was 1234567.123
        {"-123456.7891", 11, 4, "Incompatible data entry...\r\n\r\nThis field holds numbers from -99999.9999 up to "
                                "999999.9999."},  // was -123456.789
        {"-99999.9999", 11, 4, std::nullopt},
        {"0001234567.12", 11, 2, std::nullopt},  // zeros before it are no width
        {digits310, 11, 4, wide + "999999.9999."},
        {digits310 + ".5", 11, 4, wide + "999999.9999."},
        {digits310, 11, 0, wide + "99999999999."},
        {"1000", 3, 0, wide + "999."},
        {"999", 3, 0, std::nullopt},
        {"2.5", 3, 0, decimalsRefusal(0)},  // decimals are judged first
        {digits310 + ".125", 11, 2, decimalsRefusal(2)},
        {"", 3, 0, std::nullopt},  // blanks empty the field
    };
    for (const Case& c : cases) {
        SCOPED_TRACE('"' + c.number.substr(0, 20) + "\" " + std::to_string(c.width) + "/" + std::to_string(c.decimals));
        EXPECT_EQ(fieldRefusal(c.number, c.width, c.decimals), c.refusal);
    }
    EXPECT_EQ(largestNumber(11, 3), "9999999.999");
    EXPECT_EQ(largestNumber(11, 0), "99999999999");
    EXPECT_EQ(largestNumber(6, 0), "999999");
}

}  // namespace
}  // namespace tarvo::text

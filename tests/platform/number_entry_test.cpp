// Which typed or pasted texts a number cell or field takes whole, and as
// which number text.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tarvo::text

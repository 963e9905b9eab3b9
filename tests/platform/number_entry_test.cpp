// Which typed or pasted texts a number cell takes whole.
#include <gtest/gtest.h>

#include "platform/text/number_entry.h"

namespace tarvo::text {
namespace {

TEST(NumberEntry, TakesOnlyWhatItStoresAsTheUserReadsIt) {
    struct Case {
        const char* text;
        bool unsignedCell;
        bool signedCell;
    };
    const Case cases[] = {
        {"12", true, true},
        {" 12.5 ", true, true},
        {"12,5", true, true},  // the comma is the decimal mark of the keyboard
        {".5", true, true},
        {"5.", true, true},
        {"", true, true},  // empties the cell
        {"   ", true, true},
        {"-5", false, true},
        {"- 5", false, false},
        {"-", false, false},
        {".", false, false},
        {"5-", false, false},
        {"1e15", false, false},  // would have become 115
        {"1.2.3", false, false}, // would have become 1.23
        {"1,2.3", false, false},
        {"2.5\n3.5\n4.5", false, false},  // a pasted column: would have become 2.535
        {"2.5\t3.5", false, false},
        {"abc", false, false},  // would have emptied the cell
        {"+5", false, false},
        {"1 000", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isNumberEntry(c.text, NumberSign::Unsigned), c.unsignedCell) << '"' << c.text << '"';
        EXPECT_EQ(isNumberEntry(c.text, NumberSign::Signed), c.signedCell) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace tarvo::text

// Wildcard patterns and the wildcard seek on a CDX-indexed table.
#include <gtest/gtest.h>

#include "classlib/core/filter_block.h"
#include "classlib/core/wild_seek.h"
#include "platform/dbf/table.h"
#include "support/temp_folders.h"

namespace tarvo::classlib {
namespace {

// The cases show WILDPOS returning the 1-based position of the first ? or *, and 0 when there is
// none: in "A*B?" the * is the second character, so 2.
TEST(Wildcards, PositionsAndMatches) {
    struct PosCase {
        const char* pattern;
        int pos;
    };
    for (PosCase c : {PosCase{"AB?C", 3}, {"A*B?", 2}, {"ABC", 0}, {"*X", 1}, {"", 0}})
        EXPECT_EQ(WILDPOS(c.pattern), c.pos) << c.pattern;

    struct MatchCase {
        const char* text;
        const char* pattern;
        bool match;
    };
    // A match must cover the whole text, so trailing blanks count: "SMITH   " fails "SM?TH" but
    // passes "SM?TH*". A * may match nothing ("" ~ "*", "A**B"), while ? needs exactly one
    // character, so "AB" fails "A*?B".
    for (MatchCase c : {MatchCase{"ABC", "AB*C", true}, {"AB", "AB*C", false}, {"ABC", "A?C", true},
                        {"AC", "A?C", false}, {"anything", "*", true}, {"", "*", true}, {"", "?", false},
                        {"ABC", "ABC", true}, {"ABCD", "ABC", false}, {"SMITH   ", "SM?TH", false},
                        {"SMITH   ", "SM?TH*", true}, {"XAYBZ", "*A*B?", true}, {"AB", "A**B", true},
                        {"ACB", "A*?B", true}, {"AB", "A*?B", false}})
        EXPECT_EQ(WILDMATCH(c.text, c.pattern), c.match) << c.text << " ~ " << c.pattern;
}

// Five names go into an 8-wide character field with a CDX index on NAME set as the order, so seeks
// run in the order ADAMS, JONES, SMALL, SMITH, SMYTH.
class WildSeekTable : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = tmp_.path("people.dbf");
        ASSERT_TRUE(dbf::Table::create(path_, {{"NAME", 'C', 8, 0}, {"AGE", 'N', 3, 0}}));
        ASSERT_TRUE(table_.open(path_));
        for (const char* name : {"SMYTH", "JONES", "SMALL", "SMITH", "ADAMS"}) {
            ASSERT_TRUE(table_.append());
            table_.put("NAME", name);
        }
        ASSERT_TRUE(table_.createIndex(tmp_.path("people.cdx"), "NAME", "NAME"));
        ASSERT_TRUE(table_.setOrder("NAME"));
    }
    // The field comes back blank-padded to its width of 8.
    std::string name() { return table_.get("NAME"); }

    test::TempFolders tmp_;
    paths::Path path_;
    dbf::Table table_;
};

TEST_F(WildSeekTable, PaddedKeysLeadingStarAndPlainSeek) {
    EXPECT_EQ(table_.ORDERKEYVAL().size(), 8u);  // padded to the key width

    EXPECT_FALSE(WILDSEEK(table_, Value("SM?TH")));  // the keys carry trailing blanks
    EXPECT_TRUE(WILDSEEK(table_, Value("SM?TH*")));
    EXPECT_EQ(name(), "SMITH   ");  // the first match in index order, not SMYTH
    EXPECT_TRUE(WILDSEEK(table_, Value("SMY*")));
    EXPECT_EQ(name(), "SMYTH   ");

    EXPECT_TRUE(WILDSEEK(table_, Value("*ON*")));  // from the first record in index order
    EXPECT_EQ(name(), "JONES   ");
    EXPECT_TRUE(WILDSEEK(table_, Value("*S*")));
    EXPECT_EQ(name(), "ADAMS   ");

    EXPECT_TRUE(WILDSEEK(table_, Value("SMA")));  // no wildcard: an ordinary seek
    EXPECT_EQ(name(), "SMALL   ");
    // No key starts with the prefix SMX, so the seek leaves the table at end of file.
    EXPECT_FALSE(WILDSEEK(table_, Value("SMX*")));
    EXPECT_TRUE(table_.eof());
    // Leaving the prefix ends the scan on the first key past it.
    EXPECT_FALSE(WILDSEEK(table_, Value("SM*Q")));
    EXPECT_TRUE(table_.eof());
    // After JONES the next key in index order is SMALL, so the failed scan stops on that record
    // instead of at end of file.
    EXPECT_FALSE(WILDSEEK(table_, Value("J*Q")));
    EXPECT_EQ(name(), "SMALL   ");
}

// EVAL passes the held list to the block, so the block's push grows that list from 1 item to 2.
TEST(FilterBlockObject, EvaluatesOnTheVeryServerAndForgetsBoth) {
    auto list = Value::list({Value(1)});
    FILTERBLOCK fb(list, Value::block([](std::span<const Value> a) {
                       a[0].items().push_back(Value(2));  // the same list, not a copy
                       return Value(true);
                   }));
    EXPECT_TRUE(fb.EVAL().logical());
    EXPECT_EQ(list.items().size(), 2u);
    // A second DESTROY is allowed; once it has run, both fields are nil and EVAL yields nil.
    fb.DESTROY();
    fb.DESTROY();
    EXPECT_TRUE(fb.ODB.isNil());
    EXPECT_TRUE(fb.BEXPR.isNil());
    EXPECT_TRUE(fb.EVAL().isNil());
}

}  // namespace
}  // namespace tarvo::classlib

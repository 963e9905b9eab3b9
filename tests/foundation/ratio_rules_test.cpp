#include <gtest/gtest.h>

#include "foundation/ratio_rules.h"

namespace tarvo {
namespace {

using ratios::ISBMOEXIST;

std::vector<ModelRow> rowsOf(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::vector<ModelRow> rows;
    for (const auto& [num, den] : pairs)
        rows.push_back(ratios::newRatioRow(static_cast<long>(rows.size()) + 1, num, den));
    return rows;
}

std::vector<long> codes(const std::vector<ModelRow>& rows) {
    std::vector<long> out;
    for (const ModelRow& r : rows) out.push_back(r.code);
    return out;
}

std::vector<std::string> numerators(const std::vector<ModelRow>& rows) {
    std::vector<std::string> out;
    for (const ModelRow& r : rows) out.push_back(trimBlanks(r.cell(2)));
    return out;
}

TEST(RatioChoices, WeightNeverOfferedAndTheNumeratorNotTwice) {
    const std::vector<std::string> names{"WEIGHT", "DM", "P", "CA"};
    const auto first = ratios::numeratorChoices(names, {"WEIGHT"});
    EXPECT_EQ(first, (std::vector<std::string>{"DM", "P", "CA"}));
    EXPECT_EQ(ratios::denominatorChoices(first, 2), (std::vector<std::string>{"DM", "CA"}));
    // Only an exact WEIGHT is reserved.
    EXPECT_EQ(ratios::numeratorChoices({"WEIGHT ", "weight"}, {"WEIGHT"}),
              (std::vector<std::string>{"WEIGHT ", "weight"}));
    // One nutrient beside WEIGHT leaves nothing to divide by.
    EXPECT_TRUE(ratios::denominatorChoices(ratios::numeratorChoices({"WEIGHT", "P"}, {"WEIGHT"}), 1).empty());
}

TEST(RatioDuplicates, PairsCompareNameByNameInTurkishUpperCase) {
    const std::vector<ModelRow> rows = rowsOf({{"P", "DM"}, {"CA", "P"}, {"lizin", "ME"}});
    struct Case {
        const char* numerator;
        const char* denominator;
        bool exists;
    };
    const Case cases[] = {
        {"P", "DM", true},
        {"  p ", "dm", true},          // trimmed, case does not matter
        {"DM", "P", false},            // the reverse is another ratio
        {"C", "AP", false},            // CA/P is not C/AP although the joined texts agree
        {"CA", "P", true},
        {"L\xDDZ\xDDN", "ME", true},   // i upper-cases to the dotted capital
        {"LIZIN", "ME", false},        // ... not to the plain I
    };
    for (const Case& c : cases)
        EXPECT_EQ(ISBMOEXIST(rows, c.numerator, c.denominator), c.exists) << c.numerator << "/" << c.denominator;
    EXPECT_FALSE(ISBMOEXIST({}, "P", "DM"));
}

TEST(RatioRows, NewRowHoldsPaddedNamesAndBlankValues) {
    const ModelRow r = ratios::newRatioRow(4, " P ", "A NAME LONGER THAN FIFTEEN");
    EXPECT_EQ(r.code, 4);
    ASSERT_EQ(r.cellCount(), kBmoCells);
    EXPECT_EQ(r.cell(2), "P              ");
    EXPECT_EQ(r.cell(3), "A NAME LONGER T");
    for (int c = 4; c <= kBmoCells; ++c) EXPECT_EQ(r.cell(c), std::string(11, ' ')) << c;
}

TEST(RatioRows, ADeletedNutrientTakesItsRatiosAndTheCodesFollowTheRows) {
    std::vector<ModelRow> rows = rowsOf({{"DM", "ME"}, {"P", "DM"}, {"CA", "P"}, {"ME", "CP"}, {"CA", "PP"}});
    EXPECT_EQ(ratios::ratiosNaming(rows, "P"), (std::vector<int>{2, 3}));
    // The name is the nutrient list's: exact, so "p" or "PP" are not it.
    EXPECT_TRUE(ratios::ratiosNaming(rows, "p").empty());
    EXPECT_EQ(ratios::removeRatiosNaming(rows, "P"), 2);
    EXPECT_EQ(numerators(rows), (std::vector<std::string>{"DM", "ME", "CA"}));
    EXPECT_EQ(codes(rows), (std::vector<long>{1, 2, 3}));

    // Rows before the first removed keep their codes, whatever they were.
    std::vector<ModelRow> kept = rowsOf({{"DM", "ME"}, {"CA", "P"}, {"ME", "CP"}});
    kept[0].code = 7;
    EXPECT_EQ(ratios::removeRatiosNaming(kept, "CA"), 1);
    EXPECT_EQ(codes(kept), (std::vector<long>{7, 2}));
    EXPECT_EQ(ratios::removeRatiosNaming(kept, "NONE"), 0);
    EXPECT_EQ(codes(kept), (std::vector<long>{7, 2}));
}

}  // namespace
}  // namespace tarvo

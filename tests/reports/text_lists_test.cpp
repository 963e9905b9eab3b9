#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/text_lists.h"

namespace tarvo::reports {
namespace {

// A line of the list as it stands in the file: padded to 100 columns, CR LF.
std::string L(const std::string& s) { return s + std::string(100 - s.size(), ' ') + "\r\n"; }

// The lines of a list without their CR LF; a form feed stays at the front
// of the line it precedes.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (true) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            if (at < text.size()) out.push_back(text.substr(at));
            break;
        }
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

std::string rtrim(std::string s) { return s.erase(s.find_last_not_of(' ') + 1); }

const std::string kHead =
    L("          TARVO_Lun S 2.7E FEED MATERIAL PRICES") + L("") +
    L("      NO  FEED MATERIAL NAME              PRICE") +
    L("     ---------------------------------------------");
const std::string kFoot = L("     ---------------------------------------------") +
                          L("                          <>");

TEST(PriceList, AnEmptyReferenceMatrixGivesTitleHeadingDashesAndTheEndMark) {
    EXPECT_EQ(priceListText({}), kHead + kFoot);
}

TEST(PriceList, RowsUseTheirOwnWidthsAndAWidePriceStaysWhole) {
    const std::vector<PriceListRow> rows = {
        {7, "MISIR                         ", "      1.250"},
        {123, "SOYA K\xDESPES\xDD", "12345678.90"},  // 11 characters: wider than the column
        {8, "BLANK PRICE", "           "},
    };
    const std::string expected = kHead +
                                 L("       7  MISIR                              1.250") +
                                 // "123" centred in 5 leans left.
                                 L("      123 SOYA K\xDESPES\xDD" + std::string(19, ' ') + "12345678.90") +
                                 L("       8  BLANK PRICE                             ") + kFoot;
    EXPECT_EQ(priceListText(rows), expected);
}

std::vector<std::string> names(const char* prefix, int n) {
    std::vector<std::string> v;
    for (int i = 1; i <= n; ++i) v.push_back(prefix + std::to_string(i));
    return v;
}

std::vector<std::vector<std::string>> matrix(int rows, int cols) {
    std::vector<std::vector<std::string>> m;
    for (int r = 1; r <= rows; ++r) {
        std::vector<std::string> row;
        for (int c = 1; c <= cols; ++c) row.push_back("     " + std::to_string(r) + "." + std::to_string(c) + "00");
        m.push_back(row);
    }
    return m;
}

TEST(ActiveMatrixList, SixIngredientsMakeOneBlockNamedAfterTheProblemFile) {
    const std::string text = activeMatrixText(names("YM", 6), {"PROTEIN", "ENERGY"}, matrix(2, 6), "FEED1");
    const std::string title(31, ' ');
    const std::string expected =
        L("") + L(title + "TARVO_Lun S 2.7E ACTIVE MATRIX REPORT") + L("") +
        L("  FEED1.VQD MATRIX" + std::string(57, ' ') + "Page  1.1") + L("") +
        L("  Nutrient                YM1         YM2         YM3         YM4         YM5         YM6") +
        L("  PROTEIN               1.100       1.200       1.300       1.400       1.500       1.600") +
        L("  ENERGY                2.100       2.200       2.300       2.400       2.500       2.600") + "\f";
    EXPECT_EQ(text, expected);
}

TEST(ActiveMatrixList, TheSeventhIngredientStandsAloneInBlockTwo) {
    const std::string text = activeMatrixText(names("YM", 7), {"PROTEIN"}, matrix(1, 7), "FEED1");
    const std::vector<std::string> l = lines(text);
    ASSERT_EQ(l.size(), 13u);
    // Block 2 begins on a new page without title and without nutrient names.
    EXPECT_EQ(l[7], "\f" + std::string(100, ' '));
    EXPECT_EQ(rtrim(l[8]), std::string(75, ' ') + "Page  2.1");
    EXPECT_EQ(rtrim(l[9]), "");
    EXPECT_EQ(l[10], "          YM7" + std::string(87, ' '));
    // The rows of later blocks stand one column right of their headings.
    EXPECT_EQ(l[11], std::string(9, ' ') + "1.700" + std::string(86, ' '));
    EXPECT_EQ(l[12], "\f");
}

TEST(ActiveMatrixList, SixtyNutrientsFillPageOneWith53RowsAndPageTwoWithSeven) {
    const std::vector<std::string> nutrients = names("N", 60);
    const std::vector<std::string> l = lines(activeMatrixText({"YM1"}, nutrients, matrix(60, 1), "P"));
    // Page 1: blank, title, blank, page line, blank, headings, 53 rows.
    // Page 2: form feed and blank, page line, blank, blank instead of headings.
    ASSERT_EQ(l.size(), 6u + 53u + 4u + 7u + 1u);  // and the closing form feed
    EXPECT_EQ(rtrim(l[58]), "  N53                  53.100");
    EXPECT_EQ(l[59], "\f" + std::string(100, ' '));
    EXPECT_EQ(rtrim(l[60]), std::string(75, ' ') + "Page  1.2");
    EXPECT_EQ(rtrim(l[61]), "");
    EXPECT_EQ(rtrim(l[62]), "");  // no headings on later pages
    EXPECT_EQ(rtrim(l[63]), "  N54                  54.100");
    EXPECT_EQ(rtrim(l[69]), "  N60                  60.100");
}

TEST(ActiveMatrixList, NoIngredientsGiveAnEmptyList) {
    EXPECT_EQ(activeMatrixText({}, {"PROTEIN"}, {}, "P"), "");
}

}  // namespace
}  // namespace tarvo::reports

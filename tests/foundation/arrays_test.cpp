#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/arrays.h"

using namespace tarvo;
using Rows = std::vector<std::vector<std::string>>;

TEST(Arrays, MaxAndMinTakeTheFirstOfEquals) {
    EXPECT_EQ(AMAX(std::vector<double>{3, 7, 7, 2}), 2);
    EXPECT_EQ(AMIN(std::vector<double>{3, 1, 5, 1}), 2);
    EXPECT_EQ(AMAX(std::vector<double>{}), 0);
    EXPECT_EQ(AMIN(std::vector<double>{}), 0);
    EXPECT_EQ(AMIN(std::vector<double>{9}), 1);
    EXPECT_EQ(AMAX(std::vector<double>{-4, -1, -1e-12}), 3);
    EXPECT_EQ(AMIN(std::vector<double>{2, 2, 2}), 1);
    EXPECT_EQ(AMAX(std::vector<std::string>{"b", "c", "a"}), 2);
}

TEST(Arrays, Dimensions) {
    EXPECT_EQ(ADIMENS(Rows(5, std::vector<std::string>(12))), (std::vector<int>{5, 12}));
    EXPECT_EQ(ADIMENS(std::vector<std::string>(7)), (std::vector<int>{7}));
    EXPECT_EQ(ADIMENS(Rows{{}}), (std::vector<int>{1, 0}));
    EXPECT_EQ(ADIMENS(std::vector<double>{}), std::vector<int>{});
    EXPECT_EQ(ADIMENS(std::vector<std::vector<int>>{{1, 2, 3}, {4}}), (std::vector<int>{2, 3}));
    EXPECT_EQ(ADIMENS(std::optional<Rows>{}), std::vector<int>{});
    EXPECT_EQ(ADIMENS(std::optional<Rows>{Rows{{"a", "b"}}}), (std::vector<int>{1, 2}));
    using Cube = std::vector<std::vector<std::vector<int>>>;
    EXPECT_EQ(ADIMENS(Cube{{{1, 2}}, {}}), (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(ADIMENS(Cube{{}}), (std::vector<int>{1, 0}));
    EXPECT_EQ(ADIMENS_OLD(std::vector<std::vector<int>>{{1, 2, 3}, {4}}), (std::vector<int>{2, 3}));
}

TEST(Arrays, KillCopiesWithoutOneElement) {
    const std::vector<std::string> list{"a", "b", "c"};
    EXPECT_EQ(AKILL(list, 2), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(AKILL(list, 1), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(AKILL(list, 3), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(list.size(), 3u);
    // Outside the list nothing is removed.
    EXPECT_EQ(AKILL(list, 0), list);
    EXPECT_EQ(AKILL(list, 4), list);
    EXPECT_TRUE(AKILL(std::vector<int>{}, 1).empty());
}

TEST(Arrays, ClonesAreIndependent) {
    const Rows original{{"a", "b"}, {"c"}};
    for (auto clone : {ACLONEEX(original), ACLONEEX2(original)}) {
        EXPECT_EQ(clone, original);
        clone[0][1] = "x";
        clone[1].push_back("d");
        EXPECT_EQ(original, (Rows{{"a", "b"}, {"c"}}));
    }
}

TEST(Arrays, TextSearches) {
    const std::vector<std::string> names{"CORN MEAL", "CORN", "BARLEY", "corn"};
    struct Case {
        const char* value;
        int start;
        int count;
        int prefix;  // ASCAN
        int exact;   // ASCANEXACT
    };
    const Case cases[] = {
        {"CORN", 1, -1, 1, 2},   {"CORN MEAL", 1, -1, 1, 1}, {"BAR", 1, -1, 3, 0},    {"corn", 1, -1, 4, 4},
        {"", 1, -1, 1, 0},       {"WHEAT", 1, -1, 0, 0},     {"CORN", 2, -1, 2, 2},   {"CORN", 3, -1, 0, 0},
        {"CORN MEALS", 1, -1, 0, 0}, {"CORN", 1, 1, 1, 0},   {"BARLEY", 1, 2, 0, 0},  {"BARLEY", 9, -1, 0, 0},
        {"BARLEY", 0, -1, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " start=" + std::to_string(c.start) + " count=" + std::to_string(c.count));
        EXPECT_EQ(ASCAN(names, c.value, c.start, c.count), c.prefix);
        EXPECT_EQ(ASCANEXACT(names, c.value, c.start, c.count), c.exact);
    }
    EXPECT_EQ(ASCANEXACT(std::vector<std::string>{}, ""), 0);
    EXPECT_EQ(ASCAN(std::vector<std::string>{}, ""), 0);
}

TEST(Arrays, NumberSearches) {
    const std::vector<double> costs{0.0, 1.0, 0.5, 1.0};
    EXPECT_EQ(ASCAN(costs, 1.0), 2);
    EXPECT_EQ(ASCAN(costs, 1.0, 3), 4);  // resumes behind the previous hit
    EXPECT_EQ(ASCAN(costs, 1.0, 5), 0);
    EXPECT_EQ(ASCANEXACT(costs, 0.5), 3);
    EXPECT_EQ(ASCAN(costs, 0.25), 0);
    EXPECT_EQ(ASCAN(costs, 1.0 + 1e-12), 0);
    EXPECT_EQ(ASCAN(std::vector<int>{4, 5, 6}, 6), 3);
    EXPECT_EQ(ASCANEXACT(std::vector<bool>{true, false, true}, false), 2);
}

TEST(Arrays, RowSearchesOneColumn) {
    const Rows rows{{"001", "CORN MEAL"}, {"002", "CORN"}, {"003"}, {"004", "BARLEY"}};
    EXPECT_EQ(ASCANEXACT(rows, 2, "CORN"), 2);
    EXPECT_EQ(ASCAN(rows, 2, "CORN"), 1);
    EXPECT_EQ(ASCAN(rows, 2, "CORN", 2), 2);
    EXPECT_EQ(ASCANEXACT(rows, 2, "BARLEY"), 4);
    EXPECT_EQ(ASCAN(rows, 2, ""), 1);
    EXPECT_EQ(ASCANEXACT(rows, 1, "003"), 3);
    // A row without the cell never matches, not even the empty text.
    EXPECT_EQ(ASCAN(rows, 2, "", 3), 4);
    EXPECT_EQ(ASCANEXACT(rows, 3, ""), 0);
    EXPECT_EQ(ASCANEXACT(rows, 0, "001"), 0);
}

TEST(Arrays, SearchWithATest) {
    const std::vector<std::string> prices{"      1.000", "           ", "      2.000", ""};
    const auto blank = [](const std::string& t) { return t.find_first_not_of(' ') == std::string::npos; };
    EXPECT_EQ(ASCAN(prices, blank), 2);
    EXPECT_EQ(ASCAN(prices, blank, 3), 4);
    const std::vector<bool> stock{true, true, false};
    EXPECT_EQ(ASCAN(stock, [](bool inStock) { return !inStock; }), 3);
    EXPECT_EQ(ASCAN(std::vector<double>{1, 2}, [](double v) { return v > 5; }), 0);
}

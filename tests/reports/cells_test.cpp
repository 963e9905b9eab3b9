// The cell formatter every report line and export row is made with.
#include "reports/cells.h"

#include <gtest/gtest.h>

using namespace tarvo::reports;

TEST(ReportCells, NumbersRoundHalfUpAndAreNeverCut) {
    const struct {
        double v;
        std::size_t w;
        int d;
        const char* text;
    } cases[] = {
        {4.5, 11, 3, "      4.500"},
        {2.675, 11, 2, "       2.68"},    // half up, as MROUND, despite the binary value
        {-0.0004, 11, 3, "      0.000"},  // a zero shows no minus
        {-0.5, 11, 3, "     -0.500"},
        {12345678.9, 10, 2, "12345678.90"},  // wider than its cell: written in full
        {600.0, 10, 2, "    600.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(num(c.v, c.w, c.d), c.text) << c.v;
}

TEST(ReportCells, TextsAlignCentreAndCut) {
    EXPECT_EQ(centre("Name", 25), "          Name           ");  // the odd blank on the right
    EXPECT_EQ(centre("Shadow***", 11), " Shadow*** ");
    EXPECT_EQ(centre("Calculated!!", 11), "Calculated!!");  // longer: kept whole
    EXPECT_EQ(left("Corn, yellow, ground, No.2 USA", 25), "Corn, yellow, ground, No.");
    EXPECT_EQ(right("< 0.000", 11), "    < 0.000");
    EXPECT_EQ(code(7), "  7");
    EXPECT_EQ(code(1234), "1234");
    EXPECT_EQ(line("ab"), "ab" + std::string(98, ' ') + "\r\n");
    // A longer line is kept whole: it may name a deep folder.
    EXPECT_EQ(line(std::string(120, 'x')), std::string(120, 'x') + "\r\n");
}

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/numbers.h"

using namespace tarvo;

namespace {

// Every normaliser result is exactly 11 characters, right-aligned; the cases
// give it without its leading blanks ("" stands for 11 blanks).
std::string unpadded(const std::string& numberText) {
    EXPECT_EQ(numberText.size(), 11u) << "[" << numberText << "]";
    const auto first = numberText.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : numberText.substr(first);
}

enum class Fn { Sdaya, Sdaya2, Sdaya3 };

struct NormaliseCase {
    Fn fn;
    const char* typed;
    int d;
    int L;  // -1: the default
    const char* expected;
};

std::string run(const NormaliseCase& c) {
    switch (c.fn) {
        case Fn::Sdaya: return SDAYA(c.typed, c.d);
        case Fn::Sdaya2: return c.L < 0 ? SDAYA2(c.typed, c.d) : SDAYA2(c.typed, c.d, c.L);
        case Fn::Sdaya3: return c.L < 0 ? SDAYA3(c.typed, c.d) : SDAYA3(c.typed, c.d, c.L);
    }
    return {};
}

}  // namespace

TEST(NumberTexts, Normalisers) {
    const NormaliseCase cases[] = {
        {Fn::Sdaya2, "12,5", 3, 3, "12.500"},
        {Fn::Sdaya2, "abc", 3, 3, ""},
        {Fn::Sdaya2, "", 3, 3, ""},
        {Fn::Sdaya2, "     ", 3, 3, ""},
        {Fn::Sdaya2, "-5", 3, 3, "5.000"},
        {Fn::Sdaya3, "-5", 4, 4, "-5.0000"},
        {Fn::Sdaya3, "5-", 4, 4, "5.0000"},
        {Fn::Sdaya3, "2-3", 4, 4, "23.0000"},
        {Fn::Sdaya3, " -5", 4, 4, "-5.0000"},
        {Fn::Sdaya3, "--5", 4, 4, "-5.0000"},
        // Digits beyond d are cut, not rounded; rounding only when d > L.
        {Fn::Sdaya, "1.23456", 3, -1, "1.234"},
        {Fn::Sdaya2, "1.23456", 3, 3, "1.234"},
        {Fn::Sdaya2, "1.23456", 6, 4, "1.2346"},
        {Fn::Sdaya2, "0.0005", 4, 3, "0.001"},
        {Fn::Sdaya2, "2.675", 3, 2, "2.68"},
        {Fn::Sdaya2, "12.5", 3, -1, "12.5000"},
        // d = 0 drops every point.
        {Fn::Sdaya2, "12.5", 0, 0, "125"},
        {Fn::Sdaya, "12.5", 0, -1, "125"},
        {Fn::Sdaya2, "1.000", 0, 0, "1000"},
        {Fn::Sdaya2, "000", 3, 3, "0.000"},
        {Fn::Sdaya2, "007.5", 3, 3, "7.500"},
        {Fn::Sdaya2, ".5", 3, 3, "0.500"},
        {Fn::Sdaya3, "-.5", 4, 4, "-0.5000"},
        {Fn::Sdaya, "-.5", 2, -1, "-0.50"},
        {Fn::Sdaya, "1.2.3", 2, -1, "1.23"},
        {Fn::Sdaya, " 12,5 kg", 3, -1, "12.500"},
        {Fn::Sdaya, "kg-5", 3, -1, "5.000"},
        // Zero: SDAYA keeps the typed minus, the rounding normalisers do not.
        {Fn::Sdaya3, "-0", 4, 4, "0.0000"},
        {Fn::Sdaya, "-0", 3, -1, "-0.000"},
        {Fn::Sdaya, "-05", 2, -1, "-05.00"},
        // Lone points and minus signs.
        {Fn::Sdaya2, ".", 3, 3, "0.000"},
        {Fn::Sdaya2, "..", 3, 3, "0.000"},
        {Fn::Sdaya, ".", 0, -1, "0"},
        {Fn::Sdaya2, ".", 0, 0, "0"},
        {Fn::Sdaya, "-", 3, -1, "-0.000"},
        {Fn::Sdaya, "-", 0, -1, "-0"},
        {Fn::Sdaya3, "-", 4, 4, "0.0000"},
        {Fn::Sdaya2, "-", 3, 3, ""},
        // Negative values round symmetrically and keep what has n decimals.
        {Fn::Sdaya3, "-0.0003", 4, 4, "-0.0003"},
        {Fn::Sdaya3, "-1.23456", 6, 4, "-1.2346"},
        {Fn::Sdaya3, "-0.00005", 5, 4, "-0.0001"},
        {Fn::Sdaya3, "-0.00004", 5, 4, "0.0000"},
        {Fn::Sdaya3, "-2.675", 3, 2, "-2.68"},
        // Never more than 11 characters: decimals give way, then the value.
        {Fn::Sdaya2, "1234567", 3, 3, "1234567.000"},
        {Fn::Sdaya2, "12345678", 3, 3, "12345678.00"},
        {Fn::Sdaya2, "123456789012", 0, 0, ""},
        {Fn::Sdaya, "1234567.8901", 4, -1, "1234567.890"},
        {Fn::Sdaya, "123456789012", 2, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("typed [") + c.typed + "] d=" + std::to_string(c.d) + " L=" + std::to_string(c.L) +
                     " fn=" + std::to_string(static_cast<int>(c.fn)));
        EXPECT_EQ(unpadded(run(c)), c.expected);
    }
}

TEST(NumberTexts, TypingFilters) {
    EXPECT_EQ(CHGALPHA2(" -12,5a "), "12,5");
    EXPECT_EQ(CHGALPHA1(" -12,5a "), "-12,5");
    EXPECT_EQ(CHGALPHA1(""), "");
    EXPECT_EQ(CHGALPHA2("   "), "");
    EXPECT_EQ(CHGALPHA1("1 2.3-x"), "12.3-");
}

TEST(NumberTexts, ReadingAndWriting) {
    const std::pair<const char*, double> reads[] = {
        {"    -12.500", -12.5}, {"           ", 0.0}, {"", 0.0},   {"12,5", 12.5}, {".5", 0.5},
        {"abc", 0.0},          {"nan", 0.0},          {"-", 0.0},  {"+3", 3.0},    {"7kg", 7.0},
    };
    for (const auto& [text, value] : reads) EXPECT_DOUBLE_EQ(numberTextValue(text), value) << "[" << text << "]";

    EXPECT_TRUE(isBlankNumberText(""));
    EXPECT_TRUE(isBlankNumberText(blankNumberText()));
    EXPECT_FALSE(isBlankNumberText("      0.000"));
    EXPECT_EQ(blankNumberText(), std::string(11, ' '));

    EXPECT_EQ(numberText(2.675, 2), "       2.68");
    EXPECT_EQ(numberText(-0.0, 3), "      0.000");
    EXPECT_EQ(numberText(-0.0004, 3), "      0.000");
    EXPECT_EQ(numberText(-12.5, 4), "   -12.5000");
    EXPECT_EQ(numberText(1.0, 0), "          1");
    EXPECT_EQ(numberText(0.5, 500), "0.500000000");
    EXPECT_EQ(numberText(1e300, 3), blankNumberText());
}

// A price that keeps its decimals is written as numberText writes it; one
// too large for its cell says so instead of losing decimals unseen (a
// shadow price of 1428496.2 showed as "1428496.200", its fourth decimal
// gone).
TEST(NumberText, PriceTooLargeForItsCellShowsABound) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {999999.9999, 4, "999999.9999"}, {1428496.2, 4, "> 999999.99"}, {999999.99996, 4, "> 999999.99"},
        {12.5, 4, "12.5000"},            {11.3333, 3, "11.333"},        {12345678.5, 3, "> 9999999.9"},
        {1e300, 4, "> 999999.99"},       {-12.5, 4, "-12.5000"},        {0.0, 4, "0.0000"},
    };
    for (const auto& c : cases) EXPECT_EQ(unpadded(boundedNumberText(c.value, c.decimals)), c.text) << c.value;
}

// A computed result fits its 11-character cell with the mark of its broken
// limit: rounded to as few fewer decimals as it needs, never cut (a cut
// "*366542.4997" read "*366542.499"); a value whose whole part cannot fit
// says the bound it passes rather than become another number or blanks.
TEST(NumberText, ComputedResultFitsItsCellWithItsMark) {
    const struct {
        double value;
        int decimals;
        const char* mark;
        const char* text;
    } cases[] = {
        {12.3456, 4, "", "12.3456"},              {12.3456, 4, "*", "*12.3456"},  // normal results unchanged
        {100.0, 3, "*", "*100.000"},              {-0.0004, 3, "", "0.000"},
        {366542.4997, 4, "", "366542.4997"},      {366542.4997, 4, "*", "*366542.500"},
        {2345678.988, 4, "*", "*2345678.99"},     {9999999.9999, 4, "*", "*10000000.0"},  // the carry adds a digit
        {99999999999.0, 4, "", "99999999999"},    {99999999998.0, 4, "*", "*>999999999"},
        {-9999999998.0, 4, "*", "*<-99999999"},   {-9999999999.0, 3, "", "-9999999999"},
        {1e17, 3, "", ">9999999999"},             {-1e17, 3, "", "<-999999999"},
        {std::nan(""), 3, "*", "*"},              {std::nan(""), 3, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(unpadded(fittedNumberText(c.value, c.decimals, c.mark)), c.text) << c.value << " " << c.mark;

    // Read back: the mark left out; a bound is no number.
    EXPECT_EQ(resultTextValue("*366542.500"), 366542.5);
    EXPECT_EQ(resultTextValue("  -12.5000"), -12.5);
    EXPECT_EQ(resultTextValue(blankNumberText()), 0.0);
    EXPECT_EQ(resultTextValue("*>999999999"), std::nullopt);
    EXPECT_EQ(resultTextValue("<-999999999"), std::nullopt);
}

TEST(Rounding, MroundHalfUpWithTolerance) {
    struct Case {
        double value;
        int n;
        double expected;
    };
    const Case cases[] = {
        {2.675, 2, 2.68},   {1.005, 2, 1.01},     {0.125, 2, 0.13},    {2.4999, 0, 2.0},
        {2.5, 0, 3.0},      {0.0, 3, 0.0},        {1.23456, 4, 1.2346}, {1.23454, 4, 1.2345},
        {-0.0003, 4, -0.0003}, {-2.675, 2, -2.68}, {-2.5, 0, -3.0},    {-1.23454, 4, -1.2345},
        {0.1 + 0.2, 10, 0.3}, {123.456, 0, 123.0},
    };
    for (const auto& c : cases) EXPECT_EQ(MROUND(c.value, c.n), c.expected) << c.value << " n=" << c.n;
    EXPECT_FALSE(std::signbit(MROUND(-0.00001, 4)));
}

TEST(Rounding, MroundKeepsValuesThatHaveTheirDecimals) {
    for (int k = -20000; k <= 20000; ++k) {
        const double v = k / 10000.0;
        ASSERT_EQ(MROUND(v, 4), v) << v;
        const double w = k / 1000.0;
        ASSERT_EQ(MROUND(w, 3), w) << w;
    }
}

TEST(Rounding, Mround2HalfAwayFromZero) {
    struct Case {
        double value;
        int n;
        double expected;
    };
    const Case cases[] = {
        {1.005, 2, 1.0}, {0.125, 2, 0.13}, {-2.5, 0, -3.0}, {2.5, 0, 3.0},
        {-2.4, 0, -2.0}, {0.0, 5, 0.0},    {-1.25, 1, -1.3}, {1.25, 1, 1.3},
    };
    for (const auto& c : cases) EXPECT_EQ(MROUND2(c.value, c.n), c.expected) << c.value << " n=" << c.n;
}

TEST(Rounding, FloatEqual) {
    struct Case {
        double a, b;
        int n;
        bool equal;
    };
    const Case cases[] = {
        {1.00004, 1.0, 4, true}, {1.0001, 1.0, 4, false}, {1.0, 1.00004, 4, true},
        {2.0, 2.0, 0, true},     {2.4, 2.0, 0, true},     {2.5, 2.0, 0, false},
        {-1.00004, -1.0, 4, true}, {0.1 + 0.2, 0.3, 10, true},
    };
    for (const auto& c : cases) EXPECT_EQ(FLOATEQUAL(c.a, c.b, c.n), c.equal) << c.a << " " << c.b << " n=" << c.n;
}

// The filter reader: what it accepts, what it refuses, and what texts mean.
#include <gtest/gtest.h>

#include "classlib/core/filter_expression.h"

namespace tarvo::classlib {
namespace {

// NAME "ABC  ", QTY 2.5, OK true, WHEN 31/01/2024.
std::optional<Value> bind(std::string_view name) {
    if (name == "NAME" || name == "name") return Value("ABC  ");
    if (name == "QTY") return Value(2.5);
    if (name == "OK") return Value(true);
    if (name == "WHEN") return Value(Date::fromYmd(2024, 1, 31));
    return std::nullopt;
}

// `term` written `n` times, `joint` between each two: nested signs, sums
// and chains of any depth.
std::string chainOfTerms(const std::string& term, int n, const std::string& joint = "") {
    std::string text;
    for (int i = 0; i < n; ++i) {
        if (i > 0) text += joint;
        text += term;
    }
    return text;
}

// A text and what it reads as on the row above.
struct ReadCase {
    std::string text;
    int want;  // 1 true, 0 false, -1 nil, -2 refused
};

void expectReads(const ReadCase& c) {
    SCOPED_TRACE(c.text.substr(0, 60));
    std::optional<FilterExpression> e = FilterExpression::parse(c.text);
    if (c.want == -2) {
        EXPECT_FALSE(e);
        return;
    }
    ASSERT_TRUE(e);
    Value v = e->evaluate(bind);
    if (c.want < 0) EXPECT_TRUE(v.isNil());
    else EXPECT_TRUE(v.isLogical() && v.logical() == (c.want == 1));
}

TEST(FilterReader, TableOfTexts) {
    const ReadCase cases[] = {
        {"NAME = \"AB\"", 1},            // the platform's prefix equality
        {"NAME == \"AB\"", 0},           // exact
        {"NAME == 'ABC  '", 1},
        {"\"AB\" = NAME", 0},            // the right-hand side's length decides
        {"QTY > 2 .and. QTY < 3", 1},
        {"QTY >= 2.5 .AND. .NOT. OK", 0},
        {"QTY = 1 .OR. OK", 1},
        {"!OK .OR. QTY*2 = 5", 1},
        {"-QTY + 3 = 0.5", 1},
        {"(QTY - 0.5) / 2 = 1", 1},
        {"QTY <> 2.5", 0},
        {"QTY # 3", 1},
        {"\"BC\" $ NAME", 1},
        {"NAME + \"X\" = \"ABC  X\"", 1},
        {".T. .AND. .F.", 0},
        {"QTY > \"2\"", -1},             // kinds that do not go together
        {"MISSING = 1", -1},             // a name the row does not have
        {"QTY / 0 = 1", -1},
        {"name = 'A'", 1},               // names as written reach the binder
    };
    for (const ReadCase& c : cases) expectReads(c);
}

TEST(FilterReader, TextsOutsideTheLanguageDoNotParse) {
    for (const char* text : {"", "   ", "NAME =", "= 1", "QTY > 2 .AND.", "(QTY > 2", "QTY > 2)", "\"open",
                             "1.2.3 = 1", "QTY > 2 extra", "system(\"rm -rf x\")", "NAME := 1", "&macro", "{|| .T.}"})
        EXPECT_FALSE(FilterExpression::parse(text)) << text;
    // Deeper than the thousand levels that are read.
    std::string deep(1001, '(');
    EXPECT_FALSE(FilterExpression::parse(deep + "1" + std::string(1001, ')') + " = 1"));
}

// A thousand levels of each kind are read and mean what they say: nested
// parentheses, .NOT.s and minus signs in a row, terms of a sum; one more is
// refused. A number no double can hold is refused, not read as another.
TEST(FilterReader, AThousandLevelsOfEachKindAreRead) {
    const ReadCase cases[] = {
        {chainOfTerms("(", 1000) + "QTY" + chainOfTerms(")", 1000) + " = 2.5", 1},
        {chainOfTerms("(", 1000) + "QTY = 2.5" + chainOfTerms(")", 1000), 1},
        {chainOfTerms(".NOT. ", 1000) + "OK", 1},
        {chainOfTerms(".NOT. ", 999) + "OK", 0},
        {chainOfTerms(".NOT. ", 1001) + "OK", -2},
        {chainOfTerms("!", 1000) + "OK", 1},
        // A comparison over minus signs: the comparison is a level too.
        {chainOfTerms("-", 998) + "QTY = 2.5", 1},
        {chainOfTerms("-", 999) + "QTY = -2.5", 1},
        {chainOfTerms("-", 1000) + "QTY = 2.5", -2},
        {chainOfTerms("1", 1000, " + ") + " = 1000", 1},
        {chainOfTerms("1", 1002, " + ") + " = 1002", -2},
        {std::string(400, '9') + " > 1", -2},
        {"QTY < " + std::string(300, '9'), 1},
        {"QTY < 0." + std::string(400, '0') + "1", -2},
        {"QTY = 1 = 1", -2},                   // a comparison of a comparison
        {"(QTY = 2.5) = .T.", 1},
        {"QTY = .NOT. OK", -2},                // .NOT. stands before a comparison only
        {".NOT. QTY = 3 .AND. OK", 1},
        {"QTY > 2 .AND. (OK .OR. QTY > 3) .AND. NAME = 'A'", 1},
    };
    for (const ReadCase& c : cases) expectReads(c);
}

TEST(FilterReader, LongChainsAreReadOrRefusedWithoutExhaustingTheStack) {
    // Thirty thousand terms: chains of .AND. and .OR. are read and mean what
    // they say; a chain of arithmetic that deep is refused as unreadable.
    constexpr int kTerms = 30000;
    const ReadCase cases[] = {
        {chainOfTerms("QTY > 2", kTerms, " .AND. "), 1},
        {chainOfTerms("QTY > 2", kTerms, " .AND. ") + " .AND. .F.", 0},
        {chainOfTerms("QTY > 3", kTerms, " .OR. "), 0},
        {chainOfTerms("QTY > 3", kTerms, " .OR. ") + " .OR. OK", 1},
        {chainOfTerms("OK", kTerms, " .AND. ") + " .AND. QTY", -1},
        {chainOfTerms("(QTY > 2 .OR. OK)", kTerms, " .AND. "), 1},
        {chainOfTerms("QTY", kTerms, " + ") + " > 0", -2},
        {chainOfTerms(".NOT. ", 5000) + "OK", -2},
    };
    for (const ReadCase& c : cases) expectReads(c);
}

}  // namespace
}  // namespace tarvo::classlib

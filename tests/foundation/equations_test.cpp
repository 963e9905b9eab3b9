/*
 * Checks that equation text is parsed and evaluated to an 11-character result or a typed error,
 * both through the test binder and through the form binder. `run` turns one table row into a call
 * to `evaluateEquation` with the chosen binder. The other tests cover the reference listing from
 * `GETFOMULDAT`, an `Equation` parsed once and evaluated again as bound values change, the nesting
 * limit, and two random checks. One check compares evaluation with a directly computed expression
 * tree from `Gen`; the other feeds arbitrary text and requires either a finite value or an error
 * with a message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "foundation/equations.h"
#include "foundation/numbers.h"

using namespace tarvo;

namespace {

using E = EquationError;

// Chooses which binder `run` builds for a case: `testBinder` over reference rows, or `formBinder`
// over a name lookup.
enum class Bind { Test, Form };

struct EvalCase {
    const char* text;
    Bind bind;
    // Test binder: the DATA of the listed rows in order. Form binder: name=value pairs.
    std::vector<std::string> values;
    const char* expected;  // 11-character result text; empty when an error is expected
    // Defaults to `None`, so a case that should succeed leaves the field out and `expected` holds
    // its result text.
    E error = E::None;
};

// Builds the binder for one case and evaluates it.
EquationResult run(const EvalCase& c) {
    if (c.bind == Bind::Test) {
        // The rows come from the same text, one per bracketed occurrence, in written order.
        std::vector<ReferenceRow> rows = GETFOMULDAT(c.text);
        // Values are copied into the rows by position; extra values are ignored, and rows without
        // a value keep the `DATA` that `GETFOMULDAT` gave them.
        for (std::size_t i = 0; i < rows.size() && i < c.values.size(); ++i) rows[i].DATA = c.values[i];
        return evaluateEquation(c.text, testBinder(rows));
    }
    // `std::less<>` makes the map transparent, so `find` accepts the binder's `string_view`
    // without building a `std::string`.
    std::map<std::string, std::string, std::less<>> named;
    for (const std::string& pair : c.values) {
        // The split is at the first '=', so a value such as "DM=    1.0000" keeps its leading
        // blanks.
        const auto eq = pair.find('=');
        named[pair.substr(0, eq)] = pair.substr(eq + 1);
    }
    // An unknown name returns `nullopt`; the "[NOSUCH]+1" case shows the form binder then reads it
    // as 0, giving 1.0000.
    return evaluateEquation(c.text, formBinder([&](std::string_view name) -> std::optional<std::string> {
        const auto it = named.find(name);
        if (it == named.end()) return std::nullopt;
        return it->second;
    }));
}

}  // namespace

TEST(Equations, EvaluatesWithBothBinders) {
    const EvalCase cases[] = {
        {"[DM]+1", Bind::Test, {"     3.0000"}, "     4.0000"},
        {"[DM]+1", Bind::Test, {"           "}, "     1.0000"},  // a blank value is 0
        // The first row of a name serves all its occurrences.
        {"[DM]/[DM]", Bind::Test, {"     4.0000", "     2.0000"}, "     1.0000"},
        {"0,5+[DM]", Bind::Test, {"2,25"}, "     2.7500"},
        {"2/3", Bind::Test, {}, "     0.6667"},
        {"1--2", Bind::Test, {}, "     3.0000"},
        {"2^-1", Bind::Test, {}, "     0.5000"},
        {"2^3^2", Bind::Test, {}, "   512.0000"},  // right-associative
        {"-2^2", Bind::Test, {}, "    -4.0000"},   // minus looser than ^
        {"2*-3+1", Bind::Test, {}, "    -5.0000"},
        {"1+2*3^2/6-1", Bind::Test, {}, "     3.0000"},
        {" ( 2 + 3 ) * 4 ", Bind::Test, {}, "    20.0000"},
        {",5+5.", Bind::Test, {}, "     5.5000"},
        // A bound negative value is one operand, not spliced text.
        {"[X]^2", Bind::Test, {"    -1.5000"}, "     2.2500"},
        {"2/[X]", Bind::Test, {"    -1.5000"}, "    -1.3333"},
        {"3-[X]", Bind::Form, {"X=-1,5"}, "     4.5000"},
        {"[CP]*10+[CPX]", Bind::Test, {"1", "2"}, "    12.0000"},
        {"[CP]*10+[CPX]", Bind::Form, {"CPX=2", "CP=1"}, "    12.0000"},
        {"12.34567", Bind::Test, {}, "    12.3457"},
        {"2/3*[DM]", Bind::Form, {"DM=    1.0000"}, "     0.6667"},
        // Blanks inside the brackets: the test refuses, the form reads 0.
        {"[ DM ]+1", Bind::Test, {"3"}, "", E::UnboundReference},
        {"[ DM ]+1", Bind::Form, {"DM=3"}, "     1.0000"},
        {"[NOSUCH]+1", Bind::Form, {}, "     1.0000"},
        {"[DM]+1", Bind::Test, {"1-2"}, "", E::BadReferenceValue},
        {"[DM]+1", Bind::Form, {"DM=abc"}, "", E::BadReferenceValue},
        // Errors.
        {"1+", Bind::Test, {}, "", E::MissingOperand},
        {"(1", Bind::Test, {}, "", E::MissingClosingParenthesis},
        {"1)", Bind::Test, {}, "", E::UnexpectedClosingParenthesis},
        {"()", Bind::Test, {}, "", E::MissingOperand},
        {"1/0", Bind::Test, {}, "", E::DivisionByZero},
        {"1/([DM]-[DM])", Bind::Form, {"DM=2"}, "", E::DivisionByZero},
        {"(-1)^0.5", Bind::Test, {}, "", E::NotFinite},
        {"10^400", Bind::Test, {}, "", E::NotFinite},
        {"[DM", Bind::Test, {"1"}, "", E::UnclosedReference},
        {"2*sin(1)", Bind::Test, {}, "", E::UnexpectedCharacter},
        {"1e5", Bind::Test, {}, "", E::UnexpectedCharacter},
        {"[DM]1/^2", Bind::Test, {"1"}, "", E::MissingOperator},
        {"1/^2", Bind::Test, {}, "", E::MissingOperand},
        {"2 3", Bind::Test, {}, "", E::MissingOperator},
        {"2(3)", Bind::Test, {}, "", E::MissingOperator},
        {"1.2.3", Bind::Test, {}, "", E::BadNumber},
        {".", Bind::Test, {}, "", E::BadNumber},
        {"+2", Bind::Test, {}, "", E::MissingOperand},  // no unary plus
        {"", Bind::Test, {}, "", E::EmptyText},
        {"   ", Bind::Form, {}, "", E::EmptyText},
    };
    // Every case checks both the error and the text; error cases must also have a non-empty
    // message.
    for (const EvalCase& c : cases) {
        const EquationResult r = run(c);
        EXPECT_EQ(r.error, c.error) << c.text << " -> " << equationErrorText(r.error);
        EXPECT_EQ(r.text(), c.expected) << c.text;
        if (c.error != E::None) {
            EXPECT_FALSE(equationErrorText(r.error).empty()) << c.text;
        }
    }
}

// `processErrorMessage` puts the error text straight after "Process error... :", with no blank
// between them.
TEST(Equations, ErrorMessageFollowsTheCaptionWithoutABlank) {
    EXPECT_EQ(processErrorMessage(E::DivisionByZero), "Process error... :Division by zero");
    const EquationResult r = evaluateEquation("[DM", testBinder({}));
    EXPECT_EQ(processErrorMessage(r.error), "Process error... :" + equationErrorText(E::UnclosedReference));
}

// Every bracketed occurrence becomes a row with `NO` counted from 1, `BMFLD` exactly as written,
// and `DATA` of 11 blanks. In "a]b[c]" the stray ']' opens nothing, and in "[[DM]" the name runs
// from the first '[' to the ']', so it keeps the inner '['.
TEST(Equations, ListsEveryReferenceOccurrenceAsWritten) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"[DM]/[DM]", {"DM", "DM"}},
        {"[ DM ]+1", {" DM "}},
        {"2/3", {}},
        {"[CP]+[CPX]*2", {"CP", "CPX"}},
        {"[]+1", {""}},
        {"a]b[c]", {"c"}},
        {"[A]+[B", {"A", "B"}},  // the unclosed rest still gets a row
        {"[[DM]", {"[DM"}},
    };
    for (const Case& c : cases) {
        const std::vector<ReferenceRow> rows = GETFOMULDAT(c.text);
        ASSERT_EQ(rows.size(), c.names.size()) << c.text;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].NO, static_cast<int>(i) + 1) << c.text;
            EXPECT_EQ(rows[i].BMFLD, c.names[i]) << c.text;
            EXPECT_EQ(rows[i].DATA, std::string(11, ' ')) << c.text;
        }
    }
}

// The binder is read again on each `evaluate`. With ME "" and DM 88, the result is 0*2+88 = 88;
// after ME becomes 2.5, it is 2.5*2+88 = 93.
TEST(Equations, ParsedOnceEvaluatedWithCurrentValues) {
    const Equation eq("[ME]*2+[DM]");
    ASSERT_EQ(eq.parseError(), E::None);
    EXPECT_EQ(eq.references(), (std::vector<std::string>{"ME", "DM"}));
    // The form's values change between the equations of one run.
    std::map<std::string, std::string, std::less<>> grid{{"DM", "    88.0000"}, {"ME", ""}};
    const EquationBinder bind = formBinder([&](std::string_view name) -> std::optional<std::string> {
        const auto it = grid.find(name);
        return it == grid.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
    EXPECT_EQ(eq.evaluate(bind).text(), "    88.0000");
    grid["ME"] = "     2.5000";
    EXPECT_EQ(eq.evaluate(bind).text(), "    93.0000");
    // A parse error comes back without asking the binder.
    int asked = 0;
    // A plain lambda serves as the binder here. `asked` staying 0 shows that a text which failed
    // to parse never consults it.
    const EquationResult r = Equation("[DM]+").evaluate([&](std::string_view) {
        ++asked;
        return std::optional<std::string>("1");
    });
    EXPECT_EQ(r.error, E::MissingOperand);
    EXPECT_EQ(asked, 0);
}

// Three kinds of nesting 100000 deep (parentheses, unary minus and a right-associative power
// chain) must each give `TooDeeplyNested`.
TEST(Equations, DeepNestingIsAnErrorNotACrash) {
    const std::size_t n = 100000;
    const std::string deep[] = {
        std::string(n, '(') + "1" + std::string(n, ')'),
        std::string(n, '-') + "1",
        [&] {
            std::string s;
            for (std::size_t i = 0; i < n; ++i) s += "2^";
            return s + "1";
        }(),
    };
    for (const std::string& text : deep) {
        EXPECT_EQ(evaluateEquation(text, testBinder({})).error, E::TooDeeplyNested) << text.substr(0, 20);
    }
    // Nesting a person writes is fine, and long flat chains need no nesting at all.
    EXPECT_EQ(evaluateEquation(std::string(150, '(') + "1" + std::string(150, ')'), testBinder({})).text(),
              "     1.0000");
    // Written out, this is 1 followed by 100000 "+1*1" terms, so the sum is 1+100000 = 100001,
    // reached without any deep nesting.
    std::string flat = "1";
    for (std::size_t i = 0; i < n; ++i) flat += "+1*1";
    EXPECT_EQ(evaluateEquation(flat, testBinder({})).value, 100001.0);
}

namespace {

// An expression tree generated at random, written with the fewest
// parentheses the grammar needs and computed directly, as an oracle of
// precedence, associativity and binding.
struct Gen {
    // The test seeds the generator, so the same trees come out on every run.
    std::mt19937 rng;
    // Read with `operator[]`; every name `make` picks is among those the test puts in the map.
    std::map<std::string, double> values;
    // Uniform over 0..n-1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    struct Out {
        std::string text;
        double value;
        // A larger rank binds tighter; `paren` compares these ranks to decide where the written
        // text needs brackets.
        int prec;          // 1 + -, 2 * /, 3 unary minus, 4 ^, 5 operand
        bool fails;        // a division by zero or a value that is not finite on the way
    };

    static std::string paren(const Out& o, bool need) { return need ? "(" + o.text + ")" : o.text; }

    Out make(int depth) {
        // At depth 0 only a number or a reference can come out; otherwise kinds 3 to 7 all lead to
        // a binary operator, so 5 picks in 8 build one.
        const int kind = depth <= 0 ? pick(2) : pick(8);
        if (kind == 0) {
            static const char* numbers[] = {"0", "1", "2", "3", "0,5", "1.5", "10", ".25"};
            const std::string t = numbers[pick(8)];
            std::string dot = t;
            // The text keeps ',' as the decimal mark, since the parser accepts it, while `stod` is
            // given a '.'.
            for (char& c : dot) if (c == ',') c = '.';
            return {t, std::stod(dot), 5, false};
        }
        if (kind == 1) {
            static const char* names[] = {"DM", "CP", "CPX"};
            const std::string name = names[pick(3)];
            return {"[" + name + "]", values[name], 5, false};
        }
        if (kind == 2) {
            const Out a = make(depth - 1);
            // Only + - * / children are bracketed. A child that is itself a minus is written
            // "--x", as in "1--2", and a ^ child stands bare because "-2^2" means -(2^2), which
            // matches `-a.value`.
            return {"-" + paren(a, a.prec < 3), -a.value, 3, a.fails};
        }
        static const char ops[] = {'+', '-', '*', '/', '^'};
        const char op = ops[pick(5)];
        const Out a = make(depth - 1);
        const Out b = make(depth - 1);
        const int prec = op == '+' || op == '-' ? 1 : op == '^' ? 4 : 2;
        bool needLeft = a.prec < prec;
        bool needRight = b.prec < prec;
        if (op == '^') {
            // Any left operand that is not a plain number or reference is bracketed, for example
            // "(2^3)^2" and "(-2)^2".
            needLeft = a.prec <= 4;      // right-associative, and -a^b is -(a^b)
            // A minus or ^ child stands bare on the right, as in "2^-1" and "2^3^2" (= 2^9 = 512).
            needRight = b.prec < 3;      // the exponent may carry its minus
        } else if (b.prec == prec) {
            // A right child of equal rank is bracketed, for example a-(b+c) or a*(b/c), because
            // these operators group left to right.
            needRight = true;            // left-associative
        }
        double v = 0;
        bool bad = a.fails || b.fails;
        switch (op) {
            case '+': v = a.value + b.value; break;
            case '-': v = a.value - b.value; break;
            case '*': v = a.value * b.value; break;
            case '/':
                // `v` stays 0, but `bad` marks the whole tree as one that must fail.
                if (b.value == 0.0) bad = true;
                else v = a.value / b.value;
                break;
            case '^': v = std::pow(a.value, b.value); break;
        }
        // Failure spreads up from any child, and a non-finite value at any level also counts, so a
        // tree containing 1/(10^400) is marked as failing rather than as 0.
        return {paren(a, needLeft) + op + paren(b, needRight), v, prec, bad || !std::isfinite(v)};
    }
};

}  // namespace

TEST(Equations, RandomTreesAgreeWithADirectComputation) {
    // The bound values 88, -1.5 and 0.25 are exact at four decimals, so passing them as text loses
    // nothing.
    Gen g{std::mt19937(29), {{"DM", 88.0}, {"CP", -1.5}, {"CPX", 0.25}}};
    const EquationBinder bind = formBinder([&](std::string_view name) -> std::optional<std::string> {
        // The value is formatted to four decimals, the same way a form would hold it.
        return numberText(g.values.at(std::string(name)), 4);
    });
    int checked = 0;
    for (int i = 0; i < 5000; ++i) {
        const Gen::Out o = g.make(4);
        const EquationResult r = evaluateEquation(o.text, bind);
        if (o.fails) {
            // Every intermediate value is checked: 1/(10^400) fails, it is not 0.
            EXPECT_FALSE(r.ok()) << o.text;
            continue;
        }
        ASSERT_TRUE(r.ok()) << o.text << " -> " << equationErrorText(r.error);
        // The evaluator's value must equal the oracle's value rounded by `MROUND` to four places.
        EXPECT_EQ(r.value, MROUND(o.value, 4)) << o.text;
        ++checked;
    }
    // Makes sure enough of the 5000 trees succeed for the comparison to mean something.
    EXPECT_GT(checked, 1000);
}

TEST(Equations, RandomTextsGiveAFiniteValueOrAnError) {
    // The alphabet covers digits, both decimal marks, the operators, brackets, a few letters, a
    // blank and a tab.
    const std::string alphabet = "0123456789.,+-*/^()[] DMXs\t";
    std::mt19937 rng(2029);
    for (int i = 0; i < 20000; ++i) {
        const int length = std::uniform_int_distribution<int>(0, 160)(rng);
        std::string text;
        for (int k = 0; k < length; ++k) {
            // Now and then any byte at all, as a table copied from elsewhere may hold.
            if (std::uniform_int_distribution<int>(0, 40)(rng) == 0)
                text.push_back(static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng)));
            else
                text.push_back(alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(rng)]);
        }
        std::vector<ReferenceRow> rows = GETFOMULDAT(text);
        // The test binder gets a random value in [-5, 5) for each row, formatted to four decimals.
        for (ReferenceRow& row : rows) row.DATA = numberText(std::uniform_real_distribution<double>(-5, 5)(rng), 4);
        const EquationResult viaTest = evaluateEquation(text, testBinder(rows));
        const EquationResult viaForm = evaluateEquation(text, formBinder([](std::string_view) {
            return std::optional<std::string>("    -1.5000");
        }));
        // Both results must be either a finite value with an 11-character text, or an error that
        // has a message.
        for (const EquationResult& r : {viaTest, viaForm}) {
            if (r.ok()) {
                EXPECT_TRUE(std::isfinite(r.value)) << text;
                EXPECT_EQ(r.text().size(), 11u) << text;
            } else {
                EXPECT_FALSE(equationErrorText(r.error).empty()) << text;
            }
        }
    }
}

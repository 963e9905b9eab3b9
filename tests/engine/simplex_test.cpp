// The revised simplex on small hand-made linear programs.
#include "engine/simplex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "foundation/numbers.h"
#include "support/scripted_ui.h"

using namespace tarvo;
using namespace tarvo::engine;

namespace {

using Rows = std::vector<std::vector<double>>;

struct LoopRun {
    int passes = 0;
    std::vector<int> entering;  // column of every pivot, in order
};

// The driver's loop, bounded so that a fault cannot hang the test.
LoopRun solve(RevisedSimplex& s, int maxPasses = 1000) {
    LoopRun run;
    while (run.passes < maxPasses) {
        ++run.passes;
        s.CALC_SPROD();
        if (!s.GIR_VEKTOR()) break;
        if (s.lswitched) {
            s.lswitched = false;
            continue;
        }
        const std::vector<int> before = s.basis;
        if (!s.CIKAN_VEKTOR()) break;
        for (std::size_t p = 0; p < before.size(); ++p) {
            if (before[p] != s.basis[p]) run.entering.push_back(s.basis[p]);
        }
        s.CALC_BRINV();
        s.CALC_NEW_ABI();
    }
    return run;
}

void build(RevisedSimplex& s, const Rows& rows, const std::vector<RowKind>& kinds, const std::vector<double>& rhs,
           const std::vector<double>& prices) {
    s.build(rows, kinds, rhs, prices, std::vector<double>(rows.size(), 1.0), 1e-15);
}

double valueOf(const RevisedSimplex& s, int column) {
    for (std::size_t p = 0; p < s.basis.size(); ++p) {
        if (s.basis[p] == column) return s.xb[p];
    }
    return 0.0;
}

TEST(RevisedSimplex, SettlingIsMround2ToTenDecimalsThenCleaning) {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-12, 6);
    for (int i = 0; i < 20000; ++i) {
        const double v = mantissa(rng) * std::pow(10.0, exponent(rng));
        const double expected = MROUND2(v, 10);
        EXPECT_EQ(roundTo10(v), expected) << v;
        EXPECT_EQ(settle(v), std::fabs(expected) < 1e-9 ? 0.0 : expected) << v;
    }
}

TEST(RevisedSimplex, StandardFormColumnsAndStartingBasis) {
    RevisedSimplex s;
    // Fixed, Lower, Upper, Lower: 2 ingredient columns, 2 surplus columns,
    // 4 starting-basis columns.
    build(s, {{1, 1}, {2, 0}, {0, 3}, {1, -1}}, {RowKind::Fixed, RowKind::Lower, RowKind::Upper, RowKind::Lower},
          {1, 0.5, 2, -0.25}, {1.5, 2.5});
    EXPECT_EQ(s.N, 2 + 2 + 4);
    EXPECT_EQ(s.basis, std::vector<int>({4, 5, 6, 7}));
    EXPECT_EQ(s.artificial, std::vector<int>({4, 5, 7}));
    EXPECT_EQ(s.cb, std::vector<double>({1, 1, 0, 1}));
    EXPECT_EQ(s.xb, std::vector<double>({1, 0.5, 2, -0.25}));  // a negative start stays as given
    EXPECT_EQ(s.price, std::vector<double>({1.5, 2.5, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(s.inverseError(), 0.0);
}

TEST(RevisedSimplex, UpperRowsOnlySwitchAtOnceToPhaseTwo) {
    test::ScopedScriptedUi ui;
    RevisedSimplex s;
    // max x0 + 2 x1 as min -x0 - 2 x1; x0 + x1 <= 4, x1 <= 3.
    build(s, {{1, 1}, {0, 1}}, {RowKind::Upper, RowKind::Upper}, {4, 3}, {-1, -2});
    s.CALC_SPROD();
    ASSERT_TRUE(s.GIR_VEKTOR());
    EXPECT_TRUE(s.lswitched);
    EXPECT_TRUE(s.lopti);
    EXPECT_FALSE(s.lphase1);
    s.lswitched = false;
    solve(s);
    EXPECT_TRUE(s.lopti);
    EXPECT_DOUBLE_EQ(valueOf(s, 0), 1.0);
    EXPECT_DOUBLE_EQ(valueOf(s, 1), 3.0);
}

TEST(RevisedSimplex, TiesEnterAndLeaveByLowestColumnNumber) {
    test::ScopedScriptedUi ui;
    RevisedSimplex s;
    // Equal reduced costs of x0 and x1: x0 enters. Rows 0 and 1 tie in the
    // ratio test (both 1): the row whose slack has the lower number leaves.
    build(s, {{1, 0}, {1, 1}}, {RowKind::Upper, RowKind::Upper}, {1, 1}, {-1, -1});
    s.CALC_SPROD();
    ASSERT_TRUE(s.GIR_VEKTOR());  // the switch
    s.lswitched = false;
    s.CALC_SPROD();
    EXPECT_EQ(s.rcost, std::vector<double>({-1, -1}));
    ASSERT_TRUE(s.GIR_VEKTOR());
    ASSERT_TRUE(s.CIKAN_VEKTOR());
    EXPECT_EQ(s.basis, std::vector<int>({0, 3}));
}

TEST(RevisedSimplex, ReducedCostOfMinusOneNanoDoesNotEnter) {
    const struct { double price; bool enters; } cases[] = {{-1e-9, false}, {-2e-9, true}, {0.0, false}};
    for (const auto& c : cases) {
        test::ScopedScriptedUi ui;
        RevisedSimplex s;
        build(s, {{1}}, {RowKind::Upper}, {1}, {c.price});
        const LoopRun run = solve(s);
        EXPECT_TRUE(s.lopti) << c.price;
        EXPECT_EQ(!run.entering.empty(), c.enters) << c.price;
    }
}

TEST(RevisedSimplex, NoEligibleRowIsUnbounded) {
    test::ScopedScriptedUi ui;
    RevisedSimplex s;
    build(s, {{1, -1}}, {RowKind::Upper}, {1}, {0, -1});  // x1 can grow without end
    solve(s);
    EXPECT_FALSE(s.lopti);
    EXPECT_TRUE(s.unbounded);
    ASSERT_EQ(ui->messages().size(), 1u);
    EXPECT_EQ(ui->messages()[0].text, "Unbounded solution...");
    EXPECT_EQ(ui->messages()[0].caption, "Mesage...");
}

TEST(RevisedSimplex, InfeasibleEndsInPhaseOne) {
    test::ScopedScriptedUi ui;
    RevisedSimplex s;
    build(s, {{1, 1}, {1, 0}}, {RowKind::Fixed, RowKind::Lower}, {1, 2}, {1, 1});  // x0 >= 2 but x0 + x1 = 1
    solve(s);
    EXPECT_FALSE(s.lopti);
    EXPECT_TRUE(s.lphase1);
    EXPECT_FALSE(s.unbounded);
    EXPECT_TRUE(ui->messages().empty());
}

// An artificial left basic at 0 when phase 1 ends must not grow in phase 2
// (its negative direction entries are passed by in the ratio test). Here the
// Lower row would end broken at x = (0, 1, 0); the answer is (1/3, 0, 2/3).
TEST(RevisedSimplex, ZeroArtificialsLeaveTheBasisAtTheSwitch) {
    test::ScopedScriptedUi ui;
    RevisedSimplex s;
    build(s, {{1, 1, 1}, {2, 0, -1}, {2, -2, -1}}, {RowKind::Fixed, RowKind::Upper, RowKind::Lower}, {1, 0, 0},
          {1, 2, 3});
    solve(s);
    ASSERT_TRUE(s.lopti);
    EXPECT_NEAR(valueOf(s, 0), 1.0 / 3, 1e-9);
    EXPECT_NEAR(valueOf(s, 1), 0.0, 1e-9);
    EXPECT_NEAR(valueOf(s, 2), 2.0 / 3, 1e-9);
}

// Beale's example cycles under the most-negative rule with these ties; the
// guard must end it at the optimum -5/4 (x0 = x2 = 1).
TEST(RevisedSimplex, CyclingIsBrokenAndTheOptimumReached) {
    test::ScopedScriptedUi ui;
    RevisedSimplex s;
    build(s, {{0.25, -8, -1, 9}, {0.5, -12, -0.5, 3}, {0, 0, 1, 0}}, {RowKind::Upper, RowKind::Upper, RowKind::Upper},
          {0, 0, 1}, {-0.75, 20, -0.5, 6});
    const LoopRun run = solve(s, 500);
    ASSERT_LT(run.passes, 500);
    ASSERT_TRUE(s.lopti);
    double cost = 0.0;
    for (int j = 0; j < 4; ++j) cost += s.price[static_cast<std::size_t>(j)] * valueOf(s, j);
    EXPECT_NEAR(cost, -1.25, 1e-9);
    EXPECT_GT(s.cyclingGuards, 0);
}

}  // namespace

TEST(RevisedSimplex, ReducedCostsNearZeroAreSignedInExactArithmetic) {
    // min 0.1 x0 + 0.2 x1 + 0.3 x2; x0 + x2 >= 1, x1 + x2 >= 1, x0 + x1 +
    // 2 x2 <= 10. x2 alone costs what x0 and x1 together do: the optimum ends
    // on x2, x1 (at 0) and the last row's slack, and x0's reduced cost is
    // 0.1 - (0.3 - 0.2) = 0 exactly on the decimals, which binary
    // arithmetic cannot say. The slack fixes its row's multiplier at 0.
    const struct {
        double price;  // of x0
        bool holds;
    } cases[] = {{0.1, true}, {0.0999, false}, {0.1001, true}};
    for (const auto& c : cases) {
        test::ScopedScriptedUi ui;
        RevisedSimplex s;
        build(s, {{1, 0, 1}, {0, 1, 1}, {1, 1, 2}}, {RowKind::Lower, RowKind::Lower, RowKind::Upper}, {1, 1, 10},
              {0.1, 0.2, 0.3});
        solve(s);
        ASSERT_TRUE(s.lopti);
        ASSERT_EQ(s.basis, std::vector<int>({2, 1, 7}));
        s.price[0] = c.price;
        // x0 and the two surplus columns (each prices at its row's multiplier, 0.1 and 0.2).
        EXPECT_EQ(s.reducedCostsHoldExactly({0, 3, 4}), c.holds) << c.price;
    }
}

TEST(RevisedSimplex, ARatioRowIsReadFromItsDecimalsInExactArithmetic) {
    // Two ingredients in equal shares (x0 + x1 = 1, x0 - x1 = 0) and the
    // ratio N1 / WEIGHT at least 0.2 with N1 contents 0.3 and 0.1: the row
    // (0.3 - 0.2) x0 + (0.1 - 0.2) x1 >= 0, met exactly (0.05 - 0.05). Its
    // doubles hold 0.3 - 0.2 as 0.09999999999999998; read back as that
    // decimal the row was missed by 1e-18 and the exact settling called the
    // ration infeasible.
    test::ScopedScriptedUi ui;
    const std::vector<double> n1 = {0.3, 0.1}, weight = {1, 1};
    const double limit = 0.2;
    std::vector<double> ratio;
    for (std::size_t j = 0; j < n1.size(); ++j) ratio.push_back(n1[j] - weight[j] * limit);
    ASSERT_NE(ratio[0], 0.1);  // the rounding the case is about
    RevisedSimplex s;
    build(s, {weight, {1, -1}, ratio}, {RowKind::Fixed, RowKind::Fixed, RowKind::Lower}, {1, 0, 0}, {1.0, 2.0});
    s.madeRows = {std::nullopt, std::nullopt, RevisedSimplex::MadeRow{n1, weight, limit}};
    solve(s);
    ASSERT_TRUE(s.settleExactly());
    EXPECT_TRUE(s.lopti);
    EXPECT_EQ(valueOf(s, 0), 0.5);
    EXPECT_EQ(valueOf(s, 1), 0.5);
}

TEST(RevisedSimplex, ContentsWrittenWithAnExponentAreReadWhole) {
    // The ratio N1 / N2 at least 4033.7063 over two ingredients in any
    // shares, with trace N2 contents 0.0002 and 0.0001: the shortest texts
    // of those doubles, "2e-04" and "1e-04", carry an exponent, and the
    // digits left after it in the buffer by the longer decimals read before
    // (1.3731, 4033.7063) were read into it, 2e-04 becoming 2e-041 or
    // smaller: the row lost its N2 side and the exact settling, met at
    // once, took the cheaper ingredient alone.
    test::ScopedScriptedUi ui;
    const std::vector<double> n1 = {1.3731, 0.2}, n2 = {0.0002, 0.0001}, weight = {1, 1};
    const double limit = 4033.7063;
    std::vector<double> ratio;
    for (std::size_t j = 0; j < n1.size(); ++j) ratio.push_back(n1[j] - n2[j] * limit);
    RevisedSimplex s;
    build(s, {weight, ratio}, {RowKind::Fixed, RowKind::Lower}, {1, 0}, {2.0, 1.0});
    s.madeRows = {std::nullopt, RevisedSimplex::MadeRow{n1, n2, limit}};
    solve(s);
    ASSERT_TRUE(s.settleExactly());
    ASSERT_TRUE(s.lopti);
    // x0 (1.3731 - 0.80674126) = (1 - x0) (0.40337063 - 0.2):
    // x0 = 0.20337063 / 0.76972937.
    EXPECT_NEAR(valueOf(s, 0), 0.20337063 / 0.76972937, 1e-12);
    EXPECT_NEAR(valueOf(s, 1), 0.56635874 / 0.76972937, 1e-12);
}

// Twins (two suppliers of one meal: the same contents and price) beside a
// content of 913670.123: once one of them is in the basis, the other's
// reduced cost is 0, but the multipliers, settled to 10 decimals, price it
// some hundred-thousandths below 0 there. Let in, it would take its twin's
// place for nothing, and the twin its place again, pass after pass: the
// twin of a basis column never enters. The solve ends in five passes on
// the mix of the first twin and the cheap meal.
// The same holds for twins that differ on limits of their own or on a
// group only one of them is in, while those limits are not reached: a
// slack basic in each such row prices it at 0.
TEST(RevisedSimplex, ATwinOfABasisColumnNeverEnters) {
    // weight: x0 + x1 + x2 + x3 = 1; vitamin A: 913670.123 (x0 + x1) +
    // 100000 x2 + 300000 x3 >= 500000.7; x0 and x1 the twins.
    const Rows rows = {{1, 1, 1, 1}, {913670.123, 913670.123, 100000, 300000}};
    const struct {
        const char* name;
        Rows own;
        std::vector<RowKind> kinds;
        std::vector<double> rhs;
    } cases[] = {
        {"the same columns", {}, {}, {}},
        {"each at most 90 %", {{1, 0, 0, 0}, {0, 1, 0, 0}}, {RowKind::Upper, RowKind::Upper}, {0.9, 0.9}},
        {"one at most 80 %, the other in a group with x3 of at most 95 %",
         {{0, 1, 0, 0}, {1, 0, 0, 1}},
         {RowKind::Upper, RowKind::Upper},
         {0.8, 0.95}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScopedScriptedUi ui;
        RevisedSimplex s;
        Rows all = rows;
        all.insert(all.end(), c.own.begin(), c.own.end());
        std::vector<RowKind> kinds = {RowKind::Fixed, RowKind::Lower};
        kinds.insert(kinds.end(), c.kinds.begin(), c.kinds.end());
        std::vector<double> rhs = {1, 500000.7};
        rhs.insert(rhs.end(), c.rhs.begin(), c.rhs.end());
        build(s, all, kinds, rhs, {0.372, 0.372, 0.139, 0.9});
        const LoopRun run = solve(s, 200);
        EXPECT_TRUE(s.lopti);
        EXPECT_LE(run.passes, 5 + static_cast<int>(c.own.size()));
        EXPECT_NEAR(valueOf(s, 0) + valueOf(s, 1), (500000.7 - 100000) / (913670.123 - 100000), 1e-9);
        EXPECT_TRUE(valueOf(s, 0) == 0.0 || valueOf(s, 1) == 0.0) << "the twins traded places";
    }
}


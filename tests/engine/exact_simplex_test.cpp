// The simplex method in exact rational arithmetic on small hand-made linear
// programs.
#include "engine/exact_simplex.h"

#include <gtest/gtest.h>

#include <random>

using namespace tarvo::engine;

namespace {

// A program of `columns` structural columns (rows as dense fractions) and
// one slack column per row (unit, after them), every row "<=".
ExactProgram program(const std::vector<std::vector<mpq_class>>& rows, const std::vector<mpq_class>& rhs,
                     const std::vector<mpq_class>& prices) {
    ExactProgram lp;
    lp.m = static_cast<int>(rows.size());
    lp.n = static_cast<int>(prices.size());
    lp.N = lp.n + lp.m;
    lp.columns.assign(static_cast<std::size_t>(lp.N), {});
    for (int k = 0; k < lp.n; ++k) {
        for (int i = 0; i < lp.m; ++i) {
            const mpq_class& v = rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)];
            if (sgn(v) != 0) lp.columns[static_cast<std::size_t>(k)].emplace_back(i, v);
        }
    }
    lp.logicalRow.assign(static_cast<std::size_t>(lp.N), -1);
    lp.logicalSign.assign(static_cast<std::size_t>(lp.N), 0);
    for (int i = 0; i < lp.m; ++i) {
        const std::size_t k = static_cast<std::size_t>(lp.n + i);
        lp.columns[k].emplace_back(i, 1);
        lp.logicalRow[k] = i;
        lp.logicalSign[k] = 1;
    }
    lp.rhs = rhs;
    lp.prices = prices;
    lp.prices.resize(static_cast<std::size_t>(lp.N), 0);
    lp.artificial.assign(static_cast<std::size_t>(lp.N), 0);
    return lp;
}

mpq_class costOf(const ExactSimplex& s) {
    mpq_class cost = 0;
    for (std::size_t p = 0; p < s.basis().size(); ++p)
        cost += s.program().prices[static_cast<std::size_t>(s.basis()[p])] * s.levels()[p];
    return cost;
}

}  // namespace

// Beale's program goes round for ever under the steepest-price rule with
// ties to the lowest column: every step from the slack basis is degenerate.
// The exact simplex takes the lowest-numbered column from a step that gains
// nothing on, and ends on the optimum, -5/4 at x1 = x3 = 1.
TEST(ExactSimplex, BealesProgramEndsOnItsOptimumWithoutGoingRound) {
    const ExactProgram lp = program({{mpq_class(1, 4), -8, -1, 9}, {mpq_class(1, 2), -12, mpq_class(-1, 2), 3}, {0, 0, 1, 0}},
                                    {0, 0, 1}, {mpq_class(-3, 4), 20, mpq_class(-1, 2), 6});
    ExactSimplex s(lp, nullptr);
    s.setStartingBasis();
    s.pivotBound = 50;
    ASSERT_EQ(s.primal(lp.prices, /*holdArtificials=*/true), ExactSimplex::End::Optimal);
    EXPECT_EQ(costOf(s), mpq_class(-5, 4));
    ASSERT_GE(s.positionOf(0), 0);
    EXPECT_EQ(s.levels()[static_cast<std::size_t>(s.positionOf(0))], 1);
}

// A basis that holds a column and its exact double (twins typed the same,
// which the floating iteration cannot tell apart from a near-blend) is made
// whole: the dependent one gives its place to the logical column of the row
// left over, and the levels are those of that basis.
TEST(ExactSimplex, ABasisSingularOnTheDataIsMadeWhole) {
    // x0 + x1 + x2 <= 10, 2 x0 + 2 x1 + x2 <= 24, x1 the twin of x0.
    const ExactProgram lp = program({{1, 1, 1}, {2, 2, 1}}, {10, 24}, {-1, -1, -1});
    ExactSimplex s(lp, nullptr);
    EXPECT_FALSE(s.setBasis({0, 1}));
    ASSERT_TRUE(s.setWholeBasis({0, 1}));
    EXPECT_EQ(s.basis()[0], 0);
    EXPECT_EQ(s.basis()[1], lp.n + 1);  // the second row's slack
    EXPECT_EQ(s.levels()[0], 10);
    EXPECT_EQ(s.levels()[1], 4);
    ASSERT_EQ(s.primal(lp.prices, /*holdArtificials=*/true), ExactSimplex::End::Optimal);
    EXPECT_EQ(costOf(s), -10);
}

// The multipliers of a basis solved once (the elimination of one right-hand
// side) are those of the factored basis, on random programs whose bases mix
// ingredient and logical columns, with entries of a few decimals.
TEST(ExactFactor, MultipliersSolvedOnceAreThoseOfTheFactor) {
    std::mt19937 r(7);
    for (int trial = 0; trial < 40; ++trial) {
        const int m = 3 + trial % 6, n = 2 + trial % 5;
        std::vector<std::vector<mpq_class>> rows(static_cast<std::size_t>(m), std::vector<mpq_class>(static_cast<std::size_t>(n)));
        for (auto& row : rows) {
            for (auto& v : row) v = r() % 3 == 0 ? mpq_class(0) : mpq_class(static_cast<long>(r() % 20001) - 10000, 1000);
        }
        std::vector<mpq_class> prices(static_cast<std::size_t>(n));
        for (auto& p : prices) p = mpq_class(static_cast<long>(r() % 5000), 1000);
        const ExactProgram lp = program(rows, std::vector<mpq_class>(static_cast<std::size_t>(m), 1), prices);
        // A basis: some ingredients, the other positions their rows' slacks.
        std::vector<int> basis(static_cast<std::size_t>(m));
        for (int i = 0; i < m; ++i) basis[static_cast<std::size_t>(i)] = i < n && r() % 2 == 0 ? i : lp.n + i;
        std::vector<mpq_class> w(static_cast<std::size_t>(m));
        for (int i = 0; i < m; ++i) w[static_cast<std::size_t>(i)] = lp.prices[static_cast<std::size_t>(basis[static_cast<std::size_t>(i)])];
        ExactFactor factored, once;
        const bool regular = factored.factor(lp, basis, nullptr);
        std::vector<mpq_class> y1, y2;
        ASSERT_EQ(once.solveTransposedOnce(lp, basis, w, y2, nullptr), regular) << "trial " << trial;
        if (!regular) continue;
        factored.solveTransposed(w, y1);
        EXPECT_EQ(y1, y2) << "trial " << trial;
    }
}

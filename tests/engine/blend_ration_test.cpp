// Blends analysed by hand (contents that are fractions of other ingredients
// rounded to 4 decimals) make columns that are nearly dependent: the shares,
// the cost, the verdict and every price shown must still be those of exact
// arithmetic on the decimals as typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/optimizer.h"
#include "engine/simplex.h"
#include "support/blend_rations.h"
#include "support/blend_streams.h"
#include "support/scaled_rations.h"
#include "support/exact_referee.h"
#include "support/feed_problems.h"
#include "support/quiet_solve.h"

using namespace tarvo;
using test::FeedProblem;

namespace {

using BlendSolve = test::QuietSolve;

// The solve of the model; Stop is pressed at pass `stopAt` when given.
BlendSolve solveBlend(long stopAt = -1) { return test::solveQuietly(stopAt); }

std::string unpaddedCell(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b);
}

// The exact share of ingredient row j with its price set to `price`.
mpq_class exactShareAt(std::size_t j, const mpq_class& price) {
    const test::ExactOutcome o = test::exactSolveModel(j, price);
    EXPECT_TRUE(o.feasible);
    return o.feasible ? o.shares[j] : mpq_class(-1);
}

mpq_class exactDecimal(const char* text) { return *test::exactCell(text); }

// Six ingredients, two of them blends analysed by hand: D1 (11.6667 is 11
// 2/3) and D2 (sevenths). Three limits meet at the exact optimum D0 40 % +
// B2 55 % + B0 5 %, cost 14.1. The floating solve ended on a nearly
// singular basis beside it: cost 14.1000512 with a stray 0.001 % of D2,
// D1's maximum price 13.619 (it enters only below 11 1/3: a buyer paying
// 12 got 0.003 % of D1 at a higher cost) and a WEIGHT shadow price of
// some 1.4 million.
FeedProblem dg60261() {
    FeedProblem p;
    p.ingredients = {{"D1", 17.167, {}, {}, {}}, {"B1", 17.0, {}, {}, {}},  {"D0", 12.0, {}, {}, {}},
                     {"B2", 16.0, {}, {}, 70.0}, {"D2", 13.857, {}, {}, {}}, {"B0", 10.0, {}, {}, {}}};
    p.nutrients = {{"WEIGHT", 1.0, {}, {}}, {"N0", {}, {}, {}}, {"N1", {}, 2.4, {}}, {"N2", {}, 8.6, {}}, {"N3", {}, 11.2, {}}};
    p.contents = {{1, 1, 1, 1, 1, 1},
                  {0, 0, 2.25, 0, 2.5714, 6},
                  {11.6667, 17, 4.625, 1, 7.4286, 0},
                  {4, 2, 8.75, 8, 8, 14},
                  {6, 2, 8, 14, 5.4286, 6}};
    return p;
}

class BlendRation : public ::testing::Test {
protected:
    void TearDown() override { resetProblemModel(); }
};

TEST_F(BlendRation, RoundedFractionsGiveTheExactMixAndPrices) {
    const FeedProblem p = dg60261();
    test::loadIntoModel(p);
    const test::ExactOutcome exact = test::exactSolveModel();
    ASSERT_TRUE(exact.feasible);
    ASSERT_EQ(exact.cost, mpq_class(141, 10));
    const BlendSolve s = solveBlend();
    ASSERT_TRUE(s.optimum);
    EXPECT_TRUE(s.messages.empty()) << s.messages.front();
    EXPECT_NEAR(s.cost, 14.1, 1e-12);
    EXPECT_EQ(model().GFCOST, 14.1);
    const double expected[] = {0.0, 0.0, 0.4, 0.55, 0.0, 0.05};
    ASSERT_EQ(s.shares.size(), 6u);
    for (std::size_t j = 0; j < 6; ++j) EXPECT_NEAR(s.shares[j], expected[j], 1e-15) << p.ingredients[j].name;
    EXPECT_EQ(unpaddedCell(model().GARESYM[4].first), "");  // no stray D2
    // D1 enters below 11 1/3 and not above it.
    EXPECT_EQ(unpaddedCell(model().GARESYM[0].second), "11.333");
    EXPECT_EQ(exactShareAt(0, exactDecimal("11.334")), 0);
    EXPECT_GT(exactShareAt(0, exactDecimal("11.333")), 0);
    // The WEIGHT row's shadow price is shown in full, and it is a price
    // the cost obeys: a mix of 1.0001 costs at least the optimum plus a
    // ten-thousandth of it (several limits meet here, so the cost's change
    // per unit may differ either side; a price of millions obeys nothing,
    // and less mix meets no limits at all).
    const std::string shown = unpaddedCell(model().GARESBM[0].second);
    ASSERT_EQ(shown.size() - shown.find('.'), 5u) << shown;  // four decimals
    model().GABM[0].cell(4) = numberText(1.0001, 4);
    const test::ExactOutcome more = test::exactSolveModel();
    model().GABM[0].cell(4) = numberText(0.9999, 4);
    EXPECT_FALSE(test::exactSolveModel().feasible);
    model().GABM[0].cell(4) = numberText(1.0, 4);
    ASSERT_TRUE(more.feasible);
    // The formulator reads the cost's fall per unit the limit rises.
    const double perUnit = mpq_class((more.cost - exact.cost) * 10000).get_d();
    EXPECT_LE(-numberTextValue(shown), perUnit + 0.00005) << shown << " against " << perUnit;
}

// Round-number limits that meet at the exact optimum beside blends in
// thirds, sixths and sevenths. The floating vertex missed a row by 3e-9 and
// no basis computed afresh proved it: "The calculation could not confirm
// its result", and no optimal solution. In the second ration no row
// blocked an entering column once rounding had its way, and the solve
// said "Unbounded solution..." of a ration whose mix is fixed at 100 %.
FeedProblem unconfirmedRoundNumbers() {
    FeedProblem p;
    p.ingredients = {{"D0", 15.339, {}, {}, {}}, {"D1", 12.19, {}, {}, {}},  {"B1", 11.0, {}, {}, {}},
                     {"B0", 20.0, {}, {}, {}},   {"D2", 19.595, {}, {}, {}}, {"B2", 15.0, {}, {}, {}}};
    p.nutrients = {{"WEIGHT", 1.0, {}, {}}, {"N0", {}, {}, 10.2}, {"N1", {}, 0.0, {}},
                   {"N2", {}, {}, 10.5},    {"N3", {}, {}, {}},   {"N4", {}, {}, 7.1}};
    p.contents = {{1, 1, 1, 1, 1, 1},
                  {10.5, 5.6667, 3, 7, 7.6667, 11},
                  {1.75, 0, 0, 14, 11.6667, 0},
                  {11.375, 7.6667, 6, 14, 13.5, 11},
                  {8.625, 7.3333, 7, 13, 12.1667, 8},
                  {6.125, 13.3333, 17, 7, 6.8333, 6}};
    return p;
}

FeedProblem unboundedByRounding() {
    FeedProblem p;
    p.ingredients = {{"D2", 17.5, {}, {}, {}}, {"B2", 15.0, {}, {}, 90.0}, {"D0", 18.714, {}, {}, {}},
                     {"B1", 20.0, {}, {}, 80.0}, {"B0", 19.0, {}, {}, {}}, {"D1", 17.508, {}, {}, 70.0}};
    p.nutrients = {{"WEIGHT", 1.0, {}, {}}, {"N0", {}, 0.0, {}}, {"N1", {}, {}, 10.6}, {"N2", {}, 16.0, {}}, {"N3", {}, {}, {}}};
    p.contents = {{1, 1, 1, 1, 1, 1},
                  {0, 0, 0, 0, 0, 0},
                  {9, 11, 8.1429, 7, 16, 9.2222},
                  {12, 17, 9.8571, 7, 3, 12.5556},
                  {1, 0, 1.4286, 2, 13, 0.8889}};
    return p;
}

TEST_F(BlendRation, RoundNumberLimitsMeetingBesideBlendsAreSolvedExactly) {
    const struct {
        const char* what;
        FeedProblem problem;
        double cost;
        std::vector<double> shares;
    } cases[] = {
        {"could not confirm", unconfirmedRoundNumbers(), 14.6, {0, 0, 0.1, 0, 0, 0.9}},
        {"unbounded", unboundedByRounding(), 15.5, {0.2, 0.8, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::loadIntoModel(c.problem);
        const test::ExactOutcome exact = test::exactSolveModel();
        ASSERT_TRUE(exact.feasible);
        ASSERT_EQ(exact.cost.get_d(), c.cost);
        const BlendSolve s = solveBlend();
        EXPECT_TRUE(s.optimum);
        EXPECT_TRUE(s.messages.empty()) << s.messages.front();
        EXPECT_NEAR(s.cost, c.cost, 1e-12);
        EXPECT_EQ(model().GFCOST, c.cost);
        ASSERT_EQ(s.shares.size(), c.shares.size());
        for (std::size_t j = 0; j < s.shares.size(); ++j) EXPECT_NEAR(s.shares[j], c.shares[j], 1e-15) << c.problem.ingredients[j].name;
    }
}

struct BlendTally {
    int feasible = 0, infeasible = 0, entering = 0, held = 0, settled = 0;
    int sharesChecked = 0, nutrientPrices = 0;
};

// Per ingredient, the first ingredient of equal contents and price (itself
// where it has no earlier twin).
std::vector<int> twinClasses(const FeedProblem& p) {
    std::vector<int> first(p.ingredients.size());
    for (std::size_t j = 0; j < first.size(); ++j) {
        first[j] = static_cast<int>(j);
        for (std::size_t t = 0; t < j; ++t) {
            bool twin = p.ingredients[t].price == p.ingredients[j].price;
            for (const auto& row : p.contents) twin = twin && row[t] == row[j];
            if (twin) {
                first[j] = first[t];
                break;
            }
        }
    }
    return first;
}

// The share of each class of twins.
template <class Number>
std::vector<Number> twinShares(const std::vector<Number>& shares, const std::vector<int>& classes) {
    std::vector<Number> sum(shares.size());
    for (std::size_t j = 0; j < shares.size(); ++j) sum[static_cast<std::size_t>(classes[j])] += shares[j];
    return sum;
}

// One ration against the exact referee: the same verdict and cost, a mix
// that meets every limit, the exact mix (each class of twins' share, where
// the optimum gives it alone), every nutrient's shadow price (where the
// optimum's multipliers are the only ones), and every maximum price shown
// the one exact arithmetic gives (a thousandth above it the ingredient
// stays out, a thousandth below it comes in); one shown without a price
// stays out 100 below its own. `passGuard` stops a solve that takes more
// passes (the check then fails instead of hanging).
void checkAgainstReferee(const FeedProblem& p, const std::string& what, BlendTally& tally, long passGuard = -1) {
    SCOPED_TRACE(what);
    test::loadIntoModel(p);
    const test::ExactRation referee;
    const test::ExactOutcome& exact = referee.outcome();
    const BlendSolve s = solveBlend(passGuard);
    ASSERT_TRUE(passGuard < 0 || s.passes < passGuard) << "the solve did not end within " << passGuard << " passes";
    EXPECT_TRUE(s.messages.empty()) << s.messages.front();
    ASSERT_EQ(s.optimum, exact.feasible);
    if (!s.optimum) {
        ++tally.infeasible;
        return;
    }
    ++tally.feasible;
    // Levels are settled to 10 decimals: equal within 1e-8 of the sizes
    // (a vertex beside the optimum was off by 5e-6).
    EXPECT_NEAR(s.cost, exact.cost.get_d(), 1e-8 * std::max(1.0, s.cost));
    EXPECT_LE(test::worstViolation(s.shares), 1e-8);
    const std::vector<int> classes = twinClasses(p);
    if (referee.sharesOfTwinsUnique(classes)) {
        ++tally.sharesChecked;
        const std::vector<double> ours = twinShares(s.shares, classes);
        const std::vector<mpq_class> theirs = twinShares(exact.shares, classes);
        for (std::size_t j = 0; j < ours.size(); ++j) EXPECT_NEAR(ours[j], theirs[j].get_d(), 1e-8) << p.ingredients[j].name;
    }
    const ProblemModel shown = model();
    for (std::size_t i = 0; i < p.nutrients.size(); ++i) {
        const std::optional<mpq_class> rise = referee.nutrientPrice(i);
        if (!rise) continue;
        ++tally.nutrientPrices;
        // Shown negated, to 4 decimals; a price below 0 as "< 0.0000".
        const double price = -rise->get_d();
        const std::string text = unpaddedCell(shown.GARESBM[i].second);
        SCOPED_TRACE("nutrient " + p.nutrients[i].name + " shows " + text);
        if (text.find('<') != std::string::npos) EXPECT_LT(price, 0.00005);
        else if (text.find('>') != std::string::npos) EXPECT_GT(price, 999999.0);
        else EXPECT_NEAR(numberTextValue(text), price, 0.00005 + 1e-12 * std::fabs(price));
    }
    const mpq_class thousandth = exactDecimal("0.001");
    const auto shareAt = [&](std::size_t j, const mpq_class& price) {
        const test::ExactOutcome o = referee.withPrice(j, price);
        EXPECT_TRUE(o.feasible);
        return o.feasible ? o.shares[j] : mpq_class(-1);
    };
    for (std::size_t j = 0; j < p.ingredients.size(); ++j) {
        if (s.shares[j] != 0.0) continue;
        SCOPED_TRACE("ingredient " + p.ingredients[j].name);
        const std::string price = unpaddedCell(shown.GARESYM[j].second);
        const mpq_class own = *test::exactCell(shown.GAYM[j].cell(3));
        if (price.empty()) {
            ++tally.held;
            EXPECT_EQ(shareAt(j, own - 100), 0);
        } else if (price == "< 0.000") {
            ++tally.entering;
            EXPECT_EQ(shareAt(j, 0), 0);
        } else {
            ++tally.entering;
            const mpq_class maximum = *test::exactCell(price);
            EXPECT_EQ(shareAt(j, maximum + thousandth), 0) << "maximum price " << price;
            EXPECT_GT(shareAt(j, maximum - thousandth), 0) << "maximum price " << price;
        }
    }
}

// The seeds of a sweep: the first `inSuite` of them (`full` when
// TARVO_FULL_SOLVER_SWEEP is set), and those of `late` beyond them.
std::vector<std::uint64_t> sweepSeeds(std::uint64_t inSuite, std::uint64_t full, std::initializer_list<std::uint64_t> late) {
    const std::uint64_t rations = std::getenv("TARVO_FULL_SOLVER_SWEEP") ? full : inSuite;
    std::vector<std::uint64_t> seeds;
    for (std::uint64_t seed = 1; seed <= rations; ++seed) seeds.push_back(seed);
    for (std::uint64_t seed : late) {
        if (seed > rations) seeds.push_back(seed);
    }
    return seeds;
}

TEST(BlendSweep, EveryGeneratedBlendRationAgreesWithExactArithmetic) {
    // A few hundred in the suite, many more in the full sweep; seeds beyond
    // the suite's run whose rations once showed a wrong maximum price run in
    // the suite too.
    BlendTally tally;
    for (std::uint64_t seed : sweepSeeds(400, 20000, {1145, 2106, 8542})) {
        checkAgainstReferee(test::generateBlendRation(seed * 0x9E3779B97F4A7C15ull), "seed " + std::to_string(seed), tally);
    }
    resetProblemModel();
    EXPECT_GT(tally.feasible, 0);
    EXPECT_GT(tally.infeasible, 0);
    EXPECT_GT(tally.entering, 0);
    EXPECT_GT(tally.sharesChecked, 0);
}

// Scaled rations (kcal/kg beside mg/kg and IU/kg, trace contents of 1e-4,
// prices from 0.05 to 500) with twins and blends, ratios and group ranges.
// Rows met within a billionth of their size still left the cost off in its
// 7th digit, above or below the optimum, where the multipliers weigh the
// misses up hundreds of times: seeds 28, 70, 136 and 150 ended 1e-8 to
// 8e-7 of the cost off. In seed 238 a share of 3e-10 was settled to 0: of
// a pair of twins one showed no maximum price and the other "< 0.000",
// where the exact mix holds the first and takes in the second below its
// twin's price. In seed 424 shares a billionth off broke a ratio whose
// terms nearly cancel by 1e-8 of its size.
TEST(ScaledSweep, EveryGeneratedScaledRationAgreesWithExactArithmetic) {
    // A few dozen in the suite, many more in the full sweep; the seeds
    // beyond the suite's run that once failed run in the suite too.
    BlendTally tally;
    for (std::uint64_t seed : sweepSeeds(24, 500, {28, 70, 136, 150, 238, 424})) {
        const FeedProblem p = test::generateScaledRation(seed * 0x9E3779B97F4A7C15ull);
        // A ration of this size ends in a few hundred passes.
        checkAgainstReferee(p, "scaled seed " + std::to_string(seed), tally, 200L * static_cast<long>(p.ingredients.size() + p.nutrients.size()));
    }
    resetProblemModel();
    EXPECT_GT(tally.feasible, 0);
    EXPECT_GT(tally.infeasible, 0);
    EXPECT_GT(tally.entering, 0);
    EXPECT_GT(tally.sharesChecked, 0);
    EXPECT_GT(tally.nutrientPrices, 0);
}

// Seven ingredients where N0 at least 1.8 and N2 at most 0.2 leave
// N0 - 9 N2 at least 0, and D2's contents alone make it -0.0003 per unit:
// no mix that meets the limits holds any D2, whatever its price. It shows
// "< 0.000", as any ingredient outside the basis the limits hold out
// (20.750 was shown, though solved again at 20, 5 or 0 it stays out: the
// iteration's inverse had drifted off its basis, and read the rows that
// block D2 as 0).
FeedProblem dg95138() {
    FeedProblem p;
    p.ingredients = {{"D1", 23.4, {}, {}, {}},  {"D2", 21.333, {}, {}, {}}, {"B0", 14.0, {}, {}, {}},
                     {"D0", 31.0, {}, {}, {}},  {"B1", 28.0, {}, {}, 10.0}, {"D3", 27.75, {}, {}, {}},
                     {"B2", 27.0, {}, {}, {}}};
    p.nutrients = {{"WEIGHT", 1.0, {}, {}}, {"N0", {}, 1.8, {}}, {"N1", 9.8, {}, {}},
                   {"N2", {}, {}, 0.2},      {"N3", {}, 14.6, {}}, {"N4", {}, 1.4, 1.4}};
    p.contents = {{1, 1, 1, 1, 1, 1, 1},
                  {10.8, 6, 0, 18, 18, 18, 0},
                  {2.8, 5.5, 7, 0, 0, 0, 12},
                  {1.2, 0.6667, 0, 2, 2, 2, 0},
                  {5.8, 9.6667, 13, 1, 1, 1, 17},
                  {0, 0.3333, 0, 0, 0, 0, 2}};
    p.ratios = {{"N1", "N2", {}, 24.5, {}}};
    return p;
}

TEST_F(BlendRation, AnIngredientNoMixCanHoldShowsNoMaximumPrice) {
    const FeedProblem p = dg95138();
    BlendTally tally;
    checkAgainstReferee(p, "seven ingredients", tally);
    ASSERT_EQ(tally.feasible, 1);
    EXPECT_EQ(unpaddedCell(model().GARESYM[1].second), "< 0.000");
    // Not even a price far below 0 brings it in.
    const test::ExactRation referee;
    const test::ExactOutcome cheap = referee.withPrice(1, exactDecimal("-100"));
    ASSERT_TRUE(cheap.feasible);
    EXPECT_EQ(cheap.shares[1], 0);
}

// Where the checks on the data cannot decide and exact arithmetic gives up
// too, no optimum is claimed: the solve says in words that it could not
// confirm its result (the floating mix was shown as the optimum).
TEST_F(BlendRation, AnExactSettlingThatGivesUpClaimsNoOptimum) {
    test::loadIntoModel(dg60261());
    engine::RevisedSimplex::exactPivotBound = 0;
    const BlendSolve s = solveBlend();
    engine::RevisedSimplex::exactPivotBound = 5000;
    EXPECT_FALSE(s.optimum);
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_NE(s.messages.front().find("could not confirm its result"), std::string::npos) << s.messages.front();
}

}  // namespace
namespace {

// GLPK as the referee of the prices at which ingredients enter the mix, on
// the model with its combinations (which the exact referee does not model).
// Its floating simplex alone will not do: it may stop, within its
// tolerances, on a vertex that is not optimal. On the first ration below it
// took 0.506 % of ING14 at 0.155 at a cost of 0.7537788, above the
// 0.7537754 of the mix without it, where no optimal mix takes ING14 above
// 0.15433. Each verdict rests on GLPK's exact simplex, taken on from the
// floating simplex's final basis, or on a reading that proves as much.
class GlpkEntryReferee {
public:
    // On the model as loaded: its optimum, in rational arithmetic.
    GlpkEntryReferee() : lp_(test::glpkProblemFromModel()) {
        test::glpkSolve(lp_);
        optimum_ = test::glpkSolveOnExactly(lp_);
    }
    ~GlpkEntryReferee() { glp_delete_prob(lp_); }
    GlpkEntryReferee(const GlpkEntryReferee&) = delete;
    GlpkEntryReferee& operator=(const GlpkEntryReferee&) = delete;

    bool optimal() const { return optimum_.status == GLP_OPT; }
    double cost() const { return optimum_.cost; }

    // No optimal mix takes ingredient row j at `price`. Where j is outside
    // the optimal basis and its price less its reduced cost lies below
    // `price`, that basis stays optimal at `price` with j's reduced cost
    // above 0, which holds j at 0 in every optimum; else the optimum at
    // `price` is taken, and must hold j at 0 too.
    bool staysOut(std::size_t j, double price) const {
        const int col = static_cast<int>(j) + 1;
        if (glp_get_col_stat(lp_, col) != GLP_BS && glp_get_obj_coef(lp_, col) - glp_get_col_dual(lp_, col) < price - 1e-12)
            return true;
        glp_prob* lp = withPrice(col, price);
        const test::GlpkOutcome o = test::glpkSolveOnExactly(lp);
        glp_delete_prob(lp);
        return o.status == GLP_OPT && o.shares[j] == 0.0;
    }

    // Every optimal mix takes ingredient row j at `price`: a mix with j
    // that meets the limits (to rounding) and costs less there than the
    // optimum without it, which every mix without j costs at least (the
    // ration's optimum leaves j out, and its price does not count there).
    // GLPK's floating mix usually is one; else the exact optimum at `price`
    // must take j.
    bool enters(std::size_t j, double price) const {
        const int col = static_cast<int>(j) + 1;
        glp_prob* lp = withPrice(col, price);
        glp_smcp parm;
        glp_init_smcp(&parm);
        parm.msg_lev = GLP_MSG_OFF;
        test::GlpkOutcome o = test::glpkOutcomeOf(lp, glp_simplex(lp, &parm));
        long double cost = 0.0L;
        for (int k = 1; k <= glp_get_num_cols(lp); ++k)
            cost += static_cast<long double>(glp_get_obj_coef(lp, k)) * o.shares[static_cast<std::size_t>(k - 1)];
        const bool cheaper = o.status == GLP_OPT && o.shares[j] > 0.0 && cost < optimum_.cost - 1e-9 &&
                             test::worstViolation(o.shares) <= 1e-12;
        if (!cheaper) o = test::glpkSolveOnExactly(lp);
        glp_delete_prob(lp);
        return cheaper || (o.status == GLP_OPT && o.shares[j] > 0.0);
    }

private:
    // A copy of the problem, its basis the optimal one, with column col's
    // price set to `price`.
    glp_prob* withPrice(int col, double price) const {
        glp_prob* lp = glp_create_prob();
        glp_copy_prob(lp, lp_, GLP_ON);
        glp_set_obj_coef(lp, col, price);
        return lp;
    }

    glp_prob* lp_;
    test::GlpkOutcome optimum_;
};

// Two 85 x 120 rations of blends (with combinations) where an ingredient
// left out of the mix is in another optimal mix at its own price (several
// mixes cost the same there): ING76 of the first enters at 1.712 against
// its own 1.713, ING81 of the second at 0.700 against its own 0.701. The
// maximum price shown must be the highest price at which the ingredient
// enters an optimal mix, ties included (1.706 and 0.606 were shown), unless
// the solve ends on the optimal mix that holds it: a
// thousandth above it the ingredient stays out, a thousandth below it
// comes in. So must every maximum price the rations show (ING14 0.154 and
// ING42 0.448 of the first among them, where GLPK's floating simplex takes
// them in a thousandth above on a vertex that is not optimal).
TEST(LargeBlendRation, MaximumPricesCountMixesOfEqualCost) {
    const struct {
        std::uint64_t seed;
        int wanted, kind;
        const char* name;
        const char* maximum;
    } rations[] = {{209458, 181, -1, "ING76", "1.713"}, {777010, 12, 0, "ING81", "0.701"}};
    for (const auto& r : rations) {
        SCOPED_TRACE("seed " + std::to_string(r.seed) + " try " + std::to_string(r.wanted));
        const FeedProblem p = test::blendRationOfStream(r.seed, r.wanted, r.kind);
        ASSERT_EQ(p.ingredients.size(), 85u);
        test::loadIntoModel(p);
        const BlendSolve s = solveBlend();
        ASSERT_TRUE(s.optimum);
        EXPECT_TRUE(s.messages.empty()) << s.messages.front();
        const ProblemModel shown = model();
        const GlpkEntryReferee referee;
        ASSERT_TRUE(referee.optimal());
        // The results list the ingredients with a price and in stock, in order.
        int checked = 0;
        for (std::size_t j = 0, column = 0; j < p.ingredients.size(); ++j) {
            if (!(p.ingredients[j].price && p.ingredients[j].inStock)) continue;
            const ResultEntry& entry = shown.GARESYM[column++];
            const std::string price = unpaddedCell(entry.second);
            if (p.ingredients[j].name == r.name) {
                // Out of the mix the solve ends on, with its own price as the
                // maximum; or in it, the other optimum at that price.
                if (unpaddedCell(entry.first).empty()) {
                    EXPECT_EQ(price, r.maximum);
                } else {
                    EXPECT_EQ(price, "");
                    EXPECT_NEAR(s.cost, referee.cost(), 1e-9 * std::max(1.0, referee.cost()));
                }
            }
            if (price.empty() || price.front() == '<') continue;
            SCOPED_TRACE(p.ingredients[j].name + " shows " + price);
            const double maximum = numberTextValue(price);
            EXPECT_TRUE(referee.staysOut(j, maximum + 0.001));
            EXPECT_TRUE(referee.enters(j, maximum - 0.001));
            ++checked;
        }
        EXPECT_GT(checked, 0);
    }
    resetProblemModel();
}

// A solve stopped at its tenth pivot, far from the optimum, goes on from its
// best basis and ends on the optimum the whole solve finds, with the same
// shares and maximum prices: a feed ration of 60 x 40 and the 85 x 120
// blend ration above. The floating steps go on with a fresh inverse and
// prove the optimum as the whole solve does; the exact settling from the
// best basis took 2 s and 59 s, and from where those steps end three to
// nine times the whole solve.
TEST(ForcedPivotBound, RationsStoppedAtTheirTenthPivotEndOnTheOptimum) {
    const FeedProblem rations[] = {test::generateFeedProblem(12, {60, 40, 3, 3, 1, 2, true, 0.0}),
                                   test::blendRationOfStream(209458, 181)};
    for (const FeedProblem& p : rations) {
        SCOPED_TRACE(std::to_string(p.ingredients.size()) + " ingredients");
        test::loadIntoModel(p);
        const BlendSolve whole = solveBlend();
        ASSERT_TRUE(whole.optimum);
        const ResultList results = model().GARESYM;
        test::loadIntoModel(p);
        engine::RevisedSimplex::pivotBound = 10;
        const BlendSolve stopped = solveBlend();
        engine::RevisedSimplex::pivotBound = 0;
        ASSERT_TRUE(stopped.optimum);
        EXPECT_EQ(stopped.exactSettlements, whole.exactSettlements);
        EXPECT_TRUE(stopped.messages.empty()) << stopped.messages.front();
        EXPECT_NEAR(stopped.cost, whole.cost, 1e-9 * std::max(1.0, whole.cost));
        // Twins (an ingredient typed as a copy of another) may trade places
        // between two optima of the same cost: the shares and maximum prices
        // are compared as a whole, not row by row.
        const auto cells = [](const ResultList& list) {
            std::vector<std::pair<std::string, std::string>> out;
            for (const auto& r : list) out.emplace_back(r.first, r.second);
            std::sort(out.begin(), out.end());
            return out;
        };
        EXPECT_EQ(cells(model().GARESYM), cells(results));
    }
    resetProblemModel();
}

// After the optimum, an ingredient held in the basis at level 0 is moved out
// by one step on its row. In these 85 x 120 blend rations such a step fell on
// an entry that is rounding of 0 (a blend of ingredients in the basis): the
// basis it left was singular on the data, its inverse read another basis,
// and every maximum price of the ration had to be searched in exact
// arithmetic (34 and 37 of them, most of a second). The step is undone
// there, and the prices are read off the optimal basis in floating
// arithmetic as in any ration; ING76's stays the one GLPK confirms above.
TEST(LargeBlendRation, AStepOnRoundingAfterTheOptimumIsUndone) {
    const struct {
        std::uint64_t seed;
        int wanted;
    } rations[] = {{209458, 181}, {314187, 78}};
    for (const auto& r : rations) {
        SCOPED_TRACE("seed " + std::to_string(r.seed) + " try " + std::to_string(r.wanted));
        test::loadIntoModel(test::blendRationOfStream(r.seed, r.wanted));
        test::ScopedScriptedUi ui;
        KY_OPTIMIZER solver(nullptr, true);
        ASSERT_TRUE(solver._LOPTI);
        EXPECT_EQ(solver.exactEntrySearches(), 0);
    }
    resetProblemModel();
}

}  // namespace


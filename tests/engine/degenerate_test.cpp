// Rations where several limits meet at the optimum (round numbers typed by a
// formulator make them): the verdict, the cost and every price the report
// shows must be what exact arithmetic gives, not what rounding left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/optimizer.h"
#include "engine/simplex.h"
#include "reports/solution_reports.h"
#include "reports/solver_input.h"
#include "support/degenerate_rations.h"
#include "support/feed_problems.h"
#include "support/report_capture.h"
#include "support/scripted_ui.h"

using namespace tarvo;
using test::FeedProblem;

namespace {

// A share below this is rounding noise of 0.
constexpr double kInMix = 1e-7;

struct Solved {
    bool optimum = false;
    double cost = 0.0;
    std::vector<double> shares;
    reports::SolutionReportInput in;
    reports::SolutionShares sh;
    std::vector<std::string> messages;
};

// One interactive solve of the model, read as the full report reads it.
Solved solveForReport() {
    test::ReportCapture capture;
    installSolveReports(&capture);
    test::ScopedScriptedUi ui;
    Solved s;
    {
        KY_OPTIMIZER solver(nullptr, false);
        s.optimum = solver._LOPTI;
        s.cost = solver.unitCost();
        s.shares = solver.shares();
    }
    installSolveReports(nullptr);
    for (const auto& m : ui->messages()) s.messages.push_back(m.text);
    s.in = capture.in;
    if (capture.written) s.sh = reports::solutionShares(s.in);
    return s;
}

// The share of ingredient row j (every ingredient of these rations is a
// column, in order) when solved with its price set to `price`.
double shareAtPrice(std::size_t j, double price) {
    std::string& cell = model().GAYM[j].cell(3);
    const std::string old = cell;
    cell = numberText(price, 3);
    double share = -1.0;
    {
        test::ScopedScriptedUi ui;
        KY_OPTIMIZER solver(nullptr, true);
        EXPECT_TRUE(solver._LOPTI) << "at price " << price;
        if (solver._LOPTI && j < solver.shares().size()) share = solver.shares()[j];
    }
    cell = old;
    return share;
}

// The same share as GLPK's exact arithmetic gives it.
double exactShareAtPrice(std::size_t j, double price) {
    std::string& cell = model().GAYM[j].cell(3);
    const std::string old = cell;
    cell = numberText(price, 3);
    const test::GlpkOutcome o = test::glpkSolveModel(/*exact=*/true);
    cell = old;
    EXPECT_EQ(o.status, GLP_OPT) << "at price " << price;
    return o.status == GLP_OPT && j < o.shares.size() ? o.shares[j] : -1.0;
}

// Five limits meet at the optimum, B0 60 % + B1 40 %.
FeedProblem fiveLimitsMeet() {
    FeedProblem p;
    p.ingredients = {{"B6", 3.0, {}, {}, {}}, {"B1", 26.0, {}, {}, {}}, {"B9", 13.0, {}, {}, {}}, {"B0", 15.0, {}, {}, {}}};
    p.nutrients = {{"WEIGHT", 1.0, {}, {}}, {"N0", {}, 8.4, {}},  {"N3", {}, {}, 1.0}, {"N11", {}, 4.8, {}},
                   {"N16", {}, 1.2, {}},    {"N18", {}, 4.4, {}}, {"N21", {}, {}, 4.8}};
    p.contents = {{1, 1, 1, 1},   {0, 0, 0, 14}, {0, 0, 18, 0}, {0, 0, 15, 8},
                  {19, 0, 0, 2}, {0, 11, 14, 0}, {0, 0, 7, 8}};
    return p;
}

class DegenerateRation : public ::testing::Test {
protected:
    void TearDown() override {
        installSolveReports(nullptr);
        resetProblemModel();
    }
};

TEST_F(DegenerateRation, FeasibleRationWhereFiveLimitsMeetIsSolved) {
    test::loadIntoModel(fiveLimitsMeet());
    const test::GlpkOutcome exact = test::glpkSolveModel(/*exact=*/true);
    ASSERT_EQ(exact.status, GLP_OPT);
    ASSERT_NEAR(exact.cost, 19.4, 1e-12);
    const Solved s = solveForReport();
    ASSERT_TRUE(s.optimum);
    EXPECT_TRUE(s.messages.empty()) << s.messages.front();
    EXPECT_NEAR(s.cost, 19.4, 1e-9);
    EXPECT_DOUBLE_EQ(model().GFCOST, 19.4);
    ASSERT_EQ(s.shares.size(), 4u);
    EXPECT_NEAR(s.shares[3], 0.6, 1e-9);
    EXPECT_NEAR(s.shares[1], 0.4, 1e-9);
    EXPECT_LE(test::worstViolation(s.shares), 1e-9);
}

}  // namespace

namespace {

// The exact least cost of the model with nutrient row i's limit text moved
// by `step`; nullopt when that ration has no solution.
std::optional<double> exactCostWithLimitMoved(std::size_t i, int cell, double step, int decimals) {
    std::string& text = model().GABM[i].cell(cell);
    const std::string old = text;
    text = numberText(numberTextValue(old) + step, decimals);
    const test::GlpkOutcome o = test::glpkSolveModel(/*exact=*/true);
    text = old;
    if (o.status != GLP_OPT) return std::nullopt;
    return o.cost;
}

struct SweepTally {
    int feasible = 0, infeasible = 0, pricesChecked = 0, heldChecked = 0, shadowsChecked = 0;
};

// One generated ration against GLPK's exact arithmetic: the same verdict and
// cost; every maximum price passes the re-solve checks (0.01 below it the
// ingredient enters, 0.01 above it stays out; one held at 0 stays out 100
// below its price); every shadow price of a nutrient limit is the change of
// the cost per unit the limit moves, where the cost is differentiable there.
void checkRation(const FeedProblem& p, const std::string& what, SweepTally& tally) {
    SCOPED_TRACE(what);
    test::loadIntoModel(p);
    const test::GlpkOutcome exact = test::glpkSolveModel(/*exact=*/true);
    ASSERT_TRUE(exact.status == GLP_OPT || exact.status == GLP_NOFEAS) << exact.status;
    const Solved s = solveForReport();
    ASSERT_EQ(s.optimum, exact.status == GLP_OPT);
    EXPECT_TRUE(s.messages.empty()) << s.messages.front();
    if (!s.optimum) {
        ++tally.infeasible;
        return;
    }
    ++tally.feasible;
    // Levels are settled to 10 decimals: equal within 1e-8 of the sizes.
    EXPECT_NEAR(s.cost, exact.cost, 1e-8 * std::max(1.0, std::fabs(exact.cost)));
    EXPECT_LE(test::worstViolation(s.shares), 1e-8);
    const ProblemModel saved = model();
    for (std::size_t j = 0; j < s.sh.x.size(); ++j) {
        if (s.sh.x[j] != 0.0) continue;
        SCOPED_TRACE("ingredient " + p.ingredients[j].name);
        const double price = *p.ingredients[j].price;
        if (!s.sh.entry[j]) {
            ++tally.heldChecked;
            EXPECT_LE(shareAtPrice(j, price - 100.0), kInMix);
            continue;
        }
        ++tally.pricesChecked;
        const double maximum = price - std::fabs(*s.sh.entry[j]);
        const double below = shareAtPrice(j, maximum - 0.01);
        if (below <= kInMix) {
            // Where one ingredient is nearly a blend of others it may come
            // in at a few hundred-millionths; exact arithmetic must say so.
            const double exactBelow = exactShareAtPrice(j, maximum - 0.01);
            EXPECT_GT(exactBelow, 0.0) << "maximum price " << maximum;
            EXPECT_NEAR(below, exactBelow, 1e-9) << "maximum price " << maximum;
        }
        EXPECT_LE(shareAtPrice(j, maximum + 0.01), kInMix) << "maximum price " << maximum;
    }
    model() = saved;
    // LP rows begin with the limited nutrients, in order.
    std::size_t lpRow = 0;
    for (std::size_t i = 0; i < p.nutrients.size(); ++i) {
        const test::FeedNutrient& nut = p.nutrients[i];
        const int cell = nut.fixed ? 4 : nut.lower ? 5 : nut.upper ? 6 : 0;
        if (cell == 0) continue;
        const double shown = s.in.shadowPrices.at(lpRow++);
        // A thousandth of a unit of the limit as typed (4 decimals).
        const double h = 0.001 * std::pow(10.0, 4 - p.decimals);
        const auto up = exactCostWithLimitMoved(i, cell, h, p.decimals), down = exactCostWithLimitMoved(i, cell, -h, p.decimals);
        if (!up || !down) continue;
        const double right = (*up - exact.cost) / h, left = (exact.cost - *down) / h;
        if (std::fabs(right - left) > 1e-7 * std::max(1.0, std::fabs(right))) continue;  // a kink
        ++tally.shadowsChecked;
        // The formulator reads the cost's fall per unit the limit rises.
        EXPECT_NEAR(shown, -right, 1e-6 * std::max(1.0, std::fabs(right))) << "nutrient " << nut.name;
    }
}

// B1 and B2 are twins (same analysis, same price), and so are B0 and B4,
// each with a row of its own (its limits); at the optimum (B1 30 % + B3
// 30 % + B5 40 %, cost 17.5) a reduced cost of rounding size let a twin in
// and the steps went round until the solve started again from perturbed
// limits. A twin never enters beside its basic twin while their own rows
// price at 0: no round, no box, and every maximum price is one a buyer can
// use.
FeedProblem twinsGoRound() {
    FeedProblem p;
    p.ingredients = {{"B0", 7.0, {}, {}, {}},  {"B1", 2.0, {}, {}, {}}, {"B2", 2.0, {}, {}, {}},
                     {"B3", 27.0, {}, {}, {}}, {"B4", 7.0, {}, {}, {}}, {"B5", 22.0, {}, {}, {}}};
    p.nutrients = {{"WEIGHT", 1.0, {}, {}}, {"N0", {}, {}, 3.0}, {"N1", {}, {}, 3.3}, {"N2", {}, 2.8, {}},
                   {"N3", {}, {}, 6.3},    {"N4", {}, 2.2, {}}, {"N5", {}, {}, 0.6}, {"N6", {}, {}, 2.4}};
    p.contents = {{1, 1, 1, 1, 1, 1},     {3, 10, 10, 0, 3, 0},  {14, 0, 0, 11, 14, 0}, {0, 0, 0, 0, 0, 7},
                  {13, 12, 12, 9, 13, 0}, {3, 0, 0, 6, 3, 1},    {8, 2, 2, 0, 8, 0},    {15, 0, 0, 0, 15, 6}};
    return p;
}

TEST_F(DegenerateRation, TwinsThatMakeTheStepsGoRoundStillGiveTheOptimumAndUsablePrices) {
    const FeedProblem p = twinsGoRound();
    test::loadIntoModel(p);
    {
        test::ScopedScriptedUi ui;
        KY_OPTIMIZER solver(nullptr, true);
        EXPECT_EQ(solver.stallRestarts(), 0);
        EXPECT_EQ(solver.exactSettlements(), 0);
    }
    SweepTally tally;
    checkRation(p, "twins", tally);
    EXPECT_EQ(tally.feasible, 1);
    EXPECT_GT(tally.pricesChecked, 0);
    EXPECT_NEAR(model().GFCOST, 17.5, 1e-9);
}

// The same ration with each of the twins B1 and B2 held to at most 20 %:
// the one at its limit has a priced row of its own, so the other is no
// longer worth nothing beside it and must come in to make up the 30 %
// (cost 17.5 still).
TEST_F(DegenerateRation, ATwinEntersBesideATwinHeldAtItsOwnLimit) {
    FeedProblem p = twinsGoRound();
    p.ingredients[1].upper = 20.0;
    p.ingredients[2].upper = 20.0;
    test::loadIntoModel(p);
    {
        test::ScopedScriptedUi ui;
        KY_OPTIMIZER solver(nullptr, true);
        EXPECT_TRUE(solver._LOPTI);
        // Ended by the floating steps, not rescued by the exact road.
        EXPECT_EQ(solver.exactSettlements(), 0);
        EXPECT_EQ(solver.stallRestarts(), 0);
    }
    SweepTally tally;
    checkRation(p, "twin at its limit", tally);
    EXPECT_EQ(tally.feasible, 1);
    EXPECT_NEAR(model().GFCOST, 17.5, 1e-9);
}

// Seed 1626 with trace contents still goes round where several limits
// meet: the solve starts again from perturbed limits and ends on what
// exact arithmetic gives.
TEST_F(DegenerateRation, StepsThatGoRoundStartAgainFromPerturbedLimits) {
    const FeedProblem p = test::traceContents(test::generateDegenerateRation(std::uint64_t{1626} * 2654435761u));
    test::loadIntoModel(p);
    {
        test::ScopedScriptedUi ui;
        KY_OPTIMIZER solver(nullptr, true);
        EXPECT_GT(solver.stallRestarts(), 0);  // the road this ration is here for
    }
    SweepTally tally;
    checkRation(p, "seed 1626", tally);
    EXPECT_EQ(tally.feasible, 1);
}

// B3's own upper limit is 0 %: no price brings it into the mix, and the
// report says so instead of a maximum price read from rounded arithmetic
// (several of the limits meet at the optimum, B0 alone at cost 8).
TEST_F(DegenerateRation, IngredientWithAZeroUpperLimitShowsNoMaximumPrice) {
    FeedProblem p;
    p.ingredients = {{"B0", 8.0, {}, {}, {}}, {"B1", 7.0, {}, {}, {}}, {"B2", 30.0, {}, {}, {}}, {"B3", 5.0, {}, {}, 0.0},
                     {"B4", 8.0, {}, {}, {}}, {"B5", 8.0, {}, {}, {}}, {"B6", 8.0, {}, {}, {}}};
    p.nutrients = {{"WEIGHT", 1.0, {}, {}}, {"N0", {}, 0.0, {}}, {"N1", {}, {}, {}}, {"N2", {}, 12.6, {}},
                   {"N3", {}, 0.0, {}},    {"N4", 18.0, {}, {}}, {"N5", 1.0, {}, {}}};
    p.contents = {{1, 1, 1, 1, 1, 1, 1},       {0, 0, 15, 5, 0, 0, 0},      {11, 7, 0, 0, 11, 11, 11},
                  {14, 0, 16, 0, 14, 14, 14},  {0, 17, 18, 9, 0, 0, 0},     {18, 0, 0, 1, 18, 18, 18},
                  {1, 0, 0, 0, 1, 1, 1}};
    SweepTally tally;
    checkRation(p, "zero upper limit", tally);
    EXPECT_EQ(tally.feasible, 1);
    EXPECT_DOUBLE_EQ(model().GFCOST, 8.0);
    // Held at 0: shown at level 0 or as "< 0.000", never with a price.
    const std::string& shown = model().GARESYM[3].second;
    EXPECT_TRUE(shown == std::string(11, ' ') || shown == "    < 0.000") << shown;
}

// Rations where one ingredient is a blend of others rounded to 4 decimals:
// the inverse the iteration updates drifts on the nearly singular basis,
// and the mix it ends with missed a limit by more than a billionth of the
// row (seed 995), or stood on a basis whose maximum prices lay far above
// the real ones (seed 4737: -62.692 where the ingredient enters only below
// -80), or held a share of 1.3e-9 that is 0 on the data and so let three
// ingredients the limits hold at 0 show maximum prices (seed 3733). The
// levels are computed afresh from the basis columns there. In
// seed 3378 two twins ended basic together, the basis singular on the data:
// the ration was shown as having no optimal solution until the dependent
// twin gave its place to a row's own column.
TEST_F(DegenerateRation, BlendsThatMakeTheBasisNearlySingularStillMeetEveryLimit) {
    for (const std::uint64_t seed : {995u, 3378u, 3733u, 4737u}) {
        const FeedProblem p = test::generateDegenerateRation(seed * 2654435761u);
        SweepTally tally;
        checkRation(p, "seed " + std::to_string(seed), tally);
        EXPECT_EQ(tally.feasible, 1);
        test::loadIntoModel(p);
        const Solved s = solveForReport();
        EXPECT_LE(test::worstViolation(s.shares), 1e-9) << "seed " << seed;
    }
}

// B6 is a blend of others rounded to 4 decimals, and at the optimum (B1
// 20 % + B3 80 %, cost 8.2) seven limits meet: B0 and B2 come in only at
// a few ten-millionths, so a thousandth of a cent in the cost moves their
// entry prices by cents. Their exact entry prices, worked out over every
// vertex of the ration in rational arithmetic, are -265 8/11 (B0) and
// -223 6/17 (B2). The search summed its steps from multipliers rounded to
// 10 decimals and showed -265.714, and the solve at -265.704 took 3.3e-7
// of B0 into a mix that costs more than B1 + B3: its multipliers, rounded
// the same way, hid B1's reduced cost of -3.9e-8.
// (GLPK's exact simplex is no referee here: at -223.35 it reports a mix
// with B2 that misses a limit by 5e-10 and costs more than B1 + B3.)
TEST_F(DegenerateRation, EntryPricesOfIngredientsThatComeInAtTenMillionthsAreExact) {
    const FeedProblem p = test::generateDegenerateRation(std::uint64_t{4237} * 2654435761u);
    ASSERT_EQ(p.ingredients[0].name, "B0");
    ASSERT_EQ(p.ingredients[2].name, "B2");
    test::loadIntoModel(p);
    const Solved s = solveForReport();
    ASSERT_TRUE(s.optimum);
    EXPECT_NEAR(s.cost, 8.2, 1e-9);
    const struct {
        std::size_t column;
        double exact;
    } entering[] = {{0, -265.0 - 8.0 / 11.0}, {2, -223.0 - 6.0 / 17.0}};
    for (const auto& e : entering) {
        SCOPED_TRACE(p.ingredients[e.column].name);
        ASSERT_EQ(s.sh.x[e.column], 0.0);
        ASSERT_TRUE(s.sh.entry[e.column]);
        const double maximum = *p.ingredients[e.column].price - std::fabs(*s.sh.entry[e.column]);
        EXPECT_NEAR(maximum, e.exact, 1e-6);
        // Just above the exact price the ingredient stays out (the solve
        // took 3.3e-7 of B0 there), just below it comes in.
        EXPECT_EQ(shareAtPrice(e.column, e.exact + 0.02), 0.0);
        EXPECT_GT(shareAtPrice(e.column, e.exact - 0.01), 0.0);
    }
}

TEST(DegenerateSweep, EveryGeneratedRationAgreesWithExactArithmetic) {
    // A few hundred in the suite; many more when TARVO_FULL_SOLVER_SWEEP is set.
    const std::uint64_t rations = std::getenv("TARVO_FULL_SOLVER_SWEEP") ? 5000 : 300;
    SweepTally tally;
    for (std::uint64_t seed = 1; seed <= rations; ++seed) {
        checkRation(test::generateDegenerateRation(seed * 2654435761u), "seed " + std::to_string(seed), tally);
    }
    installSolveReports(nullptr);
    resetProblemModel();
    // The sweep must exercise every verdict and every kind of price.
    EXPECT_GT(tally.feasible, 0);
    EXPECT_GT(tally.infeasible, 0);
    EXPECT_GT(tally.pricesChecked, 0);
    EXPECT_GT(tally.heldChecked, 0);
    EXPECT_GT(tally.shadowsChecked, 0);
}

}  // namespace

namespace {

// Trace contents change nothing but the scale: the same verdict, cost and
// mix as exact arithmetic gives, and maximum and shadow prices that pass
// the same checks as on the ration typed in whole units.
TEST(BadlyScaledRation, TraceContentsGiveWhatExactArithmeticGives) {
    SweepTally tally;
    // The first hundred and twenty, and those further on whose shadow
    // prices were off by 1e-6 to 4e-5 (seed 358: -0.99998557 for -1): the
    // multipliers rounded to 10 decimals, the rounding scaled up with the
    // rows.
    std::vector<std::uint64_t> seeds = {358, 610, 1086, 1362};
    for (std::uint64_t seed = 1; seed <= 120; ++seed) seeds.push_back(seed);
    for (const std::uint64_t seed : seeds) {
        const FeedProblem p = test::traceContents(test::generateDegenerateRation(seed * 2654435761u));
        checkRation(p, "seed " + std::to_string(seed), tally);
    }
    resetProblemModel();
    EXPECT_GT(tally.feasible, 0);
    EXPECT_GT(tally.pricesChecked, 0);
    EXPECT_GT(tally.shadowsChecked, 0);
}

// The shares of a generated ration per ingredient row: the solver's columns
// are the priced ingredients in stock, in order.
std::vector<double> sharesPerRow(const FeedProblem& p, const std::vector<double>& columns) {
    std::vector<double> x(p.ingredients.size(), 0.0);
    std::size_t c = 0;
    for (std::size_t j = 0; j < p.ingredients.size() && c < columns.size(); ++j) {
        if (p.ingredients[j].price && p.ingredients[j].inStock) x[j] = columns[c++];
    }
    EXPECT_EQ(c, columns.size());
    return x;
}

// A large ration (85 ingredients, 120 nutrients, contents from 0.1 to
// 3,500): the inverse the iteration updates drifts over some 700 pivots,
// and the mix it ended with summed to 1 within only 3e-8 and missed limits
// by as much. The mix as reported meets every limit within a billionth of
// the row's size.
TEST(BadlyScaledRation, LargeRationMeetsEveryLimitClosely) {
    const FeedProblem p = test::generateFeedProblem(17 * 13, {85, 120, 4, 4, 1, 3, true, 0.0});
    test::loadIntoModel(p);
    test::ScopedScriptedUi ui;
    KY_OPTIMIZER solver(nullptr, true);
    ASSERT_TRUE(solver._LOPTI);
    const std::vector<double> x = sharesPerRow(p, solver.shares());
    double sum = 0.0;
    for (double v : x) sum += v;
    EXPECT_NEAR(sum, 1.0, 1e-9);
    EXPECT_LE(test::worstViolation(x), 1e-9);
    // (GLPK's rational arithmetic takes minutes on a ration this size.)
    const test::GlpkOutcome glpk = test::glpkSolveModel();
    ASSERT_EQ(glpk.status, GLP_OPT);
    EXPECT_NEAR(solver.unitCost(), glpk.cost, 1e-9 * glpk.cost);
    resetProblemModel();
}

// A shadow price has the sign its limit allows: raising a lower limit can
// only raise the cost ("< 0.0000" or "0.0000"), raising an upper one only
// lower it (0 or above). On trace contents the rows are solved scaled up
// some thousandfold, and so is any rounding in their multipliers: binding
// lower limits showed 0.0069 (seed 1857) and upper ones "< 0.0000" (seeds
// 668 and 792). In seed 38118 the clean-up of zero-level columns after the
// optimum left a basis singular on the data, with multipliers of 1e7 that
// showed "< 0.0000" on an upper limit; the prices then come from the
// multipliers that proved the optimum.
TEST(BadlyScaledRation, ShadowPricesKeepTheSignOfTheirLimit) {
    int shown = 0;
    // The first two thousand, and those further on where a binding limit
    // showed "0.0001" of the wrong sign (rounding scaled up with its row).
    std::vector<std::uint64_t> seeds = {7093, 9334, 9708, 19634, 22968, 38118, 38664};
    for (std::uint64_t seed = 1; seed <= 2000; ++seed) seeds.push_back(seed);
    for (const std::uint64_t seed : seeds) {
        const FeedProblem p = test::traceContents(test::generateDegenerateRation(seed * 2654435761u));
        SCOPED_TRACE("seed " + std::to_string(seed));
        test::loadIntoModel(p);
        test::ScopedScriptedUi ui;
        KY_OPTIMIZER solver(nullptr, true);
        if (!solver._LOPTI) continue;
        for (std::size_t i = 0; i < p.nutrients.size(); ++i) {
            const test::FeedNutrient& nut = p.nutrients[i];
            const std::string& text = model().GARESBM[i].second;
            if (nut.fixed || (!nut.lower && !nut.upper)) continue;
            ++shown;
            const double v = text.find('<') != std::string::npos ? -1.0 : numberTextValue(text);
            if (nut.lower) EXPECT_LE(v, 0.0) << nut.name << " [" << text << "]";
            else EXPECT_GE(v, 0.0) << nut.name << " [" << text << "]";
        }
    }
    resetProblemModel();
    EXPECT_GT(shown, 0);
}

}  // namespace

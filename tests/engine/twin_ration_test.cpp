// Twin ingredients (two suppliers of one meal: the same contents and the
// same price) beside contents that span ten orders of magnitude: the solve
// must end, at once, on the exact optimum; and however a solve goes, it
// ends within a number of passes bounded by the ration's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/optimizer.h"
#include "engine/simplex.h"
#include "support/feed_problems.h"
#include "support/quiet_solve.h"
#include "support/scripted_ui.h"

using namespace tarvo;
using test::FeedProblem;

namespace {

// Thirteen ingredients as a mill types them; D13 and B16 are twins (two
// suppliers of one meal). Vitamin A contents of 2e5 to 9e5 sit beside
// selenium at 1e-4, a ratio binds, a group range holds. Twins that trade
// places without end are shown by the generated ration below.
FeedProblem twinMeals() {
    FeedProblem p;
    p.ingredients = {{"B18", 13.427, {}, {}, {}}, {"B12", 15.12, {}, {}, 10.0}, {"B11", 14.668, {}, {}, {}},
                     {"D13", 0.372, {}, {}, {}},  {"D29", 0.139, {}, {}, {}},   {"B2", 0.647, {}, {}, {}},
                     {"D34", 337.118, {}, {}, {}}, {"B16", 0.372, {}, {}, {}},  {"D15", 27.061, {}, {}, {}},
                     {"B1", 37.945, {}, {}, {}},  {"B6", 0.543, {}, {}, {}},    {"B10", 1.277, {}, {}, {}},
                     {"B3", 36.626, {}, {}, {}}};
    p.nutrients = {{"WEIGHT", 1.0, {}, {}},       {"APHOSPOR", {}, 0.4271, {}}, {"ME_PO", {}, 876.4693, {}},
                   {"ZINC", {}, {}, {}},          {"VITA", {}, 111170.737, {}}, {"SODIUM", {}, 2.0175, {}},
                   {"SELEN", {}, {}, {}},         {"METHIONINE", {}, {}, {}},   {"MANGAN", {}, 33.9666, {}},
                   {"IRON", {}, {}, 109.7618},    {"CP", {}, 15.5983, {}},      {"LYSINE", {}, {}, {}}};
    p.contents = {
        {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
        {0.5383, 0.8431, 0.4095, 0.8395, 0.376, 0.4617, 0, 0.8395, 0.5018, 0.0656, 0, 0, 0.4642},
        {0, 2386.8, 0, 2438.9, 0, 0, 0, 2438.9, 3247.52, 3878, 3363, 0, 0},
        {116.01, 86.87, 0, 5.23, 0, 121.62, 0, 5.23, 140.928, 5.01, 0, 151.76, 142.48},
        {0, 0, 0, 913670, 0, 482468, 0, 913670, 215252, 0, 0, 339730, 565040},
        {1.075, 3.654, 0.334, 0, 2.684, 2.318, 0, 0, 3.6538, 0, 1.459, 3.809, 3.417},
        {0.0001, 0, 0, 0.0003, 0, 0.0002, 0, 0.0003, 0.0002, 0.0003, 0, 0.0003, 0},
        {0.0336, 0.8669, 0.6582, 0.3927, 0, 0.3235, 0.9687, 0.3927, 0.0231, 0.0432, 0, 0, 0.1154},
        {74.57, 33.23, 115.37, 0, 0, 108.49, 0, 0, 98.946, 41.55, 100.75, 0, 112.53},
        {0, 844.9, 0, 0, 272.7, 0, 0, 0, 0, 106.6, 396.5, 0, 0},
        {0, 0, 0, 44.43, 45.59, 0, 55.78, 44.43, 30.062, 0, 54.61, 0, 20.39},
        {0.9833, 1.1499, 2.5197, 1.5229, 2.1343, 0.5385, 0, 1.5229, 0.366, 0.4163, 0.9038, 2.0832, 0.0841},
    };
    p.ratios = {{"SODIUM", "METHIONINE", {}, 14.7074, 22.0612}};
    p.groups = {{"PROTEIN", {}, 4.167, 60.0, {8, 2, 9, 6}}};
    return p;
}

class TwinRation : public ::testing::Test {
protected:
    void TearDown() override {
        engine::RevisedSimplex::pivotBound = 0;
        engine::RevisedSimplex::proveVerdicts = true;
        resetProblemModel();
    }
};

TEST_F(TwinRation, TwinMealsBesideTraceContentsSolveToTheExactOptimum) {
    test::loadIntoModel(twinMeals());
    const test::GlpkOutcome exact = test::glpkSolveModel(/*exact=*/true);
    ASSERT_EQ(exact.status, GLP_OPT);
    const test::QuietSolve s = test::solveQuietly();
    ASSERT_TRUE(s.optimum);
    EXPECT_TRUE(s.messages.empty()) << s.messages.front();
    EXPECT_NEAR(s.cost, exact.cost, 1e-8 * std::max(1.0, exact.cost));
    EXPECT_LE(test::worstViolation(s.shares), 1e-8);
}

// A generated 60 x 40 ration in which six ingredients became twins of
// others (three of them of one). Two twins in the basis's neighbourhood
// traded places for ever: each trade gained nothing, but the rounded
// multipliers priced the twin outside at -1e-9 and below, and the cost read
// after each fell by 5e-10, so that every second trade looked like progress
// to the guard against cycling.
FeedProblem generatedWithTwins() {
    test::GeneratorOptions o;
    o.ingredients = 60;
    o.nutrients = 40;
    o.ratios = 2;
    o.groups = 2;
    o.combinations = 1;
    o.infeasibleChance = 0.0;
    FeedProblem p = test::generateFeedProblem(160, o);
    const std::pair<std::size_t, std::size_t> twins[] = {{10, 40}, {23, 55}, {22, 42}, {23, 37}, {52, 11}, {19, 37}};
    for (const auto& [copy, of] : twins) {
        for (auto& row : p.contents) row[copy] = row[of];
        p.ingredients[copy].price = p.ingredients[of].price;
    }
    return p;
}

TEST_F(TwinRation, TwinsInAGeneratedRationDoNotTradePlacesForEver) {
    test::loadIntoModel(generatedWithTwins());
    const test::GlpkOutcome glpk = test::glpkSolveModel();
    ASSERT_EQ(glpk.status, GLP_OPT);
    const test::QuietSolve s = test::solveQuietly();
    ASSERT_TRUE(s.optimum);
    EXPECT_TRUE(s.messages.empty()) << s.messages.front();
    EXPECT_NEAR(s.cost, glpk.cost, 1e-8 * std::max(1.0, glpk.cost));
    // It ends in a few hundred passes. Twins let into the basis trade places
    // until the bound on pivots stops them: the solve took thousands of
    // passes, though it still ended on the optimum. (Twins too far apart to
    // be known as such are the next test's.)
    EXPECT_LT(s.passes, 3L * static_cast<long>(generatedWithTwins().ingredients.size() + generatedWithTwins().nutrients.size()));
}

// The same twins made to differ on twenty more rows, each with an upper
// limit no mix comes near: too many rows for the twins to be known as such,
// so a basic twin's partner is priced by the rounded multipliers, and the
// two trade places for nothing. Each trade was read as a fall of the cost,
// which ended the guard against cycling again and again until the bound on
// pivots stopped the solve (4422 passes). A basis met again in the phase
// shows those falls to be rounding: the guard then takes over and the
// solve ends in a few hundred passes.
FeedProblem twinsApartOnLooseRows() {
    FeedProblem p = generatedWithTwins();
    const std::size_t copies[] = {10, 23, 22, 52, 19};
    for (int e = 0; e < 20; ++e) {
        p.nutrients.push_back({"LOOSE" + std::to_string(e), {}, {}, 1000.0});
        std::vector<double> row(p.ingredients.size(), 1.0);
        for (std::size_t copy : copies) row[copy] = 2.0;
        p.contents.push_back(row);
    }
    return p;
}

TEST_F(TwinRation, TwinsTooFarApartToBeKnownStopTradingPlacesSoon) {
    const FeedProblem p = twinsApartOnLooseRows();
    test::loadIntoModel(p);
    const test::GlpkOutcome glpk = test::glpkSolveModel();
    ASSERT_EQ(glpk.status, GLP_OPT);
    const test::QuietSolve s = test::solveQuietly();
    ASSERT_TRUE(s.optimum);
    EXPECT_TRUE(s.messages.empty()) << s.messages.front();
    EXPECT_NEAR(s.cost, glpk.cost, 1e-8 * std::max(1.0, glpk.cost));
    EXPECT_LT(s.passes, 3L * static_cast<long>(p.ingredients.size() + p.nutrients.size()));
}

// A solve that reaches its bound on pivots goes on from the best basis it
// met, and ends on the exact optimum without a word;
// where that is not to be had (the proofs switched off), it ends at once
// with no result and a message that says so, never counting on.
TEST_F(TwinRation, ASolveThatReachesItsBoundOnPivotsEndsSettledOrSaysSo) {
    for (const bool proofs : {true, false}) {
        SCOPED_TRACE(proofs ? "exact settling" : "no exact settling");
        test::loadIntoModel(twinMeals());
        const test::GlpkOutcome exact = test::glpkSolveModel(/*exact=*/true);
        ASSERT_EQ(exact.status, GLP_OPT);
        engine::RevisedSimplex::pivotBound = 4;
        engine::RevisedSimplex::proveVerdicts = proofs;
        const test::QuietSolve s = test::solveQuietly();
        engine::RevisedSimplex::proveVerdicts = true;
        engine::RevisedSimplex::pivotBound = 0;
        EXPECT_LE(s.passes, 6);
        if (proofs) {
            ASSERT_TRUE(s.optimum);
            EXPECT_TRUE(s.messages.empty()) << s.messages.front();
            EXPECT_NEAR(s.cost, exact.cost, 1e-8 * std::max(1.0, exact.cost));
        } else {
            EXPECT_FALSE(s.optimum);
            ASSERT_EQ(s.messages.size(), 1u);
            EXPECT_NE(s.messages.front().find("4 steps without reaching its result"), std::string::npos)
                << s.messages.front();
        }
    }
}

// Stop pressed while the solve goes on from its best basis after reaching
// its bound on pivots (outside the loop's passes): the steps from there ask
// the progress box, see the Stop and end; the solve ends as any Stop ends
// it, with no result and no message.
TEST_F(TwinRation, StopPressedAfterTheBoundOnPivotsEndsTheSolve) {
    test::loadIntoModel(twinMeals());
    engine::RevisedSimplex::pivotBound = 4;
    long passes = 0;
    {
        test::ScopedScriptedUi ui;
        KY_OPTIMIZER whole(nullptr, true);
        ASSERT_TRUE(whole._LOPTI);
        passes = whole.passes();
        ASSERT_TRUE(ui->messages().empty());
    }
    test::loadIntoModel(twinMeals());
    model().GARESYM = {{"old", "old"}};
    test::ScopedScriptedUi ui;
    // The loop's own refreshes come before that pass: the Stop is seen
    // only where the settling asks.
    resetProgressPassCounter(passes % 2 == 1 ? 0 : 1);
    ui->stopAtPass(passes);
    KY_OPTIMIZER s(nullptr, true);
    EXPECT_EQ(ui->lastPass(), passes);
    EXPECT_EQ(s.passes(), passes);
    EXPECT_EQ(s.RESULT(), 0);
    EXPECT_FALSE(s._LOPTI);
    EXPECT_TRUE(ui->messages().empty());
    EXPECT_EQ(model().GARESYM, ResultList({{"old", "old"}}));
}

}  // namespace

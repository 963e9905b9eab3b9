// The solver against GLPK on seeded random feed problems.
#include <gtest/gtest.h>

#include "engine/optimizer.h"
#include "engine/simplex.h"
#include "support/feed_problems.h"
#include "support/scripted_ui.h"

using namespace tarvo;

namespace {

struct OracleCase {
    const char* name;
    test::GeneratorOptions options;
    int seeds;
};

class SolverOracle : public ::testing::TestWithParam<OracleCase> {
protected:
    void TearDown() override { resetProblemModel(); }
};

// Shares per GAYM row from the solver's ingredient columns (rows with a
// price and in stock, in order).
std::vector<double> sharesByRow(const KY_OPTIMIZER& s) {
    const ProblemModel& m = model();
    std::vector<double> x(m.GAYM.size(), 0.0);
    std::size_t col = 0;
    for (std::size_t j = 0; j < m.GAYM.size(); ++j) {
        if (isBlankText(m.GAYM[j].cell(3)) || !m.GAYMSTOK[j]) continue;
        x[j] = s.shares().at(col++);
    }
    return x;
}

TEST_P(SolverOracle, AgreesWithGlpk) {
    const OracleCase& c = GetParam();
    int feasible = 0, infeasible = 0;
    for (int seed = 1; seed <= c.seeds; ++seed) {
        test::ScopedScriptedUi ui;
        const test::FeedProblem p = test::generateFeedProblem(static_cast<std::uint64_t>(seed) * 7919u, c.options);
        test::loadIntoModel(p);
        const test::GlpkOutcome oracle = test::glpkSolveModel();
        ASSERT_TRUE(oracle.status == GLP_OPT || oracle.status == GLP_NOFEAS) << "seed " << seed << " status " << oracle.status;

        KY_OPTIMIZER solver(nullptr, true);
        ASSERT_EQ(solver.RESULT(), 1) << "seed " << seed;
        EXPECT_TRUE(ui->messages().empty()) << "seed " << seed << ": " << ui->messages()[0].text;
        EXPECT_EQ(solver._LOPTI, oracle.status == GLP_OPT) << "seed " << seed;
        if (oracle.status != GLP_OPT || !solver._LOPTI) {
            ++infeasible;
            continue;
        }
        ++feasible;
        EXPECT_NEAR(solver.unitCost(), oracle.cost, 1e-6 * std::max(1.0, std::fabs(oracle.cost))) << "seed " << seed;
        EXPECT_LE(test::worstViolation(sharesByRow(solver)), 1e-6) << "seed " << seed;
        EXPECT_DOUBLE_EQ(model().GFCOST, MROUND(solver.unitCost(), 3)) << "seed " << seed;
    }
    // The generator must exercise both verdicts.
    EXPECT_GT(feasible, c.seeds / 2);
    EXPECT_GT(infeasible, 0);
}

INSTANTIATE_TEST_SUITE_P(
    FeedProblems, SolverOracle,
    ::testing::Values(OracleCase{"small", {8, 6, 1, 1, 1, 1, true, 0.1}, 150},
                      OracleCase{"medium", {20, 15, 2, 2, 2, 2, true, 0.1}, 100},
                      OracleCase{"wide", {40, 30, 3, 3, 2, 3, true, 0.1}, 40}),
    [](const ::testing::TestParamInfo<OracleCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The wide inner loops must give bit-identical results to the plain ones.
TEST(SolverKernels, WideAndPlainLoopsAgreeExactly) {
    const test::GeneratorOptions options{40, 30, 3, 3, 2, 3, true, 0.1};
    for (int seed = 1; seed <= 20; ++seed) {
        std::vector<ResultList> lists[2];
        long passes[2] = {0, 0};
        double cost[2] = {0, 0};
        for (int wide = 0; wide < 2; ++wide) {
            tarvo::engine::RevisedSimplex::wideKernels = wide == 1;
            test::ScopedScriptedUi ui;
            test::loadIntoModel(test::generateFeedProblem(static_cast<std::uint64_t>(seed) * 104729u, options));
            KY_OPTIMIZER s(nullptr, true);
            passes[wide] = s.passes();
            cost[wide] = s.unitCost();
            const ProblemModel& m = model();
            lists[wide] = {m.GARESYM, m.GARESBM, m.GARESBMO, m.GARESYMG, m.GARESYMK};
        }
        tarvo::engine::RevisedSimplex::wideKernels = true;
        EXPECT_EQ(passes[0], passes[1]) << seed;
        EXPECT_EQ(cost[0], cost[1]) << seed;
        EXPECT_TRUE(lists[0] == lists[1]) << seed;
    }
    resetProblemModel();
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/optimizer.h"
#include "foundation/problem_file.h"
#include "foundation/problem_model.h"
#include "foundation/sample_data.h"
#include "support/feed_problems.h"
#include "support/shipped_data.h"
#include "support/scripted_ui.h"

using namespace tarvo;

namespace {

// The example problems shipped with the program, read through the problem
// file reader and solved: each has an optimum, agreeing with GLPK, and the
// mix keeps every limit.
TEST(ShippedExamples, ReadAndSolveToTheOptimum) {
    test::ShippedExamples examples;
    ASSERT_TRUE(examples.installed()) << examples.message();
    ASSERT_EQ(examples.problems().size(), 3u);
    for (const auto& path : examples.problems()) {
        SCOPED_TRACE(path.native());
        test::ScopedScriptedUi ui;
        ASSERT_TRUE(examples.load(path));
        EXPECT_TRUE(ui->choiceCalls().empty());  // every name is in the reference data

        const test::GlpkOutcome glpk = test::glpkSolveModel();
        KY_OPTIMIZER solver(nullptr, true);
        ASSERT_EQ(solver.RESULT(), 1);
        ASSERT_TRUE(solver._LOPTI);
        ASSERT_EQ(glpk.status, GLP_OPT);
        EXPECT_NEAR(solver.unitCost(), glpk.cost, 1e-6 * std::max(1.0, glpk.cost));
        EXPECT_LT(test::worstViolation(solver.shares()), 1e-6);

        DOCOZAKTAR();
        // Shares of the mix add up to 100 %.
        double total = 0.0;
        for (const auto& row : model().GAYM) total += numberTextValue(row.cell(7));
        EXPECT_NEAR(total, 100.0, 0.01);
    }
}

// The pig example's energy limit is on the swine energy column, filled from
// the matrix, and the optimum meets it.
TEST(ShippedExamples, ThePigRationLimitsSwineDigestibleEnergy) {
    test::ShippedExamples examples;
    ASSERT_TRUE(examples.installed()) << examples.message();
    test::ScopedScriptedUi ui;
    ASSERT_TRUE(examples.load(examples.problem("PIG_GROWER.VQD")));
    const auto& names = model().GABMNAMES.get();
    const auto at = std::find(names.begin(), names.end(), "DE_SWINE");
    ASSERT_NE(at, names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "ED"), names.end());
    const std::size_t j = static_cast<std::size_t>(at - names.begin());
    EXPECT_NEAR(numberTextValue(model().GABM[j].cell(5)), 3.4, 1e-9);  // lower limit
    EXPECT_NEAR(numberTextValue(model().GAAMAT[j][0]), 3.53, 1e-9);      // CORN
    KY_OPTIMIZER solver(nullptr, true);
    ASSERT_EQ(solver.RESULT(), 1);
    ASSERT_TRUE(solver._LOPTI);
    DOCOZAKTAR();
    EXPECT_GE(numberTextValue(model().GABM[j].cell(7)), 3.4 - 1e-4);
}

}  // namespace

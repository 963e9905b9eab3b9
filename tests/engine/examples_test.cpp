#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/optimizer.h"
#include "foundation/problem_file.h"
#include "foundation/problem_model.h"
#include "foundation/sample_data.h"
#include "support/feed_problems.h"
#include "support/scripted_ui.h"

namespace fs = std::filesystem;
using namespace tarvo;

namespace {

// The example problems shipped with the program, read through the problem
// file reader and solved: each has an optimum, agreeing with GLPK, and the
// mix keeps every limit.
TEST(ShippedExamples, ReadAndSolveToTheOptimum) {
    const fs::path dir = fs::temp_directory_path() / ("tarvo_examples_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string source = std::string(TARVO_SOURCE_DIR) + "/data";
    const std::string sys = (dir / "SysData").string();
    ASSERT_TRUE(installReferenceData(source, sys).ok);
    const SampleInstall probs = installExampleProblems(source, sys, sys + "/Data");
    ASSERT_TRUE(probs.ok) << probs.message;
    ASSERT_EQ(probs.written.size(), 3u);

    dbf::Table refmat, defs;
    ASSERT_TRUE(refmat.open(sys + "/KRVREFMAT.DBF", dbf::Share::Shared, dbf::Access::ReadOnly));
    ASSERT_TRUE(defs.open(sys + "/KRVBMDESC.DBF", dbf::Share::Shared, dbf::Access::ReadOnly));
    for (const auto& path : probs.written) {
        SCOPED_TRACE(path);
        test::ScopedScriptedUi ui;
        dbf::Table t;
        ASSERT_TRUE(t.open(path));
        resetProblemModel();
        model().GLRMSOURCE = true;  // as the program opens it by default
        ASSERT_EQ(APRODIZOLUSTUR(nullptr, t, refmat, defs).RESULT, 1);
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
    fs::remove_all(dir);
    resetProblemModel();
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/optimizer.h"
#include "foundation/problem_file.h"
#include "foundation/problem_model.h"
#include "foundation/sample_data.h"
#include "support/feed_problems.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

namespace fs = std::filesystem;
using namespace tarvo;

namespace {

// The example problems shipped with the program, read through the problem
// file reader and solved: each has an optimum, agreeing with GLPK, and the
// mix keeps every limit.
TEST(ShippedExamples, ReadAndSolveToTheOptimum) {
    const fs::path dir = fs::temp_directory_path() / (std::string(test::kTurkishName) + " examples " + std::to_string(::getpid()));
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

// The pig example's energy limit is on the swine energy column, filled from
// the matrix, and the optimum meets it.
TEST(ShippedExamples, ThePigRationLimitsSwineDigestibleEnergy) {
    const fs::path dir = fs::temp_directory_path() / (std::string(test::kTurkishName) + " pig " + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string source = std::string(TARVO_SOURCE_DIR) + "/data";
    const std::string sys = (dir / "SysData").string();
    ASSERT_TRUE(installReferenceData(source, sys).ok);
    ASSERT_TRUE(installExampleProblems(source, sys, sys + "/Data").ok);
    dbf::Table refmat, defs, t;
    ASSERT_TRUE(refmat.open(sys + "/KRVREFMAT.DBF", dbf::Share::Shared, dbf::Access::ReadOnly));
    ASSERT_TRUE(defs.open(sys + "/KRVBMDESC.DBF", dbf::Share::Shared, dbf::Access::ReadOnly));
    ASSERT_TRUE(t.open(sys + "/Data/PIG_GROWER.VQD"));
    test::ScopedScriptedUi ui;
    resetProblemModel();
    model().GLRMSOURCE = true;
    ASSERT_EQ(APRODIZOLUSTUR(nullptr, t, refmat, defs).RESULT, 1);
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
    fs::remove_all(dir);
    resetProblemModel();
}

}  // namespace

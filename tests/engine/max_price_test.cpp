// The maximum price of an ingredient left out of the mix: the price at which
// it would start to enter. Checked the way a buyer would use it: solved again
// a little below it the ingredient comes in, a little above it stays out.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/optimizer.h"
#include "engine/simplex.h"
#include "foundation/problem_file.h"
#include "foundation/sample_data.h"
#include "reports/html_report.h"
#include "reports/solution_reports.h"
#include "reports/spreadsheet_report.h"
#include "reports/solver_input.h"
#include "support/feed_problems.h"
#include "support/scripted_ui.h"

namespace fs = std::filesystem;
using namespace tarvo;
using test::FeedProblem;

namespace {

// A share below this is rounding noise of 0 (the report shows 1e-5).
constexpr double kInMix = 1e-7;

// Takes what the full report reads of the solve.
class Capture final : public SolveReports {
public:
    reports::SolutionReportInput in;
    std::optional<ReportInformation> reportInformation(ui::Owner) override {
        return ReportInformation{"1000", "TL", "Kg", "", "", "", 1};
    }
    bool SONUCDOSYA(const KY_OPTIMIZER& s) override {
        in = reports::fromSolver(s);
        return true;
    }
    bool SONUCOZET(const KY_OPTIMIZER&) override { return false; }
};

// An ingredient column outside the mix after a solve.
struct LeftOut {
    std::size_t column = 0;     // 0-based ingredient column of the solve
    std::size_t row = 0;        // its ingredient row in the model
    double price = 0.0;
    bool basic = false;         // still basic at level 0: held out whatever its price
    double maximumPrice = 0.0;  // price less its reduced cost (non-basic only)
};

struct Solved {
    bool optimum = false;
    reports::SolutionReportInput in;
    std::vector<LeftOut> out;
};

std::size_t rowOfCode(long code) {
    const auto& rows = model().GAYM;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].code == code) return i;
    }
    ADD_FAILURE() << "no ingredient row with code " << code;
    return 0;
}

Solved solveForReport() {
    Capture capture;
    installSolveReports(&capture);
    Solved s;
    {
        KY_OPTIMIZER solver(nullptr, false);
        s.optimum = solver._LOPTI;
    }
    installSolveReports(nullptr);
    s.in = capture.in;
    const reports::SolutionShares sh = reports::solutionShares(s.in);
    std::size_t k = 0;
    for (std::size_t j = 0; j < s.in.columns.size(); ++j) {
        LeftOut o;
        o.column = j;
        o.row = rowOfCode(s.in.columns[j].code);
        o.price = s.in.columns[j].price;
        o.basic = sh.basic[j];
        if (!sh.basic[j]) {
            const double d = k < s.in.reducedCosts.size() ? s.in.reducedCosts[k] : 0.0;
            ++k;
            o.maximumPrice = o.price - std::fabs(d);
        }
        if (sh.x[j] == 0.0) s.out.push_back(o);
    }
    return s;
}

// The share of ingredient row `row` when solved with that row's price set to
// `price`; the price text is put back afterwards.
double shareAtPrice(std::size_t row, std::size_t column, double price) {
    std::string& cell = model().GAYM[row].cell(3);
    const std::string old = cell;
    cell = numberText(price, 3);
    double share = -1.0;
    {
        KY_OPTIMIZER solver(nullptr, true);
        EXPECT_TRUE(solver._LOPTI) << "at price " << price;
        if (solver._LOPTI && column < solver.shares().size()) share = solver.shares()[column];
    }
    cell = old;
    return share;
}

// A maximum price a buyer can use: 0.01 below it the ingredient enters the
// mix, 0.01 above it stays out.
void checkMaximumPrice(const LeftOut& o) {
    EXPECT_GT(shareAtPrice(o.row, o.column, o.maximumPrice - 0.01), kInMix) << "max price " << o.maximumPrice;
    EXPECT_LE(shareAtPrice(o.row, o.column, o.maximumPrice + 0.01), kInMix) << "max price " << o.maximumPrice;
}

class MaximumPrice : public ::testing::Test {
protected:
    void TearDown() override {
        engine::RevisedSimplex::zeroLevelCleanUp = true;
        installSolveReports(nullptr);
        resetProblemModel();
    }
    test::ScopedScriptedUi ui;
};

}  // namespace

namespace {

// CORN and SOYBEAN MEAL half and half meet the protein and fat limits
// exactly; BARLEY holds just what that half-and-half holds (more fibre,
// which no limit needs), so it ties with the two at the optimum and is
// worth their mean price, 3.000. The solve ends with BARLEY in the basis
// at level 0. WHEAT BRAN is plainly out, at a maximum price of 29/9.
FeedProblem degenerateRation() {
    FeedProblem p;
    p.ingredients = {{"CORN", 1.0, {}, {}, {}},
                     {"SOYBEAN MEAL", 5.0, {}, {}, {}},
                     {"BARLEY", 5.0, {}, {}, {}},
                     {"WHEAT BRAN", 7.0, {}, {}, {}},
                     {"FISH MEAL", 9.0, {}, {}, {}}};
    p.nutrients = {{"WEIGHT", 1.0, {}, {}}, {"PROT", {}, 26.5, {}}, {"FAT", {}, {}, 4.5}, {"FIB", {}, 4.0, {}}};
    p.contents = {{1, 1, 1, 1, 1}, {28, 25, 26.5, 23, 40}, {9, 0, 4.5, 4, 2}, {8, 6, 8, 0, 5}};
    return p;
}

const std::string kBlank(11, ' ');

TEST_F(MaximumPrice, ZeroLevelIngredientGetsThePriceAtWhichItEnters) {
    const FeedProblem p = degenerateRation();
    // Without the clean-up the solve leaves BARLEY basic at 0: no maximum price.
    engine::RevisedSimplex::zeroLevelCleanUp = false;
    test::loadIntoModel(p);
    const Solved before = solveForReport();
    ASSERT_TRUE(before.optimum);
    EXPECT_TRUE(reports::solutionShares(before.in).basic[2]);
    EXPECT_EQ(model().GARESYM[2], (ResultEntry{"      0.000", kBlank}));
    const ResultList mixBefore = model().GARESYM;
    const double costBefore = model().GFCOST;

    engine::RevisedSimplex::zeroLevelCleanUp = true;
    test::loadIntoModel(p);
    const Solved after = solveForReport();
    ASSERT_TRUE(after.optimum);
    // The mix and its cost are the same; only the basis changed.
    EXPECT_DOUBLE_EQ(model().GFCOST, costBefore);
    EXPECT_EQ(model().GARESYM[0], mixBefore[0]);
    EXPECT_EQ(model().GARESYM[1], mixBefore[1]);
    EXPECT_EQ(model().GARESYM[2], (ResultEntry{kBlank, "      3.000"}));
    ASSERT_EQ(after.out.size(), 3u);
    const LeftOut& barley = after.out[0];
    ASSERT_EQ(barley.column, 2u);
    ASSERT_FALSE(barley.basic);
    EXPECT_NEAR(barley.maximumPrice, 3.0, 1e-9);
    checkMaximumPrice(barley);

    // GLPK's ranging of BARLEY's cost (its basis leaves BARLEY non-basic):
    // the price less its reduced cost.
    glp_prob* lp = test::glpkProblemFromModel();
    ASSERT_EQ(test::glpkSolve(lp).status, GLP_OPT);
    int ranged = 0;
    for (const LeftOut& o : after.out) {
        const int col = static_cast<int>(o.row) + 1;
        if (o.column != 2) continue;
        ASSERT_NE(glp_get_col_stat(lp, col), GLP_BS);
        EXPECT_NEAR(glp_get_obj_coef(lp, col) - glp_get_col_dual(lp, col), o.maximumPrice, 0.001)
            << after.in.columns[o.column].name;
        ++ranged;
    }
    glp_delete_prob(lp);
    EXPECT_EQ(ranged, 1);

    // Every report lists both among the unselected, with their maximum prices.
    reports::ReportSections sections;
    sections.unselected = true;
    const reports::ReportOutput full = reports::buildFullReport(after.in, sections, {});
    EXPECT_NE(full.text.find("BARLEY"), std::string::npos);
    ASSERT_EQ(full.tables.GARPTUNSEL.size(), 3u);
    bool listed = false;
    for (const reports::ExportRow& row : full.tables.GARPTUNSEL) {
        if (trimBlanks(row[1]) == "BARLEY") listed = trimBlanks(row[4]) == "3.000";
    }
    EXPECT_TRUE(listed);
    const reports::HtmlPageText page{"Report", "", "", "", ""};
    for (const std::string& file : {reports::buildHtmlPage(full.tables, page), reports::buildSpreadsheet(full.tables, page)}) {
        EXPECT_NE(file.find("BARLEY"), std::string::npos);
        EXPECT_NE(file.find("3.000"), std::string::npos);
    }
}

}  // namespace

namespace {

// An ingredient the limits hold at zero has no row step out of the basis:
// it keeps the degenerate row (no maximum price) and stays out even at a
// price far below its own.
TEST_F(MaximumPrice, IngredientHeldAtZeroByTheLimitsKeepsItsDegenerateRow) {
    FeedProblem p = degenerateRation();
    p.ingredients[2].fixed = 0.0;
    test::loadIntoModel(p);
    const Solved s = solveForReport();
    ASSERT_TRUE(s.optimum);
    ASSERT_FALSE(s.out.empty());
    const LeftOut& barley = s.out[0];
    ASSERT_EQ(barley.column, 2u);
    EXPECT_TRUE(barley.basic);
    EXPECT_EQ(model().GARESYM[2], (ResultEntry{"      0.000", kBlank}));
    EXPECT_LE(shareAtPrice(barley.row, barley.column, barley.price - 100.0), kInMix);
}

// On the problems the solver's tests and benchmark solve: the clean-up
// changes neither the mix nor its cost, and every ingredient shown with a
// maximum price stays out 0.01 above it. (Below it, an ingredient enters
// where the basis holds the only multipliers of the optimum; at an optimum
// where several limits meet, the maximum price read from one basis can lie
// above the price at which it really enters, which the fixture above
// does not have.) Returns how many ingredients the clean-up moved out.
int checkSolve(const FeedProblem* p, const std::string& what) {
    engine::RevisedSimplex::zeroLevelCleanUp = false;
    if (p) test::loadIntoModel(*p);
    const ProblemModel saved = model();
    const Solved before = solveForReport();
    const ResultList mixBefore = model().GARESYM;
    engine::RevisedSimplex::zeroLevelCleanUp = true;
    model() = saved;
    const Solved after = solveForReport();
    EXPECT_EQ(after.optimum, before.optimum) << what;
    if (!after.optimum) return 0;
    const reports::SolutionShares x0 = reports::solutionShares(before.in), x1 = reports::solutionShares(after.in);
    EXPECT_EQ(x0.x, x1.x) << what;
    EXPECT_EQ(x0.cost, x1.cost) << what;
    int moved = 0;
    for (const LeftOut& o : after.out) {
        if (o.basic) continue;
        SCOPED_TRACE(what + ", ingredient " + after.in.columns[o.column].name);
        moved += std::any_of(before.out.begin(), before.out.end(),
                             [&](const LeftOut& b) { return b.column == o.column && b.basic; })
                     ? 1
                     : 0;
        EXPECT_LE(shareAtPrice(o.row, o.column, o.maximumPrice + 0.01), kInMix) << "max price " << o.maximumPrice;
    }
    return moved;
}

TEST_F(MaximumPrice, EveryIngredientMovedOutOfTheBasisOnGeneratedProblems) {
    struct Set {
        const char* name;
        test::GeneratorOptions options;
        std::uint64_t seedStep;
        int seeds;
    };
    const Set sets[] = {
        {"small", {8, 6, 1, 1, 1, 1, true, 0.1}, 7919u, 150},
        {"medium", {20, 15, 2, 2, 2, 2, true, 0.1}, 7919u, 100},
        {"wide", {40, 30, 3, 3, 2, 3, true, 0.1}, 7919u, 40},
        {"kernels", {40, 30, 3, 3, 2, 3, true, 0.1}, 104729u, 20},
    };
    int moved = 0;
    for (const Set& set : sets) {
        for (int seed = 1; seed <= set.seeds; ++seed) {
            const FeedProblem p = test::generateFeedProblem(static_cast<std::uint64_t>(seed) * set.seedStep, set.options);
            moved += checkSolve(&p, std::string(set.name) + " seed " + std::to_string(seed));
        }
    }
    struct Bench {
        test::GeneratorOptions options;
        std::uint64_t seed;
    };
    for (const Bench& b : {Bench{{20, 15, 2, 2, 1, 1, true, 0.0}, 11}, Bench{{60, 40, 3, 3, 1, 2, true, 0.0}, 12},
                           Bench{{85, 120, 4, 4, 1, 3, true, 0.0}, 13}}) {
        const FeedProblem p = test::generateFeedProblem(b.seed, b.options);
        moved += checkSolve(&p, "benchmark seed " + std::to_string(b.seed));
    }
    EXPECT_GT(moved, 0);
}

TEST_F(MaximumPrice, EveryIngredientMovedOutOfTheBasisInTheShippedExamples) {
    const fs::path dir = fs::temp_directory_path() / ("tarvo_maxprice_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string source = std::string(TARVO_SOURCE_DIR) + "/data";
    const std::string sys = (dir / "SysData").string();
    ASSERT_TRUE(installReferenceData(source, sys).ok);
    const SampleInstall probs = installExampleProblems(source, sys, sys + "/Data");
    ASSERT_TRUE(probs.ok) << probs.message;
    dbf::Table refmat, defs;
    ASSERT_TRUE(refmat.open(sys + "/KRVREFMAT.DBF", dbf::Share::Shared, dbf::Access::ReadOnly));
    ASSERT_TRUE(defs.open(sys + "/KRVBMDESC.DBF", dbf::Share::Shared, dbf::Access::ReadOnly));
    for (const auto& path : probs.written) {
        dbf::Table t;
        ASSERT_TRUE(t.open(path));
        resetProblemModel();
        model().GLRMSOURCE = true;
        ASSERT_EQ(APRODIZOLUSTUR(nullptr, t, refmat, defs).RESULT, 1);
        checkSolve(nullptr, path);
    }
    fs::remove_all(dir);
}

}  // namespace

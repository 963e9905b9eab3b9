// The maximum price of an ingredient left out of the mix: the price at which
// it would start to enter. Checked the way a buyer would use it: solved again
// a little below it the ingredient comes in, a little above it stays out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/optimizer.h"
#include "engine/simplex.h"
#include "foundation/problem_file.h"
#include "foundation/sample_data.h"
#include "reports/html_report.h"
#include "reports/solution_reports.h"
#include "reports/spreadsheet_report.h"
#include "reports/solver_input.h"
#include "support/feed_problems.h"
#include "support/report_capture.h"
#include "support/scripted_ui.h"
#include "support/shipped_data.h"

using namespace tarvo;
using test::FeedProblem;

namespace {

// A share below this is rounding noise of 0 (the report shows 1e-5).
constexpr double kInMix = 1e-7;

// An ingredient column outside the mix after a solve.
struct LeftOut {
    std::size_t column = 0;     // 0-based ingredient column of the solve
    std::size_t row = 0;        // its ingredient row in the model
    double price = 0.0;
    bool basic = false;         // still basic (at level 0) in the final basis
    bool held = false;          // no maximum price: held out whatever its price
    double maximumPrice = 0.0;  // the price at which it would enter (not held)
    int steps = 0;              // basis changes the engine took to find it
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
    test::ReportCapture capture;
    installSolveReports(&capture);
    Solved s;
    {
        KY_OPTIMIZER solver(nullptr, false);
        s.optimum = solver._LOPTI;
    }
    installSolveReports(nullptr);
    s.in = capture.in;
    const reports::SolutionShares sh = reports::solutionShares(s.in);
    for (std::size_t j = 0; j < s.in.columns.size(); ++j) {
        LeftOut o;
        o.column = j;
        o.row = rowOfCode(s.in.columns[j].code);
        o.price = s.in.columns[j].price;
        o.basic = sh.basic[j];
        o.held = !sh.entry[j];
        if (sh.entry[j]) o.maximumPrice = o.price - std::fabs(*sh.entry[j]);
        o.steps = j < capture.steps.size() ? capture.steps[j] : 0;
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
    const reports::HtmlPageText page{"Report", "", "", "", paths::Path()};
    for (const std::string& file : {reports::buildHtmlPage(full.tables, page), reports::buildSpreadsheet(full.tables, page)}) {
        EXPECT_NE(file.find("BARLEY"), std::string::npos);
        EXPECT_NE(file.find("3.000"), std::string::npos);
    }
}

// WHEAT BRAN's price is worth 29/9 to the basis the solve ends with, whose
// multipliers put nothing on protein. The optimum's multipliers are not
// unique: protein may carry any value from 0 up to where FISH MEAL would
// price in (44/129), and the higher it is the less WHEAT BRAN (low in
// protein) is worth; it enters only below 29/9 - (10/3)(44/129) = 807/387.
TEST_F(MaximumPrice, OutOfTheMixIngredientGetsThePriceOfTheLeastFavourableOptimum) {
    const FeedProblem p = degenerateRation();
    const double exact = 807.0 / 387.0;
    test::loadIntoModel(p);
    const Solved s = solveForReport();
    ASSERT_TRUE(s.optimum);
    const auto bran = std::find_if(s.out.begin(), s.out.end(), [](const LeftOut& o) { return o.column == 3; });
    ASSERT_NE(bran, s.out.end());
    ASSERT_FALSE(bran->held);
    EXPECT_NEAR(bran->maximumPrice, exact, 1e-9);
    EXPECT_GT(bran->steps, 0);
    EXPECT_EQ(model().GARESYM[3], (ResultEntry{kBlank, "      2.085"}));
    checkMaximumPrice(*bran);

    // GLPK's basis leaves it non-basic with that reduced cost.
    glp_prob* lp = test::glpkProblemFromModel();
    ASSERT_EQ(test::glpkSolve(lp).status, GLP_OPT);
    const int col = static_cast<int>(bran->row) + 1;
    if (glp_get_col_stat(lp, col) != GLP_BS) {
        EXPECT_NEAR(glp_get_obj_coef(lp, col) - glp_get_col_dual(lp, col), bran->maximumPrice, 0.001);
    }
    glp_delete_prob(lp);

    // The text report and the export table the other reports are made from.
    reports::ReportSections sections;
    sections.unselected = true;
    const reports::ReportOutput full = reports::buildFullReport(s.in, sections, {});
    const std::size_t line = full.text.find("WHEAT BRAN");
    ASSERT_NE(line, std::string::npos);
    EXPECT_NE(full.text.substr(line, full.text.find('\n', line) - line).find("-4.915" + std::string(7, ' ') + "2.085"), std::string::npos);
    bool exported = false;
    for (const reports::ExportRow& row : full.tables.GARPTUNSEL) {
        if (trimBlanks(row[1]) == "WHEAT BRAN") exported = trimBlanks(row[3]) == "-4.915" && trimBlanks(row[4]) == "2.085";
    }
    EXPECT_TRUE(exported);
}

// A ration where five limits meet at the optimum: I4's price must fall
// through two changes of basis, each leaving the mix as it is, before a
// column comes in that lifts I4 above 0, at a price of 1.000.
TEST_F(MaximumPrice, EntryPriceFoundThroughSeveralDegenerateBases) {
    FeedProblem p;
    p.ingredients = {{"I1", 5.0, {}, {}, {}}, {"I2", 5.0, {}, {}, {}}, {"I3", 1.0, {}, {}, {}},
                     {"I4", 8.0, {}, {}, {}}, {"I5", 2.0, {}, {}, {}}, {"I6", 2.0, {}, {}, {}}};
    p.nutrients = {{"WEIGHT", 1.0, {}, {}}, {"N1", {}, {}, 1.0}, {"N2", {}, {}, 1.5}, {"N3", {}, 2.5, {}},
                   {"N4", {}, 1.5, {}}};
    p.contents = {{1, 1, 1, 1, 1, 1}, {3, 0, 1, 0, 1, 0}, {2, 2, 2, 0, 1, 2}, {0, 1, 2, 2, 3, 3}, {1, 2, 1, 1, 2, 1}};
    test::loadIntoModel(p);
    const Solved s = solveForReport();
    ASSERT_TRUE(s.optimum);
    const auto i4 = std::find_if(s.out.begin(), s.out.end(), [](const LeftOut& o) { return o.column == 3; });
    ASSERT_NE(i4, s.out.end());
    ASSERT_FALSE(i4->held);
    EXPECT_GE(i4->steps, 2);
    EXPECT_NEAR(i4->maximumPrice, 1.0, 1e-9);
    EXPECT_EQ(model().GARESYM[3], (ResultEntry{kBlank, "      1.000"}));
    checkMaximumPrice(*i4);
    for (const LeftOut& o : s.out) {
        SCOPED_TRACE(s.in.columns[o.column].name);
        if (o.held) EXPECT_LE(shareAtPrice(o.row, o.column, o.price - 100.0), kInMix);
        else checkMaximumPrice(o);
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

// What the checks below saw, over all problems.
struct Tally {
    int checked = 0;       // ingredients outside the mix checked by re-solving
    int moved = 0;         // basic at 0 without the work after the optimum, priced with it
    int pricedAtZero = 0;  // still basic at 0 in the final basis, yet priced
    int held = 0;          // held at 0 by the limits whatever the price
    int stepped = 0;       // found only after a change of basis
    int searched = 0;      // found after more than one change of basis
    int mostSteps = 0;
};

// On the problems the solver's tests and benchmark solve: the work after the
// optimum changes neither the mix nor its cost, every ingredient outside the
// mix shows a maximum price a buyer can use (0.01 below it the ingredient
// enters, 0.01 above it stays out) or, without one, stays out even far below
// its own price, and the full report lists every priced one among the
// unselected with that price.
void checkSolve(const FeedProblem* p, const std::string& what, Tally& tally) {
    engine::RevisedSimplex::zeroLevelCleanUp = false;
    if (p) test::loadIntoModel(*p);
    const ProblemModel saved = model();
    const Solved before = solveForReport();
    engine::RevisedSimplex::zeroLevelCleanUp = true;
    model() = saved;
    const Solved after = solveForReport();
    EXPECT_EQ(after.optimum, before.optimum) << what;
    if (!after.optimum) return;
    const reports::SolutionShares x0 = reports::solutionShares(before.in), x1 = reports::solutionShares(after.in);
    EXPECT_EQ(x0.x, x1.x) << what;
    EXPECT_EQ(x0.cost, x1.cost) << what;
    reports::ReportSections sections;
    sections.unselected = true;
    const reports::ReportOutput full = reports::buildFullReport(after.in, sections, {});
    for (const LeftOut& o : after.out) {
        const std::string& name = after.in.columns[o.column].name;
        SCOPED_TRACE(what + ", ingredient " + name);
        EXPECT_GE(o.steps, 0) << "the search for its entry price gave up";
        ++tally.checked;
        tally.stepped += o.steps > 0 ? 1 : 0;
        tally.searched += o.steps > 1 ? 1 : 0;
        tally.mostSteps = std::max(tally.mostSteps, o.steps);
        if (o.held) {
            ++tally.held;
            EXPECT_LE(shareAtPrice(o.row, o.column, o.price - 100.0), kInMix);
            continue;
        }
        checkMaximumPrice(o);
        tally.moved += std::any_of(before.out.begin(), before.out.end(),
                                   [&](const LeftOut& b) { return b.column == o.column && b.basic; })
                           ? 1
                           : 0;
        tally.pricedAtZero += o.basic ? 1 : 0;
        const auto row = std::find_if(full.tables.GARPTUNSEL.begin(), full.tables.GARPTUNSEL.end(),
                                      [&](const reports::ExportRow& r) { return trimBlanks(r[1]) == trimBlanks(name); });
        ASSERT_NE(row, full.tables.GARPTUNSEL.end()) << "not listed among the unselected";
        if (o.maximumPrice > 0.0005) {
            EXPECT_NEAR(numberTextValue((*row)[4]), o.maximumPrice, 0.0005);
        }
    }
}

void recordTally(const Tally& t) {
    ::testing::Test::RecordProperty("checked", t.checked);
    ::testing::Test::RecordProperty("moved", t.moved);
    ::testing::Test::RecordProperty("pricedAtZero", t.pricedAtZero);
    ::testing::Test::RecordProperty("held", t.held);
    ::testing::Test::RecordProperty("stepped", t.stepped);
    ::testing::Test::RecordProperty("searched", t.searched);
    ::testing::Test::RecordProperty("mostSteps", t.mostSteps);
}

TEST_F(MaximumPrice, EveryIngredientMovedOutOfTheBasisOnGeneratedProblems) {
    struct Set {
        const char* name;
        test::GeneratorOptions options;
        std::uint64_t seedStep;
        int seeds;
        bool traceContents = false;
    };
    // Every kind of problem runs in the suite; the full counts (and the
    // largest benchmark problem, whose re-solves take most of the time) run
    // when TARVO_FULL_SOLVER_SWEEP is set.
    const bool full = std::getenv("TARVO_FULL_SOLVER_SWEEP") != nullptr;
    const Set sets[] = {
        {"small", {8, 6, 1, 1, 1, 1, true, 0.1}, 7919u, full ? 150 : 40},
        {"medium", {20, 15, 2, 2, 2, 2, true, 0.1}, 7919u, full ? 100 : 20},
        {"wide", {40, 30, 3, 3, 2, 3, true, 0.1}, 7919u, full ? 40 : 5},
        {"kernels", {40, 30, 3, 3, 2, 3, true, 0.1}, 104729u, full ? 20 : 3},
        // Contents of a ten-thousandth: the rows are solved scaled up, and
        // every price must still be one a buyer can use.
        {"trace", {20, 12, 2, 2, 1, 1, true, 0.1}, 7919u, full ? 300 : 20, true},
    };
    Tally tally;
    for (const Set& set : sets) {
        for (int seed = 1; seed <= set.seeds; ++seed) {
            FeedProblem p = test::generateFeedProblem(static_cast<std::uint64_t>(seed) * set.seedStep, set.options);
            if (set.traceContents) p = test::traceContents(p);
            checkSolve(&p, std::string(set.name) + " seed " + std::to_string(seed), tally);
        }
    }
    struct Bench {
        test::GeneratorOptions options;
        std::uint64_t seed;
    };
    std::vector<Bench> benches = {Bench{{20, 15, 2, 2, 1, 1, true, 0.0}, 11}, Bench{{60, 40, 3, 3, 1, 2, true, 0.0}, 12}};
    if (full) benches.push_back(Bench{{85, 120, 4, 4, 1, 3, true, 0.0}, 13});
    for (const Bench& b : benches) {
        const FeedProblem p = test::generateFeedProblem(b.seed, b.options);
        checkSolve(&p, "benchmark seed " + std::to_string(b.seed), tally);
    }
    recordTally(tally);
    // Both roads were taken: columns moved out of the basis, and columns left
    // basic at 0 that still have a price at which they enter.
    EXPECT_GT(tally.moved, 0);
    EXPECT_GT(tally.pricedAtZero, 0);
}

TEST_F(MaximumPrice, EveryIngredientMovedOutOfTheBasisInTheShippedExamples) {
    test::ShippedExamples examples;
    ASSERT_TRUE(examples.installed()) << examples.message();
    Tally tally;
    for (const auto& path : examples.problems()) {
        ASSERT_TRUE(examples.load(path)) << path.native();
        checkSolve(nullptr, path.native(), tally);
    }
    recordTally(tally);
}

}  // namespace

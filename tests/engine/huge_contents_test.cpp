// A content thousands of millions of times the others of its row, as a
// hand-edited problem file can carry it: the verdict, the cost and the mix
// must still be those of exact arithmetic on the numbers as typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/optimizer.h"
#include "foundation/problem_file.h"
#include "foundation/problem_model.h"
#include "support/exact_referee.h"
#include "support/feed_problems.h"
#include "support/scripted_ui.h"
#include "support/shipped_data.h"

using namespace tarvo;

namespace {

// Sets the content of `nutrient` in `ingredient` in the matrix saved in
// problem file `path` to `text`, through the table layer: record i holds
// the i-th nutrient and its line of the matrix, whose cells follow the
// ingredients' records.
void editSavedContent(const paths::Path& path, const std::string& nutrient, const std::string& ingredient,
                      const std::string& text) {
    dbf::Table t;
    ASSERT_TRUE(t.open(path, dbf::Share::Exclusive, dbf::Access::ReadWrite));
    std::size_t column = 0, ingredients = 0;
    std::uint32_t record = 0;
    for (t.goTop(); !t.eof(); t.skip()) {
        const std::string name = trimBlanks(t.get("YMADI"));
        if (!name.empty()) ++ingredients;
        if (name == ingredient) column = ingredients;
        if (trimBlanks(t.get("BMADI")) == nutrient) record = t.recNo();
    }
    ASSERT_GT(column, 0u) << ingredient;
    ASSERT_GT(record, 0u) << nutrient;
    ASSERT_TRUE(t.go(record));
    std::vector<std::string> cells = splitMatrixLine(t.get("YMBMAT"));
    ASSERT_GE(cells.size(), column);
    cells[column - 1] = text;
    ASSERT_TRUE(t.put("YMBMAT", joinMatrixLine(cells)));
    ASSERT_TRUE(t.commit());
}

// The laying-hen example with one content edited to thousands of millions.
// Its row is scaled by a power of two to a largest entry near 1, which took
// every other entry and the limit below the 1e-9 the iteration reads as 0:
// with SOYBEAN OIL's WEIGHT at 99999999999 the iteration read the weight
// row as "no soybean oil", and the proofs, which weigh a row's miss against
// at least its scaled unit, let shares totalling 103.634 % pass as the
// optimum where no mix meets the limits. Where the edited row can be met
// (protein, calcium) an optimum exists and must be the exact one.
TEST(HugeContents, AContentOfThousandsOfMillionsIsJudgedOnTheNumbersAsTyped) {
    const struct {
        const char* nutrient;
        const char* ingredient;
        const char* content;
    } cases[] = {
        {"WEIGHT", "SOYBEAN OIL", "99999999999"},
        {"WEIGHT", "SOYBEAN OIL", "2000000000"},  // the smallest scaled past the reach
        {"WEIGHT", "SOYBEAN OIL", "1000000000"},
        {"WEIGHT", "SOYBEAN OIL", "100000000000000"},
        {"WEIGHT", "CORN", "99999999999"},
        {"CP", "CORN", "99999999999"},
        {"CALCIUM", "LIMESTONE", "99999999999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.nutrient) + " of " + c.ingredient + " " + c.content);
        test::ShippedExamples examples;
        ASSERT_TRUE(examples.installed()) << examples.message();
        const paths::Path file = examples.problem("LAYING_HEN.VQD");
        editSavedContent(file, c.nutrient, c.ingredient, c.content);
        test::ScopedScriptedUi ui;
        ASSERT_TRUE(examples.load(file, /*referenceMatrix=*/false));
        const test::ExactOutcome exact = test::exactSolveModel();
        KY_OPTIMIZER s(nullptr, true);
        EXPECT_EQ(s.RESULT(), 1);
        EXPECT_TRUE(ui->messages().empty()) << ui->messages().front().text;
        EXPECT_EQ(s._LOPTI, exact.feasible);
        if (!exact.feasible || !s._LOPTI) continue;
        EXPECT_NEAR(s.unitCost(), exact.cost.get_d(), 1e-9 * std::max(1.0, exact.cost.get_d()));
        // Every limit kept, the weight's total among them.
        EXPECT_LE(test::worstViolation(s.shares()), 1e-9);
    }
}

// A limit the iteration still reads beside entries it does not: a nutrient
// ratio's row is 0 on the right, and a mineral content of 99999999999 in
// ingredient C scales A's and B's entries in it below 1e-9. The iteration
// read the ratio as kept by any mix and took A alone, at a ratio of 1
// against the minimum of 2; exactly, a hundred-thousand-millionth of C
// keeps it.
TEST(HugeContents, ARatioBesideAHugeContentIsKept) {
    test::FeedProblem p;
    p.ingredients = {{"A", 1.0, {}, {}, {}}, {"B", 2.0, {}, {}, {}}, {"C", 50.0, {}, {}, {}}};
    p.nutrients = {{"WEIGHT", 1.0, {}, {}}, {"CA", {}, {}, {}}, {"P", {}, {}, {}}};
    p.contents = {{1, 1, 1}, {1, 3, 99999999999.0}, {1, 1, 1}};
    p.ratios = {{"CA", "P", {}, 2.0, {}}};
    test::loadIntoModel(p);
    const test::ExactOutcome exact = test::exactSolveModel();
    ASSERT_TRUE(exact.feasible);
    ASSERT_GT(exact.shares[2], 0);
    test::ScopedScriptedUi ui;
    KY_OPTIMIZER s(nullptr, true);
    ASSERT_TRUE(s._LOPTI);
    EXPECT_TRUE(ui->messages().empty()) << ui->messages().front().text;
    EXPECT_NEAR(s.unitCost(), exact.cost.get_d(), 1e-12);
    EXPECT_GT(s.shares()[2], 0.0);
    EXPECT_LE(test::worstViolation(s.shares()), 1e-9);
    resetProblemModel();
}

// The weight row's total, one content of it hundreds of millions of times
// the others': the row's scaling takes every other entry, and the limit of
// 1, to a few billionths, where the iteration's tolerances of 1e-9, and its
// proofs, which weigh a row's miss against at least the scaled row's unit,
// hold the whole row. With WHEAT's WEIGHT at 500000000 the laying-hen
// ration was shown optimal at 11.334 with shares totalling 103.634 %, where
// the least cost is 12.1135066. Every ingredient of every shipped example,
// one weight at a time, from 1.5e8 to past 2^30 (where the contents above
// took the exact road already): when the solver says optimal, the cost is
// the exact optimum and every limit as typed is kept, the total among them.
TEST(HugeContents, AWeightInTheHundredsOfMillionsKeepsTheTotal) {
    test::ShippedExamples examples;
    ASSERT_TRUE(examples.installed()) << examples.message();
    const char* const weights[] = {"150000000", "300000000", "500000000", "750000000",
                                   "1070000000", "1073741823", "1073741824", "1200000000"};
    for (const paths::Path& path : examples.problems()) {
        for (const char* weight : weights) {
            for (std::size_t ingredient = 0;; ++ingredient) {
                test::ScopedScriptedUi ui;
                ASSERT_TRUE(examples.load(path));
                if (ingredient >= model().GAYMNAMES.size()) break;
                const auto& nutrients = model().GABMNAMES.get();
                const auto row = std::find_if(nutrients.begin(), nutrients.end(),
                                              [](const std::string& name) { return trimBlanks(name) == "WEIGHT"; });
                ASSERT_NE(row, nutrients.end());
                // As the cell holds a typed content: right-aligned in its 11 places.
                std::string cell(11 - std::string(weight).size(), ' ');
                model().GAAMAT[static_cast<std::size_t>(row - nutrients.begin())][ingredient] = cell + weight;
                SCOPED_TRACE(path.native() + ": WEIGHT of " + trimBlanks(model().GAYMNAMES[ingredient]) + " " + weight);
                const test::ExactOutcome exact = test::exactSolveModel();
                KY_OPTIMIZER s(nullptr, true);
                EXPECT_EQ(s.RESULT(), 1);
                EXPECT_TRUE(ui->messages().empty()) << ui->messages().front().text;
                EXPECT_EQ(s._LOPTI, exact.feasible);
                if (!exact.feasible || !s._LOPTI) continue;
                EXPECT_NEAR(s.unitCost(), exact.cost.get_d(), 1e-9 * std::max(1.0, exact.cost.get_d()));
                EXPECT_LE(test::worstViolation(s.shares()), 1e-9);
                double total = 0.0, exactTotal = 0.0;
                for (std::size_t j = 0; j < s.shares().size(); ++j) {
                    total += s.shares()[j];
                    exactTotal += exact.shares[j].get_d();
                }
                EXPECT_NEAR(total, exactTotal, 1e-9);
            }
        }
    }
}

}  // namespace

// What the text reports read of a finished solve beyond the result lists:
// basis costs, reduced costs, ratio rows, unscaled matrices and the shadow
// price of an LP row as the formulator reads it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/optimizer.h"
#include "support/feed_problems.h"
#include "support/scripted_ui.h"

using namespace tarvo;
using test::FeedProblem;

namespace {

class Snapshot final : public SolveReports {
public:
    std::vector<double> acb, arcost, shadow;
    std::vector<int> basis, numRows, denRows;
    std::vector<std::vector<double>> bmmat, ymgmat, ymkmat;
    std::optional<ReportInformation> reportInformation(ui::Owner) override {
        ReportInformation info;
        info.NRTIPI = 1;
        return info;
    }
    bool SONUCDOSYA(const KY_OPTIMIZER& s) override {
        acb = s.ACB();
        arcost = s.ARCOST();
        basis = s.ABASIS();
        numRows = s.ABMONUMROWS();
        denRows = s.ABMODENROWS();
        bmmat = s.ABMMAT();
        ymgmat = s.AYMGMAT();
        ymkmat = s.AYMKMAT();
        for (std::size_t k = 1; k <= s.lpRowCount(); ++k) shadow.push_back(s.shadowPrice(k));
        return true;
    }
    bool SONUCOZET(const KY_OPTIMIZER&) override { return false; }
};

class ReportAccessTest : public ::testing::Test {
protected:
    void TearDown() override {
        installSolveReports(nullptr);
        resetProblemModel();
    }
    test::ScopedScriptedUi ui;
};

}  // namespace

// min 2a + b with a + b = 1 and ION = -10a - 20b >= -15: a = b = 0.5. The
// ION row is negated inside the solver (its right-hand side is negative)
// and scaled; its shadow price comes back as for any binding lower limit:
// -0.1, and WEIGHT's 3.
TEST_F(ReportAccessTest, ShadowPriceUndoesNegationAndScaling) {
    Snapshot reports;
    installSolveReports(&reports);
    FeedProblem p;
    p.ingredients = {{"A", 2.0, {}, {}, {}}, {"B", 1.0, {}, {}, {}}};
    p.nutrients = {{"WEIGHT", 1.0, {}, {}}, {"ION", {}, -15.0, {}}};
    p.contents = {{1, 1}, {-10, -20}};
    test::loadIntoModel(p);
    KY_OPTIMIZER s(nullptr, false);
    ASSERT_EQ(s.RESULT(), 1);
    ASSERT_TRUE(s._LOPTI);
    ASSERT_EQ(reports.shadow.size(), 4u);  // WEIGHT, ION and the two ingredient rows
    EXPECT_NEAR(std::fabs(reports.shadow[0]), 3.0, 1e-9);
    EXPECT_NEAR(reports.shadow[1], -0.1, 1e-9);
    EXPECT_EQ(model().GARESBM[1].second, "   < 0.0000");
    // Unscaled contents, the prices of the basic columns.
    EXPECT_EQ(reports.bmmat, (std::vector<std::vector<double>>{{1, 1}, {-10, -20}}));
    ASSERT_EQ(reports.basis.size(), reports.acb.size());
    for (std::size_t i = 0; i < reports.basis.size(); ++i) {
        if (reports.basis[i] == 1) {
            EXPECT_DOUBLE_EQ(reports.acb[i], 2.0);
        } else if (reports.basis[i] == 2) {
            EXPECT_DOUBLE_EQ(reports.acb[i], 1.0);
        }
    }
}

TEST_F(ReportAccessTest, RatioRowsGroupAndCombinationMatrices) {
    Snapshot reports;
    installSolveReports(&reports);
    FeedProblem p;
    p.ingredients = {{"A", 1.0, {}, {}, {}}, {"B", 2.0, {}, {}, {}}, {"C", 5.0, {}, {}, {}}};
    p.nutrients = {{"WEIGHT", 1.0, {}, {}}, {"PROT", {}, 15.0, 20.0}, {"FIB", {}, {}, {}}};
    p.contents = {{1, 1, 1}, {10, 30, 5}, {4, 6, 8}};
    p.ratios = {{"PROT", "FIB", {}, 1.0, 4.0}};
    p.groups = {{"G", {}, 10.0, 90.0, {0, 2}}};
    test::FeedCombination k;
    k.name = "K";
    k.first = 0;
    k.second = 1;
    k.lower = 20.0;
    p.combinations = {k};
    test::loadIntoModel(p);
    KY_OPTIMIZER s(nullptr, false);
    ASSERT_EQ(s.RESULT(), 1);
    // Both ratio rows (Lower, then the extra Upper) point at PROT's first row
    // and FIB's row.
    EXPECT_EQ(reports.numRows, (std::vector<int>{2, 2}));
    EXPECT_EQ(reports.denRows, (std::vector<int>{3, 3}));
    EXPECT_EQ(reports.ymgmat, (std::vector<std::vector<double>>{{1, 0, 1}, {1, 0, 1}}));
    ASSERT_EQ(reports.ymkmat.size(), 2u);
    EXPECT_EQ(reports.ymkmat[1], (std::vector<double>{1, 1, 0}));
    // One reduced cost per non-basic ingredient or slack column.
    EXPECT_FALSE(reports.arcost.empty());
}

// Copying the result lists into the section rows.
#include <gtest/gtest.h>

#include "engine/optimizer.h"
#include "foundation/numbers.h"
#include "support/feed_problems.h"
#include "support/scripted_ui.h"

using namespace tarvo;
using test::FeedProblem;

namespace {

const std::string kBlank = "           ";

FeedProblem mix(bool withDm) {
    FeedProblem p;
    p.ingredients = {{"A", 1.0, {}, {}, {}}, {"B", 2.0, {}, {}, {}}, {"C", 5.0, {}, {}, {}}, {"D", {}, {}, {}, {}}};
    p.nutrients = {{"WEIGHT", 1.0, {}, {}}, {"PROT", {}, 15.0, {}}};
    p.contents = {{1, 1, 1, 1}, {10, 30, 5, 40}};
    if (withDm) {
        p.nutrients.push_back({"DM", {}, {}, {}});
        p.contents.push_back({90, 80, 85, 88});
    }
    return p;
}

class WriteBack : public ::testing::Test {
protected:
    void TearDown() override { resetProblemModel(); }
    static void solveAndWrite() {
        KY_OPTIMIZER s(nullptr, true);
        ASSERT_EQ(s.RESULT(), 1);
        ASSERT_TRUE(s._LOPTI);
        DOCOZAKTAR();
    }
    test::ScopedScriptedUi ui;
};

TEST_F(WriteBack, TwoSolvesFillPreviousAndDifferences) {
    test::loadIntoModel(mix(true));
    ProblemModel& m = model();
    m.GAYM[0].cell(11) = "     80.000";  // a saved solution
    m.GAYM[3].cell(9) = "     12.000";  // D has no price: its old cells stay
    KAYITLICOZUM();
    ASSERT_TRUE(m.GLYMSAVED);

    solveAndWrite();
    EXPECT_EQ(m.GAYM[0].cell(7), "     75.000");
    EXPECT_EQ(m.GAYM[0].cell(9), kBlank);   // no previous on the first solve
    EXPECT_EQ(m.GAYM[0].cell(10), kBlank);
    EXPECT_EQ(m.GAYM[0].cell(12), "     -5.000");
    EXPECT_EQ(m.GAYM[1].cell(12), "     25.000");  // against a blank saved share
    EXPECT_EQ(m.GAYM[2].cell(12), kBlank);          // 0 against 0
    EXPECT_EQ(m.GAYM[2].cell(8), "      0.750");    // maximum price
    EXPECT_EQ(m.GAYM[3].cell(7), kBlank);
    EXPECT_EQ(m.GAYM[3].cell(9), "     12.000");
    EXPECT_FALSE(m.GLYMRESPEND || m.GLBMRESPEND);
    EXPECT_TRUE(m.GLYMCHANGED && m.GLBMCHANGED);

    m.GABM[1].cell(5) = numberText(20.0, 4);  // more protein: 50 % A, 50 % B
    solveAndWrite();
    EXPECT_EQ(m.GAYM[0].cell(7), "     50.000");
    EXPECT_EQ(m.GAYM[0].cell(9), "     75.000");
    EXPECT_EQ(m.GAYM[0].cell(10), "    -25.000");
    EXPECT_EQ(m.GAYM[1].cell(10), "     25.000");
    EXPECT_EQ(m.GAYM[2].cell(10), kBlank);  // blank before and now
    EXPECT_EQ(m.GAYM[0].cell(12), "    -30.000");
    EXPECT_EQ(m.GABM[1].cell(7), "    20.0000");
    EXPECT_EQ(m.GABM[1].cell(10), "    15.0000");
    EXPECT_EQ(m.GABM[1].cell(11), "      5.000");  // three decimals for nutrients too
    // Dry-matter basis: DM of the mix is 85.
    EXPECT_EQ(m.GABM[2].cell(9), "   100.0000");
    EXPECT_EQ(m.GABM[1].cell(9), "    23.5294");

    // Nothing pending: a second write-back changes nothing.
    const auto rows = m.GAYM.get();
    DOCOZAKTAR();
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(m.GAYM[i].texts, rows[i].texts);
}

TEST_F(WriteBack, DryMatterOfNinetyWithoutDm) {
    test::loadIntoModel(mix(false));
    solveAndWrite();
    EXPECT_EQ(model().GABM[1].cell(9), "    16.6667");  // 15 / 90 %
}

TEST_F(WriteBack, MarksStayInTheCellsAndLeaveTheNumbers) {
    ProblemModel& m = model();
    for (const char* name : {"WEIGHT", "DM", "KM", "AGIRLIK"}) {
        ModelRow r(kBmCells);
        r.cell(2) = name;
        r.cell(7) = "   *12.0000";
        m.GABM.make().push_back(r);
        m.GABMNAMES.make().push_back(name);
    }
    m.GNSOLCOUNT = 2;
    m.GLBMRESPEND = true;
    m.GARESBM = {{"   *10.0000", "   < 0.0000"}, {"     0.0000", kBlank}, {"     7.0000", kBlank}, {"     3.0000", kBlank}};
    DOCOZAKTAR();
    EXPECT_EQ(m.GABM[0].cell(10), "   *12.0000");
    EXPECT_EQ(m.GABM[0].cell(11), "     -2.000");
    EXPECT_EQ(m.GABM[0].cell(8), "   < 0.0000");
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(m.GABM[i].cell(9), "     0.0000") << i;  // DM of 0

    // With a DM value the reserved Turkish names keep their own rule.
    m.GLBMRESPEND = true;
    m.GARESBM[1].first = "    80.0000";
    DOCOZAKTAR();
    EXPECT_EQ(m.GABM[2].cell(9), "     7.0000");  // KM: its own value
    EXPECT_EQ(m.GABM[3].cell(9), "     1.0000");  // AGIRLIK: 1
    EXPECT_EQ(m.GABM[0].cell(9), "    12.5000");
}

TEST_F(WriteBack, RatioRowsWithUnknownNamesAreLeftAlone) {
    ProblemModel& m = model();
    m.GABMNAMES.make() = {"CA", "P"};
    const struct { const char* num; const char* den; } rows[] = {{"CA", "P"}, {"CA", "MISSING"}, {"", ""}, {"P", "CA"}};
    for (const auto& r : rows) {
        ModelRow row(kBmoCells);
        row.cell(2) = r.num;
        row.cell(3) = r.den;
        row.cell(7) = "     9.9999";
        m.GABMO.make().push_back(row);
    }
    m.GNSOLCOUNT = 1;
    m.GLBMORESPEND = true;
    m.GARESBMO = {{"     2.0000", "     0.0000"}, {"     0.5000", kBlank}};
    DOCOZAKTAR();
    EXPECT_EQ(m.GABMO[0].cell(7), "     2.0000");
    EXPECT_EQ(m.GABMO[1].cell(7), "     9.9999");  // untouched
    EXPECT_EQ(m.GABMO[2].cell(7), kBlank);          // blank names: did not enter
    EXPECT_EQ(m.GABMO[3].cell(7), "     0.5000");
    EXPECT_TRUE(m.GLBMOCHANGED);
    EXPECT_FALSE(m.GLBMORESPEND);
}

TEST_F(WriteBack, EmptyResultListOnlyClearsThePendingFlag) {
    ProblemModel& m = model();
    ModelRow g(kYmgCells);
    g.cell(2) = "G";
    g.cell(6) = "     10.000";
    m.GAYMG.make().push_back(g);
    m.GLYMGRESPEND = true;
    DOCOZAKTAR();
    EXPECT_EQ(m.GAYMG[0].cell(6), "     10.000");
    EXPECT_FALSE(m.GLYMGRESPEND);
    EXPECT_FALSE(m.GLYMGCHANGED);
}

}  // namespace

// The summary text report against golden files.
#include <gtest/gtest.h>

#include "report_fixtures.h"
#include "reports/cells.h"
#include "reports/solution_reports.h"

using namespace tarvo;
using namespace tarvo::reports;
using test::ReportInputBuilder;

namespace {

// Shares 0.2, 0.5 and 0.3 in column order; the table lists them 0.5, 0.3, 0.2.
ReportInputBuilder threeShares() {
    ReportInputBuilder b;
    b.column(3, "Limestone", 0.8).column(1, "Corn", 4.5).column(2, "Soybean meal", 9.2).column(4, "Fish meal", 20.0);
    // Basis entries 1 to 3 pair the shares 0.2, 0.5 and 0.3 with the costs 0.8, 4.5 and 9.2, the
    // prices of Limestone, Corn and Soybean meal. Fish meal gets no entry, so it stays out of the
    // table.
    b.basic(1, 0.2, 0.8).basic(2, 0.5, 4.5).basic(3, 0.3, 9.2);
    return b;
}

}  // namespace

TEST(SummaryReport, MatchesItsGoldenFile) {
    ReportInputBuilder none;  // no share above 0
    none.column(1, "Corn", 4.5).column(2, "Barley", 3.9);
    none.basic(1, 0.0, 4.5).basic(5, 1.0, 0.0);
    ReportInputBuilder longName = threeShares();  // 30 characters: cut to 25
    longName.in.columns[1].name = "Corn, yellow, ground, No.2 US";
    longName.in.columns[1].name += "A";
    ReportInputBuilder infeasible = threeShares();
    // This run has no optimum and every basis cost is zero; its golden file holds the report for
    // that case.
    infeasible.in.optimum = false;
    for (double& c : infeasible.in.basisCosts) c = 0.0;
    const struct {
        const char* golden;
        ReportInputBuilder input;
    } cases[] = {
        {"summary_three_shares.txt", threeShares()},
        {"summary_no_share.txt", none},
        {"summary_long_name.txt", longName},
        {"summary_infeasible.txt", infeasible},
    };
    for (const auto& c : cases) {
        // All four cases share one loop, so this names the golden file in any failure.
        SCOPED_TRACE(c.golden);
        test::expectGolden(c.golden, buildSummaryReport(c.input.in, test::fixedHeading()).text);
    }
}

TEST(SummaryReport, ExportRowsFollowTheTextOrder) {
    const ReportOutput out = buildSummaryReport(threeShares().in, test::fixedHeading());
    const ReportExportTables& t = out.tables;
    EXPECT_TRUE(t.GLRPTSUMMARY);
    EXPECT_EQ(t.GCRPTCOSTLINE, "Unit Cost = 5.170 TL/Kg");  // 0.16 + 2.25 + 2.76
    // There are two heading rows, and the first has four cells, one for each cell of a ration row.
    ASSERT_EQ(t.GARPTSELHDR.size(), 2u);
    EXPECT_EQ(t.GARPTSELHDR[0].size(), 4u);
    // The fourth cell is the share applied to the builder's capacity, which is 1000 here: 0.5
    // gives 500.00, and TOTAL gives 1000.00.
    const std::vector<ExportRow> rows = {
        {"  1", left("Corn", 25), "     50.000", "    500.00"},
        {"  2", left("Soybean meal", 25), "     30.000", "    300.00"},
        {"  3", left("Limestone", 25), "     20.000", "    200.00"},
        {"   ", left("TOTAL:", 25), "    100.000", "   1000.00"},
    };
    EXPECT_EQ(t.GARPTSEL, rows);
    const std::vector<std::string> lines = test::reportLines(out.text);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& l = lines[15 + i];
        EXPECT_EQ(l.substr(7, 3), rows[i][0]);
        EXPECT_EQ(l.substr(11, 25), rows[i][1]);
        EXPECT_EQ(l.substr(37, 11), rows[i][2]);
        EXPECT_EQ(l.substr(49, 10), rows[i][3]);
    }
    for (const ExportTable* other : {&t.GARPTUNSEL, &t.GARPTBM, &t.GARPTBMO, &t.GARPTYMLIM, &t.GARPTYMG, &t.GARPTYMK}) {
        EXPECT_TRUE(other->empty());
    }
}

TEST(SummaryReport, CapacityThatIsNoNumberGivesZeroInputs) {
    ReportInputBuilder b = threeShares();
    b.in.info.CMCAPAX = "abc";
    const ReportOutput out = buildSummaryReport(b.in, test::fixedHeading());
    // A capacity that does not parse counts as 0, so every row's amount, TOTAL included, is 0.00.
    for (const ExportRow& r : out.tables.GARPTSEL) EXPECT_EQ(r[3], "      0.00");
}

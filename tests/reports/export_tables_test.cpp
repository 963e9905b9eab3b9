// SETOZET and the publishing of a report's tables into the program-wide ones.
#include <gtest/gtest.h>

#include "report_fixtures.h"
#include "reports/report_writer.h"
#include "reports/solution_reports.h"

using namespace tarvo;
using namespace tarvo::reports;
using test::ReportInputBuilder;

namespace {

// Corn is the only basic column, at level 1.0 and cost costPerKg; Barley and Oats stay out with
// reduced costs 0.1 and 0.2. The first shadow price equals costPerKg, and the unit-cost line shows
// that value, for example 4.5 gives "4.500 TL/Kg".
ReportInputBuilder twoColumns(double costPerKg) {
    ReportInputBuilder b;
    b.column(1, "Corn", costPerKg).column(2, "Barley", 3.9).column(3, "Oats", 3.0);
    b.basic(1, 1.0, costPerKg);
    b.reduced({0.1, 0.2});
    b.nutrient(1, "WEIGHT", "Fixed", 1.0, {1, 1, 1}, "Kg");
    b.limit("Corn", "Lower", 0.0).limit("Barley", "Lower", 0.0).limit("Oats", "Lower", 0.0);
    b.shadow({costPerKg, 0, 0, 0});
    return b;
}

class ExportTablesTest : public ::testing::Test {
protected:
    // reportExportTables() is shared program-wide, so each test resets it here; otherwise tables
    // published by one test would show up in the next.
    void TearDown() override { resetReportExportTables(); }
};

}  // namespace

TEST_F(ExportTablesTest, SetozetEmptiesTheTablesAndKeepsTheValues) {
    ReportExportTables& t = reportExportTables();
    t.GARPTSEL = {{"x"}};
    t.GARPTYMK = {{"y"}};
    t.GCRPTCOSTLINE = "Unit cost = 1.000 TL/Kg";
    t.GNRPTSELCOUNT = 3;
    t.GNRPTFEEDCOUNT = 4;
    // SETOZET clears the row tables and sets GLRPTSUMMARY to its argument, but leaves the cost
    // line and both counts as they were.
    SETOZET(true);
    EXPECT_TRUE(t.GARPTSEL.empty() && t.GARPTYMK.empty());
    EXPECT_TRUE(t.GLRPTSUMMARY);
    EXPECT_EQ(t.GCRPTCOSTLINE, "Unit cost = 1.000 TL/Kg");
    EXPECT_EQ(t.GNRPTSELCOUNT, 3);
    SETOZET(false);
    EXPECT_FALSE(t.GLRPTSUMMARY);
    EXPECT_EQ(t.GNRPTFEEDCOUNT, 4);
}

TEST_F(ExportTablesTest, SummaryAfterFullKeepsOnlyItsOwnTables) {
    const ReportInputBuilder b = twoColumns(4.5);
    publishTables(buildFullReport(b.in, test::allSections(), test::fixedHeading()));
    const ReportExportTables& t = reportExportTables();
    EXPECT_FALSE(t.GARPTUNSEL.empty());
    EXPECT_FALSE(t.GARPTBM.empty());
    EXPECT_EQ(t.GNRPTSELCOUNT, 1);
    EXPECT_EQ(t.GNRPTFEEDCOUNT, 3);
    // Publishing a summary after a full report leaves only the summary's tables, so nothing from
    // the full report survives beside them.
    publishTables(buildSummaryReport(b.in, test::fixedHeading()));
    EXPECT_TRUE(t.GLRPTSUMMARY);
    EXPECT_EQ(t.GARPTSEL.size(), 2u);  // the row and TOTAL
    EXPECT_EQ(t.GARPTSELHDR[0].size(), 4u);
    // The summary writes "Unit Cost" with a capital C, while the full report writes "Unit cost".
    EXPECT_EQ(t.GCRPTCOSTLINE, "Unit Cost = 4.500 TL/Kg");
    EXPECT_TRUE(t.GARPTUNSEL.empty() && t.GARPTUNSELHDR.empty() && t.GARPTBM.empty() && t.GARPTLIMHDR.empty() &&
                t.GARPTYMLIM.empty());
    // The counts stay those of the last full report.
    EXPECT_EQ(t.GNRPTSELCOUNT, 1);
    EXPECT_EQ(t.GNRPTFEEDCOUNT, 3);
}

TEST_F(ExportTablesTest, SecondFullReportReplacesEveryTable) {
    publishTables(buildFullReport(twoColumns(4.5).in, test::allSections(), test::fixedHeading()));
    ReportSections selectedOnly;
    selectedOnly.selected = true;
    // Only the selected section is on here, so the tables the first report filled must come back
    // empty rather than stale.
    publishTables(buildFullReport(twoColumns(5.0).in, selectedOnly, test::fixedHeading()));
    const ReportExportTables& t = reportExportTables();
    EXPECT_FALSE(t.GLRPTSUMMARY);
    EXPECT_EQ(t.GCRPTCOSTLINE, "Unit cost = 5.000 TL/Kg");
    // The price cell is 11 wide with 3 decimals, so 5.0 becomes "      5.000".
    EXPECT_EQ(t.GARPTSEL.front()[2], "      5.000");
    EXPECT_TRUE(t.GARPTUNSEL.empty() && t.GARPTBM.empty() && t.GARPTYMLIM.empty() && t.GARPTLIMHDR.empty());
}

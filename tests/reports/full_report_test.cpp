// The full text report from hand-made solves, against golden files, and its
// export rows against its own lines.
#include <gtest/gtest.h>

#include "engine/optimizer.h"
#include "report_fixtures.h"
#include "reports/cells.h"
#include "reports/solution_reports.h"

using namespace tarvo;
using namespace tarvo::reports;
using test::ReportInputBuilder;

namespace {

// Corn and soybean meal make the mix (60 % and 40 % at 6.38 TL/Kg); wheat
// bran (reduced cost 0.5: maximum price 2.700) and fish meal (reduced cost
// 25 above its price: "< 0.000") stay out.
ReportInputBuilder optimumWithUnselected() {
    ReportInputBuilder b;
    b.column(11, "Corn", 4.5).column(12, "Soybean meal", 9.2).column(13, "Wheat bran", 3.2).column(14, "Fish meal", 20.0);
    b.basic(2, 0.4, 9.2).basic(1, 0.6, 4.5).basic(9, 2.0, 0.0);  // a slack in the basis
    b.reduced({0.5, 25.0});
    b.nutrient(1, "WEIGHT", "Fixed", 1.0, {1, 1, 1, 1}, "Kg")
        .nutrient(2, "Crude protein", "Lower", 18.0, {8, 44, 15, 60})
        .nutrient(3, "Energy", "No", std::nullopt, {3300, 2230, 1500, 2800}, "kcal/kg");
    b.limit("Corn", "Lower", 0.0).limit("Soybean meal", "Lower", 0.0).limit("Wheat bran", "Lower", 0.0);
    b.limit("Fish meal", "Lower", 0.0).limit("Fish meal", "Upper", 0.05);
    b.shadow({4.2, -0.12, 0.0, 0.0, 0.0, 0.0, 0.0});
    return b;
}

// Phase 1 ended infeasible: the basic cost coefficients are the phase-1
// costs, so the unit cost is 0; protein and the fish-meal floor are broken.
ReportInputBuilder infeasible() {
    ReportInputBuilder b;
    b.in.optimum = false;
    b.column(11, "Corn", 4.5).column(12, "Soybean meal", 9.2).column(13, "Fish meal", 20.0);
    b.basic(1, 0.6, 0.0).basic(2, 0.4, 0.0).basic(7, 0.3, 1.0);  // an artificial left in
    b.reduced({-1.0});
    b.nutrient(1, "WEIGHT", "Fixed", 1.0, {1, 1, 1}, "Kg").nutrient(2, "Crude protein", "Lower", 50.0, {8, 44, 60});
    b.limit("Corn", "Lower", 0.0).limit("Soybean meal", "Lower", 0.0).limit("Fish meal", "Lower", 0.05);
    b.shadow({0.0, 1.0, 0.0, 0.0, 1.0});
    return b;
}

// Every ingredient column basic, one of them at 0.
ReportInputBuilder allBasic() {
    ReportInputBuilder b;
    b.column(1, "Barley", 3.9).column(2, "Corn", 4.5).column(3, "Limestone", 0.8);
    b.basic(1, 0.7, 3.9).basic(2, 0.3, 4.5).basic(3, 0.0, 0.8);
    b.nutrient(1, "WEIGHT", "Fixed", 1.0, {1, 1, 1}, "Kg");
    b.limit("Barley", "Lower", 0.0).limit("Corn", "Lower", 0.0).limit("Limestone", "Lower", 0.0);
    b.shadow({4.08, 0.0, 0.0, 0.0});
    return b;
}

// A basic column at 0 beside a non-basic one: it heads the unselected
// table and is not exported.
ReportInputBuilder zeroLevelHeads() {
    ReportInputBuilder b;
    b.column(1, "Barley", 3.9).column(2, "Corn", 4.5).column(3, "Limestone", 0.8);
    b.basic(1, 1.0, 3.9).basic(3, 0.0, 0.8);
    b.reduced({0.25});
    b.nutrient(1, "WEIGHT", "Fixed", 1.0, {1, 1, 1}, "Kg");
    b.limit("Barley", "Lower", 0.0).limit("Corn", "Lower", 0.0).limit("Limestone", "Lower", 0.0);
    b.shadow({3.9, 0.0, 0.6, 0.0});
    return b;
}

// Nutrient kinds: a Lower+Upper nutrient (listed again at the end as
// Upper), unlimited nutrients, a calculated value of 12.34567 (shown with 4
// decimals, 12.3457, as the nutrient windows show it), a ratio of names of 20 and 15 characters and a ratio over a
// nutrient no ingredient holds.
ReportInputBuilder nutrientKinds() {
    ReportInputBuilder b;
    b.column(1, "Corn", 4.0).column(2, "Soybean meal", 8.0);
    b.basic(1, 0.5, 4.0).basic(2, 0.5, 8.0);
    b.nutrient(1, "WEIGHT", "Fixed", 1.0, {1, 1}, "Kg")
        .nutrient(2, "Crude protein", "Lower", 18.0, {8, 44})
        .nutrient(3, "Energy", "No", std::nullopt, {3300, 2230}, "kcal/kg")
        .nutrient(4, "Metabolizable energy", "No", std::nullopt, {12.34567, 12.34567}, "MJ")
        .nutrient(5, "Digestible lys.", "No", std::nullopt, {0.9, 1.1})
        .nutrient(6, "Tannin", "No", std::nullopt, {0, 0})
        .nutrient(2, "Crude protein", "Upper", 24.0, {8, 44});
    b.ratio(1, KY_OPTIMIZER::GETNTRUNCATED("Metabolizable energy", "Digestible lys."), "Lower", 10.0, 4, 5)
        .ratio(2, "Crude protein/Tannin", "Upper", 5.0, 2, 6);
    b.limit("Corn", "Lower", 0.0).limit("Soybean meal", "Lower", 0.0);
    b.shadow({6.0, -0.1429, 0.0, 0.0, 0.0, 0.0, 0.0});
    return b;
}

// A group of three with an absent member and both limits; a 30:70
// combination whose binding row takes a shadow price of its own.
ReportInputBuilder groupsAndCombinations(bool withGroups = true) {
    ReportInputBuilder b;
    b.column(1, "Corn", 4.0).column(2, "Soybean meal", 8.0).column(3, "Wheat", 3.5).column(4, "Sorghum", 3.8);
    b.basic(1, 0.21, 4.0).basic(2, 0.49, 8.0).basic(3, 0.30, 3.5);
    b.reduced({0.125});
    b.nutrient(1, "WEIGHT", "Fixed", 1.0, {1, 1, 1, 1}, "Kg");
    b.limit("Corn", "Lower", 0.0).limit("Soybean meal", "Lower", 0.0).limit("Wheat", "Lower", 0.0);
    b.limit("Sorghum", "Lower", 0.0);
    std::vector<double> shadow = {5.8, 0.0, 0.0, 0.0, 0.0};
    if (withGroups) {
        b.group(7, "Grains", "Lower", 0.40, {1, 0, 1, 1}).group(7, "Grains", "Upper", 0.80, {1, 0, 1, 1});
        shadow.push_back(0.0);
        shadow.push_back(0.0);
    }
    b.combination(5, "Corn+SBM_Kmb.", "Fixed", 0.0, {70, -30, 0, 0})
        .combination(5, "Corn+SBM", "Lower", 0.50, {1, 1, 0, 0});
    shadow.push_back(3.25);  // the binding row
    shadow.push_back(1.5);   // the membership row: the one printed
    b.shadow(shadow);
    return b;
}

}  // namespace

TEST(FullReport, MatchesItsGoldenFile) {
    const struct {
        const char* golden;
        ReportInputBuilder input;
    } cases[] = {
        {"full_optimum_unselected.txt", optimumWithUnselected()},
        {"full_infeasible.txt", infeasible()},
        {"full_all_basic.txt", allBasic()},
        {"full_zero_level_heads.txt", zeroLevelHeads()},
        {"full_nutrient_kinds.txt", nutrientKinds()},
        {"full_groups_combinations.txt", groupsAndCombinations()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        test::expectGolden(c.golden, buildFullReport(c.input.in, test::allSections(), test::fixedHeading()).text);
    }
}

TEST(FullReport, SectionFlagsChooseTheTables) {
    ReportSections nutrientsOnly;  // 3 without 1: the title, no ingredient table
    nutrientsOnly.nutrients = true;
    ReportSections unselectedOnly;  // 2 alone: no "CURRENT SOLUTION" title
    unselectedOnly.unselected = true;
    ReportSections limitsWithoutRatios;  // 5 without 4
    limitsWithoutRatios.ingredientLimits = true;
    ReportSections groupsAndCombinationsOn;  // no groups in the problem
    groupsAndCombinationsOn.groups = groupsAndCombinationsOn.combinations = true;
    const struct {
        const char* golden;
        ReportInputBuilder input;
        ReportSections sections;
    } cases[] = {
        {"flags_nutrients_only.txt", optimumWithUnselected(), nutrientsOnly},
        {"flags_unselected_only.txt", optimumWithUnselected(), unselectedOnly},
        {"flags_limits_without_ratios.txt", nutrientKinds(), limitsWithoutRatios},
        {"flags_combinations_without_groups.txt", groupsAndCombinations(false), groupsAndCombinationsOn},
        {"flags_all_off.txt", optimumWithUnselected(), ReportSections{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        test::expectGolden(c.golden, buildFullReport(c.input.in, c.sections, test::fixedHeading()).text);
    }
}

TEST(FullReport, EveryLineIsOneHundredCharactersWithCrLf) {
    for (const ReportInputBuilder& b : {optimumWithUnselected(), infeasible(), groupsAndCombinations()}) {
        const std::string text = buildFullReport(b.in, test::allSections(), test::fixedHeading()).text;
        ASSERT_GE(text.size(), 102u);
        EXPECT_EQ(text.size() % 102, 0u);
        for (std::size_t at = 0; at < text.size(); at += 102) {
            EXPECT_EQ(text.substr(at + 100, 2), "\r\n") << "line at byte " << at;
            EXPECT_EQ(text.substr(at, 100).find_first_of("\r\n"), std::string::npos);
        }
    }
}

// A data folder deep enough to pass the report's width is printed whole,
// never cut where the line would end.
TEST(FullReport, ADeepDataFolderIsPrintedWhole) {
    ReportHeading heading = test::fixedHeading();
    heading.problemFolder = "/srv/feeds";
    while (heading.problemFolder.size() < 150) heading.problemFolder += "/\xD6zt\xFCrk Yem";  // "Öztürk Yem"
    const std::string text = buildFullReport(optimumWithUnselected().in, test::allSections(), heading).text;
    const std::string expected = blanks(17) + "Data/Report File Directory: " + heading.problemFolder + "\r\n";
    EXPECT_NE(text.find(expected), std::string::npos);
}

// The export rows are the cells of the text lines, at the positions the
// report's layout gives them.
TEST(FullReport, ExportRowsAreTheCellsOfTheirLines) {
    struct Layout {
        const ExportTable ReportExportTables::*table;
        std::vector<std::pair<std::size_t, std::size_t>> cells;  // 0-based start, width
        bool lastIsTotal;
    };
    const std::vector<std::pair<std::size_t, std::size_t>> limitCells = {{10, 3}, {13, 26}, {40, 8},
                                                                         {49, 11}, {61, 11}, {73, 11}};
    const Layout layouts[] = {
        {&ReportExportTables::GARPTSEL, {{10, 3}, {14, 25}, {40, 11}, {52, 11}, {64, 10}}, true},
        {&ReportExportTables::GARPTUNSEL, {{10, 3}, {14, 25}, {40, 11}, {52, 11}, {64, 11}}, false},
        {&ReportExportTables::GARPTBM, limitCells, false},
        {&ReportExportTables::GARPTBMO, limitCells, false},
        {&ReportExportTables::GARPTYMLIM, limitCells, false},
        {&ReportExportTables::GARPTYMG, limitCells, false},
        {&ReportExportTables::GARPTYMK, limitCells, false},
    };
    for (const ReportInputBuilder& b : {optimumWithUnselected(), infeasible(), nutrientKinds(), groupsAndCombinations()}) {
        const ReportOutput out = buildFullReport(b.in, test::allSections(), test::fixedHeading());
        const std::vector<std::string> lines = test::reportLines(out.text);
        for (const Layout& layout : layouts) {
            const ExportTable& rows = out.tables.*(layout.table);
            std::size_t from = 0;
            for (std::size_t i = 0; i + (layout.lastIsTotal ? 1 : 0) < rows.size(); ++i) {
                const ExportRow& row = rows[i];
                ASSERT_EQ(row.size(), layout.cells.size());
                const auto matches = [&](const std::string& l) {
                    for (std::size_t c = 0; c < row.size(); ++c) {
                        if (l.substr(layout.cells[c].first, layout.cells[c].second) != row[c]) return false;
                    }
                    return true;
                };
                while (from < lines.size() && !matches(lines[from])) ++from;
                EXPECT_LT(from, lines.size()) << "no line for export row " << i << " [" << row[1] << "]";
                ++from;
            }
        }
    }
}

// With the solver's entry prices, a column basic at 0 that has one is out
// of the mix like a non-basic one: listed and exported among the unselected,
// not counted as selected. A column the limits hold at 0 (no entry price)
// heads the table unexported, basic or not.
TEST(FullReport, EntryPricesDecideWhichColumnsAreListedAsUnselected) {
    SolutionReportInput in = allBasic().in;
    in.entryReducedCosts = {std::nullopt, std::nullopt, 0.3};
    ReportOutput out = buildFullReport(in, test::allSections(), test::fixedHeading());
    EXPECT_EQ(out.tables.GNRPTSELCOUNT, 2);
    ASSERT_EQ(out.tables.GARPTUNSEL.size(), 1u);
    EXPECT_EQ(out.tables.GARPTUNSEL[0], (ExportRow{"  3", left("Limestone", 25), "      0.800", "     -0.300", "      0.500"}));
    EXPECT_NE(out.text.find("b) Unselected Feed Ingredients:"), std::string::npos);
    EXPECT_NE(out.text.find("**: The maximum price"), std::string::npos);

    in = zeroLevelHeads().in;  // Corn non-basic, Limestone basic at 0
    in.entryReducedCosts = {std::nullopt, std::nullopt, std::nullopt};
    out = buildFullReport(in, test::allSections(), test::fixedHeading());
    EXPECT_EQ(out.tables.GNRPTSELCOUNT, 2);
    EXPECT_TRUE(out.tables.GARPTUNSEL.empty());
    for (const char* name : {"Corn", "Limestone"}) {
        const std::size_t at = out.text.find(left(name, 25));
        ASSERT_NE(at, std::string::npos) << name;
        EXPECT_NE(out.text.substr(at, out.text.find('\n', at) - at).find("    < 0.000"), std::string::npos) << name;
    }
}

TEST(FullReport, ExportTablesOfTheOptimum) {
    const ReportOutput out = buildFullReport(optimumWithUnselected().in, test::allSections(), test::fixedHeading());
    const ReportExportTables& t = out.tables;
    EXPECT_EQ(t.GCRPTCOSTLINE, "Unit cost = 6.380 TL/Kg");
    EXPECT_FALSE(t.GLRPTSUMMARY);
    EXPECT_TRUE(t.optimum);
    EXPECT_EQ(t.GNRPTSELCOUNT, 2);
    EXPECT_EQ(t.GNRPTFEEDCOUNT, 4);
    // Largest share first, then TOTAL.
    ASSERT_EQ(t.GARPTSEL.size(), 3u);
    EXPECT_EQ(t.GARPTSEL[0], (ExportRow{" 11", left("Corn", 25), "      4.500", "     60.000", "    600.00"}));
    EXPECT_EQ(t.GARPTSEL[2], (ExportRow{"   ", left("TOTAL:", 25), "        -   ", "    100.000", "   1000.00"}));
    ASSERT_EQ(t.GARPTSELHDR.size(), 2u);
    EXPECT_EQ(t.GARPTSELHDR[1][0], "Kod");
    // Sorted by maximum price: 2.700 above "< 0.000".
    ASSERT_EQ(t.GARPTUNSEL.size(), 2u);
    EXPECT_EQ(t.GARPTUNSEL[0], (ExportRow{" 13", left("Wheat bran", 25), "      3.200", "     -0.500", "      2.700"}));
    EXPECT_EQ(t.GARPTUNSEL[1][4], "    < 0.000");
    EXPECT_EQ(t.GARPTUNSELHDR[1][1], centre("Ad\xFD", 25));
    ASSERT_EQ(t.GARPTLIMHDR.size(), 2u);
    EXPECT_EQ(t.GARPTLIMHDR[1][5], centre("Price", 11));
    EXPECT_EQ(t.GARPTYMLIMHDR[1][5], centre("Fiyat", 11));
    // The unlimited nutrient: type "No", "-" placeholders, its own value.
    ASSERT_EQ(t.GARPTBM.size(), 3u);
    EXPECT_EQ(t.GARPTBM[2], (ExportRow{"  3", " " + left("Energy,kcal/kg", 25), "   No   ", "      -    ",
                                       "  2872.0000", "      -    "}));
    EXPECT_EQ(t.GARPTBM[1][5], "   < 0.0000");
    EXPECT_TRUE(t.GARPTBMO.empty() && t.GARPTBMOHDR.empty());  // no ratio rows
    EXPECT_TRUE(t.GARPTYMG.empty() && t.GARPTYMGHDR.empty() && t.GARPTYMK.empty() && t.GARPTYMKHDR.empty());
}

TEST(FullReport, BindingCombinationRowKeepsItsShadowPriceButIsNotListed) {
    const ReportOutput out = buildFullReport(groupsAndCombinations().in, test::allSections(), test::fixedHeading());
    ASSERT_EQ(out.tables.GARPTYMK.size(), 1u);
    EXPECT_EQ(out.tables.GARPTYMK[0][1], " " + left("Corn+SBM", 25));
    EXPECT_EQ(out.tables.GARPTYMK[0][5], "     1.5000");
    EXPECT_EQ(out.text.find("_Kmb."), std::string::npos);
    // The group: members listed once, Lower and Upper rows both exported.
    ASSERT_EQ(out.tables.GARPTYMG.size(), 2u);
    EXPECT_EQ(out.tables.GARPTYMG[1][2], " Upper  ");
}

TEST(FullReport, CombinationsWithoutGroupsPrintAnEmptyGroupTable) {
    ReportSections s;
    s.groups = s.combinations = true;
    const ReportOutput out = buildFullReport(groupsAndCombinations(false).in, s, test::fixedHeading());
    EXPECT_EQ(out.tables.GARPTYMGHDR.size(), 2u);
    EXPECT_TRUE(out.tables.GARPTYMG.empty());
    EXPECT_EQ(out.tables.GARPTYMK.size(), 1u);
}

TEST(FullReport, MarkersOnlyWithoutAnOptimum) {
    const ReportOutput bad = buildFullReport(infeasible().in, test::allSections(), test::fixedHeading());
    ASSERT_EQ(bad.tables.GARPTBM.size(), 2u);
    EXPECT_EQ(bad.tables.GARPTBM[0][1][0], ' ');  // WEIGHT is met
    EXPECT_EQ(bad.tables.GARPTBM[1][1][0], '*');  // protein 22.4 under 50
    ASSERT_EQ(bad.tables.GARPTYMLIM.size(), 3u);
    EXPECT_EQ(bad.tables.GARPTYMLIM[2][1][0], '*');  // fish meal under its 5 %
    ReportInputBuilder good = infeasible();
    good.in.optimum = true;
    const ReportOutput ok = buildFullReport(good.in, test::allSections(), test::fixedHeading());
    for (const ExportRow& r : ok.tables.GARPTBM) EXPECT_EQ(r[1][0], ' ');
}

TEST(FullReport, LevelListsMissingOrWideLeaveNoReadPastTheList) {
    // A binding row with one entry (a level of 0) and a level of 100 or more.
    ReportInputBuilder b;
    b.column(1, "Corn", 4.0).column(2, "Soybean meal", 8.0);
    b.basic(1, 0.5, 4.0).basic(2, 0.5, 8.0);
    b.nutrient(1, "WEIGHT", "Fixed", 1.0, {1, 1}, "Kg");
    b.limit("Corn", "Lower", 0.0).limit("Soybean meal", "Lower", 0.0);
    b.combination(1, "K1_Kmb.", "Fixed", 0.0, {0, -30})
        .combination(2, "K2_Kmb.", "Fixed", 0.0, {250, -100})
        .combination(1, "K1", "Lower", 0.1, {1, 1})
        .combination(2, "K2", "Lower", 0.1, {1, 1});
    b.shadow({6, 0, 0, 0, 0, 0, 0});
    ReportSections s;
    s.combinations = true;
    const std::vector<std::string> lines = test::reportLines(buildFullReport(b.in, s, test::fixedHeading()).text);
    std::vector<std::string> levels;
    for (const std::string& l : lines) {
        if (l.substr(10, 3) == "  1" || l.substr(10, 3) == "  2") {
            if (l.substr(14, 4) == "Corn" || l.substr(14, 4) == "Soyb") levels.push_back(l.substr(50, 11));
        }
    }
    // K1: one entry (30) is the first member's missing second entry: blank,
    // and the second member shows the first entry. K2: 100 and 250 in full.
    ASSERT_EQ(levels.size(), 4u);
    EXPECT_EQ(levels[0], "           ");
    EXPECT_EQ(levels[1], "    (30)   ");
    EXPECT_EQ(levels[2], "   (100)   ");
    EXPECT_EQ(levels[3], "   (250)   ");
}

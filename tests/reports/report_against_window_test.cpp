// A report prints each calculated value as the windows show it: the shipped
// examples solved, the results written into the section rows the windows
// show, and every calculated value of the full report read against its row.
#include <gtest/gtest.h>

#include <map>

#include "engine/optimizer.h"
#include "foundation/problem_model.h"
#include "foundation/section_rules.h"
#include "reports/solution_reports.h"
#include "support/report_capture.h"
#include "support/scripted_ui.h"
#include "support/shipped_data.h"

using namespace tarvo;

namespace {

// A result cell as the window shows it, without the mark of a broken limit.
std::string shownValue(const std::string& cell) {
    std::string s;
    for (char c : cell)
        if (c != '*' && c != ' ') s.push_back(c);
    return s;
}

// Name -> shown solution of every row of a section.
std::map<std::string, std::string> windowValues(rules::Section section) {
    std::map<std::string, std::string> values;
    const int cell = rules::resultCells(section).solution;
    for (const ModelRow& r : rules::sectionRows(section)) {
        const std::string name = section == rules::Section::Ratios
                                     ? KY_OPTIMIZER::GETNTRUNCATED(trimBlanks(r.cell(2)), trimBlanks(r.cell(3)))
                                     : trimBlanks(r.cell(2));
        values[name] = shownValue(r.cell(cell));
    }
    return values;
}

class ReportAgainstWindow : public ::testing::Test {
protected:
    void TearDown() override {
        installSolveReports(nullptr);
        resetProblemModel();
    }
    test::ScopedScriptedUi ui;
};

TEST_F(ReportAgainstWindow, EveryCalculatedValueIsTheWindowsNumber) {
    test::ShippedExamples examples;
    ASSERT_TRUE(examples.installed()) << examples.message();
    int compared = 0;
    int withFourthDecimal = 0;
    for (const auto& path : examples.problems()) {
        SCOPED_TRACE(path.native());
        ASSERT_TRUE(examples.load(path));
        test::ReportCapture capture;
        installSolveReports(&capture);
        {
            KY_OPTIMIZER solver(nullptr, false);
            ASSERT_TRUE(solver._LOPTI);
        }
        installSolveReports(nullptr);
        ASSERT_TRUE(capture.written);
        DOCOZAKTAR();

        const reports::SolutionReportInput& in = capture.in;
        reports::ReportSections all;
        all.selected = all.unselected = all.nutrients = all.ratios = all.ingredientLimits = all.groups = true;
        const reports::ReportOutput out = reports::buildFullReport(in, all, {"P", "F", "01/01/2025", "00:00:00"});

        // The report's rows by section, in the order of its row list.
        const std::size_t total = in.rowNames.size();
        const std::size_t N = static_cast<std::size_t>(in.nutrientRowCount);
        const std::size_t R = in.ratioNumeratorRows.size();
        const std::size_t G = in.groupNames.size();
        ASSERT_TRUE(in.combinationNames.empty());
        struct Table {
            rules::Section section;
            const reports::ExportTable& rows;
            std::size_t first;  // its first row in the row list
        };
        const Table tables[] = {{rules::Section::Nutrients, out.tables.GARPTBM, 0},
                                {rules::Section::Ratios, out.tables.GARPTBMO, N},
                                {rules::Section::Ingredients, out.tables.GARPTYMLIM, N + R},
                                {rules::Section::Groups, out.tables.GARPTYMG, total - G}};
        for (const Table& t : tables) {
            const std::map<std::string, std::string> window = windowValues(t.section);
            for (std::size_t k = 0; k < t.rows.size(); ++k) {
                const std::string& name = in.rowNames[t.first + k];
                ASSERT_TRUE(window.count(name)) << name;
                const std::string printed = shownValue(t.rows[k][4]);
                // An ingredient out of the mix has an empty solution cell;
                // its limit row prints its share, 0.
                const std::string shown = window.at(name).empty() && t.section == rules::Section::Ingredients
                                              ? std::string("0.000")
                                              : window.at(name);
                EXPECT_EQ(printed, shown) << name;
                ++compared;
                if (printed.size() > 4 && printed.back() != '0' && printed[printed.size() - 5] == '.') ++withFourthDecimal;
            }
        }
        // The selected ingredients' shares too.
        const std::map<std::string, std::string> window = windowValues(rules::Section::Ingredients);
        for (std::size_t k = 0; k + 1 < out.tables.GARPTSEL.size(); ++k) {  // the last row is TOTAL
            const std::string name = trimBlanks(out.tables.GARPTSEL[k][1]);
            ASSERT_TRUE(window.count(name)) << name;
            EXPECT_EQ(shownValue(out.tables.GARPTSEL[k][3]), window.at(name)) << name;
        }
        // What the text prints is the tables' cells.
        for (const reports::ExportRow& row : out.tables.GARPTBM)
            EXPECT_NE(out.text.find(row[3] + ' ' + row[4]), std::string::npos) << row[1];
        resetProblemModel();
    }
    EXPECT_GT(compared, 0);
    // Values whose fourth decimal is not 0 were among them.
    EXPECT_GT(withFourthDecimal, 0);
}

}  // namespace

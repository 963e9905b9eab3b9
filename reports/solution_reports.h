#pragma once
// The full and the summary text solution report, as pure functions.
//
// Each returns the whole report text (Windows-1254 bytes, lines of exactly
// 100 characters ended by CR LF, the last one a centred "<>") together with
// the export rows the report puts into the program-wide export tables. The
// ingredient tables are sorted once, largest key first with equal keys in
// column order (a strict comparison under a stable sort), and the text lines
// and the export rows are both made from that one order.
#include <optional>
#include <string>

#include "reports/export_tables.h"
#include "reports/report_input.h"

namespace tarvo::reports {

struct ReportOutput {
    std::string text;
    // The tables as this report fills them, with its cost line, its summary
    // flag, its optimum flag and (full report) its two counts.
    ReportExportTables tables;
};

// The full report: heading, the ingredient tables of sections 1 and 2, the
// limitation tables of sections 3 to 7, the footnotes.
ReportOutput buildFullReport(const SolutionReportInput& in, const ReportSections& sections,
                             const ReportHeading& heading);

// The summary report: heading, the names, the unit cost and the table of the
// ingredients in the solution. A solve without an optimum says so under the
// names; an optimal one is the plain summary.
ReportOutput buildSummaryReport(const SolutionReportInput& in, const ReportHeading& heading);

// The shares of the ingredient columns (the basic value, 0 for a column
// outside the basis), the unit cost before rounding (cost coefficient times
// value over the basic ingredient columns), how far the price of each
// column outside the mix must fall before it enters (none for a column in
// the mix or one the limits hold at 0), and the number of ingredient
// columns the reports count as in the basis: the basic ones, a basic
// column at 0 included unless it has an entry price (it is then listed
// among the unselected like a non-basic one).
struct SolutionShares {
    std::vector<double> x;
    std::vector<bool> basic;
    std::vector<std::optional<double>> entry;
    double cost = 0.0;
    int basicCount = 0;
};
SolutionShares solutionShares(const SolutionReportInput& in);

// The number a mixer-capacity text spells; 0 when it is no number.
double capacityValue(const std::string& text);

}  // namespace tarvo::reports

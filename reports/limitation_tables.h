#pragma once
// The "§ LIMITATIONS:" part of the full report: the nutrient, ratio,
// ingredient-limit, group and combination tables and their export rows.
#include <string>
#include <vector>

#include "reports/export_tables.h"
#include "reports/report_input.h"

namespace tarvo::reports {

// Appends the part's lines to `text` and its rows to `tables`; x holds the
// share of each ingredient column.
void appendLimitationPart(const SolutionReportInput& in, const ReportSections& sections,
                          const std::vector<double>& x, std::string& text, ReportExportTables& tables);

}  // namespace tarvo::reports

#pragma once
// The order of the report's parts, which the HTML page and the spreadsheet
// both follow: the cost lines, the selected and unselected ingredients, the
// limitation tables and the footnotes. Each writer says how a part looks;
// the walk alone says which parts there are and in what order, so the two
// files never disagree on what a report holds.
#include <string>

#include "reports/export_tables.h"

namespace tarvo::reports {

// How a table is laid out: the selected ingredients in the full and the
// summary form, the unselected ones, and a limitation table.
enum class TableKind { SelectedFull, SelectedSummary, Unselected, Limitation };

// What a report writer does with each part as the walk reaches it.
class ReportParts {
public:
    virtual ~ReportParts() = default;
    // The problem's name, the cost line and, without an optimum, the status.
    virtual void costLines() = 0;
    virtual void heading(const std::string& text) = 0;     // "§ LIMITATIONS"
    virtual void tableTitle(const std::string& text) = 0;  // "a) Nutrients:"
    virtual void table(const ExportTable& header, const ExportTable& data, TableKind kind) = 0;
    virtual void footnote(const std::string& text) = 0;
};

// The summary form (GLRPTSUMMARY) holds the cost lines and the selected
// ingredients only. A table without a header or without rows is left out
// with its title.
void walkReport(const ReportExportTables& t, ReportParts& parts);

}  // namespace tarvo::reports

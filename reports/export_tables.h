#pragma once
// The report export tables: how the text reports hand the tables of the last
// solution report to the HTML builder.
//
// Fourteen tables in pairs of a header table (two header rows) and a row
// table, and four values beside them. A cell holds the text of one column of
// the text report, padded exactly as there, without the blanks between the
// columns. The tables are memory only and keep the last report until the
// next one resets them with SETOZET; the writers fill them before they write
// the file, so they hold the report even when the file could not be written.
#include <string>
#include <vector>

namespace tarvo::reports {

using ExportRow = std::vector<std::string>;
using ExportTable = std::vector<ExportRow>;

struct ReportExportTables {
    ExportTable GARPTSELHDR, GARPTSEL;          // ingredients in the solution, then TOTAL
    ExportTable GARPTUNSELHDR, GARPTUNSEL;      // ingredients outside the solution
    ExportTable GARPTLIMHDR, GARPTBM;           // nutrient limits
    ExportTable GARPTBMOHDR, GARPTBMO;          // nutrient ratio limits
    ExportTable GARPTYMLIMHDR, GARPTYMLIM;      // ingredient limits
    ExportTable GARPTYMGHDR, GARPTYMG;          // group limits
    ExportTable GARPTYMKHDR, GARPTYMK;          // combination limits

    std::string GCRPTCOSTLINE;  // "Unit cost = ..." (full) or "Unit Cost = ..." (summary)
    bool GLRPTSUMMARY = false;  // the tables hold a summary report
    int GNRPTSELCOUNT = 0;      // last full report: ingredient columns in the basis
    int GNRPTFEEDCOUNT = 0;     // last full report: ingredient columns
    // The last report's solve found an optimum; the HTML page says so.
    bool optimum = false;

    // Empties the fourteen tables; the values stay.
    void clearTables();
};

// The program-wide tables; reset restores the start state (all empty,
// GLRPTSUMMARY false, counts zero).
ReportExportTables& reportExportTables();
void resetReportExportTables();

// Resets the tables for a new report: all fourteen emptied and GLRPTSUMMARY
// set to lSummary. The cost line and the counts keep their values; the
// writers set them.
void SETOZET(bool lSummary);

}  // namespace tarvo::reports

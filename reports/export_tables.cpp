/*
 * Keeps one program-wide set of export tables in a function-local static created on first use, and
 * empties or replaces it when a new report starts.
 */
#include "reports/export_tables.h"

namespace tarvo::reports {

void ReportExportTables::clearTables() {
    for (ExportTable* t : {&GARPTSELHDR, &GARPTSEL, &GARPTUNSELHDR, &GARPTUNSEL, &GARPTLIMHDR, &GARPTBM,
                           &GARPTBMOHDR, &GARPTBMO, &GARPTYMLIMHDR, &GARPTYMLIM, &GARPTYMGHDR, &GARPTYMG,
                           &GARPTYMKHDR, &GARPTYMK}) {
        t->clear();
    }
}

ReportExportTables& reportExportTables() {
    static ReportExportTables tables;
    return tables;
}

// Assigning a default-constructed value also zeroes the counts, the cost line and optimum, which
// clearTables leaves alone.
void resetReportExportTables() { reportExportTables() = ReportExportTables{}; }

void SETOZET(bool lSummary) {
    ReportExportTables& t = reportExportTables();
    t.clearTables();
    t.GLRPTSUMMARY = lSummary;
}

}  // namespace tarvo::reports

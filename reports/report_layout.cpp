/*
 * Drives a ReportParts writer through the export tables in one fixed order and leaves out any
 * table that lacks a header or rows, together with its title. The summary form stops after the
 * cost lines and the selected table. The full form follows with the unselected table, the
 * limitation heading and its five tables, and the footnotes.
 */
#include "reports/report_layout.h"

namespace tarvo::reports {
namespace {

bool filled(const ExportTable& header, const ExportTable& data) { return !header.empty() && !data.empty(); }

}  // namespace

void walkReport(const ReportExportTables& t, ReportParts& parts) {
    if (t.GLRPTSUMMARY) {
        parts.costLines();
        if (filled(t.GARPTSELHDR, t.GARPTSEL)) parts.table(t.GARPTSELHDR, t.GARPTSEL, TableKind::SelectedSummary);
        return;
    }
    if (filled(t.GARPTSELHDR, t.GARPTSEL)) {
        // In the full form the cost lines appear only together with a filled selected table.
        parts.costLines();
        parts.tableTitle("a) Selected Feed Ingredients:");
        parts.table(t.GARPTSELHDR, t.GARPTSEL, TableKind::SelectedFull);
    }
    if (filled(t.GARPTUNSELHDR, t.GARPTUNSEL)) {
        parts.tableTitle("b) Unselected Feed Ingredients:");
        parts.table(t.GARPTUNSELHDR, t.GARPTUNSEL, TableKind::Unselected);
    }
    // The limitation heading is written even when all five limitation tables are left out.
    parts.heading("\xA7 LIMITATIONS");
    const struct {
        const char* title;
        const ExportTable& header;
        const ExportTable& data;
    } limits[] = {
        {"a) Nutrients:", t.GARPTLIMHDR, t.GARPTBM},
        {"b) Nutrient Ratios:", t.GARPTBMOHDR, t.GARPTBMO},
        {"c) Feed Ingreients (%):", t.GARPTYMLIMHDR, t.GARPTYMLIM},
        {"d) Feed Ingredient Groups (%):", t.GARPTYMGHDR, t.GARPTYMG},
        {"e) Feed Ingredient Combinations (%):", t.GARPTYMKHDR, t.GARPTYMK},
    };
    for (const auto& l : limits) {
        if (!filled(l.header, l.data)) continue;
        parts.tableTitle(l.title);
        parts.table(l.header, l.data, TableKind::Limitation);
    }
    // The two price footnotes appear only when the selected count differs from the feed count. The
    // shadow-price footnote is always written.
    if (t.GNRPTSELCOUNT != t.GNRPTFEEDCOUNT) {
        parts.footnote("*Marginal Price Change for Use.");
        parts.footnote("**The maximum price at which a feed ingredient can be purchased to be included in a formula.");
    }
    parts.footnote("***The change in the formula cost corresponding to a one-unit change at the limit value.");
}

}  // namespace tarvo::reports

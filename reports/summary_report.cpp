// The summary text report: the names, the unit cost and the ingredients in
// the solution with their shares and mixer inputs.
#include <algorithm>

#include "foundation/numbers.h"
#include "reports/cells.h"
#include "reports/solution_reports.h"

namespace tarvo::reports {

namespace {

const std::string kSection = "\xA7 ";  // "§ " in Windows-1254

}  // namespace

// Builds the text report and the export tables side by side. Each figure is formatted once and the
// same string goes into both, so the spreadsheet and the text show identical values.
ReportOutput buildSummaryReport(const SolutionReportInput& in, const ReportHeading& heading) {
    ReportOutput out;
    ReportExportTables& tables = out.tables;
    tables.GLRPTSUMMARY = true;
    tables.optimum = in.optimum;
    const SolutionShares sh = solutionShares(in);
    // The unit label joins the two unit fields with "/" and is used in both the text cost line and
    // GCRPTCOSTLINE.
    const std::string unitLabel = in.info.GETPARBIR + "/" + in.info.GETAGIRBIR;
    const double capacity = capacityValue(in.info.CMCAPAX);
    std::string& text = out.text;

    text += centredLine("TARVO_Lun V 2.7E");
    text += centredLine("LEAST COST MIXED FEED FORMULATION PROGRAM");
    text += centredLine("Date: " + heading.date + " - Time: " + heading.time);
    text += blankLine();
    text += line(blanks(7) + kSection + "COMPANY/USER NAME: " + in.info.CSKADIX);
    text += line(blanks(7) + kSection + "MIXED FEED NAME: " + in.info.CKYADIX);
    text += line(blanks(7) + kSection + "PREPARED BY: " + in.info.CHAZIRX);
    text += blankLine();
    // A mix from a solve without an optimum must not pass for a formula.
    if (!in.optimum) {
        text += line(blanks(7) + kSection + "SOLUTION STATUS: No Optimal Solution Found.");
        text += line(blanks(9) + "Check limits and possibilities...");
        text += blankLine();
    }
    // The cost goes through MROUND(…, 3), then num in 11 columns with 3 decimals, then trimming.
    // The result is reused verbatim below.
    const std::string cost = trimmed(num(MROUND(sh.cost, 3), 11, 3));
    text += line(blanks(7) + kSection + "COST STATUS: Unit Cost = " + cost + " " + unitLabel);
    // The cost line without the section mark and label, kept for the spreadsheet's cost row.
    tables.GCRPTCOSTLINE = "Unit Cost = " + cost + " " + unitLabel;
    text += blankLine();
    text += line(blanks(7) + kSection + "SOLUTION RESULTS:");
    const std::string dashes = blanks(7) + repeated('-', 52);
    text += line(dashes);
    text += line(blanks(11) + centre("Feed Inredient", 25) + ' ' + centre("Solution", 11) + ' ' + centre("Mixer", 10));
    text += line(blanks(7) + right("Cod", 3) + ' ' + centre("Name", 25) + ' ' + centre("%", 11) + ' ' +
                 centre("Input", 10));
    text += line(blanks(7) + repeated('-', 3) + ' ' + repeated('-', 25) + ' ' + repeated('-', 11) + ' ' +
                 repeated('-', 10));
    // The two spreadsheet header rows mirror the two heading text lines. The first cell is three
    // blanks where the upper text line has only indentation over the code column.
    tables.GARPTSELHDR.push_back({blanks(3), centre("Feed Inredient", 25), centre("Solution", 11), centre("Mixer", 10)});
    tables.GARPTSELHDR.push_back({right("Cod", 3), centre("Name", 25), centre("%", 11), centre("Input", 10)});

    // A row's unrounded share kept beside its formatted cells, so rows can be ordered by the exact
    // value after formatting.
    struct Keyed {
        double key;
        ExportRow cells;
    };
    std::vector<Keyed> rows;
    double shareSum = 0.0;
    double inputSum = 0.0;
    for (std::size_t j = 0; j < in.columns.size(); ++j) {
        const double v = sh.x[j];
        // Only ingredients with a positive share enter. The negated comparison also drops a NaN
        // share, which v <= 0 would let through.
        if (!(v > 0.0)) continue;
        const IngredientColumn& c = in.columns[j];
        rows.push_back({v, {code(c.code), left(c.name, 25), num(MROUND(100.0 * v, 3), 11, 3),
                            num(MROUND(v * capacity, 2), 10, 2)}});
        shareSum += v;
        // Both totals add unrounded values, so a total can differ in its last digit from the sum
        // of the rounded rows shown.
        inputSum += v * capacity;
    }
    // Largest share first; equal shares keep their column order.
    std::stable_sort(rows.begin(), rows.end(), [](const Keyed& a, const Keyed& b) { return a.key > b.key; });
    for (Keyed& r : rows) {
        const ExportRow& c = r.cells;
        text += line(blanks(7) + c[0] + ' ' + c[1] + ' ' + c[2] + ' ' + c[3]);
        // The cells are moved into the table only after the text line has been built from them.
        tables.GARPTSEL.push_back(std::move(r.cells));
    }
    const std::string totalShare = num(MROUND(100.0 * shareSum, 3), 11, 3);
    // The input total is passed to num directly, while the rows and the share total first go
    // through MROUND.
    const std::string totalInput = num(inputSum, 10, 2);
    text += line(dashes);
    text += line(blanks(11) + left("TOTAL:", 25) + ' ' + totalShare + ' ' + totalInput);
    text += line(dashes);
    text += blankLine();
    text += centredLine("<>");
    // The total row is appended to the same data table as the ingredients, with blanks in the code
    // column.
    tables.GARPTSEL.push_back({blanks(3), left("TOTAL:", 25), totalShare, totalInput});
    return out;
}

}  // namespace tarvo::reports

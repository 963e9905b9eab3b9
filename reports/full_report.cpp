// The full text report: its heading, the two ingredient tables and the
// footnotes; the limitation tables between them are limitation_tables.cpp.
#include <algorithm>
#include <cmath>

#include "foundation/numbers.h"
#include "reports/cells.h"
#include "reports/limitation_tables.h"
#include "reports/solution_reports.h"

namespace tarvo::reports {

namespace {

const std::string kSection = "\xA7 ";  // "§ " in Windows-1254

// A table row with the key it is sorted by.
struct KeyedRow {
    double key = 0.0;
    ExportRow cells;
};

// Largest key first; equal keys keep their column order.
void sortByKeyDescending(std::vector<KeyedRow>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const KeyedRow& a, const KeyedRow& b) { return a.key > b.key; });
}

// A table line: the margin, then the cells joined by single blanks.
std::string joined(std::size_t margin, const ExportRow& cells) {
    // Example: margin 10 and cells 3, 25, 11, 11 and 10 wide give 10 + 60 + 4 separating blanks =
    // 74 characters.
    std::string s = blanks(margin);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) s += ' ';
        s += cells[i];
    }
    return s;
}

std::string dashGroups(std::initializer_list<std::size_t> widths) {
    std::string s;
    for (std::size_t w : widths) {
        if (!s.empty()) s += ' ';
        // Groups are separated by one blank, as joined() separates cells, so each dash group
        // stands under a cell of the same width.
        s += repeated('-', w);
    }
    return s;
}

void appendSelectedTable(const SolutionReportInput& in, const SolutionShares& sh, double capacity,
                         const std::string& unitLabel, std::string& text, ReportExportTables& tables) {
    const std::string separator = blanks(10) + repeated('-', 64);
    text += line(blanks(10) + "a) Selected Feed Ingredients:");
    text += line(separator);
    const std::string inputHeader = "Input," + in.info.GETAGIRBIR;
    text += line(blanks(14) + centre("Feed Ingredient", 25) + ' ' + centre("Price,", 11) + ' ' +
                 centre("Solution", 11) + ' ' + centre("Mixer", 10));
    text += line(blanks(10) + right("Cod", 3) + ' ' + centre("Name", 25) + ' ' + centre(unitLabel, 11) + ' ' +
                 centre("%", 11) + ' ' + centre(inputHeader, 10));
    text += line(blanks(10) + dashGroups({3, 25, 11, 11, 10}));
    // The export header rows are the two text header lines as cells, without the margins; three
    // blanks stand in the code column of the first row.
    tables.GARPTSELHDR.push_back({blanks(3), centre("Feed Ingredient", 25), centre("Price,", 11),
                                  centre("Solution", 11), centre("Mixer", 10)});
    tables.GARPTSELHDR.push_back(
        {right("Kod", 3), centre("Name", 25), centre(unitLabel, 11), centre("%", 11), centre(inputHeader, 10)});

    std::vector<KeyedRow> rows;
    double shareSum = 0.0;
    double inputSum = 0.0;
    for (std::size_t j = 0; j < in.columns.size(); ++j) {
        const double v = sh.x[j];
        // The !(v > 0.0) test also rejects NaN, so only columns with a positive share are listed.
        if (!(v > 0.0)) continue;
        const IngredientColumn& c = in.columns[j];
        // Example: share 0.25 with capacity 1000 gives Solution "25.000" and Mixer "250.00".
        rows.push_back({v, {code(c.code), left(c.name, 25), num(c.price, 11, 3), num(v * 100.0, 11, 3),
                            num(v * capacity, 10, 2)}});
        // The sums add unrounded values and are rounded once for the TOTAL, so the TOTAL can
        // differ from the sum of the printed cells.
        shareSum += v * 100.0;
        inputSum += v * capacity;
    }
    sortByKeyDescending(rows);
    for (KeyedRow& r : rows) {
        text += line(joined(10, r.cells));
        tables.GARPTSEL.push_back(std::move(r.cells));
    }
    const std::string totalShare = num(MROUND(shareSum, 3), 11, 3);
    const std::string totalInput = num(MROUND(inputSum, 2), 10, 2);
    text += line(separator);
    // blanks(8) plus the 4-wide "-" cell make 12 characters, which take the place of the
    // separating blank and the 11-wide price cell, so the totals fall under the Solution and Mixer
    // columns. The export row reuses this 12-character cell for its price column.
    text += line(blanks(14) + left("TOTAL:", 25) + blanks(8) + left("-", 4) + ' ' + totalShare + ' ' + totalInput);
    text += line(separator);
    tables.GARPTSEL.push_back({blanks(3), left("TOTAL:", 25), blanks(8) + left("-", 4), totalShare, totalInput});
}

void appendUnselectedTable(const SolutionReportInput& in, const SolutionShares& sh, const std::string& unitLabel,
                           std::string& text, ReportExportTables& tables) {
    const std::string separator = blanks(10) + repeated('-', 65);
    text += blankLine();
    text += line(blanks(10) + "b) Unselected Feed Ingredients:");
    text += line(separator);
    // The header cells of the last two columns stand one place right of the
    // numbers under them; the report has always looked so.
    text += line(blanks(14) + centre("Feed Inredient", 25) + ' ' + centre("Price,", 11) + blanks(15) +
                 centre("Maximum**", 10));
    text += line(blanks(10) + right("Cod", 3) + ' ' + centre("Name", 25) + ' ' + centre(unitLabel, 11) + ' ' +
                 centre("MPCFU*", 13) + ' ' + centre("Price", 10));
    text += line(blanks(10) + dashGroups({3, 25, 11, 11, 11}));
    tables.GARPTUNSELHDR.push_back(
        {blanks(3), centre("Feed Inredient", 25), centre("Price,", 11), blanks(13), centre("Maximum**", 11)});
    tables.GARPTUNSELHDR.push_back({right("Kod", 3), centre("Ad\xFD", 25), centre(unitLabel, 11),
                                    centre("MPCFU*", 13), centre("Price", 11)});

    // A column the limits hold at 0 (without an entry price) heads the
    // table; it is not exported.
    for (std::size_t j = 0; j < in.columns.size(); ++j) {
        // Only columns with no entry value and a share of exactly 0 are listed here, in column
        // order and unsorted. Their MPCFU is the negated price and their Maximum is always "<
        // 0.000".
        if (sh.entry[j] || sh.x[j] != 0.0) continue;
        const IngredientColumn& c = in.columns[j];
        text += line(joined(10, {code(c.code), left(c.name, 25), num(std::abs(c.price), 11, 3),
                                 num(-c.price, 11, 3), right("< 0.000", 11)}));
    }
    std::vector<KeyedRow> rows;
    for (std::size_t j = 0; j < in.columns.size(); ++j) {
        // solutionShares clears the entry of any column with a nonzero share, so no column listed
        // here also appears in the selected table.
        if (!sh.entry[j]) continue;
        const double d = *sh.entry[j];
        const IngredientColumn& c = in.columns[j];
        // MPCFU is never positive: a positive d is negated, while zero or a negative d is kept.
        // Example: d = 1.5 gives -1.500.
        const double mpcfu = d > 0.0 ? -d : d;
        const double q = c.price - std::abs(d);
        // Example: price 2.0 and d = -0.5 give q = 1.5, printed as "1.500". A negative q prints as
        // "< 0.000". Rows are sorted by q, largest first.
        const std::string maximum = q > 0.0 ? num(q, 11, 3) : q == 0.0 ? right("0.000", 11) : right("< 0.000", 11);
        rows.push_back({q, {code(c.code), left(c.name, 25), num(c.price, 11, 3), num(mpcfu, 11, 3), maximum}});
    }
    sortByKeyDescending(rows);
    for (KeyedRow& r : rows) {
        text += line(joined(10, r.cells));
        tables.GARPTUNSEL.push_back(std::move(r.cells));
    }
    text += line(separator);
}

}  // namespace

double capacityValue(const std::string& text) { return numberTextValue(text); }

SolutionShares solutionShares(const SolutionReportInput& in) {
    SolutionShares sh;
    const std::size_t n = in.columns.size();
    sh.x.assign(n, 0.0);
    sh.basic.assign(n, false);
    // Each basis entry is a 1-based column number, and an entry outside 1..n is skipped. A missing
    // value or cost counts as 0.
    for (std::size_t p = 0; p < in.basis.size(); ++p) {
        const int col = in.basis[p];
        if (col < 1 || static_cast<std::size_t>(col) > n) continue;
        const std::size_t j = static_cast<std::size_t>(col - 1);
        const double v = p < in.basisValues.size() ? in.basisValues[p] : 0.0;
        const double cb = p < in.basisCosts.size() ? in.basisCosts[p] : 0.0;
        sh.basic[j] = true;
        sh.x[j] = v;
        // Example: basis cost 3 and value 0.2 add 0.6 to the unit cost.
        if (v != 0.0) sh.cost += cb * v;
    }
    // The given entry values are used only when there is exactly one per column; otherwise they
    // are derived from the basis and the reduced costs.
    sh.entry = in.entryReducedCosts.size() == n ? in.entryReducedCosts
                                                : basisEntryReducedCosts(in.basis, in.reducedCosts, n);
    for (std::size_t j = 0; j < n; ++j) {
        if (sh.x[j] != 0.0) sh.entry[j].reset();
    }
    // basicCount counts the basic columns without an entry value; when it equals n, the unselected
    // table and its footnotes are left out.
    for (std::size_t j = 0; j < n; ++j) sh.basicCount += sh.basic[j] && !sh.entry[j] ? 1 : 0;
    return sh;
}

ReportOutput buildFullReport(const SolutionReportInput& in, const ReportSections& sections,
                             const ReportHeading& heading) {
    ReportOutput out;
    ReportExportTables& tables = out.tables;
    tables.GLRPTSUMMARY = false;
    tables.optimum = in.optimum;
    const SolutionShares sh = solutionShares(in);
    const std::string unitLabel = in.info.GETPARBIR + "/" + in.info.GETAGIRBIR;
    const double capacity = capacityValue(in.info.CMCAPAX);
    const int n = static_cast<int>(in.columns.size());
    std::string& text = out.text;

    text += centredLine("TARVO_Lun V 2.7E");
    text += centredLine("LEAST COST MIXED FEED FORMULATION PROGRAM");
    text += centredLine("Date: " + heading.date + "  Time: " + heading.time);
    text += blankLine();
    text += line(blanks(8) + kSection + "FILE: Data File..: " + heading.problemName + ".VQD");
    text += line(blanks(17) + "Report File.: " + heading.problemName + ".TXT");
    text += line(blanks(17) + "Data/Report File Directory: " + heading.problemFolder);
    text += blankLine();
    if (in.optimum) {
        text += line(blanks(8) + kSection + "SOLUTION STATUS: Solution is Optimum.");
    } else {
        text += line(blanks(8) + kSection + "SOLUTION STATUS: No Optimal Solution Found.");
        text += line(blanks(10) + "Check limits and possibilities...");
    }
    text += blankLine();
    // The cost is rounded by MROUND and again by num at 3 decimals, then trimmed. The same text
    // goes into the report line and the exported cost line.
    const std::string cost = trimmed(num(MROUND(sh.cost, 3), 11, 3));
    text += line(blanks(8) + kSection + "COST STATUS: The unit cost = " + cost + " " + unitLabel);
    tables.GCRPTCOSTLINE = "Unit cost = " + cost + " " + unitLabel;
    text += blankLine();
    text += line(blanks(8) + kSection + "COMPANY NAME: " + trimmedRight(in.info.CSKADIX));
    text += line(blanks(8) + kSection + "MIXED FEED NAME: " + trimmedRight(in.info.CKYADIX));
    text += line(blanks(8) + kSection + "PREPARED BY: " + trimmedRight(in.info.CHAZIRX));
    // The nutrient flag brings this title too, although its table stands
    // under the limitations.
    if (sections.selected || sections.nutrients) {
        text += blankLine();
        text += line(blanks(8) + kSection + "CURRENT SOLUTION:");
    }
    if (sections.selected) appendSelectedTable(in, sh, capacity, unitLabel, text, tables);
    if (sections.unselected && sh.basicCount != n) appendUnselectedTable(in, sh, unitLabel, text, tables);
    text += blankLine();

    // The limitation part receives the unrounded shares, not the printed ones.
    appendLimitationPart(in, sections, sh.x, text, tables);

    tables.GNRPTSELCOUNT = sh.basicCount;
    tables.GNRPTFEEDCOUNT = n;
    // The * and ** notes explain the unselected table's columns, so they appear under the same
    // condition as that table. The *** note is always printed.
    if (sh.basicCount != n) {
        text += line(blanks(14) + "*: Marginal Price Change for Use. **: The maximum price at which a feed");
        text += line(blanks(14) + "   ingredient can be purchased to be included in the formula.");
    }
    text += line(blanks(14) + "***: Change in formula cost for one unit change in the nutrient limit.");
    text += blankLine();
    text += centredLine("<>");
    return out;
}

}  // namespace tarvo::reports

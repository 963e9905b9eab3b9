// The limitation tables of the full report. One row layout serves the five
// tables: code, break marker, name, type, required value, calculated value
// and shadow price; the group and combination tables add their members'
// lines above the first row of each name.
#include <algorithm>
#include <set>

#include "foundation/arrays.h"
#include "foundation/numbers.h"
#include "reports/cells.h"
#include "reports/limitation_tables.h"

namespace tarvo::reports {

namespace {

// Names ending in this suffix are combination binding rows: LP rows that never print as lines.
const std::string kKmb = "_Kmb.";

bool endsWithKmb(const std::string& s) {
    // The size guard makes shorter names false; "Kmb." (4 bytes) cannot match the 5-byte suffix.
    return s.size() >= kKmb.size() && s.compare(s.size() - kKmb.size(), kKmb.size(), kKmb) == 0;
}

// 14 blanks and then 70 dashes: the rule under each table title and after each block.
std::string rule() { return line(blanks(14) + repeated('-', 70)); }

// The cells of one limit row and how they are written.
class LimitRows {
public:
    // Keeps references to the input and the shares, so a LimitRows must not outlive them.
    LimitRows(const SolutionReportInput& in, const std::vector<double>& x) : in_(in), x_(x) {
        // The k-th row with a value is the k-th LP row, whatever is printed.
        std::size_t k = 0;
        for (std::size_t r = 0; r < in.rowNames.size(); ++r) {
            // Rows with a value are numbered 1, 2, 3... and the rest get 0; values [yes, no, yes]
            // give lpRow_ [1, 0, 2], so the third row's shadow price is shadowPrices[1].
            lpRow_.push_back(r < in.limits.size() && in.limits.value(r) ? ++k : 0);
        }
    }

    // The number of rows of the row list.
    std::size_t rows() const { return in_.rowNames.size(); }

    // percent: the table shows shares (fractions of 1) as percentages.
    ExportRow cells(std::size_t r, long rowCode, const std::string& name, double calculated, const std::string& calcText,
                    bool percent) const {
        const bool hasValue = r < in_.limits.size() && in_.limits.value(r).has_value();
        std::string requiredText;
        // These defaults stand for a row without a value; trimmed, the "-" is what the HTML page
        // centres.
        std::string shadowText = right("-    ", 11);
        std::string marker = " ";
        if (hasValue) {
            const double required = in_.limits.value(r).value_or(0.0);
            // A share table turns a required 0.125 into 12.5, shown with 3 decimals instead of 4.
            requiredText = percent ? num(required * 100.0, 11, 3) : num(required, 11, 4);
            shadowText = shadowPriceText(lpRow_[r]);
            const std::string mark = limitBreakMark(in_.limits, in_.optimum, static_cast<unsigned>(r + 1), calculated,
                                                    required, percent ? 5 : 4);
            // Only whether the mark holds a non-blank matters; its own text is not kept.
            if (mark.find_first_not_of(' ') != std::string::npos) marker = "*";
        } else {
            requiredText = right(percent ? "-   " : "-    ", 11);
        }
        // A row missing from rowTypes shows an empty type.
        const std::string type = r < in_.rowTypes.size() ? in_.rowTypes[r] : std::string();
        // The six cells are, in order, the HTML columns 1 to 6 that cellRule addresses.
        return {code(rowCode), marker + left(name, 25), centre(type, 8), requiredText, calcText, shadowText};
    }

    // The line of a limit row's cells: the code, marker and name run
    // together; single blanks between the rest.
    static std::string textLine(const ExportRow& c) {
        // No blank is put between code, marker and name, since the marker is the blank or '*'
        // itself.
        return line(blanks(10) + c[0] + c[1] + ' ' + c[2] + ' ' + c[3] + ' ' + c[4] + ' ' + c[5]);
    }

    // Sum over the columns with a share and a coefficient of the products,
    // each rounded to `digits` decimals. The solver sums the same way for the
    // values the windows show (nutrients, ratios and combinations to 14
    // decimals, groups to 10), so a report prints the window's number.
    double weightedSum(const std::vector<double>& coefficients, int digits) const {
        double sum = 0.0;
        for (std::size_t j = 0; j < x_.size() && j < coefficients.size(); ++j) {
            // Zero shares and zero coefficients add nothing and are skipped before rounding.
            if (x_[j] == 0.0 || coefficients[j] == 0.0) continue;
            // Each product is rounded before it is added; the total itself is not rounded again.
            sum += MROUND(coefficients[j] * x_[j], digits);
        }
        return sum;
    }

private:
    std::string shadowPriceText(std::size_t k) const {
        // Rows without a value (k of 0) and numbers past the list read as 0.0 and print "0.0000".
        const double y = k >= 1 && k <= in_.shadowPrices.size() ? in_.shadowPrices[k - 1] : 0.0;
        const double s = MROUND(y, 4);
        // After rounding to 4 decimals, -0.00004 becomes a zero that compares equal to 0.0, so it
        // prints "0.0000" and not "< 0.0000".
        if (s < 0.0) return right("< 0.0000", 11);
        if (s == 0.0) return right("0.0000", 11);
        return num(s, 11, 4);
    }

    const SolutionReportInput& in_;
    const std::vector<double>& x_;
    std::vector<std::size_t> lpRow_;
};

// Two header rows for the export; only the last cell of the second row varies.
ExportTable headerRows(const char* lastCaption) {
    return {{blanks(3), centre("Limit", 25), centre("Limit", 8), centre("Required", 11), centre("Calculated", 11),
             centre("Shadow***", 11)},
            {"Cod", centre("Name", 25), centre("Type", 8), centre("Value", 11), centre("Value", 11),
             centre(lastCaption, 11)}};
}

void tableStart(const char* title, std::string& text) {
    text += blankLine();
    text += line(blanks(14) + title);
    text += rule();
}

// A missing matrix row becomes a shared empty row, whose weighted sum is 0.
const std::vector<double>& matrixRow(const std::vector<std::vector<double>>& m, std::size_t i) {
    static const std::vector<double> none;
    return i < m.size() ? m[i] : none;
}

template <typename T>
T at(const std::vector<T>& list, std::size_t i) {
    // An index out of range gives the type's default (0 or an empty string).
    return i < list.size() ? list[i] : T{};
}

}  // namespace

void appendLimitationPart(const SolutionReportInput& in, const ReportSections& sections,
                          const std::vector<double>& x, std::string& text, ReportExportTables& tables) {
    const LimitRows rows(in, x);
    const std::size_t total = rows.rows();
    // The rows run in order: nutrients, ratios, ingredient limits, groups, combinations. Each
    // count is clipped to the rows still left, so a nutrientRowCount of 12 with 10 rows gives N =
    // 10 and no other block; a negative count counts as 0.
    const std::size_t N = std::min<std::size_t>(static_cast<std::size_t>(std::max(in.nutrientRowCount, 0)), total);
    const std::size_t R = std::min(in.ratioNumeratorRows.size(), total - N);
    const std::size_t K = std::min(in.combinationNames.size(), total - N - R);
    // K is clipped before G, so combination rows win over group rows when the counts exceed the
    // rows.
    const std::size_t G = std::min(in.groupNames.size(), total - N - R - K);
    // With total 20, N 8, R 2, G 4, K 3: ingredientEnd = 13 and groupEnd = 17, so ingredient rows
    // are 10 to 12, groups 13 to 16 and combinations 17 to 19.
    const std::size_t ingredientEnd = total - G - K;  // rows N+R .. ingredientEnd-1
    const std::size_t groupEnd = total - K;
    const auto nutrientSum = [&](std::size_t row) { return rows.weightedSum(matrixRow(in.nutrientMatrix, row), 14); };

    // The part's heading appears only if at least one of its tables is on.
    if (sections.nutrients || sections.ratios || sections.ingredientLimits || sections.groups ||
        sections.combinations) {
        text += line(blanks(8) + "\xA7 LIMITATIONS:");
        text += line(blanks(10) + repeated('-', 74));
    }

    if (sections.nutrients) {
        text += line(blanks(14) + centre("Limit", 25) + ' ' + centre("Limit", 8) + ' ' + centre("Required", 11) + ' ' +
                     centre("Calculated", 11) + ' ' + centre("Shadow***", 11));
        text += line(blanks(10) + "Cod " + centre("Name", 25) + ' ' + centre("Type", 8) + ' ' + centre("Value", 11) +
                     ' ' + centre("Value", 11) + ' ' + centre("Price", 11));
        tables.GARPTLIMHDR = headerRows("Price");
        text += line(blanks(10) + "--- " + repeated('-', 70));
        text += line(blanks(14) + "Nutrients:");
        text += line(blanks(14) + repeated('-', 25) + ' ' + repeated('-', 8) + ' ' + repeated('-', 11) + ' ' +
                     repeated('-', 11) + ' ' + repeated('-', 11));
        for (std::size_t r = 0; r < N; ++r) {
            const std::string& name = in.rowNames[r];
            // The code is looked up by the position of the name's first row in rowNames, so
            // duplicate names share one code; a name not found gives 0, whose index wraps past the
            // list and yields code 0.
            const int first = ASCANEXACT(in.rowNames, name);
            const long rowCode = at(in.nutrientCodes, static_cast<std::size_t>(first - 1));
            std::string shown = name;
            // A name also found among the nutrient names is shown as "name,unit".
            if (const int u = ASCANEXACT(in.nutrientNames, name); u > 0) {
                shown += "," + at(in.nutrientUnits, static_cast<std::size_t>(u - 1));
            }
            const double v = nutrientSum(r);
            // With the 4 decimals the nutrient windows show it with.
            const ExportRow c = rows.cells(r, rowCode, shown, v, num(v, 11, 4), false);
            text += LimitRows::textLine(c);
            tables.GARPTBM.push_back(c);
        }
    }
    // This rule closes the nutrient table and stands alone without it.
    text += rule();

    if (sections.ratios && R > 0) {
        tableStart("Nutrient Ratios:", text);
        tables.GARPTBMOHDR = headerRows("Fiyat");
        for (std::size_t i = 0; i < R; ++i) {
            const std::size_t r = N + i;
            const std::string& name = in.rowNames[r];
            const int pos = ASCANEXACT(in.ratioNames, name);
            const long rowCode = pos > 0 ? at(in.ratioCodes, static_cast<std::size_t>(pos - 1)) : 0;
            // The numerator and denominator rows are 1-based; a missing denominator row reads as
            // 0, which wraps to an index past the matrix, so its sum is 0 and the ratio is 0.
            const double numerator = nutrientSum(static_cast<std::size_t>(in.ratioNumeratorRows[i] - 1));
            const double denominator = nutrientSum(static_cast<std::size_t>(at(in.ratioDenominatorRows, i) - 1));
            const double v = denominator == 0.0 ? 0.0 : numerator / denominator;
            // The unrounded ratio goes into the break mark; only the printed text is rounded to 4
            // decimals.
            const ExportRow c = rows.cells(r, rowCode, name, v, num(MROUND(v, 4), 11, 4), false);
            text += LimitRows::textLine(c);
            tables.GARPTBMO.push_back(c);
        }
        text += rule();
    }

    std::vector<std::string> columnNames;
    for (const IngredientColumn& c : in.columns) columnNames.push_back(c.name);
    const auto share = [&](std::size_t j) { return j < x.size() ? x[j] : 0.0; };

    if (sections.ingredientLimits && N + R < total) {
        tableStart("Feed Ingredient Limits (%):", text);
        tables.GARPTYMLIMHDR = headerRows("Fiyat");
        for (std::size_t r = N + R; r < ingredientEnd; ++r) {
            const std::string& name = in.rowNames[r];
            const int h = ASCANEXACT(columnNames, name);
            // A name that matches no column leaves j at 0, but the code and share are then forced
            // to 0.
            const std::size_t j = static_cast<std::size_t>(std::max(h, 1) - 1);
            const long rowCode = h > 0 ? in.columns[j].code : 0;
            const double v = h > 0 ? share(j) : 0.0;
            // A share of 0.0525 prints as 5.250; percent makes the required value scale the same
            // way.
            const ExportRow c = rows.cells(r, rowCode, name, v, num(MROUND(v * 100.0, 3), 11, 3), true);
            text += LimitRows::textLine(c);
            tables.GARPTYMLIM.push_back(c);
        }
        text += rule();
    }

    // The level cell sits between the name and the member's share in percent.
    const auto memberLine = [&](std::size_t j, const std::string& levelCell) {
        return line(blanks(10) + code(in.columns[j].code) + ' ' + left(in.columns[j].name, 25) + levelCell +
                    num(share(j) * 100.0, 11, 3));
    };

    if (sections.groups && ingredientEnd < total) {
        tableStart("Feed Ingredient Group (%):", text);
        tables.GARPTYMGHDR = headerRows("Fiyat");
        // A later row with an already listed name prints only its own row, without the member
        // lines again.
        std::set<std::string> listed;
        for (std::size_t r = ingredientEnd, q = 0; r < groupEnd; ++r, ++q) {
            const std::string& name = in.rowNames[r];
            // The matrix row is taken by the row's position among the group rows, not by its name.
            const std::vector<double>& m = matrixRow(in.groupMatrix, q);
            if (listed.insert(name).second) {
                for (std::size_t j = 0; j < in.columns.size() && j < m.size(); ++j) {
                    // Only coefficients of exactly 1.0 are listed as members, while the weighted
                    // sum uses every nonzero coefficient.
                    if (m[j] == 1.0) text += memberLine(j, blanks(22));
                }
                text += rule();
            }
            const int first = ASCANEXACT(in.groupNames, name);
            const long rowCode = first > 0 ? at(in.groupCodes, static_cast<std::size_t>(first - 1)) : 0;
            const double g = rows.weightedSum(m, 10);
            const ExportRow c = rows.cells(r, rowCode, name, g, num(MROUND(g * 100.0, 3), 11, 3), true);
            text += LimitRows::textLine(c);
            tables.GARPTYMG.push_back(c);
            text += rule();
        }
    }

    if (sections.combinations && K > 0) {
        tableStart("Feed Ingredient Combinations (%):", text);
        tables.GARPTYMKHDR = headerRows("Fiyat");
        std::set<std::string> listed;
        for (std::size_t r = groupEnd; r < total; ++r) {
            const std::string& name = in.rowNames[r];
            // The binding rows hold the ratio; they are LP rows, not lines.
            if (endsWithKmb(name)) continue;
            const int p = ASCANEXACT(in.combinationNames, name);
            // A row whose name is not a combination name prints nothing.
            if (p == 0) continue;
            // Unlike groups, the matrix row is found by the combination's name.
            const std::vector<double>& m = matrixRow(in.combinationMatrix, static_cast<std::size_t>(p - 1));
            std::vector<std::size_t> members;
            for (std::size_t j = 0; j < in.columns.size() && j < m.size(); ++j) {
                if (m[j] != 0.0) members.push_back(j);
            }
            if (listed.insert(name).second) {
                // The binding row holds each member's level in the other
                // member's column, so the first member's level is the
                // second entry; a missing level leaves its cell blank.
                const std::vector<std::string> levels =
                    combinationLevels(in.combinationNames, in.combinationMatrix, static_cast<unsigned>(p));
                for (std::size_t i = 0; i < members.size(); ++i) {
                    // The first member reads level entry 1 and the second reads entry 0; any
                    // member past the second gets a blank level cell.
                    const std::size_t entry = i == 0 ? 1 : 0;
                    std::string level = blanks(11);
                    if (i < 2 && entry < levels.size()) level = right("(" + trimmed(levels[entry]) + ")   ", 11);
                    text += memberLine(members[i], blanks(11) + level);
                }
                text += rule();
            }
            double g = 0.0;
            for (std::size_t j : members) {
                // Coefficients are ignored here: each member's share is rounded to 14 decimals and
                // added, so shares 0.2 and 0.15 print as 35.000.
                if (share(j) != 0.0) g += MROUND(share(j), 14);
            }
            const long rowCode = at(in.combinationCodes, static_cast<std::size_t>(p - 1));
            const ExportRow c = rows.cells(r, rowCode, name, g, num(MROUND(g * 100.0, 3), 11, 3), true);
            text += LimitRows::textLine(c);
            tables.GARPTYMK.push_back(c);
            text += rule();
        }
    }
}

}  // namespace tarvo::reports

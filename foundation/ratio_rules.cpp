/*
 * Helpers over nutrient names and ratio rows that show nothing. They give the choice lists for a
 * new ratio's numerator and denominator, compare pairs to find an existing ratio, build a new row,
 * and remove every row naming a nutrient before renumbering what follows. Positions passed from
 * ratiosNaming to removeRatiosNaming are 1-based, like the row codes.
 */
#include "foundation/ratio_rules.h"

#include <algorithm>

#include "foundation/picker_adds.h"
#include "foundation/text_helpers.h"

namespace tarvo::ratios {

std::vector<std::string> numeratorChoices(const std::vector<std::string>& names,
                                          const std::vector<std::string>& leftOut) {
    std::vector<std::string> out;
    for (const std::string& n : names)
        if (std::find(leftOut.begin(), leftOut.end(), n) == leftOut.end()) out.push_back(n);
    return out;
}

std::vector<std::string> denominatorChoices(const std::vector<std::string>& numeratorChoices, unsigned chosen) {
    std::vector<std::string> out = numeratorChoices;
    // chosen is 1-based, so {A,B,C} with 2 gives {A,C}; 0 or a position past the end leaves the
    // list whole.
    if (chosen >= 1 && chosen <= out.size()) out.erase(out.begin() + static_cast<long>(chosen - 1));
    return out;
}

bool sameRatio(const std::string& numeratorA, const std::string& denominatorA, const std::string& numeratorB,
               const std::string& denominatorB) {
    return nameKey(numeratorA) == nameKey(numeratorB) && nameKey(denominatorA) == nameKey(denominatorB);
}

bool ISBMOEXIST(const std::vector<ModelRow>& rows, const std::string& numerator, const std::string& denominator) {
    return std::any_of(rows.begin(), rows.end(), [&](const ModelRow& r) {
        // Cells 2 and 3 hold the numerator and denominator; a row with fewer than three cells is
        // skipped before they are read.
        return r.cellCount() >= 3 && sameRatio(r.cell(2), r.cell(3), numerator, denominator);
    });
}

ModelRow newRatioRow(long code, const std::string& numerator, const std::string& denominator) {
    ModelRow row(kBmoCells);
    row.code = code;
    // Names are trimmed before padding, so blanks typed around a name do not take up any of the 15
    // characters.
    row.cell(2) = padText(trimBlanks(numerator), kRatioNameWidth);
    row.cell(3) = padText(trimBlanks(denominator), kRatioNameWidth);
    return row;
}

std::vector<int> ratiosNaming(const std::vector<ModelRow>& rows, const std::string& nutrient) {
    std::vector<int> out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ModelRow& r = rows[i];
        if (r.cellCount() < 3) continue;
        // The comparison is exact after trimming, unlike the upper-cased comparison in sameRatio.
        if (trimBlanks(r.cell(2)) == nutrient || trimBlanks(r.cell(3)) == nutrient)
            out.push_back(static_cast<int>(i) + 1);
    }
    return out;
}

int removeRatiosNaming(std::vector<ModelRow>& rows, const std::string& nutrient) {
    const std::vector<int> gone = ratiosNaming(rows, nutrient);
    if (gone.empty()) return 0;
    // Erasing from the highest position down keeps every position still waiting in gone valid.
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) rows.erase(rows.begin() + (*it - 1));
    // Rows before the first removed one keep their codes. From there each row's code becomes its
    // position: removing rows 2 and 4 of five leaves codes 1, 2, 3.
    for (std::size_t i = static_cast<std::size_t>(gone.front() - 1); i < rows.size(); ++i)
        rows[i].code = static_cast<long>(i) + 1;
    return static_cast<int>(gone.size());
}

}  // namespace tarvo::ratios

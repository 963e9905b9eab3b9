/*
 * Converts between the problem model's nutrient-by-ingredient matrix and the rows of its grid
 * window, and supplies the texts and numbers the window needs. matrixRows reads GABMNAMES,
 * GABMUNITS, GABM and GAAMAT into one row per nutrient. writeBackMatrix puts the code back in
 * front of each row's texts, so the two lead cells are there again, and hands the grid to
 * rules::writeBackDropLead to write GAAMAT. rowDecimals, macroChoices, interpolationPrompt and
 * scaleAffiliated serve the nutrient interpolation.
 */
#include "foundation/matrix_entry.h"

#include <algorithm>

#include "foundation/column_tools.h"
#include "foundation/formula_codes.h"
#include "foundation/numbers.h"
#include "foundation/section_rules.h"
#include "foundation/text_helpers.h"

namespace tarvo::matrix {

namespace {
std::string withoutTrailingBlanks(std::string s) {
    // For an all-blank string find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // string is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}
}  // namespace

std::string ingredientCaption(const std::string& name) {
    const std::vector<std::string> words = STRING2ARRAYUSINGSEPS(name, " .,;:");
    // Two or more words are handed to SPLITARRAYASASTRING; unless it gives exactly two lines, the
    // one-line form below is used.
    if (words.size() >= 2) {
        const std::vector<std::string> lines = SPLITARRAYASASTRING(words, 2);
        if (lines.size() == 2) return trimBlanks(lines[0]) + "\r\n" + trimBlanks(lines[1]);
    }
    // The leading CR LF leaves the first caption line empty, so the name stands on the second.
    return "\r\n" + name;
}

std::string nutrientLabel(const std::string& name, const std::string& unit) {
    const std::string u = trimBlanks(unit);
    return u.empty() ? trimBlanks(name) : trimBlanks(name) + ", " + u;
}

std::vector<ModelRow> matrixRows() {
    const ProblemModel& m = model();
    const auto& names = m.GABMNAMES.get();
    const auto& units = m.GABMUNITS.get();
    const std::size_t ingredients = m.GAYMNAMES.size();
    std::vector<ModelRow> rows;
    rows.reserve(names.size());
    for (std::size_t j = 0; j < names.size(); ++j) {
        ModelRow r;
        // A nutrient without a GABM entry shows code 0, and one without a unit shows only its
        // name.
        r.code = j < m.GABM.size() ? m.GABM.get()[j].code : 0;
        r.texts.push_back(nutrientLabel(names[j], j < units.size() ? units[j] : std::string()));
        const TextRow* contents = j < m.GAAMAT.size() ? &m.GAAMAT.get()[j] : nullptr;
        for (std::size_t k = 0; k < ingredients; ++k)
            r.texts.push_back(contents && k < contents->size() ? (*contents)[k] : blankNumberText());
        rows.push_back(std::move(r));
    }
    return rows;
}

void writeBackMatrix(const std::vector<ModelRow>& rows) {
    std::vector<std::vector<std::string>> grid;
    grid.reserve(rows.size());
    for (const ModelRow& r : rows) {
        // The code first and the label second rebuild the two lead cells that writeBackDropLead
        // leaves out.
        std::vector<std::string> cells{std::to_string(r.code)};
        cells.insert(cells.end(), r.texts.begin(), r.texts.end());
        grid.push_back(std::move(cells));
    }
    rules::writeBackDropLead(grid, model().GAAMAT);
    model().GLAMATCHANGED = true;
}

std::vector<int> rowDecimals() {
    std::vector<rules::NutrientDecimals> definitions;
    for (const NutrientDescription& d : formulaCodes().GABMDESC) definitions.push_back({d.abbreviation, d.decimals});
    return rules::GETAOFDECS(model().GABMNAMES.get(), definitions);
}

std::vector<std::string> macroChoices() {
    std::vector<std::string> names = model().GABMNAMES.get();
    const auto weight = std::find_if(names.begin(), names.end(),
                                     [](const std::string& n) { return trimBlanks(n) == "WEIGHT"; });
    if (weight != names.end()) names.erase(weight);
    return names;
}

std::string interpolationPrompt(const std::string& ingredient, const std::string& nutrient) {
    return withoutTrailingBlanks(ingredient) + "->" + withoutTrailingBlanks(nutrient) + " Value Enter:";
}

std::optional<std::vector<ComputedNumber>> scaleAffiliated(const std::string& oldText, const std::string& newText,
                                                           const std::vector<std::string>& affiliated,
                                                           const std::vector<int>& decimals, text::NumberSign sign) {
    const double o = numberTextValue(oldText);
    // A blank or zero old value returns nothing, which also keeps the scaling from dividing by
    // zero.
    if (isBlankNumberText(oldText) || o == 0.0) return std::nullopt;
    const double n = numberTextValue(newText);
    std::vector<ComputedNumber> out;
    out.reserve(affiliated.size());
    for (std::size_t i = 0; i < affiliated.size(); ++i) {
        const std::string& z = affiliated[i];
        // A blank content is no content: it scales as 0.
        out.push_back(interpolatedCell(isBlankNumberText(z) ? "0" : z, o, n, i < decimals.size() ? decimals[i] : 4, sign));
    }
    return out;
}

}  // namespace tarvo::matrix

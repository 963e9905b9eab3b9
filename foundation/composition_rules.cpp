/*
 * Pure rules behind the composition forms and the reference-matrix editor: they check names, fix
 * the text a cell keeps and run the rescale in two steps. First, rescaleRequest looks at the
 * edited row and its earlier text to decide whether a DM or CP change gives a usable factor. The
 * form then asks RescaleRequest::question. Only on a confirmed answer does applyRescale rewrite
 * the other qualifying rows, routing each result through ComputedCells. Names are compared after
 * trimming spaces, matrix positions count from 1, and no state is kept between calls.
 */
#include "foundation/composition_rules.h"

#include "foundation/numbers.h"
#include "foundation/ref_tables.h"
#include "foundation/text_helpers.h"

namespace tarvo {
namespace {

// Strips spaces only, not tabs; an all-blank or empty text gives empty, so "  CP " becomes "CP"
// and "   " becomes "".
std::string trimmed(std::string_view s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

RescaleKind kindOf(const std::string& shortName) {
    const std::string name = trimmed(shortName);
    if (name == "DM") return RescaleKind::DryMatter;
    if (name == "CP") return RescaleKind::CrudeProtein;
    return RescaleKind::None;
}

// A blank value or a reserved name (WEIGHT, DM) never qualifies. After a DM change every other row
// with a value does. After a CP change only a non-empty name other than CP that equals an entry of
// aminoAcids exactly qualifies; the entries are compared untrimmed.
bool qualifies(const CompositionValue& row, RescaleKind kind, const std::vector<std::string>& aminoAcids) {
    if (isBlankNumberText(row.AVALUE)) return false;
    const std::string name = trimmed(row.ABRRE);
    if (isReservedNutrient(name)) return false;
    if (kind == RescaleKind::DryMatter) return true;
    if (name.empty() || name == "CP") return false;
    for (const auto& a : aminoAcids)
        if (name == a) return true;
    return false;
}

}  // namespace

bool isFixedWeightNutrient(std::string_view shortName) { return trimmed(shortName) == "WEIGHT"; }

bool isReservedNutrient(std::string_view shortName) {
    return isFixedWeightNutrient(shortName) || trimmed(shortName) == "DM";
}

// Only WEIGHT is refused here; any other response passes, defined or not, and the overload below
// adds the definition check.
std::optional<std::string> refusedEquationResponse(std::string_view response) {
    if (!isFixedWeightNutrient(response)) return std::nullopt;
    return trimmed(response) + " reserved field, it cannot be the response of an equation...";
}

std::optional<std::string> refusedEquationResponse(std::string_view response,
                                                   const std::vector<std::string>& shortNames) {
    // The base refusal runs first so WEIGHT gets its own text; otherwise both sides are trimmed,
    // so " ME " matches a stored "ME".
    if (auto refused = refusedEquationResponse(response)) return refused;
    const std::string name = trimmed(response);
    for (const std::string& s : shortNames)
        if (trimmed(s) == name) return std::nullopt;
    return name + " is not a defined nutrient, it cannot be the response of an equation...";
}

std::string acceptedCellValue(const std::string& shortName, const std::string& typed, int decimals) {
    // The WEIGHT row ignores whatever was typed.
    if (isFixedWeightNutrient(shortName)) return "     1.0000";
    const std::string t = trimmed(typed);
    if (t.empty()) return blankNumberText();
    return typedMatrixValue(t, decimals);
}

std::vector<std::string> AA18() {
    // As the reference tables name them: a name here that no nutrient
    // definition carries is a nutrient the rescale silently leaves behind.
    return {"ARGININ",    "RIBOFLAVIN", "THIAMINE",   "GLISIN",  "SERIN",    "HISTIDIN",
            "ISOLEUCINE", "LEUCINE",    "LYSINE",     "METHIONINE", "CYSTINE", "METICYSTIN",
            "PHEN_ALANI", "TYROSINE",   "PHNA_TYRO",  "TRIONIN", "TRYPTOPHAN", "VALINE"};
}

std::string RescaleRequest::question() const {
    return std::string(kind == RescaleKind::DryMatter ? "Dry Matter changed!" : "Crude Protein changed!") +
           "\n\nApply interpolation?";
}

std::optional<RescaleRequest> rescaleRequest(const CompositionValues& values, int current, const std::string& before) {
    // An out-of-range row or a blank text on either side asks nothing. The zero check below keeps
    // applyRescale from dividing by zero and keeps a factor of zero from clearing every qualifying
    // row.
    if (current < 0 || current >= static_cast<int>(values.size())) return std::nullopt;
    const CompositionValue& row = values[static_cast<std::size_t>(current)];
    const RescaleKind kind = kindOf(row.ABRRE);
    if (kind == RescaleKind::None || isBlankNumberText(before) || isBlankNumberText(row.AVALUE)) return std::nullopt;
    RescaleRequest r{kind, numberTextValue(before), numberTextValue(row.AVALUE)};
    if (r.oldValue == 0 || r.newValue == 0) return std::nullopt;
    return r;
}

ComputedCells applyRescale(CompositionValues& values, int current, const RescaleRequest& request,
                           const std::vector<std::string>& aminoAcids) {
    ComputedCells cells;
    // A zero oldValue would divide by zero, so such a request changes nothing and returns no named
    // cells.
    if (current < 0 || current >= static_cast<int>(values.size()) || request.oldValue == 0) return cells;
    // The changed row holds the value as typed, at its own decimals.
    for (std::size_t i = 0; i < values.size(); ++i) {
        CompositionValue& row = values[i];
        if (static_cast<int>(i) == current || !qualifies(row, request.kind, aminoAcids)) continue;
        // Scales by new / old: with DM changed from 88 to 90, a row holding 10 becomes 10 / 88 ×
        // 90 = 10.2273 before rounding to the row's decimals.
        const double v = numberTextValue(row.AVALUE) / request.oldValue * request.newValue;
        // take gives no text for a result refused as too wide or below zero, so that row keeps its
        // old value and is only named in cells.
        if (auto text = cells.take(computedNumber(v, row.decimals, matrixFieldSign(row.ABRRE)), row.ABRRE))
            row.AVALUE = *text;
    }
    return cells;
}

std::string tooManyIngredientsText() {
    return "The reference matrix already holds 999 feed ingredients!\r\n\r\nNo more can be added.";
}

int matrixRowNamed(const std::vector<std::string>& names, std::string_view name, int skip) {
    const std::string wanted = nameKey(name);
    // A blank key matches no row; the default skip of 0 leaves nothing out, since positions start
    // at 1.
    if (wanted.empty()) return 0;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (static_cast<int>(i) + 1 != skip && nameKey(names[i]) == wanted) return static_cast<int>(i) + 1;
    return 0;
}

std::string nameInMatrixText(std::string_view name) {
    return trimmed(name) + " is in the reference matrix already!\r\n\r\nEnter another name...";
}

std::string copyName(std::string_view name) {
    std::string copy(name);
    copy.erase(copy.find_last_not_of(' ') + 1);  // npos + 1: all blanks
    // A 30-character name keeps its first 28 and ends at 30 with "-2"; an all-blank name becomes
    // just "-2".
    if (copy.size() > 28) copy.resize(28);
    return copy + "-2";
}

int findIngredientByName(const std::vector<std::string>& names, std::string_view typed) {
    // Matches by prefix after trimming and applying TRUPPERQO to both sides, so "cor" finds the
    // first name starting with COR. An empty search gives -1, which is distinct from 0 for no
    // match.
    const std::string text = TRUPPERQO(trimmed(typed));
    if (text.empty()) return -1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string name = trimmed(names[i]);
        if (name.size() < text.size()) continue;
        if (TRUPPERQO(name.substr(0, text.size())) == text) return static_cast<int>(i) + 1;
    }
    return 0;
}

}  // namespace tarvo

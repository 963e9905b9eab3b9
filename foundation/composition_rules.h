#pragma once
// The rules of the two ingredient composition forms that need no window:
// the value of a typed cell, the rescaling after a dry-matter or crude-
// protein change (INTERPOLATION with the amino-acid list AA18), and the
// reference-matrix editor's search by the beginning of a name (PBARA).
//
// A form's nutrient rows are handed in as plain rows of short name, value
// text (11 characters, blank for no value) and the nutrient's decimals.
// Each row is a nutrient field of the matrix and keeps that field's sign
// rule (matrixFieldSign, ref_tables.h), typed or computed: ED and DCAD
// below zero are values here as they are in the matrix. Everything here is
// pure; the forms ask their questions and write back.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/computed_values.h"

namespace tarvo {

// One nutrient row of a composition form.
struct CompositionValue {
    std::string ABRRE;   // short name as stored (trimmed when compared)
    std::string AVALUE;  // 11-character number text, blank for none
    int decimals = 4;    // DECIM of the nutrient
};
using CompositionValues = std::vector<CompositionValue>;

// WEIGHT is "1.0000" in every ingredient: no form, picker or equation may
// give it another value. The check every road shares (trimmed, exact).
bool isFixedWeightNutrient(std::string_view shortName);

// WEIGHT and DM: the reserved definitions every problem starts with; the
// definition editor never deletes, moves or inserts before them.
bool isReservedNutrient(std::string_view shortName);

// Whether an equation may store its result into `response`: never into
// WEIGHT. When refused, the warning the editors show.
std::optional<std::string> refusedEquationResponse(std::string_view response);
// As above, and the response must be one of the defined nutrients'
// `shortNames` (an equation answering a name the matrix has no column for
// would store nothing); compared trimmed and exact.
std::optional<std::string> refusedEquationResponse(std::string_view response,
                                                   const std::vector<std::string>& shortNames);

// The text a value cell keeps after an edit of the nutrient `shortName`:
// the WEIGHT row always holds "     1.0000"; a blank text stays empty;
// any other `typed` is the number the grid read at the row's decimals,
// kept as the matrix keeps a typed value (typedMatrixValue).
std::string acceptedCellValue(const std::string& shortName, const std::string& typed, int decimals);

// The 18 amino-acid short names a crude-protein change rescales, spelt as
// the shipped nutrient definitions spell them; fixed, not read from the
// definitions.
std::vector<std::string> AA18();

enum class RescaleKind { None, DryMatter, CrudeProtein };

// A pending rescaling: which change, the old and the new number.
struct RescaleRequest {
    RescaleKind kind = RescaleKind::None;
    double oldValue = 0;
    double newValue = 0;
    // "Dry Matter changed!" or "Crude Protein changed!", two line feeds,
    // "Apply interpolation?".
    std::string question() const;
};

// Whether the edit of row `current` (0-based) from `before` asks for a
// rescaling: the row is exactly "DM" or "CP" (trimmed), and both the value
// before the edit and the value now are numbers other than 0. A blank
// before-value is a first entry; a value cleared or reading 0 gives no
// scale factor, so neither asks anything.
std::optional<RescaleRequest> rescaleRequest(const CompositionValues& values, int current, const std::string& before);

// Applies a confirmed rescaling: the changed row keeps the value typed,
// and every other row that qualifies gets value / old × new, rounded to
// its own decimals, shown with 4. After a DM change every row with a value
// except DM and WEIGHT qualifies; after a CP change only the rows named
// exactly as an entry of `aminoAcids`. Blank rows stay blank. Each row
// keeps its field's sign rule. The rows rounded, or left as they were
// because the result did not fit or fell below zero where its field takes
// no value below zero, come back named (computed_values.h) for the box
// after the rescale.
ComputedCells applyRescale(CompositionValues& values, int current, const RescaleRequest& request,
                           const std::vector<std::string>& aminoAcids);

// The most ingredients a reference matrix holds: codes are three digits in
// the forms and the problem files (the matrix keeps five digits). Not the
// problem's own limit (kMaxIngredients), which its file format sets.
inline constexpr int kMaxMatrixIngredients = 999;
// Why an add, an insert or a Save as is refused at that size.
std::string tooManyIngredientsText();

// Feed ingredients are found by name (the picker adds one to a ration by its
// name, a problem keeps its ingredients by name), so the matrix holds each
// name once: a second CORN would never reach a ration. Names are one name
// as nameKey compares them.
//
// The 1-based position of the first of `names` (the matrix's YM_ADI cells,
// one per row) that is `name`, position `skip` left out; 0 when none is.
// A blank name is no ingredient's and is found nowhere.
int matrixRowNamed(const std::vector<std::string>& names, std::string_view name, int skip = 0);
// Why a name the matrix holds already is refused for another row.
std::string nameInMatrixText(std::string_view name);
// The name Save as gives the copy of a feed ingredient: its name cut to 28
// characters and "-2", within the 30 of YM_ADI.
std::string copyName(std::string_view name);

// PBARA: the 1-based position of the first name that begins with the
// trimmed `typed` text, both upper-cased the Turkish way (TRUPPERQO) and
// names trimmed; a name shorter than the text never matches. 0 when no
// name does; -1 when the trimmed text is empty (nothing to search).
int findIngredientByName(const std::vector<std::string>& names, std::string_view typed);

}  // namespace tarvo

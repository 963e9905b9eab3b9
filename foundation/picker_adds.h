#pragma once
// Adding ingredients and nutrients picked from the reference data to the
// open problem (the program-wide model).
//
// An add either completes or leaves the model exactly as it was: when the
// user cancels a matching question part-way (or answers No to deleting the
// combinations of an ingredient being removed), everything the add had done
// is undone, relinks and removals included. An add that cannot be carried
// out at all (more than 85 ingredients, a reference record number beyond the
// 3-digit code) is refused with a message before anything changes.
//
// Names of the problem without an equal in the reference data are settled
// through the ui service's matching dialog, which offers only names the
// problem does not use yet.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/problem_model.h"
#include "foundation/reference_lists.h"
#include "platform/dbf/table.h"
#include "platform/ui/ui_service.h"

namespace tarvo {

struct AddResult {
    enum class End { Done, Cancelled, Refused };
    End end = End::Done;
    // Problem ingredients were linked to other reference ingredients or
    // removed: the caller reloads its ingredient grid and GAYMSTOKVIEW.
    bool ingredientsRelinked = false;
    bool ingredientsRemoved = false;

    bool done() const { return end == End::Done; }
};

// The highest reference record number an ingredient code can hold.
inline constexpr std::uint32_t kMaxIngredientRecord = 999;

// The reserved nutrient rows a problem's first nutrients start with:
// WEIGHT (code 1, "Kg/Kg", fixed "     1.0000") and DM (code 2, "%").
ModelRow reservedWeightRow();
ModelRow reservedDmRow();
// The WEIGHT content of every ingredient: the solver needs shares summing to 1.
inline const char* const kWeightCell = "     1.0000";

// Appends the reference ingredients of `recNos` (record numbers in the
// reference matrix, in the order to add) to GAYM, GAYMNAMES and every row of
// GAAMAT. Names already in the problem are skipped. A problem without
// nutrients first gets WEIGHT and DM; a problem nutrient without a reference
// column is matched ("Matching Dialog"): renamed (ratios follow), removed
// (its ratios go too) or the add is cancelled. GAYMSTOK, GAYMSTOKVIEW,
// GAYMGMAT and GAYMKMAT are left to afterIngredientsAdded.
AddResult AMAT_YMEKLE_KY(ui::Owner owner, dbf::Table& referenceMatrix,
                         const std::vector<std::uint32_t>& recNos,
                         const NutrientDefinitions& definitions);

// Appends the nutrient definitions at `selected` (1-based positions in
// `definitions`, in order) to GABM, GABMNAMES, GABMUNITS and GAAMAT, each
// cell from the reference matrix (11 blanks when it has no such column).
// Names already in the problem are skipped. First nutrients bring WEIGHT and
// DM along. A problem ingredient unknown to the reference matrix is matched
// ("Feed Ingredients Matching"): relinked, removed (with its combinations,
// after the question of KDATADUZENLE) or the add is cancelled.
AddResult BESINMADDESIEKLE(ui::Owner owner, dbf::Table& referenceMatrix,
                           const std::vector<int>& selected, const NutrientDefinitions& definitions,
                           const ReferenceIngredients& ingredients);

// The duties of every add-ingredient command once ingredients were added:
// the new ingredients are in stock (GAYMSTOK, GAYMSTOKVIEW, GLSTOKCHANGED),
// each is asked its group when the problem has groups (ASKGRUPNAME) and the
// combination rows are widened (KOMBMATDENGE).
void afterIngredientsAdded(ui::Owner owner);

// The text cut or blank-padded to `width` (names in section rows).
std::string padText(const std::string& text, std::size_t width);

}  // namespace tarvo

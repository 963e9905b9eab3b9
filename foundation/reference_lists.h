#pragma once
// What the pickers read of the shared reference tables before they change a
// problem: the listed nutrient definitions, the named reference ingredients
// and the nutrient columns of the reference matrix.
//
// The problem names a nutrient by its abbreviation (ABRRE), which is also the
// name of its column in the reference matrix, and an ingredient by its
// trimmed YM_ADI. All texts are 1254 bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dbf/table.h"

namespace tarvo {

// Nutrient definitions with a non-empty abbreviation, in record order;
// the three lists run parallel.
struct NutrientDefinitions {
    std::vector<long> codes;          // KOD
    std::vector<std::string> names;   // trimmed ABRRE
    std::vector<std::string> units;   // trimmed UNIT
};
NutrientDefinitions readNutrientDefinitions(dbf::Table& definitions);

// Reference-matrix ingredients with a non-blank name, in record order.
struct ReferenceIngredients {
    std::vector<std::string> names;       // trimmed YM_ADI
    std::vector<std::uint32_t> recNos;    // record numbers
};
ReferenceIngredients readReferenceIngredients(dbf::Table& referenceMatrix);

// The reference matrix's nutrient columns in table order: every field but
// KOD, YM_ADI, FIATI, STOKDA and GRUBU.
std::vector<std::string> referenceNutrientColumns(const dbf::Table& referenceMatrix);

// Positions (0-based) of the entries of `all` that `used` does not hold:
// offering a name the problem already uses would give it the same
// ingredient or nutrient twice.
std::vector<std::size_t> freeCandidates(const std::vector<std::string>& all,
                                        const std::vector<std::string>& used);

// The code of the first definition whose abbreviation equals `name`
// exactly, or 0.
long SEEKBMKOD(const NutrientDefinitions& definitions, const std::string& name);

}  // namespace tarvo

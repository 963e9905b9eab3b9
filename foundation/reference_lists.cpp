/*
 * Reads what the pickers need from the reference tables: the nutrient definitions as parallel
 * lists, the named ingredients with their record numbers, and the matrix columns that hold
 * nutrients. freeCandidates and SEEKBMKOD then work on those lists without touching the tables.
 */
#include "foundation/reference_lists.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/problem_model.h"

namespace tarvo {
namespace {

const char* const kNonNutrientFields[] = {"KOD", "YM_ADI", "FIATI", "STOKDA", "GRUBU"};

// strtol reads the leading digits after trimming: "12a" gives 12, and text with no digits gives 0.
long wholeNumber(const dbf::Table& t, const char* field) {
    return std::strtol(trimBlanks(t.get(field)).c_str(), nullptr, 10);
}

}  // namespace

NutrientDefinitions readNutrientDefinitions(dbf::Table& definitions) {
    NutrientDefinitions d;
    for (definitions.goTop(); !definitions.eof(); definitions.skip()) {
        const std::string name = trimBlanks(definitions.get("ABRRE"));
        // Blank abbreviations are skipped before any push, so codes, names and units stay
        // index-aligned.
        if (name.empty()) continue;
        d.names.push_back(name);
        d.codes.push_back(wholeNumber(definitions, "KOD"));
        d.units.push_back(trimBlanks(definitions.get("UNIT")));
    }
    return d;
}

ReferenceIngredients readReferenceIngredients(dbf::Table& referenceMatrix) {
    ReferenceIngredients r;
    for (referenceMatrix.goTop(); !referenceMatrix.eof(); referenceMatrix.skip()) {
        const std::string name = trimBlanks(referenceMatrix.get("YM_ADI"));
        if (name.empty()) continue;
        r.names.push_back(name);
        // The record number is kept so a picked ingredient can be found again in the matrix.
        r.recNos.push_back(referenceMatrix.recNo());
    }
    return r;
}

std::vector<std::string> referenceNutrientColumns(const dbf::Table& referenceMatrix) {
    std::vector<std::string> columns;
    // Field numbers count from 1 up to fieldCount.
    for (int i = 1; i <= referenceMatrix.fieldCount(); ++i) {
        const std::string& name = referenceMatrix.field(i).name;
        const bool other = std::any_of(std::begin(kNonNutrientFields), std::end(kNonNutrientFields),
                                       [&](const char* f) { return name == f; });
        if (!other) columns.push_back(name);
    }
    return columns;
}

std::vector<std::size_t> freeCandidates(const std::vector<std::string>& all,
                                        const std::vector<std::string>& used) {
    std::vector<std::size_t> positions;
    // Positions follow the order of `all`; a name that appears twice in `all` and not in `used` is
    // offered at both positions.
    for (std::size_t k = 0; k < all.size(); ++k)
        if (std::find(used.begin(), used.end(), all[k]) == used.end()) positions.push_back(k);
    return positions;
}

long SEEKBMKOD(const NutrientDefinitions& definitions, const std::string& name) {
    for (std::size_t i = 0; i < definitions.names.size(); ++i)
        if (definitions.names[i] == name) return definitions.codes[i];
    // A missing name and a definition whose KOD is 0 both give 0.
    return 0;
}

}  // namespace tarvo

#pragma once
// A small open problem written straight into the model, cell by cell, for
// tests of what the windows read from it: ingredients with their codes,
// names (padded as stored) and solution texts, nutrients with units, and the
// matrix cells exactly as given (so blanks and short rows can be tried).
#include <string>
#include <vector>

#include "foundation/problem_model.h"

namespace tarvo::test {

struct SmallIngredient {
    long code;
    std::string name;
    std::string solution;  // cell 7 as stored: 11 characters, may carry "*"
};
struct SmallNutrient {
    std::string name;
    std::string unit;
};

inline std::string padTo(const std::string& s, std::size_t width) {
    return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}
inline std::string alignRight(const std::string& s, std::size_t width = 11) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// contents[nutrient] is that nutrient's matrix row, one text per ingredient.
inline void loadSmallModel(const std::vector<SmallIngredient>& ingredients,
                           const std::vector<SmallNutrient>& nutrients,
                           const std::vector<std::vector<std::string>>& contents) {
    resetProblemModel();
    ProblemModel& m = model();
    m.GAYM.make();
    m.GAYMNAMES.make();
    for (const auto& i : ingredients) {
        ModelRow r(kYmCells);
        r.code = i.code;
        r.cell(2) = padTo(i.name, 30);
        r.cell(7) = i.solution;
        m.GAYM.make().push_back(r);
        m.GAYMNAMES.make().push_back(i.name);
    }
    m.GABMNAMES.make();
    m.GABMUNITS.make();
    for (const auto& n : nutrients) {
        m.GABMNAMES.make().push_back(n.name);
        m.GABMUNITS.make().push_back(padTo(n.unit, 11));
    }
    m.GAAMAT.assign(contents);
}

}  // namespace tarvo::test

#pragma once
// The multipliers' sums before settling, kept from pass to pass by the
// pricing (pricing.cpp). A multiplier is the basis costs times one column
// of the basis inverse; its sum only changes when that column changed (a
// pivot's update touched it) or when a cost it multiplies changed, so only
// those are summed again and every other one keeps the sum of the last pass,
// bit for bit. Plain value members, so that a copy of the solver copies
// them too.
#include <cstddef>
#include <vector>

#include "engine/basis_inverse.h"

namespace tarvo::engine {

class KeptMultiplierSums {
public:
    // m sums, none taken yet.
    void reset(std::size_t m);
    // A pivot on row r took `takenRow` (row r of the inverse before the
    // update) out: every column with an entry there changes.
    void notePivot(std::size_t r, const std::vector<double>& takenRow);
    // The raw sums -cb times each column of `binv`, over the positions whose
    // cost counts in ascending order, and the same settled into `dual`. With
    // `whole`, every column is summed afresh (the inverse was computed anew).
    void take(const BasisInverse& binv, const std::vector<double>& cb, bool whole, std::vector<double>& dual);

private:
    std::vector<double> raw_;
    std::vector<double> cbUsed_;  // the costs the kept sums used (0 where they do not count)
    std::vector<char> colChanged_;
    std::vector<char> pivotedRow_;  // rows pivoted on since the sums were last taken
    std::vector<int> changedCols_;
    std::vector<int> cbNz_;  // the positions whose cost counts
};

}  // namespace tarvo::engine

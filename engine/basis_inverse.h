#pragma once
// The floating basis inverse of the simplex and its product-form update.
// It is kept dense, m x m, column by column: cell (i, j) at j * m + i, so
// that column i (what row i's unit column becomes) lies in one stretch for
// the wide loops. A pivot takes one eta column (the entering column's
// direction over its pivot) and updates every column of the inverse whose
// entry in the pivot row is not 0; every product is settled to 10 decimals
// as the iteration settles its values. The solve reads and writes the cells
// directly where it computes the inverse afresh or takes it from the exact
// settling; everything else about the inverse goes through here. Plain
// value members, so that a copy of the solver copies its inverse too.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace tarvo::engine {

class BasisInverse {
public:
    // The unit matrix of m rows, with the scratch of an update made ready
    // (nothing is allocated inside a pass).
    void reset(int m);

    // The cells, column by column: (i, j) at j * m + i.
    double& operator[](std::size_t c) { return values_[c]; }
    const double& operator[](std::size_t c) const { return values_[c]; }
    std::vector<double>::iterator begin() { return values_.begin(); }
    std::vector<double>::iterator end() { return values_.end(); }
    std::vector<double>::const_iterator begin() const { return values_.begin(); }
    std::vector<double>::const_iterator end() const { return values_.end(); }
    const double* data() const { return values_.data(); }
    const std::vector<double>& values() const { return values_; }

    // d = the inverse times a column given by the rows and values of its
    // `count` entries (in row order), settled. With `exact`, every entry
    // that is not exactly 0 counts and the sums take the plain loop;
    // otherwise entries within the tolerance of 0 are passed by.
    void times(const int* rows, const double* vals, std::size_t count, bool exact, std::vector<double>& d) const;

    // CALC_OPROD: the eta column of a pivot on row r, whose entry in the
    // entering column's direction d is `pivot`, and row r of the inverse
    // taken out (takenRow()), ready for update().
    void makeEta(std::size_t r, double pivot, const std::vector<double>& d, bool exact);
    // CALC_BRINV: the inverse of the new basis from the eta column.
    void update();
    // The eta column of the last pivot (the levels take the same step).
    const std::vector<double>& eta() const { return eta_; }
    // Row r of the inverse as it was before the last pivot on row r.
    const std::vector<double>& takenRow() const { return f_; }

    // The largest deviation of the inverse times the basis from the unit
    // matrix. `entries(k, add)` calls add(row, value) for each entry of
    // column k as the data has it, in row order.
    template <class Entries>
    double errorAgainst(const std::vector<int>& basis, Entries entries) const;

private:
    std::size_t m_ = 0;
    std::vector<double> values_;  // m x m, column by column: (i, j) at j * m + i
    std::vector<double> eta_;
    std::vector<double> etaMasked_;  // eta with the entries that do not count set to 0
    std::vector<int> etaNz_;
    std::vector<double> f_;
    std::vector<int> fNz_;
};

template <class Entries>
double BasisInverse::errorAgainst(const std::vector<int>& basis, Entries entries) const {
    const std::size_t mm = m_;
    double worst = 0.0;
    for (std::size_t p = 0; p < mm; ++p) {
        const int col = basis[p];
        // column p of Binv*B = Binv * (column col)
        for (std::size_t i = 0; i < mm; ++i) {
            double s = 0.0;
            entries(col, [&](int row, double a) { s += values_[static_cast<std::size_t>(row) * mm + i] * a; });
            worst = std::max(worst, std::fabs(s - (i == p ? 1.0 : 0.0)));
        }
    }
    return worst;
}

}  // namespace tarvo::engine

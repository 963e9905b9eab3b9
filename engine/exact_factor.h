#pragma once
// A basis of the linear program factored in exact rational arithmetic, on
// the problem's own decimal data.
//
// A basis of a ration is mostly logical columns (surplus, slack and
// artificial: one entry of 1 or -1 in their own row); the ingredients in it
// meet the rows no logical column covers. So B x = v is solved on the small
// square block K of those rows and ingredient columns alone, and the
// covered rows are read off after it; y B = w the same way round. K is
// inverted once per basis by fraction-free Gauss-Jordan elimination in
// whole numbers (each row of K times its common denominator): every entry
// stays a minor of K, so no greatest common divisor is taken on the way,
// and K^-1 is kept as a whole-number matrix over one determinant.
//
// What costs time in exact arithmetic is the length of the numbers, and a
// ration's K is a few dozen columns wide: factoring it anew after a few
// basis changes costs less than a tableau of every column would for one
// pivot.
#include <functional>
#include <utility>
#include <vector>

#include <gmpxx.h>

namespace tarvo::engine {

// The linear program in exact arithmetic: each column's non-zero entries
// (row, value) as its decimals make them, the right-hand sides, the prices
// (0 for a logical column) and which columns are artificial. Columns 0..n-1
// are the ingredients, the rest logical.
struct ExactProgram {
    int m = 0, n = 0, N = 0;
    std::vector<std::vector<std::pair<int, mpq_class>>> columns;
    std::vector<mpq_class> rhs;
    std::vector<mpq_class> prices;
    std::vector<char> artificial;
    // The row and the sign of a logical column's one entry; -1 for an
    // ingredient column.
    std::vector<int> logicalRow;
    std::vector<int> logicalSign;
    // The sum of w times column k.
    mpq_class dot(const std::vector<mpq_class>& w, int k) const;
};

// v = numerator / denominator in lowest terms (denominator not 0): the one
// step every whole-number elimination here ends with.
void setFraction(mpq_class& v, const mpz_class& numerator, const mpz_class& denominator);
// The common denominator of the non-zero values, and each value times it
// into `whole` (0 where the value is 0): the whole numbers the eliminations
// and products here work in.
mpz_class overCommonDenominator(const std::vector<mpq_class>& values, std::vector<mpz_class>& whole);

class ExactFactor {
public:
    // Factors the basis (the column at each position); false when it is
    // singular. `poll` is asked between the steps of the elimination (it
    // throws to end the work when the user stops the solve).
    bool factor(const ExactProgram& lp, const std::vector<int>& basis, const std::function<void()>& poll);
    // The basis made whole where it is singular: each ingredient column that
    // depends on the ingredients before it gives its place to the logical
    // column (`logicalOfRow`) of a row no column covers; a logical column
    // of a row another logical already covers gives its place the same
    // way. Empty when the basis is not singular.
    static std::vector<int> wholeBasis(const ExactProgram& lp, const std::vector<int>& basis,
                                       const std::vector<int>& logicalOfRow, const std::function<void()>& poll);
    // x with B x = v (v per row, x per basis position). Without `reduce`
    // the values are exact but not in lowest terms (a positive denominator):
    // good for their signs, to be canonicalized before any arithmetic.
    void solve(const std::vector<mpq_class>& v, std::vector<mpq_class>& x, bool reduce = true) const;
    // y with y B = w (w per basis position, y per row).
    void solveTransposed(const std::vector<mpq_class>& w, std::vector<mpq_class>& y) const;
    // The same for one w on a basis not factored: the elimination of that
    // one right-hand side, a sixth of the work of factor() (for a basis
    // whose multipliers alone are wanted). False when B is singular.
    bool solveTransposedOnce(const ExactProgram& lp, const std::vector<int>& basis, const std::vector<mpq_class>& w,
                             std::vector<mpq_class>& y, const std::function<void()>& poll);
    // The basis position holding column k of the last factor; -1 when none.
    int positionOf(int k) const { return k < static_cast<int>(position_.size()) ? position_[static_cast<std::size_t>(k)] : -1; }

private:
    // The basis's kernel: which rows its logical columns cover, and the
    // rows and ingredient positions left; false when two logical columns
    // cover one row or the kernel is not square (B is singular).
    bool setUp(const ExactProgram& lp, const std::vector<int>& basis);
    // The multipliers of the covered rows into y (the rest 0), and what
    // they leave of w for the kernel's positions.
    std::vector<mpq_class> coveredMultipliers(const std::vector<mpq_class>& w, std::vector<mpq_class>& y) const;
    // Calls each(a, b, v) for every entry v of the kernel K: the ingredient
    // at kernel position a, in kernel row b (after setUp()).
    template <class Each>
    void forEachKernelEntry(Each&& each) const {
        for (std::size_t a = 0; a < kernelPos_.size(); ++a) {
            const int k = basis_[static_cast<std::size_t>(kernelPos_[a])];
            for (const auto& [i, v] : lp_->columns[static_cast<std::size_t>(k)]) {
                const int b = kernelRowOf_[static_cast<std::size_t>(i)];
                if (b >= 0) each(a, static_cast<std::size_t>(b), v);
            }
        }
    }
    const ExactProgram* lp_ = nullptr;
    std::vector<int> basis_;
    std::vector<int> position_;     // column -> basis position, -1 when not basic
    std::vector<int> coveringPos_;  // row -> basis position of the logical column that covers it, -1 when none
    std::vector<int> kernelRows_;   // the rows no logical column covers, in order
    std::vector<int> kernelPos_;    // the basis positions of the ingredient columns, in order
    std::vector<int> kernelRowOf_;  // row -> place among kernelRows_, -1 when covered
    std::vector<mpz_class> rowScale_;  // per kernel row: the common denominator of its entries
    // K^-1 = inverse_ * diag(rowScale_) / determinant_, inverse_ s x s row-major.
    std::vector<mpz_class> inverse_;
    mpz_class determinant_;
};

}  // namespace tarvo::engine

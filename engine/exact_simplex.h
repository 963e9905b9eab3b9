#pragma once
// The simplex method in exact rational arithmetic on a basis factor, the
// repair of a floating solve's final basis where the checks in long double
// cannot decide.
//
// It never holds a tableau of every column. The basis is factored in
// rationals (exact_factor.h) and each pivot adds one eta column to the
// factor (B^-1 = E_k ... E_1 F^-1), so a step asks the factor for what it
// needs: the direction of the entering column (B^-1 a_q), the multipliers
// (c_B B^-1) and, where a row decides the step, that row of the inverse
// times the columns. After a few etas the basis is factored afresh, so
// that the eta columns' numbers never outgrow the factor's own.
//
// The products of a row of multipliers with every column are taken in whole
// numbers: the multipliers over their common denominator, each column over
// its own, summed with no greatest common divisor on the way; only the sum
// is reduced. (Sums of rationals reduce at every term, and on blends whose
// analyses are rounded fractions of others the numbers run to hundreds of
// digits.)
//
// Ties go to the lowest column number (entering) and the lowest basic
// column (leaving): Bland's rule, which ends without cycling.
#include <functional>
#include <memory>
#include <vector>

#include <gmpxx.h>

#include "engine/exact_factor.h"

namespace tarvo::engine {

class ExactSimplex {
public:
    // `poll` is asked between steps (it throws to end the work when the user
    // stops the solve). The program must outlive this and every copy.
    ExactSimplex(const ExactProgram& lp, std::function<void()> poll);

    // Takes the basis over (the column at each position) and factors it;
    // false when it is singular on the exact data (nothing is kept then).
    bool setBasis(const std::vector<int>& basis);
    // Takes the basis over made whole where it is singular on the exact data
    // (ExactFactor::wholeBasis, each row's starting logical column taking a
    // dependent column's place); false only when even that failed.
    bool setWholeBasis(const std::vector<int>& basis);
    // The basis of the logical columns each row was built with (cols - m + i
    // at position i), which is never singular.
    void setStartingBasis();

    int rows() const { return lp_->m; }
    int columns() const { return lp_->N; }
    const ExactProgram& program() const { return *lp_; }
    const std::vector<int>& basis() const { return basis_; }
    bool isBasic(int k) const { return position_[static_cast<std::size_t>(k)] >= 0; }
    int positionOf(int k) const { return position_[static_cast<std::size_t>(k)]; }
    bool artificial(int k) const { return lp_->artificial[static_cast<std::size_t>(k)] != 0; }
    // The level of the column at each position.
    const std::vector<mpq_class>& levels() const { return x_; }

    // B^-1 a_k, per position. Without `reduce` the values may not be in
    // lowest terms: right for their signs and for pivot(), which reduces
    // them, but not for other arithmetic.
    void direction(int k, std::vector<mpq_class>& d, bool reduce = true) const;
    // B^-1 e_i (row i's unit column), per position; `reduce` as above.
    void unitDirection(int i, std::vector<mpq_class>& d, bool reduce = true) const;
    // Factors the basis afresh where pivots left etas on its factor: the
    // directions of a factor without etas need no reduction.
    void refresh();
    // y = w B^-1 (w per position, y per row): with w = c_B the multipliers,
    // with w = e_p row p of the inverse.
    void backward(std::vector<mpq_class> w, std::vector<mpq_class>& y) const;
    // The multipliers against the costs c (one per column).
    void multipliers(const std::vector<mpq_class>& c, std::vector<mpq_class>& y) const;
    // y times every column into `out` (one per column; only where `wanted`
    // is true when it is given, else every column).
    void products(const std::vector<mpq_class>& y, std::vector<mpq_class>& out,
                  const std::vector<char>* wanted = nullptr) const;
    // The reduced costs c_k - y a_k of the non-basic columns (0 for basic).
    void reducedCosts(const std::vector<mpq_class>& c, std::vector<mpq_class>& d) const;

    // Column q enters at position p; `d` is its direction. The levels move
    // by the step the position's level allows (a negative level leaves by
    // a dual step the same way).
    void pivot(int p, int q, std::vector<mpq_class> d);

    // Rows that block column q (direction d) at a step of 0: a positive
    // entry against a level of 0, or an artificial at 0 with any entry (it
    // may not leave 0 either way). The one whose basic column has the
    // lowest number; -1 when none.
    int zeroStepPosition(const std::vector<mpq_class>& d) const;

    enum class End { Optimal, Unbounded, GaveUp };
    // Primal simplex from a feasible basis; an artificial outside the basis
    // never comes back. With holdArtificials (phase 2) one inside it at 0
    // stays at 0; else (phase 1) it is a column like any.
    End primal(const std::vector<mpq_class>& c, bool holdArtificials);
    // Dual simplex from a basis every reduced cost of which is at or above
    // 0: false when a row cannot be met (`infeasible`: no mix meets the
    // limits) or the steps gave up.
    bool dual(const std::vector<mpq_class>& c, bool& infeasible);

    // Pivots each simplex (primal or dual) may take before it gives up.
    int pivotBound = 5000;

    // Asks whether to stop (see the constructor).
    void poll() const {
        if (poll_) poll_();
    }

private:
    // The factor of the current basis afresh, its etas dropped and its
    // levels read from it.
    bool refactor();
    // Applies the etas in order to x (per position).
    void forward(std::vector<mpq_class>& x) const;

    struct Eta {
        int position = 0;
        std::vector<std::pair<int, mpq_class>> entries;  // position, entry (the pivot's own at `position`)
    };
    // What the program gives and no step changes, shared by every copy.
    struct Shared {
        // Each column's entries over their common denominator.
        std::vector<std::vector<std::pair<int, mpz_class>>> whole;
        std::vector<mpz_class> denominator;
    };
    const ExactProgram* lp_;
    std::function<void()> poll_;
    std::shared_ptr<const Shared> shared_;
    std::shared_ptr<const ExactFactor> factor_;
    std::vector<Eta> etas_;
    std::vector<int> basis_;
    std::vector<int> position_;  // column -> basis position, -1 when not basic
    std::vector<mpq_class> x_;
};

}  // namespace tarvo::engine

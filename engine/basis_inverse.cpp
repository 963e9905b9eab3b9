// The floating basis inverse and its product-form update (basis_inverse.h):
// the direction of an entering column, the eta column of a pivot and the
// update of the inverse from it, the loops that take most of a pass.
#include "engine/basis_inverse.h"

#include <algorithm>
#include <utility>

#include "engine/simplex.h"
#include "engine/simplex_kernels.h"

namespace tarvo::engine {

// Starts the inverse as the m×m identity. times and update treat each block of m_ entries starting
// at k*m_ as column k, and the work buffers are sized and reserved for m entries.
void BasisInverse::reset(int m) {
    m_ = static_cast<std::size_t>(m);
    values_.assign(m_ * m_, 0.0);
    for (std::size_t i = 0; i < m_; ++i) values_[i * m_ + i] = 1.0;
    eta_.assign(m_, 0.0);
    etaMasked_.assign(m_, 0.0);
    etaNz_.clear();
    etaNz_.reserve(m_);
    f_.assign(m_, 0.0);
    fNz_.clear();
    fNz_.reserve(m_);
}

// Computes d as the sum of vals[t] times column rows[t] over the sparse input; d must hold at
// least m_ entries. The exact flag skips only true zeros and rounds with roundTo10, while the
// other path uses the nonZero tolerance and settleAll.
void BasisInverse::times(const int* rows, const double* vals, std::size_t count, bool exact,
                         std::vector<double>& d) const {
    const std::size_t mm = m_;
    std::fill(d.begin(), d.end(), 0.0);
    // Each entry sums over the rows j of the column in ascending order.
    std::size_t t = 0;
    const std::size_t e = count;
#ifdef TARVO_HAVE_AVX2_KERNELS
    // Two counted entries at a time; the cells left over at the end of the
    // wide loop take the first column's term, then the second's.
    if (!exact && kernels::haveAvx512()) {
        // Takes the next two counted entries at a time. When fewer than two remain the loop breaks
        // with t on the leftover entry, if any, and the scalar loop below finishes it.
        for (;;) {
            while (t < e && !nonZero(vals[t])) ++t;
            std::size_t t2 = t + 1;
            while (t2 < e && !nonZero(vals[t2])) ++t2;
            if (t2 >= e) break;
            const double a1 = vals[t];
            const double a2 = vals[t2];
            const double* col1 = &values_[static_cast<std::size_t>(rows[t]) * mm];
            const double* col2 = &values_[static_cast<std::size_t>(rows[t2]) * mm];
            // done is how many cells the wide kernel covered; each column then finishes its tail
            // in order, first column before second, so the sums are added in row order.
            const std::size_t done = kernels::addTwoColumnsAvx512(d.data(), col1, a1, col2, a2, mm);
            for (const auto& [col, a] : {std::pair{col1, a1}, std::pair{col2, a2}}) {
                std::size_t i = done + kernels::addColumnAvx2(d.data() + done, col + done, mm - done, a);
                for (; i < mm; ++i) {
                    const double v = col[i];
                    if (nonZero(v)) d[i] = d[i] + v * a;
                }
            }
            t = t2 + 1;
        }
    }
#endif
    for (; t < e; ++t) {
        const double a = vals[t];
        // In exact mode only true zeros are skipped, while otherwise values that fail nonZero are
        // also dropped.
        if (exact ? a == 0.0 : !nonZero(a)) continue;
        const double* col = &values_[static_cast<std::size_t>(rows[t]) * mm];
        std::size_t i = 0;
#ifdef TARVO_HAVE_AVX2_KERNELS
        if (!exact && kernels::haveAvx2()) i = kernels::addColumnWide(d.data(), col, mm, a);
#endif
        for (; i < mm; ++i) {
            const double v = col[i];
            if (exact ? v != 0.0 : nonZero(v)) d[i] = d[i] + v * a;
        }
    }
    if (exact) {
        for (double& v : d) v = roundTo10(v);
    } else {
        kernels::settleAll(d.data(), d.size());
    }
}

// Builds the eta column for a pivot in row r. For example, d=(2,4) with r=1 and pivot 4 gives
// eta=(-0.5,0.25). It then moves row r of every column into f_ ready for update, so update must
// follow this call.
void BasisInverse::makeEta(std::size_t r, double pivot, const std::vector<double>& d, bool exact) {
    const std::size_t mm = m_;
    etaNz_.clear();
    std::size_t first = 0;
#ifdef TARVO_HAVE_AVX2_KERNELS
    if (kernels::haveAvx512()) first = kernels::etaAvx512(eta_.data(), d.data(), mm, pivot);
#endif
    for (std::size_t i = first; i < mm; ++i) eta_[i] = -1.0 * (d[i] / pivot);
    eta_[r] = 1.0 / pivot;
    if (exact) {
        for (double& v : eta_) v = roundTo10(v);
    } else {
        kernels::settleAll(eta_.data(), mm);
    }
    etaNz_.resize(mm);
    std::size_t etaCount = 0;
    // A branch-free compaction: every index is written, but the count only advances for a counted
    // entry, so the final resize keeps only the nonzero indices. etaMasked_ holds 0 for the rest.
    for (std::size_t i = 0; i < mm; ++i) {
        const bool counts = exact ? eta_[i] != 0.0 : nonZero(eta_[i]);
        etaMasked_[i] = counts ? eta_[i] : 0.0;
        etaNz_[etaCount] = static_cast<int>(i);
        etaCount += counts ? 1 : 0;
    }
    etaNz_.resize(etaCount);
    fNz_.resize(mm);
    std::size_t fCount = 0;
    // Entry r of each column is taken out into f_ and zeroed, and fNz_ lists the columns whose
    // entry counts, the only ones update changes.
    for (std::size_t k = 0; k < mm; ++k) {
        double& cell = values_[k * mm + r];
        const double fk = cell;
        f_[k] = fk;
        cell = 0.0;
        fNz_[fCount] = static_cast<int>(k);
        fCount += (exact ? fk != 0.0 : nonZero(fk)) ? 1 : 0;
    }
    fNz_.resize(fCount);
}

// Adds f_[k] times the eta column to each listed column k, which finishes the replacement of entry
// r that makeEta cleared.
void BasisInverse::update() {
    const std::size_t mm = m_;
#ifdef TARVO_HAVE_AVX2_KERNELS
    // The eta column is mostly full: run it whole, its passed-by entries as 0.
    if (kernels::haveAvx2() && etaNz_.size() * 4 >= mm) {
        // The whole-column kernel runs when at least a quarter of eta counts; with m=100 that
        // means 25 nonzeros or more.
        for (int k : fNz_) {
            double* col = &values_[static_cast<std::size_t>(k) * mm];
            const double fk = f_[static_cast<std::size_t>(k)];
            for (std::size_t j = kernels::updateColumnWide(col, etaMasked_.data(), mm, fk); j < mm; ++j) {
                if (etaMasked_[j] == 0.0) continue;
                const double u = settle(etaMasked_[j] * fk);
                if (!nonZero(u)) continue;
                const double v = col[j] + u;
                // Sums below kTol are snapped to zero so that cancellation leaves no residue.
                col[j] = std::fabs(v) < kTol ? 0.0 : v;
            }
        }
        return;
    }
#endif
    for (int k : fNz_) {
        const double fk = f_[static_cast<std::size_t>(k)];
        double* col = &values_[static_cast<std::size_t>(k) * mm];
        for (int j : etaNz_) {
            const double u = settle(eta_[static_cast<std::size_t>(j)] * fk);
            if (!nonZero(u)) continue;
            const double v = col[j] + u;
            // Same snap as in the wide path, so both paths store the same zeros.
            col[j] = std::fabs(v) < kTol ? 0.0 : v;
        }
    }
}

}  // namespace tarvo::engine

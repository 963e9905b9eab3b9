// The pricing of the simplex: the multipliers of the basis, the reduced
// costs of the columns outside it, and the choice of the entering column
// (with the verdicts given where none enters). The multipliers' sums are
// kept from pass to pass (KeptMultiplierSums, pricing.h), as summing every
// column of the inverse again on each pass would take as long as its update.
#include <algorithm>
#include <cstring>

#include "engine/pricing.h"
#include "engine/simplex.h"
#include "engine/simplex_kernels.h"

namespace tarvo::engine {

void KeptMultiplierSums::reset(std::size_t m) {
    raw_.assign(m, 0.0);
    cbUsed_.assign(m, 0.0);
    colChanged_.assign(m, 1);
    pivotedRow_.assign(m, 0);
    changedCols_.clear();
    changedCols_.reserve(m);
    cbNz_.clear();
    cbNz_.reserve(m);
}

void KeptMultiplierSums::notePivot(std::size_t r, const std::vector<double>& takenRow) {
    pivotedRow_[r] = 1;
    for (std::size_t k = 0; k < takenRow.size(); ++k) colChanged_[k] |= takenRow[k] != 0.0 ? 1 : 0;
}

void KeptMultiplierSums::take(const BasisInverse& binv, const std::vector<double>& cb, bool whole,
                              std::vector<double>& dual) {
    const std::size_t mm = raw_.size();
    // Each multiplier sums over the basis positions in ascending order; the
    // positions with a zero cost add nothing and are passed by whole.
    cbNz_.clear();
    for (std::size_t j = 0; j < mm; ++j) {
        if (nonZero(cb[j])) cbNz_.push_back(static_cast<int>(j));
    }
    // A multiplier's sum only changes when its column of the basis inverse
    // changed (the update marks those) or when a cost it multiplies changed;
    // every other one keeps the sum of the last pass, bit for bit.
    if (whole) {
        std::fill(colChanged_.begin(), colChanged_.end(), 1);
    } else {
        // A row pivoted on since then is passed by: the update left it zero
        // in every column it did not mark, as it was before.
        for (std::size_t j = 0; j < mm; ++j) {
            const double used = nonZero(cb[j]) ? cb[j] : 0.0;
            if (pivotedRow_[j] || std::memcmp(&used, &cbUsed_[j], sizeof used) == 0) continue;
            for (std::size_t i = 0; i < mm; ++i) {
                if (nonZero(binv[i * mm + j])) colChanged_[i] = 1;
            }
        }
    }
    for (std::size_t j = 0; j < mm; ++j) cbUsed_[j] = nonZero(cb[j]) ? cb[j] : 0.0;
    std::fill(pivotedRow_.begin(), pivotedRow_.end(), 0);
    changedCols_.resize(mm);
    std::size_t changed = 0;
    for (std::size_t i = 0; i < mm; ++i) {
        changedCols_[changed] = static_cast<int>(i);
        changed += colChanged_[i] != 0 ? 1 : 0;
        colChanged_[i] = 0;
    }
    changedCols_.resize(changed);
    std::size_t first = 0;
#ifdef TARVO_HAVE_AVX2_KERNELS
    if (kernels::haveAvx2())
        first = kernels::dualsAvx2(raw_.data(), binv.data(), mm, changedCols_.data(), changedCols_.size(), cbNz_, cb);
#endif
    for (std::size_t p = first; p < changedCols_.size(); ++p) {
        const std::size_t i = static_cast<std::size_t>(changedCols_[p]);
        const double* col = &binv[i * mm];  // column i of the basis inverse
        double s = 0.0;
        for (int j : cbNz_) {
            const double v = col[j];
            if (nonZero(v)) s = s - cb[static_cast<std::size_t>(j)] * v;
        }
        raw_[i] = s;
    }
    std::copy(raw_.begin(), raw_.end(), dual.begin());
    kernels::settleAll(dual.data(), dual.size());
}

// Multipliers and reduced costs of every candidate column.
void RevisedSimplex::CALC_SPROD() {
    // The multipliers, each the basis costs times its column of the basis
    // inverse, summed again only where that changed.
    multiplierSums_.take(binv_, cb, !dualsValid_, dual);
    dualsValid_ = true;
    const std::size_t mm = static_cast<std::size_t>(m);
    for (std::size_t i = 0; i < mm; ++i) dualCounted_[i] = nonZero(dual[i]) ? dual[i] : 0.0;

    // The candidates in column order, gathered without branches.
    cands.resize(static_cast<std::size_t>(N));
    std::size_t c = 0;
    int k = 0;
#ifdef TARVO_HAVE_AVX2_KERNELS
    if (kernels::haveAvx512()) {
        c = kernels::candidatesAvx512(cands.data(), isBasic_.data(), isArtificial_.data(), static_cast<std::size_t>(N));
        k = N / 16 * 16;
    }
#endif
    for (; k < N; ++k) {
        cands[c] = k;
        c += (isBasic_[static_cast<std::size_t>(k)] | isArtificial_[static_cast<std::size_t>(k)]) == 0 ? 1 : 0;
    }
    cands.resize(c);
    rcost.resize(c);
    // Terms that do not count enter as a signed zero, which leaves the sum as
    // it is (and a zero sum settles to +0 either way). Each sum runs over its
    // column in row order; four columns go side by side so that their chains
    // of additions overlap.
    const int* rows = rowIdx_.data();
    const double* vals = valsCounted_.data();
    const double* duals = dualCounted_.data();
    const int* start = colStart_.data();
    const std::size_t count = cands.size();
    std::size_t p = 0;
    for (; p + 4 <= count; p += 4) {
        const int k0 = cands[p], k1 = cands[p + 1], k2 = cands[p + 2], k3 = cands[p + 3];
        int e0 = start[k0], e1 = start[k1], e2 = start[k2], e3 = start[k3];
        const int end0 = start[k0 + 1], end1 = start[k1 + 1], end2 = start[k2 + 1], end3 = start[k3 + 1];
        double s0 = cost[static_cast<std::size_t>(k0)], s1 = cost[static_cast<std::size_t>(k1)];
        double s2 = cost[static_cast<std::size_t>(k2)], s3 = cost[static_cast<std::size_t>(k3)];
        const int common = std::min(std::min(end0 - e0, end1 - e1), std::min(end2 - e2, end3 - e3));
        for (int t = 0; t < common; ++t, ++e0, ++e1, ++e2, ++e3) {
            s0 = s0 + vals[e0] * duals[rows[e0]];
            s1 = s1 + vals[e1] * duals[rows[e1]];
            s2 = s2 + vals[e2] * duals[rows[e2]];
            s3 = s3 + vals[e3] * duals[rows[e3]];
        }
        for (; e0 < end0; ++e0) s0 = s0 + vals[e0] * duals[rows[e0]];
        for (; e1 < end1; ++e1) s1 = s1 + vals[e1] * duals[rows[e1]];
        for (; e2 < end2; ++e2) s2 = s2 + vals[e2] * duals[rows[e2]];
        for (; e3 < end3; ++e3) s3 = s3 + vals[e3] * duals[rows[e3]];
        rcost[p] = s0;
        rcost[p + 1] = s1;
        rcost[p + 2] = s2;
        rcost[p + 3] = s3;
    }
    for (; p < count; ++p) {
        const int k = cands[p];
        double s = cost[static_cast<std::size_t>(k)];
        for (int e = start[k]; e < start[k + 1]; ++e) s = s + vals[e] * duals[rows[e]];
        rcost[p] = s;
    }
    kernels::settleAll(rcost.data(), rcost.size());
}

bool RevisedSimplex::GIR_VEKTOR() {
    if (pivots >= maxPivots() && !pivotBoundReached) {
        stopAtPivotBound();
        return false;
    }
    // A phase the guard ended is not reported from: it starts again from a
    // perturbed, refactorised basis (certificates.cpp).
    if (stalled_ && restartAfterStall()) {
        lswitched = true;
        return true;
    }
    if (dataEntering_ >= 0) {
        q_ = dataEntering_;
        dataEntering_ = -1;
        return true;
    }
    // The most negative reduced cost below -1e-9 enters, the first (lowest
    // column number) among equal ones; while the guard against cycling is on,
    // the first column below -1e-9 enters instead. A column priced at
    // exactly 0 by the basis's structure (a twin of a basis column) never
    // does: what the rounding made of its reduced cost would only trade the
    // twins' places at a gain of nothing, again and again (each trade read
    // as a fall of the cost by a few tenths of a billionth, so that the
    // guard took it for progress).
    int best = -1;
    bool freeRowsRead = false;
    const auto pricedAt0 = [&](int k) {
        if (!freeRowsRead) rowsPricedAt0(freeRows_);
        freeRowsRead = true;
        return pricedAtExactly0(k, freeRows_);
    };
    for (std::size_t p = 0; p < rcost.size() && !stalled_; ++p) {
        if (enters(p) && (best < 0 || rcost[p] < rcost[static_cast<std::size_t>(best)]) && !pricedAt0(cands[p])) {
            best = static_cast<int>(p);
            if (smallestIndexRule_) break;
        }
    }
    if (best >= 0) {
        q_ = cands[static_cast<std::size_t>(best)];
        return true;
    }
    // The end of a perturbed phase: the true limits back, then priced again.
    if (perturbed_) {
        if (removePerturbation()) {
            lswitched = true;
            return true;
        }
        stalled_ = true;  // no sound basis to go on from: the verdict is not known
    }
    if (lphase1) {
        bool artificialCost = false;
        for (int k = 0; k < m && !artificialCost; ++k) artificialCost = artificialCostAt(k);
        if (artificialCost && !ZEROVALUE()) {
            // Infeasible only with a certificate; else the inverse drifted.
            if (!stalled_ && proveVerdicts && !infeasibilityProven()) {
                if (refactorisations < kMaxRefactorisations && refactorise()) {
                    lswitched = true;
                    return true;
                }
                unproven = true;
            }
            // No certificate even from a basis computed afresh, or data the
            // iteration read as 0 (its certificate speaks of another
            // ration): exact arithmetic gives the verdict.
            if ((unproven || stalled_ || dataBeyondReach_) && proveVerdicts && settleExactly()) return false;
            lopti = false;
            return false;
        }
        lopti = true;
        SETARTIAITOZERO();
        lphase1 = false;
        cost = price;
        for (int k = 0; k < m; ++k) cb[static_cast<std::size_t>(k)] = cost[static_cast<std::size_t>(basis[static_cast<std::size_t>(k)])];
        driveOutArtificials();
        lswitched = true;
        return true;
    }
    // Optimal only when proven on the problem's own data.
    if (!stalled_ && proveVerdicts && !optimumProven()) {
        if (refactorisations < kMaxRefactorisations && refactorise()) {
            lswitched = true;
            return true;
        }
        unproven = true;
    }
    // The mix as reported meets every row closely; a level that the fresh
    // computation finds below 0 is brought back by dual steps, and the
    // iteration goes on from there.
    if (!stalled_ && !unproven && proveVerdicts && !settleLevelsOnData()) {
        if (refactorisations < kMaxRefactorisations) {
            ++refactorisations;
            repairLevels();
            lswitched = true;
            return true;
        }
        unproven = true;
    }
    // The rule above on the data: the multipliers rounded to 10 decimals
    // can hide a reduced cost below -1e-9 where many limits nearly meet;
    // such a column enters as the rule says it would have.
    if (!stalled_ && !unproven && proveVerdicts && dataPivots < kMaxDataPivots) {
        const int q = columnPricedOutOnData();
        if (q >= 0) {
            ++dataPivots;
            dataEntering_ = q;
            lswitched = true;
            return true;
        }
    }
    // Where the checks cannot decide, exact arithmetic does; where it gives
    // up too, the verdict is not known and is not given.
    if (proveVerdicts && (stalled_ || unproven || needsExactSettling())) {
        if (settleExactly() || stopped_) return false;
        unproven = true;
    }
    if (!stalled_ && !unproven && proveVerdicts) keepMultipliersOfTheProof();
    lopti = true;
    return false;
}

bool RevisedSimplex::enters(std::size_t p) const {
    if (!(rcost[p] < -kTol)) return false;
    if (!relativeEntering_) return true;
    // After a stall, a reduced cost counts only when it stands out from the
    // size of the column's own price (twins differ by rounding alone).
    const int k = cands[p];
    return rcost[p] < -kTol * std::max(1.0, std::fabs(cost[static_cast<std::size_t>(k)]));
}

}  // namespace tarvo::engine

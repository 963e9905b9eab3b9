// The simplex method's own steps: the problem built in standard form, the
// phases and their switch, the leaving row (the ratio test), the pivot and
// the levels it moves, and the clean-up of zero-level columns after the
// optimum. The pricing, the basis inverse and the guard against cycling that
// these steps call sit in files of their own (see simplex.h).
#include "engine/simplex.h"

#include <algorithm>

#include "engine/simplex_kernels.h"
#include "foundation/messages.h"

namespace tarvo::engine {

void RevisedSimplex::build(const std::vector<std::vector<double>>& rows, const std::vector<RowKind>& kinds,
                           const std::vector<double>& rhs, const std::vector<double>& prices,
                           const std::vector<double>& artificialCosts, double delta) {
    delta_ = delta;
    rhs_ = rhs;
    kinds_ = kinds;
    m = static_cast<int>(rows.size());
    n = static_cast<int>(prices.size());
    int lowerRows = 0;
    for (RowKind k : kinds) lowerRows += k == RowKind::Lower ? 1 : 0;
    N = n + lowerRows + m;

    // Ingredient columns, then surplus columns (BMESITLIK), then one
    // starting-basis column per row (SDEGISKEN).
    colStart_.assign(1, 0);
    rowIdx_.clear();
    vals_.clear();
    cost.assign(static_cast<std::size_t>(N), 0.0);
    price.assign(static_cast<std::size_t>(N), 0.0);
    isArtificial_.assign(static_cast<std::size_t>(N), 0);
    for (int k = 0; k < n; ++k) {
        for (int i = 0; i < m; ++i) {
            const double a = rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)];
            if (a != 0.0) {
                rowIdx_.push_back(i);
                vals_.push_back(a);
            }
        }
        colStart_.push_back(static_cast<int>(rowIdx_.size()));
        price[static_cast<std::size_t>(k)] = prices[static_cast<std::size_t>(k)];
    }
    for (int i = 0; i < m; ++i) {
        if (kinds[static_cast<std::size_t>(i)] != RowKind::Lower) continue;
        rowIdx_.push_back(i);
        vals_.push_back(-1.0);
        colStart_.push_back(static_cast<int>(rowIdx_.size()));
    }
    basis.assign(static_cast<std::size_t>(m), 0);
    artificial.clear();
    for (int i = 0; i < m; ++i) {
        const int col = static_cast<int>(colStart_.size()) - 1;
        rowIdx_.push_back(i);
        vals_.push_back(1.0);
        colStart_.push_back(static_cast<int>(rowIdx_.size()));
        basis[static_cast<std::size_t>(i)] = col;
        if (kinds[static_cast<std::size_t>(i)] != RowKind::Upper) {
            cost[static_cast<std::size_t>(col)] = artificialCosts[static_cast<std::size_t>(i)];  // _FARTCOST
            artificial.push_back(col);
            isArtificial_[static_cast<std::size_t>(col)] = 1;
        }
    }
    valsCounted_.resize(vals_.size());
    for (std::size_t e = 0; e < vals_.size(); ++e) valsCounted_[e] = nonZero(vals_[e]) ? vals_[e] : 0.0;
    const auto beyondReach = [](double v) { return v != 0.0 && !nonZero(v); };
    dataBeyondReach_ = std::any_of(vals_.begin(), vals_.end(), beyondReach) || std::any_of(rhs_.begin(), rhs_.end(), beyondReach);
    dualCounted_.assign(static_cast<std::size_t>(m), 0.0);
    isBasic_.assign(static_cast<std::size_t>(N), 0);
    for (int b : basis) isBasic_[static_cast<std::size_t>(b)] = 1;

    binv_.reset(m);
    cb.assign(static_cast<std::size_t>(m), 0.0);
    xb.assign(static_cast<std::size_t>(m), 0.0);
    for (int i = 0; i < m; ++i) {
        cb[static_cast<std::size_t>(i)] = cost[static_cast<std::size_t>(basis[static_cast<std::size_t>(i)])];
        xb[static_cast<std::size_t>(i)] = rhs[static_cast<std::size_t>(i)];
    }

    dual.assign(static_cast<std::size_t>(m), 0.0);
    multiplierSums_.reset(static_cast<std::size_t>(m));
    dualsValid_ = false;
    cands.clear();
    cands.reserve(static_cast<std::size_t>(N));
    rcost.clear();
    rcost.reserve(static_cast<std::size_t>(N));
    d_.assign(static_cast<std::size_t>(m), 0.0);
    ratio_.assign(static_cast<std::size_t>(m), 0.0);
    eligible_.clear();
    eligible_.reserve(static_cast<std::size_t>(m));
    okBits_.assign((static_cast<std::size_t>(m) + 7) / 8, 0);
    lopti = false;
    lphase1 = true;
    lswitched = false;
    lfirst = true;
    unbounded = false;

    setUpCycleGuard();
    pivots = 0;
    pivotBoundReached = false;
    cyclingGuards = 0;
    guardedPhaseEnds = 0;
    refactorisations = 0;
    restarts = 0;
    basisRepairs = 0;
    dataPivots = 0;
    exactSettlements = 0;
    exactEntrySearches = 0;
    exactEntries_.clear();
    dataEntering_ = -1;
    provenMultipliers_.clear();
    unproven = false;
    stopped_ = false;
    perturbed_ = false;
    relativeEntering_ = false;
}

bool RevisedSimplex::artificialCostAt(int k) const {
    return lphase1 && isArtificial_[static_cast<std::size_t>(basis[static_cast<std::size_t>(k)])] &&
           !feq(cb[static_cast<std::size_t>(k)], 0.0);
}

bool RevisedSimplex::ZEROVALUE() {
    int hits = 0;
    int cleared = 0;
    for (int k = 0; k < m; ++k) {
        if (!artificialCostAt(k)) continue;
        ++hits;
        if (feq(xb[static_cast<std::size_t>(k)], 0.0)) {
            cb[static_cast<std::size_t>(k)] = 0.0;
            ++cleared;
        }
    }
    return hits == 0 || hits == cleared;
}

void RevisedSimplex::SETARTIAITOZERO() {
    for (int col : artificial) {
        for (int e = colStart_[static_cast<std::size_t>(col)]; e < colStart_[static_cast<std::size_t>(col) + 1]; ++e) {
            vals_[static_cast<std::size_t>(e)] = 0.0;
            valsCounted_[static_cast<std::size_t>(e)] = 0.0;
        }
    }
}

void RevisedSimplex::CHKOPTI() {
    lopti = true;
    for (int k = 0; k < m; ++k) {
        if (artificialCostAt(k) && feq(xb[static_cast<std::size_t>(k)], 0.0)) cb[static_cast<std::size_t>(k)] = 0.0;
    }
    for (int k = 0; k < m; ++k) {
        if (artificialCostAt(k)) lopti = false;
    }
}

// An artificial column still basic (at 0) when phase 1 ends would be free
// to grow in phase 2, since the ratio test passes by negative direction
// entries. It leaves on a non-zero entry of a real column in its row; a row
// without one is redundant, and its artificial stays at 0 for good.
void RevisedSimplex::driveOutArtificials() {
    for (int r = 0; r < m; ++r) {
        const int b = basis[static_cast<std::size_t>(r)];
        if (!isArtificial_[static_cast<std::size_t>(b)]) continue;
        // Surplus and slack columns are preferred, so that an ingredient
        // outside the mix keeps its maximum price; then the largest entry.
        int bestCol = -1;
        double bestAbs = 0.0;
        bool bestIsIngredient = true;
        for (int k = 0; k < N; ++k) {
            if (isBasic_[static_cast<std::size_t>(k)] || isArtificial_[static_cast<std::size_t>(k)]) continue;
            const double s = rowEntry(r, k);
            if (!nonZero(s)) continue;
            const bool ingredient = k < n;
            if (bestCol < 0 || (bestIsIngredient && !ingredient) ||
                (bestIsIngredient == ingredient && std::fabs(s) > bestAbs)) {
                bestAbs = std::fabs(s);
                bestCol = k;
                bestIsIngredient = ingredient;
            }
        }
        if (bestCol < 0) continue;
        direction(bestCol, false);
        if (!nonZero(d_[static_cast<std::size_t>(r)])) continue;
        pivotOn(r, bestCol);
        CALC_BRINV();
        CALC_NEW_ABI();
    }
    pivotPending_ = false;
    stalled_ = false;
    restartCycleGuard();
}

double RevisedSimplex::rowEntry(int r, int k) const {
    const std::size_t mm = static_cast<std::size_t>(m);
    double s = 0.0;
    for (int e = colStart_[static_cast<std::size_t>(k)]; e < colStart_[static_cast<std::size_t>(k) + 1]; ++e) {
        const double a = vals_[static_cast<std::size_t>(e)];
        const double v = binv_[static_cast<std::size_t>(rowIdx_[static_cast<std::size_t>(e)]) * mm + static_cast<std::size_t>(r)];
        if (nonZero(a) && nonZero(v)) s = s + v * a;
    }
    return settle(s);
}

double RevisedSimplex::rowEntries(int r, std::vector<double>& entries) const {
    entries.assign(cands.size(), 0.0);
    double largest = 0.0;
    for (std::size_t p = 0; p < cands.size(); ++p) {
        entries[p] = rowEntry(r, cands[p]);
        largest = std::max(largest, std::fabs(entries[p]));
    }
    return std::max(kTol, kPivotNoise * largest);
}

// The reduced costs of the last pricing pass belong to the final basis, so
// the ratio test reads them; after a pivot they are priced again. The solve
// itself is over: this changes the basis only, never a value, so it keeps
// none of the solve's pivot rules (nor its guard against cycling, as each
// row is visited once).
bool RevisedSimplex::pass() {
    CALC_SPROD();
    if (!GIR_VEKTOR()) return false;
    // A phase switch or a restart prices again before anything enters.
    if (lswitched) {
        lswitched = false;
        return true;
    }
    if (!CIKAN_VEKTOR()) return false;
    CALC_BRINV();
    CALC_NEW_ABI();
    return true;
}

int RevisedSimplex::priceOutZeroLevelColumns() {
    // A basis settled in exact arithmetic is read as it is: its entry
    // prices were taken there, exactly.
    if (!zeroLevelCleanUp || !lopti || lphase1 || unbounded || stalled_ || exactSettlements > 0) return 0;
    // A pivot here on an entry that is rounding noise of 0 (an ingredient
    // nearly a blend of others in the basis) makes a basis whose columns
    // depend on one another: its inverse reads another basis's rows, and
    // every price outside the mix would have to be searched exactly. The
    // clean-up is then undone; the search reads a column basic at 0 too.
    thread_local RevisedSimplex before;
    bool kept = false;
    int pivots = 0;
    for (int r = 0; r < m; ++r) {
        const int j = basis[static_cast<std::size_t>(r)];
        if (j >= n || nonZero(xb[static_cast<std::size_t>(r)])) continue;
        std::vector<double> entries;
        const double noise = rowEntries(r, entries);
        // Smallest ratio of reduced cost to the entry's size; among equal
        // ratios a surplus or slack column before an ingredient (which would
        // take the place at level 0 and lose its own maximum price), then
        // the larger entry, then the lower column number.
        int best = -1;
        double bestRatio = 0.0;
        for (std::size_t p = 0; p < cands.size(); ++p) {
            const double a = entries[p];
            if (!(a < -noise)) continue;
            const double ratio = std::max(rcost[p], 0.0) / -a;
            const int k = cands[p];
            bool better = best < 0 || ratio < bestRatio - kTol;
            if (!better && std::fabs(ratio - bestRatio) <= kTol) {
                const int kb = cands[static_cast<std::size_t>(best)];
                const bool ingredient = k < n, bestIngredient = kb < n;
                better = ingredient != bestIngredient ? !ingredient
                                                      : std::fabs(a) > std::fabs(entries[static_cast<std::size_t>(best)]);
            }
            if (better) {
                best = static_cast<int>(p);
                bestRatio = ratio;
            }
        }
        if (best < 0) continue;
        const int q = cands[static_cast<std::size_t>(best)];
        direction(q, false);
        if (!(d_[static_cast<std::size_t>(r)] < -kTol)) continue;
        // A step of exactly 0: every level stays as the optimum left it
        // (the update would only settle them again).
        const bool zeroStep = xb[static_cast<std::size_t>(r)] == 0.0;
        const std::vector<double> levels = xb;
        if (!kept && proveVerdicts) {
            before = *this;
            kept = true;
        }
        pivotOn(r, q);
        CALC_BRINV();
        CALC_NEW_ABI();
        if (zeroStep) xb = levels;
        CALC_SPROD();
        ++pivots;
    }
    if (kept && inverseError() > kInverseDrift) {
        *this = before;
        return 0;
    }
    return pivots;
}

// Direction of column q: its coefficients at the first pivot (the basis
// inverse is still the identity), else the basis inverse times them.
void RevisedSimplex::direction(int q, bool exact) {
    const int b = colStart_[static_cast<std::size_t>(q)];
    const int e = colStart_[static_cast<std::size_t>(q) + 1];
    if (lfirst) {
        std::fill(d_.begin(), d_.end(), 0.0);
        for (int t = b; t < e; ++t) d_[static_cast<std::size_t>(rowIdx_[static_cast<std::size_t>(t)])] = vals_[static_cast<std::size_t>(t)];
        lfirst = false;
        return;
    }
    binv_.times(rowIdx_.data() + b, vals_.data() + b, static_cast<std::size_t>(e - b), exact, d_);
}

bool RevisedSimplex::CIKAN_VEKTOR() { return leave(false); }

bool RevisedSimplex::CIKAN_VEKTORX() { return leave(true); }

bool RevisedSimplex::leave(bool exact) {
    const int q = q_;
    direction(q, exact);
    // A direction entry that is tiny next to the largest one is rounding
    // noise of a true zero; pivoting on it would wreck the basis inverse.
    // The largest magnitude is the same whatever the order of comparing;
    // four running maxima let the loop run wide.
    double largest = 0.0;
    {
        double l0 = 0.0, l1 = 0.0, l2 = 0.0, l3 = 0.0;
        std::size_t i = 0;
        for (; i + 4 <= d_.size(); i += 4) {
            l0 = std::max(l0, std::fabs(d_[i]));
            l1 = std::max(l1, std::fabs(d_[i + 1]));
            l2 = std::max(l2, std::fabs(d_[i + 2]));
            l3 = std::max(l3, std::fabs(d_[i + 3]));
        }
        for (; i < d_.size(); ++i) l0 = std::max(l0, std::fabs(d_[i]));
        largest = std::max(std::max(l0, l1), std::max(l2, l3));
    }
    const double noise = exact ? 0.0 : std::max(kTol, kPivotNoise * largest);
    int r = -1;
    // Positions with a non-negative ratio, in order, for the tie rule below.
    eligible_.clear();
    bool ratiosDone = false;
#ifdef TARVO_HAVE_AVX2_KERNELS
    if (!exact && kernels::haveAvx512())
        ratiosDone = kernels::ratiosAvx512(ratio_.data(), okBits_.data(), xb.data(), d_.data(), d_.size(), noise, delta_);
#endif
    if (ratiosDone) {
        // The same positions in the same order, read from the bits.
        for (std::size_t g = 0; g < okBits_.size(); ++g) {
            for (unsigned bits = okBits_[g]; bits != 0; bits &= bits - 1) {
                const int i = static_cast<int>(g * 8 + static_cast<std::size_t>(__builtin_ctz(bits)));
                eligible_.push_back(i);
                if (r < 0 || ratio_[static_cast<std::size_t>(i)] < ratio_[static_cast<std::size_t>(r)]) r = i;
            }
        }
    }
    for (int i = 0; i < m && !ratiosDone; ++i) {
        const std::size_t ui = static_cast<std::size_t>(i);
        const double di = d_[ui];
        const bool eligibleDirection = exact ? di > 0.0 : di > noise;
        if (!eligibleDirection) continue;
        const double x = xb[ui];
        const bool valueCounts = exact ? x != 0.0 : nonZero(x);
        const double ratio = valueCounts ? (exact ? roundTo10(x / di) : settle(x / di)) : 0.0;
        ratio_[ui] = ratio;
        if (!(ratio >= 0.0 || feq(ratio, 0.0))) continue;  // a negative ratio is not eligible
        eligible_.push_back(i);
        if (r < 0 || ratio < ratio_[static_cast<std::size_t>(r)]) r = i;
    }
    if (r < 0) {
        // No row blocks the column: unbounded, unless exact arithmetic finds
        // the row the rounding hid (a blend nearly dependent on others).
        if (!exact && proveVerdicts && settleExactly() && !unbounded) return false;
        if (stopped_) return false;
        MESS("Unbounded solution...");
        lopti = false;
        unbounded = true;
        return false;
    }
    // Among eligible positions with the smallest ratio, the one whose basic
    // column has the lowest number leaves.
    const double smallest = ratio_[static_cast<std::size_t>(r)];
    for (int i : eligible_) {
        const std::size_t ui = static_cast<std::size_t>(i);
        if (feq(ratio_[ui], smallest) && basis[ui] < basis[static_cast<std::size_t>(r)]) r = i;
    }
    pivot_ = d_[static_cast<std::size_t>(r)];
    r_ = r;
    if (pivotTrace) {
        pivotTrace->push_back(r);
        pivotTrace->push_back(q);
    }
    makeEta(exact);
    cb[static_cast<std::size_t>(r)] = cost[static_cast<std::size_t>(q)];
    isBasic_[static_cast<std::size_t>(basis[static_cast<std::size_t>(r)])] = 0;
    basisHash_ ^= columnKey_[static_cast<std::size_t>(basis[static_cast<std::size_t>(r)])] ^ columnKey_[static_cast<std::size_t>(q)];
    basis[static_cast<std::size_t>(r)] = q;
    isBasic_[static_cast<std::size_t>(q)] = 1;
    pivotPending_ = true;
    return true;
}

// CALC_OPROD: the eta column, and row r of the basis inverse taken out; the
// multipliers whose column of the inverse changes are summed again next pass.
void RevisedSimplex::makeEta(bool exact) {
    const std::size_t r = static_cast<std::size_t>(r_);
    binv_.makeEta(r, pivot_, d_, exact);
    multiplierSums_.notePivot(r, binv_.takenRow());
}

// A pivot made outside the ratio test (the artificials leaving at the
// phase switch): same update as a regular one.
void RevisedSimplex::pivotOn(int r, int q) {
    dataPricing_ = DataPricing::None;
    pivot_ = d_[static_cast<std::size_t>(r)];
    r_ = r;
    if (pivotTrace) {
        pivotTrace->push_back(r);
        pivotTrace->push_back(q);
    }
    makeEta(false);
    cb[static_cast<std::size_t>(r)] = cost[static_cast<std::size_t>(q)];
    isBasic_[static_cast<std::size_t>(basis[static_cast<std::size_t>(r)])] = 0;
    basisHash_ ^= columnKey_[static_cast<std::size_t>(basis[static_cast<std::size_t>(r)])] ^ columnKey_[static_cast<std::size_t>(q)];
    basis[static_cast<std::size_t>(r)] = q;
    isBasic_[static_cast<std::size_t>(q)] = 1;
}

void RevisedSimplex::CALC_BRINV() { binv_.update(); }

void RevisedSimplex::CALC_NEW_ABI() {
    const std::size_t r = static_cast<std::size_t>(r_);
    const double xr = xb[r];
    const bool xrCounts = nonZero(xr);
    // Each value is its counted old value plus its counted eta term. A term
    // or value that does not count enters as a signed zero: it leaves a
    // non-zero partner as it is, and a sum that comes to zero settles to +0
    // either way, so the settled values are those of adding only what counts.
    const std::size_t mm = xb.size();
    double* x = xb.data();
    const std::vector<double>& etaColumn = binv_.eta();
    const double* eta = etaColumn.data();
    std::size_t first = 0;
#ifdef TARVO_HAVE_AVX2_KERNELS
    if (kernels::haveAvx512()) first = kernels::newValuesAvx512(x, eta, mm, xr, xrCounts);
#endif
    for (std::size_t i = first; i < mm; ++i) {
        const double old = nonZero(x[i]) ? x[i] : 0.0;
        const double term = (xrCounts && nonZero(eta[i])) ? eta[i] * xr : 0.0;
        x[i] = old + term;
    }
    kernels::settleAll(x, mm);
    xb[r] = (xrCounts && nonZero(eta[r])) ? settle(eta[r] * xr) : 0.0;
    if (pivotPending_) {
        pivotPending_ = false;
        noteBasisChange();
    }
}

double RevisedSimplex::inverseError() const {
    return binv_.errorAgainst(basis, [this](int col, const auto& add) {
        for (int e = colStart_[static_cast<std::size_t>(col)]; e < colStart_[static_cast<std::size_t>(col) + 1]; ++e)
            add(rowIdx_[static_cast<std::size_t>(e)], static_cast<double>(columnEntry(e, col)));
    });
}

}  // namespace tarvo::engine

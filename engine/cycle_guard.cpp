// The guard against cycling of the simplex: the order-free hashes of the
// bases met, the switch to the lowest-number rule when one comes back
// without a visible fall of the cost, the end of a phase that goes round
// even under it, and the end of a solve at its bound on pivots. The twins
// (columns with the same entries and price, each with its own limits) are
// found here too: trading
// places with a basic twin gains nothing and only goes round. It sits apart
// from the steps of the loop because it only watches them: a solve that
// never meets a basis twice keeps every pivot it would take without it.
#include <algorithm>
#include <optional>
#include <vector>

#include "engine/simplex.h"

namespace tarvo::engine {

// Fixed keys per column for the order-free basis hash, the guard's memory
// empty, and the twins found.
void RevisedSimplex::setUpCycleGuard() {
    // Fixed keys per column for the order-free basis hash (splitmix64).
    columnKey_.resize(static_cast<std::size_t>(N));
    std::uint64_t s = 0x9E3779B97F4A7C15ull;
    for (auto& key : columnKey_) {
        s += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = s;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        key = z ^ (z >> 31);
    }
    basisHash_ = 0;
    for (int b : basis) basisHash_ ^= columnKey_[static_cast<std::size_t>(b)];
    seen_.reserve(256);
    restartCycleGuard();
    stalled_ = false;
    pivotPending_ = false;
    // Twins: ingredient columns with the same price and the same entries on
    // every row but their own (two suppliers of one meal, each with its own
    // limits on its share), each ring in column order. A row is a column's
    // own when no other ingredient has an entry in it.
    std::vector<int> ingredientsInRow(static_cast<std::size_t>(m), 0);
    for (std::size_t e = 0; e < static_cast<std::size_t>(colStart_[static_cast<std::size_t>(n)]); ++e)
        ++ingredientsInRow[static_cast<std::size_t>(rowIdx_[e])];
    ownRowStart_.assign(1, 0);
    ownRows_.clear();
    std::vector<std::vector<std::pair<int, double>>> shared(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        const std::size_t uk = static_cast<std::size_t>(k);
        for (int e = colStart_[uk]; e < colStart_[uk + 1]; ++e) {
            const int i = rowIdx_[static_cast<std::size_t>(e)];
            if (ingredientsInRow[static_cast<std::size_t>(i)] == 1) {
                ownRows_.push_back(i);
            } else {
                shared[uk].emplace_back(i, vals_[static_cast<std::size_t>(e)]);
            }
        }
        ownRowStart_.push_back(static_cast<int>(ownRows_.size()));
    }
    // Each row's logical columns (its surplus and its starting column).
    rowLogicals_.assign(static_cast<std::size_t>(m), {});
    for (int k = n; k < N; ++k) {
        const std::size_t uk = static_cast<std::size_t>(k);
        rowLogicals_[static_cast<std::size_t>(rowIdx_[static_cast<std::size_t>(colStart_[uk])])].push_back(k);
    }
    nextTwin_.assign(static_cast<std::size_t>(n), -1);
    for (int k = 0; k < n; ++k) {
        const std::size_t uk = static_cast<std::size_t>(k);
        if (nextTwin_[uk] >= 0) continue;
        int last = k;
        for (int j = k + 1; j < n; ++j) {
            const std::size_t uj = static_cast<std::size_t>(j);
            if (nextTwin_[uj] >= 0 || price[uj] != price[uk] || shared[uj] != shared[uk]) continue;
            nextTwin_[static_cast<std::size_t>(last)] = j;
            last = j;
        }
        if (last != k) nextTwin_[static_cast<std::size_t>(last)] = k;
    }
}

// Cycling shows as a basis that comes back while the phase's cost has not
// visibly fallen: degenerate pivots, or pivots whose gain is lost in the
// rounding. Only then does the lowest-number rule take over for entering
// columns (ties of the ratio test already go to the lowest basic column); the
// next visible gain ends it. Should a basis come back even under that rule,
// the phase is stopped, and starts again from perturbed limits
// (certificates.cpp). A solve that never repeats a basis keeps its pivots
// exactly.
// A basis fixes its levels and so its cost: one met again in the same phase
// proves that every fall read since it was first met was rounding, however
// visible (pivots that gain nothing, each read as a fall of a few tenths of
// a billionth, add up past any threshold). From then on falls end nothing
// until the phase starts again, and the guard sees the steps go round.
double RevisedSimplex::objective() const {
    double z = 0.0;
    for (int k = 0; k < m; ++k) z += cb[static_cast<std::size_t>(k)] * xb[static_cast<std::size_t>(k)];
    return z;
}

void RevisedSimplex::noteBasisChange() {
    ++pivots;
    const double z = objective();
    if (z < bestObjective_) {
        bestObjective_ = z;
        bestBasis_ = basis;
    }
    const bool metInPhase = !phaseBases_.insert(basisHash_);
    const bool seen = std::find(seen_.begin(), seen_.end(), basisHash_) != seen_.end();
    if (metInPhase && !seen) fallsDoubted_ = true;
    if (!fallsDoubted_ && z < lastObjective_ - 1e-9 * std::max(1.0, std::fabs(lastObjective_))) {
        lastObjective_ = z;
        seen_.clear();
        seen_.push_back(basisHash_);
        smallestIndexRule_ = false;
        return;
    }
    // Under the lowest-number rule only a basis met under it counts: the
    // rule may pass through bases of the stall it ends.
    if (seen || (metInPhase && !smallestIndexRule_)) {
        if (smallestIndexRule_) {
            if (!stalled_) ++guardedPhaseEnds;
            stalled_ = true;
        } else {
            smallestIndexRule_ = true;
            ++cyclingGuards;
            seen_.clear();
        }
    }
    seen_.push_back(basisHash_);
}

void RevisedSimplex::restartCycleGuard() {
    seen_.clear();
    seen_.push_back(basisHash_);
    smallestIndexRule_ = false;
    lastObjective_ = objective();
    phaseBases_.clear();
    phaseBases_.insert(basisHash_);
    fallsDoubted_ = false;
    bestBasis_ = basis;
    bestObjective_ = lastObjective_;
}

bool BasisSet::insert(std::uint64_t h) {
    if (h == 0) h = 1;
    if (2 * (count + 1) > slots.size()) {
        std::vector<std::uint64_t> old(std::max<std::size_t>(64, 2 * slots.size()), 0);
        old.swap(slots);
        count = 0;
        for (std::uint64_t v : old) {
            if (v != 0) insert(v);
        }
    }
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = static_cast<std::size_t>(h) & mask;; i = (i + 1) & mask) {
        if (slots[i] == h) return false;
        if (slots[i] == 0) {
            slots[i] = h;
            ++count;
            return true;
        }
    }
}

void BasisSet::clear() {
    std::fill(slots.begin(), slots.end(), 0);
    count = 0;
}

bool RevisedSimplex::ownRowsPriceAt0(int k) const {
    const std::size_t uk = static_cast<std::size_t>(k);
    for (int t = ownRowStart_[uk]; t < ownRowStart_[uk + 1]; ++t) {
        bool free = false;
        for (int l : rowLogicals_[static_cast<std::size_t>(ownRows_[static_cast<std::size_t>(t)])])
            free = free || (isBasic_[static_cast<std::size_t>(l)] && cost[static_cast<std::size_t>(l)] == 0.0);
        if (!free) return false;
    }
    return true;
}

bool RevisedSimplex::twinInBasis(int k) const {
    if (k >= n || nextTwin_[static_cast<std::size_t>(k)] < 0 || !ownRowsPriceAt0(k)) return false;
    for (int j = nextTwin_[static_cast<std::size_t>(k)]; j != k; j = nextTwin_[static_cast<std::size_t>(j)]) {
        if (isBasic_[static_cast<std::size_t>(j)] && ownRowsPriceAt0(j)) return true;
    }
    return false;
}

bool RevisedSimplex::goOnFromAFreshInverse(std::optional<std::vector<int>>& nearer) {
    thread_local RevisedSimplex run;
    run = *this;
    std::vector<int>* const trace = pivotTrace;
    pivotTrace = nullptr;
    nearer.reset();
    bool ended = false;
    if (run.refactorise()) {
        // The copy's bound is the solve's own (it has passed the one set).
        const long bound = kPivotsPerSize * (m + N);
        for (long p = 0; p < bound; ++p) {
            // The progress box is asked now and then, as on the exact road.
            if (p % 64 == 0 && stopAsked && stopAsked()) {
                stopped_ = true;
                break;
            }
            if (!run.pass()) {
                ended = true;
                break;
            }
        }
        stopped_ = stopped_ || run.stopped_;
        if (!stopped_) nearer = run.basis;
    }
    // Ended with its verdict proven on the data, as any solve's is: the
    // copy is the solve from here.
    const bool proven = ended && !stopped_ && !run.stalled_ && !run.unproven;
    if (proven) *this = run;
    pivotTrace = trace;
    return proven;
}

void RevisedSimplex::stopAtPivotBound() {
    pivotBoundReached = true;
    // The exact settling takes over from the basis alone (its levels and
    // multipliers are read there afresh); the inverse of the basis reached
    // stays, for a solve that ends without a verdict.
    const std::vector<int> reached = basis;
    const auto take = [this](const std::vector<int>& b) {
        for (int k : basis) isBasic_[static_cast<std::size_t>(k)] = 0;
        basis = b;
        basisHash_ = 0;
        for (int k : basis) {
            isBasic_[static_cast<std::size_t>(k)] = 1;
            basisHash_ ^= columnKey_[static_cast<std::size_t>(k)];
        }
    };
    if (bestBasis_ != basis) take(bestBasis_);
    if (proveVerdicts) {
        // The exact settling pivots in fractions, each step thousands of
        // times a floating one: from a basis far from the optimum it took
        // minutes. The floating iteration goes on first, on a copy, from
        // that basis with its inverse computed afresh. A copy that ends with
        // a proven verdict is the solve's end; else the settling repairs the
        // basis the copy ends with (optimal or not, it is no further from
        // the optimum than the best basis met).
        std::optional<std::vector<int>> nearer;
        if (goOnFromAFreshInverse(nearer)) return;
        if (stopped_) {
            take(reached);
            stalled_ = true;
            lopti = false;
            return;
        }
        if (nearer && *nearer != basis) take(*nearer);
        if (settleExactly()) return;
    }
    if (basis != reached) take(reached);
    stalled_ = true;
    lopti = false;
}

}  // namespace tarvo::engine

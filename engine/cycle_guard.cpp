// The guard against cycling of the simplex: the order-free hashes of the
// bases met, the switch to the lowest-number rule when one comes back
// without a visible fall of the cost, the end of a phase that goes round
// even under it, and the end of a solve at its bound on pivots. The twins
// (columns of one price whose entries differ on a few rows only, each
// supplier's own limits) are found here too: trading places with a basic
// twin gains nothing where those rows price at 0, and only goes round. It
// sits apart from the steps of the loop because it only watches them: a
// solve that never meets a basis twice keeps every pivot it would take
// without it.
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
    // Twins: pairs of ingredient columns of the same price whose entries
    // differ on a few rows only (two suppliers of one meal, each with limits
    // of its own on its share, in groups of its own), with those rows.
    // Prices seldom meet but for twins, so only columns of one price are
    // compared.
    twinPairs_.clear();
    pairsOf_.assign(static_cast<std::size_t>(n), {});
    std::vector<int> byPrice(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) byPrice[static_cast<std::size_t>(k)] = k;
    std::stable_sort(byPrice.begin(), byPrice.end(),
                     [this](int a, int b) { return price[static_cast<std::size_t>(a)] < price[static_cast<std::size_t>(b)]; });
    std::vector<int> rows;
    for (std::size_t s0 = 0; s0 < byPrice.size();) {
        std::size_t s1 = s0 + 1;
        const double p0 = price[static_cast<std::size_t>(byPrice[s0])];
        while (s1 < byPrice.size() && price[static_cast<std::size_t>(byPrice[s1])] == p0) ++s1;
        for (std::size_t u = s0; u < s1; ++u) {
            for (std::size_t v = u + 1; v < s1; ++v) {
                const int a = std::min(byPrice[u], byPrice[v]), b = std::max(byPrice[u], byPrice[v]);
                if (!entriesDifferOnFewRows(a, b, rows)) continue;
                pairsOf_[static_cast<std::size_t>(a)].push_back(static_cast<int>(twinPairs_.size()));
                pairsOf_[static_cast<std::size_t>(b)].push_back(static_cast<int>(twinPairs_.size()));
                twinPairs_.push_back({a, b, rows});
            }
        }
        s0 = s1;
    }
    // Each row's logical columns (its surplus and its starting column).
    rowLogicals_.assign(static_cast<std::size_t>(m), {});
    for (int k = n; k < N; ++k) {
        const std::size_t uk = static_cast<std::size_t>(k);
        rowLogicals_[static_cast<std::size_t>(rowIdx_[static_cast<std::size_t>(colStart_[uk])])].push_back(k);
    }
}

bool RevisedSimplex::entriesDifferOnFewRows(int a, int b, std::vector<int>& rows) const {
    // More rows than a meal's own limits, groups and combinations take
    // would hardly all price at 0, and each is read at every pass.
    constexpr std::size_t kFewRows = 16;
    rows.clear();
    int ea = colStart_[static_cast<std::size_t>(a)], eb = colStart_[static_cast<std::size_t>(b)];
    const int enda = colStart_[static_cast<std::size_t>(a) + 1], endb = colStart_[static_cast<std::size_t>(b) + 1];
    // The entries of a column lie in the order of their rows.
    while (ea < enda || eb < endb) {
        const int ra = ea < enda ? rowIdx_[static_cast<std::size_t>(ea)] : m;
        const int rb = eb < endb ? rowIdx_[static_cast<std::size_t>(eb)] : m;
        if (ra == rb) {
            if (vals_[static_cast<std::size_t>(ea)] != vals_[static_cast<std::size_t>(eb)]) rows.push_back(ra);
            ++ea;
            ++eb;
        } else if (ra < rb) {
            rows.push_back(ra);
            ++ea;
        } else {
            rows.push_back(rb);
            ++eb;
        }
        if (rows.size() > kFewRows) return false;
    }
    return true;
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

void RevisedSimplex::rowsPricedAt0(std::vector<char>& free) const {
    free.assign(static_cast<std::size_t>(m), 0);
    if (twinPairs_.empty()) return;
    // A basic logical column at a cost of 0 fixes its row's multiplier at 0.
    for (std::size_t r = 0; r < free.size(); ++r) {
        for (int l : rowLogicals_[r]) {
            if (isBasic_[static_cast<std::size_t>(l)] && cost[static_cast<std::size_t>(l)] == 0.0) free[r] = 1;
        }
    }
    // Two basic twins of one cost price their difference at 0: where all
    // its rows but one price at 0, so does that one.
    for (bool changed = true; changed;) {
        changed = false;
        for (const TwinPair& t : twinPairs_) {
            const std::size_t a = static_cast<std::size_t>(t.a), b = static_cast<std::size_t>(t.b);
            if (!isBasic_[a] || !isBasic_[b] || cost[a] != cost[b]) continue;
            int open = -1, count = 0;
            for (int r : t.rows) {
                if (!free[static_cast<std::size_t>(r)]) {
                    open = r;
                    ++count;
                }
            }
            if (count == 1) {
                free[static_cast<std::size_t>(open)] = 1;
                changed = true;
            }
        }
    }
}

bool RevisedSimplex::pricedAtExactly0(int k, const std::vector<char>& free) const {
    const std::size_t uk = static_cast<std::size_t>(k);
    if (twinPairs_.empty() || isBasic_[uk] || isArtificial_[uk]) return false;
    if (k >= n) return cost[uk] == 0.0 && free[static_cast<std::size_t>(rowIdx_[static_cast<std::size_t>(colStart_[uk])])];
    for (int t : pairsOf_[uk]) {
        const TwinPair& pair = twinPairs_[static_cast<std::size_t>(t)];
        const std::size_t j = static_cast<std::size_t>(pair.a == k ? pair.b : pair.a);
        if (!isBasic_[j] || cost[j] != cost[uk]) continue;
        bool all = true;
        for (int r : pair.rows) all = all && free[static_cast<std::size_t>(r)];
        if (all) return true;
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

// Proofs of the solve's verdict, and the ways back when one does not hold.
//
// The iteration works on a basis inverse updated in product form and
// settled to 10 decimals at every step; on rations where several limits
// meet at the optimum (round numbers typed by a formulator make them) or
// where one ingredient is nearly a blend of others, that inverse drifts,
// and a verdict read from it can be false: a feasible ration called
// infeasible because an artificial is a rounding error above 0, a mix that
// breaks a limit by a millionth. So a verdict is only given when it is
// proven on the problem's own data, in long double, with tolerances
// relative to the magnitudes of the terms:
//  - infeasible: the phase-1 multipliers combine the limits into one that
//    no mix can meet (a Farkas certificate);
//  - optimal: the levels meet every row, and multipliers (the iteration's
//    own, else computed afresh from the basis columns) price every column
//    at or above 0 with a value equal to the mix's cost.
// Where a proof fails, the inverse is computed again from the basis
// columns (refactorised), the levels from the right-hand sides, and the
// iteration goes on. A solve whose verdict holds at once never comes here
// and keeps every pivot.
//
// A basis whose columns the drift left dependent on one another (twins
// both basic) has no inverse on the data: each dependent column gives its
// place to the logical column of a row no other column covers.
//
// An optimum so proven is priced once more on the data: multipliers
// refined in long double can show a reduced cost below -1e-9 that the
// iteration's, rounded to 10 decimals, hid (limits that nearly coincide
// where one ingredient is nearly a blend of others); that column enters,
// as the entering rule would have had it, and the iteration goes on.
//
// What the results show is taken on the data too: levels that miss a row
// by more than a billionth of its size, whose misses the basis weighs up
// past the tenth decimal of a share or of the cost (or off a level settled
// to 0), or so small they may be rounding of 0, or that miss a limit as
// typed (measured on the row's own numbers, which its scaling does not
// change), are computed afresh in long double (a level found below 0 is
// brought back by dual steps); a mix that still misses a limit as typed
// takes its verdict from exact arithmetic (exact_basis.cpp); the
// multipliers the shadow prices come from are ones that prove the optimum.
//
// A phase the guard against cycling ends is not reported from: the
// iteration restarts from a refactorised basis with every level lifted by
// a small, distinct amount (a perturbation of the limits, which breaks the
// ties that made it cycle), and once it ends the lift is taken away, the
// levels are computed again from the true limits and any level that turned
// negative is brought back by dual simplex steps, which keep every reduced
// cost's sign.
#include <algorithm>
#include <cmath>

#include "engine/simplex.h"

namespace tarvo::engine {
namespace {

// Relative tolerances of the proofs. A row is met, a reduced cost has its
// sign and the two sides of an optimum agree within this fraction of the
// size of their terms: the levels and multipliers are settled to 10
// decimals, so a row of a hundred terms is off by some 1e-8 of its size on
// a sound basis; a millionth is a fault.
constexpr long double kRowTolerance = 1e-7L;
// The Farkas combination prices every column at or above 0 within this
// fraction of the size of its terms (its multipliers are computed afresh).
constexpr long double kProofTolerance = 1e-9L;
// A phase-1 cost this small next to its terms is rounding, not a proof.
constexpr long double kInfeasibleGap = 1e-8L;
// How often a solve may restart after a stall.
constexpr int kMaxRestarts = 3;
// The lift of the levels at a restart, relative to the largest level.
constexpr double kPerturbation = 1e-6;
// A reported mix meets every row within this fraction of the row's size (its
// limit and the sum of its terms); levels settled to 10 decimals by an
// inverse that drifted can miss a row of a badly scaled or nearly singular
// ration by a millionth of it, and are then computed afresh.
constexpr long double kTightRow = 1e-9L;
// Rounds of refinement through the iteration's own inverse, and the miss
// of a row (relative to its size) at which the levels count as settled.
constexpr int kRefinements = 4;
constexpr long double kRefinedRow = 1e-15L;
// A level below this (a share the results show as 0) may be rounding of 0.
constexpr long double kDoubtfulLevel = 1e-7L;
// A level computed afresh is 0 when it is this small next to the largest.
constexpr long double kLevelNoise = 1e-12L;
// Multipliers or a direction refined in long double count as settled when
// each basis column's equation is met within this fraction of its terms.
constexpr long double kSettledEquation = 1e-17L;
// A reduced cost on the data is rounding, not a price, within this
// fraction of the size its terms can reach (and always within -1e-9, the
// rule's own tolerance).
constexpr long double kDataNoise = 1e-13L;

// Whether an entry of the reduction was ever non-zero: a byte of its own
// type (a char would alias, for the compiler, every value written in the
// inner loops).
enum class Seen : unsigned char { no, yes };

// An entry of a row of the inverse.
struct InverseEntry {
    std::size_t column;
    long double value;
};

// The matrices of a fresh inverse, kept from one call to the next (for the
// thread's later solves too): dense matrices of a few hundred kilobytes
// taken and cleared anew each time cost more in memory traffic than the
// elimination does. Every entry of `reduced` and `work` is 0 between
// calls (each call clears only the entries it set); the inverse is kept
// as its rows' non-zero entries.
struct InverseScratch {
    std::size_t size = 0;
    bool clean = true;  // false from the start of a call until its clearing (an exception left it dirty)
    std::vector<long double> reduced;  // B in reduction, physical row i at i * size
    std::vector<long double> work;     // the identity in reduction, the same rows
    std::vector<Seen> reducedSet, workSet;
    std::vector<std::vector<std::size_t>> reducedRows;  // per row: its columns ever non-zero
    std::vector<std::vector<std::size_t>> reducedColumns;  // per column: its rows ever non-zero
    std::vector<std::vector<std::size_t>> workRows;
    std::vector<std::vector<InverseEntry>> inverseRows;  // row p of B^-1, by column
    std::vector<std::size_t> rowAt, positionOf;  // physical row of each position, and back
    std::vector<std::size_t> pivotRow, pivotWork;

    void prepare(std::size_t mm) {
        inverseRows.resize(mm);
        for (auto& row : inverseRows) row.clear();
        if (mm == size && clean) return;
        size = mm;
        reduced.assign(mm * mm, 0.0L);
        work.assign(mm * mm, 0.0L);
        reducedSet.assign(mm * mm, Seen::no);
        workSet.assign(mm * mm, Seen::no);
        for (auto* lists : {&reducedRows, &reducedColumns, &workRows}) {
            lists->resize(mm);
            for (auto& l : *lists) l.clear();
        }
        rowAt.resize(mm);
        positionOf.resize(mm);
        clean = true;
    }
    // Row i of the reduction gets a value at column t.
    void noteReduced(std::size_t i, std::size_t t) {
        Seen& set = reducedSet[i * size + t];
        if (set == Seen::yes) return;
        set = Seen::yes;
        reducedRows[i].push_back(t);
        reducedColumns[t].push_back(i);
    }
    void noteWork(std::size_t i, std::size_t t) {
        Seen& set = workSet[i * size + t];
        if (set == Seen::yes) return;
        set = Seen::yes;
        workRows[i].push_back(t);
    }
    // Every entry of the reduction back to 0.
    void clearReduction() {
        clean = true;
        const std::size_t mm = size;
        for (std::size_t i = 0; i < mm; ++i) {
            for (std::size_t t : reducedRows[i]) {
                reduced[i * mm + t] = 0.0L;
                reducedSet[i * mm + t] = Seen::no;
            }
            for (std::size_t t : workRows[i]) {
                work[i * mm + t] = 0.0L;
                workSet[i * mm + t] = Seen::no;
            }
            reducedRows[i].clear();
            reducedColumns[i].clear();
            workRows[i].clear();
        }
    }
};
InverseScratch& inverseScratch() {
    thread_local InverseScratch scratch;
    return scratch;
}
// Row p of the last inverse computed afresh: its non-zero entries in the
// order of their columns (a sum over the row passes by the zeros, which
// add nothing to it).
const std::vector<InverseEntry>& freshInverseRow(std::size_t p) { return inverseScratch().inverseRows[p]; }

}  // namespace

long double RevisedSimplex::priceAgainst(const std::vector<long double>& w, int k, long double& size,
                                          long double* columnSize) const {
    long double s = 0.0L;
    size = 0.0L;
    if (columnSize) *columnSize = 0.0L;
    for (int e = colStart_[static_cast<std::size_t>(k)]; e < colStart_[static_cast<std::size_t>(k) + 1]; ++e) {
        const long double a = columnEntry(e, k);
        const long double t = w[static_cast<std::size_t>(rowIdx_[static_cast<std::size_t>(e)])] * a;
        s += t;
        size += std::fabs(t);
        if (columnSize) *columnSize += std::fabs(a);
    }
    return s;
}

bool RevisedSimplex::freshInverse() const {
    const std::size_t mm = static_cast<std::size_t>(m);
    InverseScratch& z = inverseScratch();
    z.prepare(mm);
    z.clean = false;
    // Gauss-Jordan on [B | I] with partial pivoting, row by row. The basis
    // is sparse (many of its columns are a row's own slack or surplus), and
    // so are most rows on both sides: the elimination visits only the
    // entries that are or were non-zero, which are the only ones the full
    // sweep over the dense matrices changes (an entry passed by would have
    // 0 subtracted from it), so every value is the one that sweep gives.
    // Rows trade places through the list of which row holds which position.
    std::vector<long double>& a = z.reduced;
    std::vector<long double>& id = z.work;
    long double largest = 0.0L;
    for (std::size_t p = 0; p < mm; ++p) {
        const int k = basis[p];
        for (int e = colStart_[static_cast<std::size_t>(k)]; e < colStart_[static_cast<std::size_t>(k) + 1]; ++e) {
            const long double v = columnEntry(e, k);
            const std::size_t i = static_cast<std::size_t>(rowIdx_[static_cast<std::size_t>(e)]);
            a[i * mm + p] = v;
            if (v != 0.0L) z.noteReduced(i, p);
            largest = std::max(largest, std::fabs(v));
        }
    }
    for (std::size_t i = 0; i < mm; ++i) {
        id[i * mm + i] = 1.0L;
        z.noteWork(i, i);
        z.rowAt[i] = i;
        z.positionOf[i] = i;
    }
    const auto fail = [&z] {
        z.clearReduction();
        return false;
    };
    if (largest == 0.0L) {
        z.clearReduction();
        return mm == 0;
    }
    for (std::size_t c = 0; c < mm; ++c) {
        // The pivot: the largest entry of column c in the positions from c
        // on, the first position among equal ones.
        std::size_t piv = c;
        long double pivAbs = std::fabs(a[z.rowAt[c] * mm + c]);
        const std::vector<std::size_t>& column = z.reducedColumns[c];
        for (std::size_t i : column) {
            const std::size_t pos = z.positionOf[i];
            if (pos <= c) continue;
            const long double v = std::fabs(a[i * mm + c]);
            if (v > pivAbs || (v == pivAbs && pos < piv)) {
                piv = pos;
                pivAbs = v;
            }
        }
        if (pivAbs <= 1e-13L * largest) return fail();
        if (piv != c) {
            const std::size_t rc = z.rowAt[c], rp = z.rowAt[piv];
            z.rowAt[c] = rp;
            z.rowAt[piv] = rc;
            z.positionOf[rp] = c;
            z.positionOf[rc] = piv;
        }
        // The pivot row is 0 before column c (those columns are done).
        const std::size_t r = z.rowAt[c];
        long double* const aRow = &a[r * mm];
        long double* const idRow = &id[r * mm];
        const long double d = aRow[c];
        z.pivotRow.clear();
        z.pivotWork.clear();
        for (std::size_t t : z.reducedRows[r]) {
            if (t < c || aRow[t] == 0.0L) continue;
            aRow[t] /= d;
            z.pivotRow.push_back(t);
        }
        for (std::size_t t : z.workRows[r]) {
            if (idRow[t] == 0.0L) continue;
            idRow[t] /= d;
            z.pivotWork.push_back(t);
        }
        // Only rows with an entry in column c change; new entries join
        // their row's and column's lists (never column c's, whose rows all
        // have one already).
        for (std::size_t e = 0; e < column.size(); ++e) {
            const std::size_t i = column[e];
            if (i == r) continue;
            const long double f = a[i * mm + c];
            if (f == 0.0L) continue;
            long double* const ai = &a[i * mm];
            const Seen* const aSet = &z.reducedSet[i * mm];
            for (std::size_t t : z.pivotRow) {
                ai[t] -= f * aRow[t];
                if (aSet[t] == Seen::no) z.noteReduced(i, t);
            }
            long double* const idi = &id[i * mm];
            const Seen* const idSet = &z.workSet[i * mm];
            for (std::size_t t : z.pivotWork) {
                idi[t] -= f * idRow[t];
                if (idSet[t] == Seen::no) z.noteWork(i, t);
            }
        }
    }
    // Position p's row of the reduced system is row p of the inverse.
    for (std::size_t p = 0; p < mm; ++p) {
        const std::size_t r = z.rowAt[p];
        std::vector<InverseEntry>& row = z.inverseRows[p];
        for (std::size_t t : z.workRows[r]) {
            const long double v = id[r * mm + t];
            if (v != 0.0L) row.push_back({t, v});
        }
        std::sort(row.begin(), row.end(), [](const InverseEntry& x, const InverseEntry& y) { return x.column < y.column; });
    }
    z.clearReduction();
    return true;
}

bool RevisedSimplex::replaceDependentColumns() {
    const std::size_t mm = static_cast<std::size_t>(m);
    // Gaussian elimination over the basis positions in order: a position
    // whose column has no pivot left among the rows not yet used depends
    // on the columns before it.
    std::vector<long double> a(mm * mm, 0.0L);  // (i, p) at i * mm + p
    long double largest = 0.0L;
    for (std::size_t p = 0; p < mm; ++p) {
        const int k = basis[p];
        for (int e = colStart_[static_cast<std::size_t>(k)]; e < colStart_[static_cast<std::size_t>(k) + 1]; ++e) {
            const long double v = columnEntry(e, k);
            a[static_cast<std::size_t>(rowIdx_[static_cast<std::size_t>(e)]) * mm + p] = v;
            largest = std::max(largest, std::fabs(v));
        }
    }
    std::vector<char> rowUsed(mm, 0);
    std::vector<std::size_t> dependent;
    for (std::size_t p = 0; p < mm; ++p) {
        std::size_t piv = mm;
        for (std::size_t i = 0; i < mm; ++i) {
            if (!rowUsed[i] && (piv == mm || std::fabs(a[i * mm + p]) > std::fabs(a[piv * mm + p]))) piv = i;
        }
        if (piv == mm || std::fabs(a[piv * mm + p]) <= 1e-13L * largest) {
            dependent.push_back(p);
            continue;
        }
        rowUsed[piv] = 1;
        for (std::size_t i = 0; i < mm; ++i) {
            if (rowUsed[i]) continue;
            const long double f = a[i * mm + p] / a[piv * mm + p];
            if (f == 0.0L) continue;
            for (std::size_t q = p; q < mm; ++q) a[i * mm + q] -= f * a[piv * mm + q];
        }
    }
    if (dependent.empty()) return false;
    // Each dependent column gives its place to the logical column of a row
    // no other column covers: its surplus column (a lower limit), else its
    // slack (an upper limit) or artificial (a fixed one), which the levels
    // computed next will hold at 0 where the row is met.
    std::size_t row = 0;
    for (std::size_t p : dependent) {
        while (row < mm && rowUsed[row]) ++row;
        if (row == mm) return false;
        rowUsed[row] = 1;
        int logical = n + static_cast<int>(row) + (N - n - m);  // the row's starting-basis column
        for (int k = n; k < N - m; ++k) {
            if (rowIdx_[static_cast<std::size_t>(colStart_[static_cast<std::size_t>(k)])] == static_cast<int>(row)) logical = k;
        }
        if (isBasic_[static_cast<std::size_t>(logical)]) return false;
        const int old = basis[p];
        isBasic_[static_cast<std::size_t>(old)] = 0;
        isBasic_[static_cast<std::size_t>(logical)] = 1;
        basisHash_ ^= columnKey_[static_cast<std::size_t>(old)] ^ columnKey_[static_cast<std::size_t>(logical)];
        basis[p] = logical;
        ++basisRepairs;
    }
    return true;
}

bool RevisedSimplex::refactorise() {
    // A basis whose columns depend on one another (twins both basic, the
    // updated inverse having drifted past the point) is first made whole.
    if (!freshInverse() && !(replaceDependentColumns() && freshInverse())) return false;
    ++refactorisations;
    const std::size_t mm = static_cast<std::size_t>(m);
    std::fill(binv_.begin(), binv_.end(), 0.0);
    for (std::size_t p = 0; p < mm; ++p) {
        long double level = 0.0L;
        for (const auto& [i, v] : freshInverseRow(p)) {
            binv_[i * mm + p] = settle(static_cast<double>(v));
            level += v * static_cast<long double>(rhs_[i]);
        }
        xb[p] = settle(static_cast<double>(level));
    }
    for (std::size_t p = 0; p < mm; ++p) cb[p] = cost[static_cast<std::size_t>(basis[p])];
    lfirst = false;
    dualsValid_ = false;
    // Levels the new inverse finds below 0 are brought back by dual steps.
    repairLevels();
    restartCycleGuard();
    return true;
}

void RevisedSimplex::repairLevels() {
    std::vector<double> entries;
    std::vector<int>* const trace = pivotTrace;
    for (int step = 0; step < 2 * m + 10; ++step) {
        int r = -1;
        for (int i = 0; i < m; ++i) {
            if (xb[static_cast<std::size_t>(i)] < -kTol && (r < 0 || xb[static_cast<std::size_t>(i)] < xb[static_cast<std::size_t>(r)])) r = i;
        }
        if (r < 0) break;
        CALC_SPROD();
        const double noise = rowEntries(r, entries);
        // The entering column keeps every reduced cost's sign: the smallest
        // ratio of reduced cost to the size of its negative entry.
        int best = -1;
        double bestRatio = 0.0;
        for (std::size_t p = 0; p < cands.size(); ++p) {
            if (!(entries[p] < -noise)) continue;
            const double ratio = std::max(rcost[p], 0.0) / -entries[p];
            if (best < 0 || ratio < bestRatio - kTol ||
                (std::fabs(ratio - bestRatio) <= kTol && -entries[p] > -entries[static_cast<std::size_t>(best)])) {
                best = static_cast<int>(p);
                bestRatio = ratio;
            }
        }
        if (best < 0) break;  // the row cannot be met from this basis; the proofs will say so
        const int q = cands[static_cast<std::size_t>(best)];
        pivotTrace = nullptr;
        direction(q, false);
        pivotTrace = trace;
        if (!(d_[static_cast<std::size_t>(r)] < -kTol)) break;
        pivotOn(r, q);
        CALC_BRINV();
        CALC_NEW_ABI();
    }
    pivotPending_ = false;
}

bool RevisedSimplex::infeasibilityProven() const {
    const std::size_t mm = static_cast<std::size_t>(m);
    // w = the multipliers; for every column of the phase (ingredients,
    // surplus and slack columns) w.A_k >= 0, yet w.b < 0: a mix meeting the
    // rows would give w.b = sum of x_k w.A_k >= 0.
    // The multipliers w = -c_B B^-1 with the phase's own costs (the end of
    // phase 1 clears those of artificials found at 0): the iteration's
    // refined on the data first (any w that meets the inequalities proves
    // the verdict, wherever it came from), else afresh from the basis
    // columns.
    const auto proves = [&](const std::vector<long double>& w) {
        for (int k = 0; k < N; ++k) {
            if (isArtificial_[static_cast<std::size_t>(k)]) continue;
            long double size = 0.0L;
            const long double s = priceAgainst(w, k, size);
            if (s < -kProofTolerance * std::max(size, 1.0L)) return false;
        }
        long double wb = 0.0L, size = 0.0L;
        for (std::size_t i = 0; i < mm; ++i) {
            wb += w[i] * static_cast<long double>(rhs_[i]);
            size += std::fabs(w[i] * static_cast<long double>(rhs_[i]));
        }
        return wb < -kInfeasibleGap * std::max(size, 1.0L);
    };
    std::vector<long double> target(mm);
    for (std::size_t p = 0; p < mm; ++p) target[p] = cost[static_cast<std::size_t>(basis[p])];
    std::vector<long double> w = iterationMultipliers();
    if (solvedOnData(w, target)) {
        for (long double& v : w) v = -v;
        if (proves(w)) return true;
    }
    if (!freshInverse()) return false;
    w.assign(mm, 0.0L);
    for (std::size_t p = 0; p < mm; ++p) {
        const long double c = target[p];
        if (c == 0.0L) continue;
        for (const auto& [i, v] : freshInverseRow(p)) w[i] -= c * v;
    }
    return proves(w);
}

bool RevisedSimplex::optimumProven() const {
    const std::size_t mm = static_cast<std::size_t>(m);
    // The levels as reported: every row met on the original data.
    std::vector<long double> activity(mm, 0.0L), size(mm, 0.0L);
    for (std::size_t p = 0; p < mm; ++p) {
        const long double x = xb[p];
        if (x < -kRowTolerance) return false;
        const int k = basis[p];
        // An artificial column meets its row in no mix.
        if (isArtificial_[static_cast<std::size_t>(k)] && x > kRowTolerance) return false;
        for (int e = colStart_[static_cast<std::size_t>(k)]; e < colStart_[static_cast<std::size_t>(k) + 1]; ++e) {
            const std::size_t i = static_cast<std::size_t>(rowIdx_[static_cast<std::size_t>(e)]);
            const long double t = columnEntry(e, k) * x;
            activity[i] += t;
            size[i] += std::fabs(t);
        }
    }
    for (std::size_t i = 0; i < mm; ++i) {
        const long double b = rhs_[i];
        if (std::fabs(activity[i] - b) > kRowTolerance * std::max({1.0L, std::fabs(b), size[i]})) return false;
    }
    // Multipliers pi that price every column at or above 0 and whose value
    // pi.b equals the mix's cost prove the mix least-cost (weak duality),
    // whatever basis they came from: the iteration's own first (they almost
    // always prove it, at the cost of one pricing pass), else those of the
    // basis computed afresh (a nearly singular basis has none).
    if (multipliersProve(iterationMultipliers())) return true;
    std::vector<long double> pi;
    return freshMultipliers(pi) && multipliersProve(pi);
}

std::vector<long double> RevisedSimplex::iterationMultipliers() const {
    std::vector<long double> pi(static_cast<std::size_t>(m));
    for (std::size_t i = 0; i < pi.size(); ++i) pi[i] = -static_cast<long double>(dual[i]);
    return pi;
}

bool RevisedSimplex::freshMultipliers(std::vector<long double>& pi) const {
    const std::size_t mm = static_cast<std::size_t>(m);
    if (!freshInverse()) return false;
    pi.assign(mm, 0.0L);
    for (std::size_t p = 0; p < mm; ++p) {
        const long double c = cb[p];
        if (c == 0.0L) continue;
        for (const auto& [i, v] : freshInverseRow(p)) pi[i] += c * v;
    }
    return true;
}

bool RevisedSimplex::multipliersProve(const std::vector<long double>& pi) const {
    const std::size_t mm = static_cast<std::size_t>(m);
    for (int k = 0; k < N; ++k) {
        if (isArtificial_[static_cast<std::size_t>(k)]) continue;
        const long double c = cost[static_cast<std::size_t>(k)];
        long double size = 0.0L;
        const long double d = c - priceAgainst(pi, k, size);
        if (d < -kRowTolerance * std::max(1.0L, std::fabs(c) + size)) return false;
    }
    long double mixCost = 0.0L, mixSize = 0.0L;
    for (std::size_t p = 0; p < mm; ++p) {
        mixCost += static_cast<long double>(cb[p]) * xb[p];
        mixSize += std::fabs(static_cast<long double>(cb[p]) * xb[p]);
    }
    long double value = 0.0L, valueSize = 0.0L;
    for (std::size_t i = 0; i < mm; ++i) {
        value += pi[i] * static_cast<long double>(rhs_[i]);
        valueSize += std::fabs(pi[i] * static_cast<long double>(rhs_[i]));
    }
    return std::fabs(value - mixCost) <= kRowTolerance * std::max({1.0L, mixSize, valueSize});
}

void RevisedSimplex::keepProvenMultipliers() {
    if (!proveVerdicts || !lopti || lphase1 || stalled_ || unproven || exactSettlements > 0) return;
    // The multipliers refined on the data: the iteration's are rounded to
    // 10 decimals, and on a badly scaled ration that rounding is scaled up
    // with its row (a shadow price off by 1e-5). Else the iteration's own
    // when they prove the optimum; else, where the clean-up after the
    // optimum left a basis nearly singular on the data (multipliers of 1e7
    // beside prices of 10), the ones that proved it before the clean-up.
    std::vector<long double> pi;
    if (!(multipliersOnData(pi) && multipliersProve(pi))) {
        if (multipliersProve(iterationMultipliers()) || provenMultipliers_.empty()) return;
        pi = provenMultipliers_;
    }
    for (std::size_t i = 0; i < dual.size(); ++i) dual[i] = static_cast<double>(-pi[i]);
}

void RevisedSimplex::keepMultipliersOfTheProof() {
    provenMultipliers_.clear();
    std::vector<long double> pi = iterationMultipliers();
    if (multipliersProve(pi) || (multipliersOnData(pi) && multipliersProve(pi))) provenMultipliers_ = std::move(pi);
}

long double RevisedSimplex::worstRowMiss(const std::vector<long double>& x) const {
    const std::size_t mm = static_cast<std::size_t>(m);
    std::vector<long double> activity(mm, 0.0L), size(mm, 0.0L);
    for (std::size_t p = 0; p < mm; ++p) {
        const int k = basis[p];
        for (int e = colStart_[static_cast<std::size_t>(k)]; e < colStart_[static_cast<std::size_t>(k) + 1]; ++e) {
            const std::size_t i = static_cast<std::size_t>(rowIdx_[static_cast<std::size_t>(e)]);
            const long double t = columnEntry(e, k) * x[p];
            activity[i] += t;
            size[i] += std::fabs(t);
        }
    }
    long double worst = 0.0L;
    for (std::size_t i = 0; i < mm; ++i) {
        const long double b = rhs_[i];
        worst = std::max(worst, std::fabs(activity[i] - b) / std::max({1.0L, std::fabs(b), size[i]}));
    }
    return worst;
}

bool RevisedSimplex::rowsKeptAsTyped(const std::vector<long double>& x) const {
    const std::size_t mm = static_cast<std::size_t>(m);
    std::vector<long double> activity(mm, 0.0L), size(mm, 0.0L);
    for (std::size_t p = 0; p < mm; ++p) {
        const int k = basis[p];
        if (k >= n) continue;  // a logical column: the row's slack, surplus or miss
        if (x[p] < -kTightRow) return false;  // a share below 0
        for (int e = colStart_[static_cast<std::size_t>(k)]; e < colStart_[static_cast<std::size_t>(k) + 1]; ++e) {
            const std::size_t i = static_cast<std::size_t>(rowIdx_[static_cast<std::size_t>(e)]);
            const long double t = columnEntry(e, k) * x[p];
            activity[i] += t;
            size[i] += std::fabs(t);
        }
    }
    for (std::size_t i = 0; i < mm; ++i) {
        const long double b = rhs_[i];
        // The unit of the row as typed: the scaled row's 1 is its largest
        // coefficient, which says nothing of the others.
        const long double unit = i < rowScales.size() ? rowScales[i] : 1.0L;
        const long double allowed = kTightRow * std::max({std::fabs(b), size[i], unit});
        const long double over = activity[i] - b;
        const RowKind kind = i < kinds_.size() ? kinds_[i] : RowKind::Fixed;
        const bool kept = kind == RowKind::Lower   ? over >= -allowed
                          : kind == RowKind::Upper ? over <= allowed
                                                   : std::fabs(over) <= allowed;
        if (!kept) return false;
    }
    return true;
}

RevisedSimplex::LevelDrift RevisedSimplex::levelDrift(const std::vector<long double>& x) const {
    const std::size_t mm = static_cast<std::size_t>(m);
    std::vector<long double> residual(rhs_.begin(), rhs_.end());
    for (std::size_t p = 0; p < mm; ++p) {
        const int k = basis[p];
        for (int e = colStart_[static_cast<std::size_t>(k)]; e < colStart_[static_cast<std::size_t>(k) + 1]; ++e)
            residual[static_cast<std::size_t>(rowIdx_[static_cast<std::size_t>(e)])] -= columnEntry(e, k) * x[p];
    }
    // B^-1 times the residual, a column of the inverse per row missed (a
    // row met exactly adds nothing). The residual needs long double (its
    // terms cancel); the change, an estimate of a size, does not.
    std::vector<double> change(mm, 0.0);
    for (std::size_t i = 0; i < mm; ++i) {
        const double r = static_cast<double>(residual[i]);
        if (r == 0.0) continue;
        const double* column = &binv_[i * mm];
        for (std::size_t p = 0; p < mm; ++p) change[p] += column[p] * r;
    }
    LevelDrift drift;
    long double costChange = 0.0L;
    for (std::size_t p = 0; p < mm; ++p) {
        const long double v = std::fabs(change[p]);
        drift.level = std::max(drift.level, v);
        if (x[p] == 0.0L) drift.offZero = std::max(drift.offZero, v);
        costChange += static_cast<long double>(cb[p]) * static_cast<long double>(change[p]);
    }
    drift.cost = std::fabs(costChange);
    return drift;
}

long double RevisedSimplex::mixCost(const std::vector<long double>& x) const {
    long double c = 0.0L;
    for (std::size_t p = 0; p < x.size(); ++p) c += static_cast<long double>(cb[p]) * x[p];
    return c;
}

bool RevisedSimplex::settleLevelsOnData() {
    const std::size_t mm = static_cast<std::size_t>(m);
    std::vector<long double> x(xb.begin(), xb.end());
    bool negative = false;
    for (long double v : x) negative = negative || v < 0.0L;
    // Levels that already meet every row closely stay exactly as they are,
    // unless one is so small that it may be rounding of 0: on a nearly
    // singular basis a miss far below the rows' size can hide a level that
    // is off by a millionth, or below 0, and a level taken as positive
    // decides which rows block an ingredient's entry.
    bool doubtful = false;
    for (long double v : x) doubtful = doubtful || (v > 0.0L && v < kDoubtfulLevel);
    // Nor do levels whose misses, small beside the rows, the basis weighs
    // up past the results' precision in a share or the cost, or off a
    // level settled to 0.
    if (!negative && !doubtful && worstRowMiss(x) <= kTightRow && rowsKeptAsTyped(x)) {
        long double largest = 1.0L;
        for (long double v : x) largest = std::max(largest, std::fabs(v));
        const LevelDrift drift = levelDrift(x);
        if (!drift.shows(mixCost(x)) && drift.offZero <= kLevelNoise * largest) return true;
    }
    // Iterative refinement: the residual of the rows on the data in long
    // double, corrected through the iteration's own inverse (cheap, and
    // enough where it has merely drifted); a nearly singular basis whose
    // corrections do not settle gets an inverse computed afresh.
    std::vector<long double> residual(mm);
    const auto refine = [&](const auto& correction) {
        std::copy(rhs_.begin(), rhs_.end(), residual.begin());
        for (std::size_t p = 0; p < mm; ++p) {
            const int k = basis[p];
            for (int e = colStart_[static_cast<std::size_t>(k)]; e < colStart_[static_cast<std::size_t>(k) + 1]; ++e)
                residual[static_cast<std::size_t>(rowIdx_[static_cast<std::size_t>(e)])] -= columnEntry(e, k) * x[p];
        }
        for (std::size_t p = 0; p < mm; ++p) x[p] += correction(p);
    };
    bool settled = false;
    for (int round = 0; round < kRefinements && !settled; ++round) {
        refine([&](std::size_t p) {
            long double v = 0.0L;
            for (std::size_t i = 0; i < mm; ++i) {
                const double b = binv_[i * mm + p];
                if (b != 0.0) v += static_cast<long double>(b) * residual[i];
            }
            return v;
        });
        settled = worstRowMiss(x) <= kRefinedRow;
    }
    if (!settled) {
        if (!freshInverse()) return true;  // nothing better to offer; the proofs judged these
        for (int round = 0; round < 2; ++round) {
            refine([&](std::size_t p) {
                long double v = 0.0L;
                for (const auto& [i, b] : freshInverseRow(p)) v += b * residual[i];
                return v;
            });
        }
    }
    long double largest = 1.0L;
    for (long double v : x) largest = std::max(largest, std::fabs(v));
    bool feasible = true;
    for (std::size_t p = 0; p < mm; ++p) {
        long double v = x[p];
        if (v < -kTightRow * largest) feasible = false;
        // A level within rounding of 0 is 0 (never a negative share).
        if (v > -kTightRow * largest && v <= kLevelNoise * largest) v = 0.0L;
        xb[p] = static_cast<double>(v);
    }
    dualsValid_ = false;
    return feasible;
}

bool RevisedSimplex::restartAfterStall() {
    if (restarts >= kMaxRestarts || !refactorise()) return false;
    ++restarts;
    double largest = 1.0;
    for (double v : xb) largest = std::max(largest, std::fabs(v));
    // Distinct lifts, so that no two rows tie again in the ratio test.
    for (int i = 0; i < m; ++i) {
        const double lift = kPerturbation * largest * (1.0 + static_cast<double>((i * 7919) % (m + 1)) / (m + 1));
        xb[static_cast<std::size_t>(i)] = settle(std::max(xb[static_cast<std::size_t>(i)], 0.0) + lift);
    }
    perturbed_ = true;
    relativeEntering_ = true;
    stalled_ = false;
    restartCycleGuard();
    return true;
}

bool RevisedSimplex::removePerturbation() {
    perturbed_ = false;
    return refactorise();
}

bool RevisedSimplex::multipliersOnData(std::vector<long double>& pi) const {
    pi = iterationMultipliers();
    std::vector<long double> target(cb.begin(), cb.end());
    if (solvedOnData(pi, target)) return true;
    // The iteration's inverse drifted too far to correct: computed afresh.
    return freshMultipliers(pi);
}

bool RevisedSimplex::inverseRowOnData(int r, std::vector<long double>& y) const {
    const std::size_t mm = static_cast<std::size_t>(m);
    y.assign(mm, 0.0L);
    for (std::size_t i = 0; i < mm; ++i) y[i] = binv_[i * mm + static_cast<std::size_t>(r)];
    std::vector<long double> target(mm, 0.0L);
    target[static_cast<std::size_t>(r)] = 1.0L;
    return solvedOnData(y, target);
}

bool RevisedSimplex::solvedOnData(std::vector<long double>& y, const std::vector<long double>& target) const {
    const std::size_t mm = static_cast<std::size_t>(m);
    // y B = target: the residual of each basis column in long double, and
    // the correction through the iteration's inverse (row p of B^-1 is the
    // p-th entry of each of its columns).
    std::vector<long double> r(mm);
    // Most basis columns (a row's own slack or surplus) meet their
    // equation exactly; the corrections sum over the others only (a residual
    // of 0 adds nothing to a sum).
    std::vector<std::size_t> missed;
    missed.reserve(mm);
    for (int round = 0; round <= kRefinements; ++round) {
        bool settled = true;
        missed.clear();
        for (std::size_t p = 0; p < mm; ++p) {
            long double size = 0.0L;
            const long double c = target[p];
            r[p] = c - priceAgainst(y, basis[p], size);
            settled = settled && std::fabs(r[p]) <= kSettledEquation * std::max(1.0L, std::fabs(c) + size);
            if (r[p] != 0.0L) missed.push_back(p);
        }
        if (settled) return true;
        if (round == kRefinements) break;
        for (std::size_t i = 0; i < mm; ++i) {
            long double delta = 0.0L;
            const double* row = &binv_[i * mm];
            for (std::size_t p : missed) {
                if (row[p] != 0.0) delta += r[p] * row[p];
            }
            y[i] += delta;
        }
    }
    return false;
}

std::vector<long double> RevisedSimplex::directionOnData(int q) const {
    const std::size_t mm = static_cast<std::size_t>(m);
    std::vector<long double> alpha(mm, 0.0L), r(mm);
    // The residual a_q - B alpha, then alpha += B^-1 residual.
    for (int round = 0; round <= kRefinements; ++round) {
        std::fill(r.begin(), r.end(), 0.0L);
        std::vector<long double> size(mm, 0.0L);
        for (int e = colStart_[static_cast<std::size_t>(q)]; e < colStart_[static_cast<std::size_t>(q) + 1]; ++e) {
            const std::size_t i = static_cast<std::size_t>(rowIdx_[static_cast<std::size_t>(e)]);
            r[i] += columnEntry(e, q);
            size[i] += std::fabs(columnEntry(e, q));
        }
        for (std::size_t p = 0; p < mm; ++p) {
            if (alpha[p] == 0.0L) continue;
            const int k = basis[p];
            for (int e = colStart_[static_cast<std::size_t>(k)]; e < colStart_[static_cast<std::size_t>(k) + 1]; ++e) {
                const std::size_t i = static_cast<std::size_t>(rowIdx_[static_cast<std::size_t>(e)]);
                const long double t = columnEntry(e, k) * alpha[p];
                r[i] -= t;
                size[i] += std::fabs(t);
            }
        }
        bool settled = true;
        for (std::size_t i = 0; i < mm; ++i) settled = settled && std::fabs(r[i]) <= kSettledEquation * std::max(1.0L, size[i]);
        if (settled || round == kRefinements) break;
        for (std::size_t i = 0; i < mm; ++i) {
            if (r[i] == 0.0L) continue;
            const double* col = &binv_[i * mm];
            for (std::size_t p = 0; p < mm; ++p) {
                if (col[p] != 0.0) alpha[p] += col[p] * r[i];
            }
        }
    }
    return alpha;
}

void RevisedSimplex::forEachReducedCostOnData(
    const std::vector<long double>& pi, const std::function<void(int k, long double d, long double scale)>& each) const {
    long double largestPi = 0.0L;
    for (long double v : pi) largestPi = std::max(largestPi, std::fabs(v));
    rowsPricedAt0(freeRows_);
    for (int k = 0; k < N; ++k) {
        const std::size_t uk = static_cast<std::size_t>(k);
        if (isArtificial_[uk] || isBasic_[uk] || pricedAtExactly0(k, freeRows_)) continue;
        const long double c = cost[uk];
        long double size = 0.0L, columnSize = 0.0L;
        const long double d = c - priceAgainst(pi, k, size, &columnSize);
        each(k, d, std::fabs(c) + largestPi * columnSize);
    }
}

int RevisedSimplex::columnPricedOutOnData() const {
    dataPricing_ = DataPricing::None;
    nearZeroOnData_.clear();
    std::vector<long double> pi;
    if (!multipliersOnData(pi)) {
        dataPricing_ = DataPricing::NoMultipliers;
        return -1;
    }
    int best = -1;
    long double bestD = 0.0L;
    forEachReducedCostOnData(pi, [&](int k, long double d, long double scale) {
        // The same pass reads which reduced costs lie within rounding of 0
        // for needsExactSettling(), which comes next on the same basis.
        if (withinRoundingOfZero(d, scale)) nearZeroOnData_.push_back(k);
        if (!(d < -std::max(static_cast<long double>(kTol), kDataNoise * scale))) return;
        if (best >= 0 && !(d < bestD)) return;
        // A column no row blocks would end the solve as unbounded: where the
        // data say it prices out but nothing blocks it, the rounding is
        // in the direction too, and the iteration's verdict stands.
        const std::vector<long double> alpha = directionOnData(k);
        long double largest = 0.0L;
        for (long double a : alpha) largest = std::max(largest, std::fabs(a));
        bool blocked = false;
        for (long double a : alpha) blocked = blocked || a > std::max(static_cast<long double>(kTol), kPivotNoise * largest);
        if (!blocked) return;
        best = k;
        bestD = d;
    });
    if (best < 0) dataPricing_ = DataPricing::Kept;
    return best;
}

}  // namespace tarvo::engine

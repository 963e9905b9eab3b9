// The price at which an ingredient outside the mix would enter it, taken
// over every optimal basis rather than the one the solve ended with (see
// RevisedSimplex::entryPrices in simplex.h).
//
// Why lowering the price finds it: while the column's price falls, a basis
// whose reduced costs all stay at or above 0 is still optimal and keeps the
// mix, with the column at 0, so the cost is unchanged. The first price at
// which a column coming in lifts the ingredient above 0 is where the mix
// starts to change: any lower price makes that mix cheaper than the old
// one, so every optimum then takes the ingredient.
#include <algorithm>
#include <cmath>

#include "engine/simplex.h"

namespace tarvo::engine {
namespace {

// Direction entries at most this fraction of the largest are rounding noise
// of a true zero, as in the ratio test of the solve.
double noiseOf(const std::vector<double>& dir) {
    double largest = 0.0;
    for (double v : dir) largest = std::max(largest, std::fabs(v));
    return std::max(kTol, kPivotNoise * largest);
}

// A price read on the data in long double replaces the iteration's reading
// when within this fraction of the price's size of it.
constexpr long double kSharperReading = 1e-3L;

// The largest entry of the columns as the data has them.
double largestEntryOf(const std::vector<double>& vals) {
    double largest = 0.0;
    for (double v : vals) largest = std::max(largest, std::fabs(v));
    return std::max(largest, 1.0);  // the logical columns' unit entries
}

// The row that blocks a column's entry at a step of 0: among the rows whose
// direction entry counts and whose value is 0, the one whose basic column
// has the lowest number. -1 when every blocking row holds a positive value
// (or none blocks): the column then enters at a positive level.
int zeroStepRow(const std::vector<double>& dir, const std::vector<double>& xb, const std::vector<int>& basis) {
    const double noise = noiseOf(dir);
    int row = -1;
    for (std::size_t i = 0; i < dir.size(); ++i) {
        if (!(dir[i] > noise) || nonZero(xb[i])) continue;
        if (row < 0 || basis[i] < basis[static_cast<std::size_t>(row)]) row = static_cast<int>(i);
    }
    return row;
}

}  // namespace

void RevisedSimplex::directionInto(int q, std::vector<double>& out) const {
    const std::size_t mm = static_cast<std::size_t>(m);
    out.assign(mm, 0.0);
    for (int e = colStart_[static_cast<std::size_t>(q)]; e < colStart_[static_cast<std::size_t>(q) + 1]; ++e) {
        const double a = vals_[static_cast<std::size_t>(e)];
        if (!nonZero(a)) continue;
        const double* col = &binv_[static_cast<std::size_t>(rowIdx_[static_cast<std::size_t>(e)]) * mm];
        for (std::size_t i = 0; i < mm; ++i) {
            if (nonZero(col[i])) out[i] = out[i] + col[i] * a;
        }
    }
    for (double& v : out) v = settle(v);
}

double RevisedSimplex::largestInverseInRow(int r) const {
    const std::size_t mm = static_cast<std::size_t>(m);
    double largest = 0.0;
    for (std::size_t i = 0; i < mm; ++i) largest = std::max(largest, std::fabs(binv_[i * mm + static_cast<std::size_t>(r)]));
    return largest;
}

bool RevisedSimplex::wellConditionedFor(int q, const std::vector<double>& d, double largestColumn) const {
    // |d| is at most the inverse's largest entry times the column's sum, so
    // a large d over a small column shows a large inverse.
    double columnSum = 0.0;
    for (int e = colStart_[static_cast<std::size_t>(q)]; e < colStart_[static_cast<std::size_t>(q) + 1]; ++e)
        columnSum += std::fabs(static_cast<double>(columnEntry(e, q)));
    double largest = 0.0;
    for (double v : d) largest = std::max(largest, std::fabs(v));
    return static_cast<long double>(largest) * largestColumn <= kIllConditioned * std::max(columnSum, 1e-300);
}

bool RevisedSimplex::firstStepOnData(int j, int r, double largestColumn, const std::vector<long double>& pi,
                                     EntryPrice& e) const {
    std::vector<long double> y;
    if (!inverseRowOnData(r, y)) return false;
    long double largestY = 0.0L;
    for (long double v : y) largestY = std::max(largestY, std::fabs(v));
    if (largestY * largestColumn > kIllConditioned) return false;
    // The row's entries over the columns that may enter, as rowEntries()
    // takes them: one tiny next to the largest is noise.
    std::vector<long double> entries(cands.size());
    long double largest = 0.0L;
    for (std::size_t p = 0; p < cands.size(); ++p) {
        long double size = 0.0L;
        entries[p] = priceAgainst(y, cands[p], size);
        largest = std::max(largest, std::fabs(entries[p]));
    }
    const long double noise = std::max(static_cast<long double>(kTol), static_cast<long double>(kPivotNoise) * largest);
    // The step of searchEntryPrice(), with the reduced costs on the data.
    int best = -1;
    long double step = 0.0L;
    for (std::size_t p = 0; p < cands.size(); ++p) {
        if (!(entries[p] < -noise)) continue;
        const int k = cands[p];
        long double size = 0.0L;
        const long double d = static_cast<long double>(cost[static_cast<std::size_t>(k)]) - priceAgainst(pi, k, size);
        const long double s = std::max(d, 0.0L) / -entries[p];
        if (best < 0 || s < step - static_cast<long double>(kTol)) {
            best = static_cast<int>(p);
            step = s;
        }
    }
    e.basic = true;
    if (best < 0) {
        e.kind = EntryPrice::Kind::HeldAtZero;
        return true;
    }
    // The column that prices out must lift the ingredient above 0 at once;
    // where a row blocks it, the search pivots on and needs its own state.
    const int q = cands[static_cast<std::size_t>(best)];
    const std::vector<long double> alpha = directionOnData(q);
    std::vector<double> dir(alpha.size());
    for (std::size_t i = 0; i < alpha.size(); ++i) dir[i] = settle(static_cast<double>(alpha[i]));
    if (!wellConditionedFor(q, dir, largestColumn) || zeroStepRow(dir, xb, basis) >= 0) return false;
    const std::optional<double> onData = fallOnData(q, r, cost[static_cast<std::size_t>(j)], static_cast<double>(step), nullptr);
    if (!onData) return false;
    e.kind = EntryPrice::Kind::Enters;
    e.fall = *onData;
    return true;
}

std::vector<RevisedSimplex::EntryPrice> RevisedSimplex::entryPrices() const {
    if (exactSettlements > 0) return exactEntries_;
    std::vector<EntryPrice> out;
    if (!zeroLevelCleanUp || !lopti || lphase1 || unbounded || stalled_) return out;
    out.resize(static_cast<std::size_t>(n));
    std::vector<int> position(static_cast<std::size_t>(n), -1);
    for (int r = 0; r < m; ++r) {
        if (basis[static_cast<std::size_t>(r)] < n) position[static_cast<std::size_t>(basis[static_cast<std::size_t>(r)])] = r;
    }
    std::vector<double> reduced(static_cast<std::size_t>(n), 0.0);
    for (std::size_t p = 0; p < cands.size(); ++p) {
        if (cands[p] < n) reduced[static_cast<std::size_t>(cands[p])] = rcost[p];
    }
    // The copies' pivots are no part of the solve's pivot sequence.
    std::vector<int>* const trace = pivotTrace;
    pivotTrace = nullptr;
    std::vector<double> dir;
    std::vector<int> searched;  // the columns whose price is searched for
    // The multipliers on the data, taken once for every column read off
    // the final basis.
    std::vector<long double> pi;
    int piState = 0;  // 0 not yet taken, 1 taken, -1 none
    const double largestColumn = largestEntryOf(vals_);
    std::vector<char> undecided(static_cast<std::size_t>(n), 0);
    // The readings below take the iteration's inverse as it is (a column's
    // direction, a row's entries). Where its updates drifted off the basis
    // (a pivot on an entry that was rounding noise of 0, where columns
    // nearly depend on one another) they read the rows that hold an
    // ingredient at 0 as 0, and showed a maximum price for an ingredient no
    // mix can hold: every price outside the mix is then searched in exact
    // arithmetic.
    const bool drifted = proveVerdicts && inverseError() > kInverseDrift;
    for (int j = 0; j < n; ++j) {
        const std::size_t uj = static_cast<std::size_t>(j);
        const int row = position[uj];
        if (row >= 0 && nonZero(xb[static_cast<std::size_t>(row)])) continue;  // in the mix
        if (drifted) {
            out[uj].kind = EntryPrice::Kind::Undecided;
            out[uj].basic = row >= 0;
            out[uj].fall = row < 0 ? reduced[uj] : 0.0;
            undecided[uj] = 1;
            continue;
        }
        if (row >= 0) {
            // Its search's first step, read on the data, often decides it:
            // no fresh inverse is then needed for it.
            if (piState == 0) piState = multipliersOnData(pi) ? 1 : -1;
            if (piState > 0 && firstStepOnData(j, row, largestColumn, pi, out[uj])) continue;
            out[uj] = EntryPrice{};
        }
        if (row < 0) {
            directionInto(j, dir);
            if (wellConditionedFor(j, dir, largestColumn) && zeroStepRow(dir, xb, basis) < 0) {
                out[uj].kind = EntryPrice::Kind::Enters;
                if (piState == 0) piState = multipliersOnData(pi) ? 1 : -1;
                const std::optional<double> onData = piState > 0 ? fallOnData(j, -1, cost[uj], reduced[uj], &pi) : std::nullopt;
                if (onData) {
                    out[uj].fall = *onData;
                    continue;
                }
                out[uj] = EntryPrice{};
            }
        }
        searched.push_back(j);
    }
    // The search runs on an inverse computed afresh: where one ingredient
    // is nearly a blend of others, the drift of the solve's own inverse
    // misjudged which rows block. It is computed once; each search but the
    // last starts from a copy of it, the last runs on it. The states are
    // the thread's own, kept from solve to solve: assigning over them
    // reuses their memory (a dense inverse taken anew for each search cost
    // more in fresh memory pages than the search itself).
    if (!searched.empty()) {
        thread_local RevisedSimplex fresh;
        thread_local RevisedSimplex copy;
        fresh = *this;
        fresh.refactorise();
        for (std::size_t s = 0; s < searched.size(); ++s) {
            const int j = searched[s];
            const int row = position[static_cast<std::size_t>(j)];
            const double fall = row < 0 ? reduced[static_cast<std::size_t>(j)] : 0.0;
            RevisedSimplex* state = &fresh;
            if (s + 1 < searched.size()) {
                copy = fresh;
                state = &copy;
            }
            EntryPrice& e = out[static_cast<std::size_t>(j)];
            e = state->searchEntryPrice(j, row, fall, largestColumn);
            if (e.kind == EntryPrice::Kind::Undecided) undecided[static_cast<std::size_t>(j)] = 1;
        }
    }
    pivotTrace = trace;
    // What floating arithmetic could not decide, exact arithmetic does.
    if (proveVerdicts && std::find(undecided.begin(), undecided.end(), 1) != undecided.end()) exactEntryPrices(undecided, out);
    return out;
}

std::optional<double> RevisedSimplex::fallOnData(int q, int row, double ownPrice, double fall,
                                                const std::vector<long double>* pi) const {
    long double price = 0.0L;  // the price at which q's reduced cost is 0
    if (row < 0) {
        // q outside the basis: its reduced cost does not depend on its own
        // price, so it is 0 where the price equals the multipliers' value.
        std::vector<long double> own;
        if (!pi) {
            if (!multipliersOnData(own)) return std::nullopt;
            pi = &own;
        }
        long double size = 0.0L;
        price = priceAgainst(*pi, q, size);
    } else {
        // d_q = c_q - sum_i c_B(i) alpha_i is linear in c_B(row).
        const std::vector<long double> alpha = directionOnData(q);
        const std::size_t ur = static_cast<std::size_t>(row);
        if (!(alpha[ur] < -kTol)) return std::nullopt;
        long double rest = cost[static_cast<std::size_t>(q)];
        for (std::size_t i = 0; i < alpha.size(); ++i) {
            if (i != ur) rest -= static_cast<long double>(cb[i]) * alpha[i];
        }
        price = rest / alpha[ur];
    }
    const long double onData = static_cast<long double>(ownPrice) - price;
    // A reading far from the iteration's is not a sharper one of the same
    // price (a direction the refinement could not settle).
    const long double scale = std::max({1.0L, std::fabs(static_cast<long double>(ownPrice)), std::fabs(static_cast<long double>(fall))});
    if (!std::isfinite(static_cast<double>(onData)) || std::fabs(onData - fall) > kSharperReading * scale) return std::nullopt;
    return static_cast<double>(onData);
}

RevisedSimplex::EntryPrice RevisedSimplex::searchEntryPrice(int j, int row, double fall, double largestColumn) {
    EntryPrice e;
    e.basic = row >= 0;
    const std::size_t uj = static_cast<std::size_t>(j);
    const double ownPrice = cost[uj];
    const double basisReading = fall;
    // A degenerate step changes the basis without moving the price; far
    // more of them than there are rows means the steps go round.
    const int cap = 3 * m + 10;
    // Column q comes in at the current price: true when it lifts the
    // ingredient above 0 (the price is found) or the search cannot decide
    // (Undecided); else it takes the row that blocks it at level 0, which it
    // returns in `blocked`.
    const auto enters = [&](int q, int& blocked) {
        direction(q, false);
        if (!wellConditionedFor(q, d_, largestColumn)) {
            e.kind = EntryPrice::Kind::Undecided;
            e.fall = basisReading;
            return true;
        }
        blocked = zeroStepRow(d_, xb, basis);
        if (blocked < 0) {
            // The steps summed so far carry the rounding of every basis on
            // the way; the price where q prices out is taken on the last one.
            const std::optional<double> onData = fallOnData(q, q == j ? -1 : row, ownPrice, fall, nullptr);
            e.kind = onData ? EntryPrice::Kind::Enters : EntryPrice::Kind::Undecided;
            e.fall = onData ? *onData : basisReading;
            return true;
        }
        pivotOn(blocked, q);
        CALC_BRINV();
        CALC_NEW_ABI();
        ++e.steps;
        return false;
    };
    if (row < 0) {
        // Lowered by its reduced cost the column prices at 0; its entry is
        // blocked at 0, so it comes in at level 0 and the mix stays.
        cost[uj] = ownPrice - fall;
        if (enters(j, row)) return e;
    }
    const std::size_t ur = static_cast<std::size_t>(row);
    std::vector<double> entries;
    while (e.steps <= cap) {
        cost[uj] = ownPrice - fall;
        cb[ur] = cost[uj];
        CALC_SPROD();
        // Lowering the price by s moves the reduced cost of non-basic k by
        // s times its entry in the column's row: only negative entries can
        // bring another column to 0. One tiny next to the largest is noise.
        const double noise = rowEntries(row, entries);
        // The row's entries decide the step only on a well-conditioned
        // basis: on one whose inverse reads millions, an entry of -1 drowns
        // in the noise of the largest.
        const bool decisive = static_cast<long double>(largestInverseInRow(row)) * largestColumn <= kIllConditioned;
        int best = -1;
        double step = 0.0;
        for (std::size_t p = 0; p < cands.size() && decisive; ++p) {
            if (!(entries[p] < -noise)) continue;
            const double s = std::max(rcost[p], 0.0) / -entries[p];
            if (best < 0 || s < step - kTol) {  // equal steps: the lowest column number
                best = static_cast<int>(p);
                step = s;
            }
        }
        if (!decisive) break;
        if (best < 0) {
            e.kind = EntryPrice::Kind::HeldAtZero;
            return e;
        }
        fall += step;
        int blocked = -1;
        if (enters(cands[static_cast<std::size_t>(best)], blocked)) return e;
    }
    // Capped, or not decided in floating arithmetic.
    e.kind = EntryPrice::Kind::Undecided;
    e.fall = basisReading;
    return e;
}

}  // namespace tarvo::engine

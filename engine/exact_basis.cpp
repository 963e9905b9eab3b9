// The final basis settled in exact rational arithmetic, where the checks in
// long double cannot decide.
//
// A premix or blend analysed by hand (contents such as 3.3333 or 7.4286,
// fractions of other ingredients rounded to 4 decimals) makes columns that
// are nearly dependent. The basis the iteration ends with can then be one
// whose verdict no floating reading settles: a level of a few
// hundred-thousandths that is a stray share of a cheaper-looking vertex, a
// reduced cost a rounding error away from 0, a row missed by 1e-8 that is
// met exactly at the neighbouring vertex. There the basis is taken over in
// rationals on the problem's own decimal data (each coefficient is the
// decimal the user typed, 3.3333 = 33333/10000, not the binary double that
// holds it), factored there (exact_simplex.h), and the simplex goes on from
// it with Bland's rule, which ends on an optimum without cycling: by dual
// steps when it is priced right but breaks a limit, by primal steps when it
// is feasible but not least-cost. Most final bases need no step at all.
// Shares, multipliers and entry prices are then read on that basis. A
// ration whose checks are decisive never comes here: its results stay
// those of the floating solve, bit for bit.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>

#include <gmpxx.h>

#include "engine/exact_factor.h"
#include "engine/exact_simplex.h"
#include "engine/simplex.h"

namespace tarvo::engine {
namespace {


// Thrown from inside a step of the exact road when the user asked to stop;
// the road's entry points catch it and end the road.
struct StoppedOnRoad {};

// Asks whether to stop (the progress box refreshes there); throws
// StoppedOnRoad when the user asked.
void pollStop(const std::function<bool()>* stopAsked) {
    if (stopAsked && *stopAsked && (*stopAsked)()) throw StoppedOnRoad{};
}

// The decimal a double was read from: the shortest text that reads back to
// the same double, taken exactly.
mpq_class decimalValue(double v) {
    if (v == 0.0 || !std::isfinite(v)) return 0;
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, v);
    // At most 17 significant digits: they fit a 64-bit whole number.
    unsigned long digits = 0;
    int exponent = 0, decimals = 0;
    bool negative = false, point = false;
    for (const char* p = text; p < written.ptr; ++p) {
        const char c = *p;
        if (c == '-') {
            negative = true;
        } else if (c == '.') {
            point = true;
        } else if (c == 'e' || c == 'E') {
            // The text is not terminated: the exponent ends where it does
            // (past it lie whatever digits the buffer held before).
            const char* from = p + 1;
            if (from < written.ptr && *from == '+') ++from;
            std::from_chars(from, written.ptr, exponent);
            break;
        } else {
            digits = digits * 10 + static_cast<unsigned long>(c - '0');
            decimals += point ? 1 : 0;
        }
    }
    const int shift = exponent - decimals;
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(std::abs(shift)));
    const mpz_class whole(digits);
    mpq_class q = shift >= 0 ? mpq_class(whole * power) : mpq_class(whole, power);
    q.canonicalize();
    return negative ? mpq_class(-q) : q;
}

// The double nearest a fraction that need not be in lowest terms (its
// denominator positive): numerator and denominator each as a mantissa and a
// power of two, so that neither overflows however long they are.
double quotient(const mpq_class& v) {
    if (sgn(v) == 0) return 0.0;
    long numeratorExponent = 0, denominatorExponent = 0;
    const double a = mpz_get_d_2exp(&numeratorExponent, v.get_num_mpz_t());
    const double b = mpz_get_d_2exp(&denominatorExponent, v.get_den_mpz_t());
    return std::ldexp(a / b, static_cast<int>(numeratorExponent - denominatorExponent));
}

// A coefficient of a row the driver scaled by a power of two: the decimal of
// the unscaled value (division by a power of two is exact), scaled exactly.
mpq_class scaledDecimal(double v, double scale) {
    if (scale == 1.0) return decimalValue(v);
    return decimalValue(v / scale) * mpq_class(scale);
}

}  // namespace

struct ExactColumn {
    std::vector<std::pair<int, mpq_class>> entries;  // row, entry
};

void RevisedSimplex::exactColumn(int k, ExactColumn& out) const {
    out.entries.clear();
    const auto scaleOf = [&](int i) {
        return static_cast<std::size_t>(i) < rowScales.size() ? rowScales[static_cast<std::size_t>(i)] : 1.0;
    };
    const auto made = [&](int i) -> const MadeRow* {
        const std::size_t ui = static_cast<std::size_t>(i);
        return ui < madeRows.size() && madeRows[ui] ? &*madeRows[ui] : nullptr;
    };
    for (int e = colStart_[static_cast<std::size_t>(k)]; e < colStart_[static_cast<std::size_t>(k) + 1]; ++e) {
        const int i = rowIdx_[static_cast<std::size_t>(e)];
        if (k >= n) {
            out.entries.emplace_back(i, mpq_class(static_cast<double>(columnEntry(e, k))));
        } else if (!made(i)) {
            out.entries.emplace_back(i, scaledDecimal(vals_[static_cast<std::size_t>(e)], scaleOf(i)));
        }
    }
    if (k >= n) return;
    // A made row's entry comes from its decimals, also where the double
    // the row holds came out as 0.
    const std::size_t uk = static_cast<std::size_t>(k);
    for (int i = 0; i < m; ++i) {
        const MadeRow* r = made(i);
        if (!r || uk >= r->numerator.size() || uk >= r->denominator.size()) continue;
        mpq_class v = decimalValue(r->numerator[uk]) - decimalValue(r->denominator[uk]) * decimalValue(r->limit);
        if (sgn(v) == 0) continue;
        v *= mpq_class(scaleOf(i));
        out.entries.emplace_back(i, v);
    }
}

void RevisedSimplex::exactProgram(ExactProgram& lp, const std::vector<char>* wanted) const {
    lp.m = m;
    lp.n = n;
    lp.N = N;
    lp.columns.assign(static_cast<std::size_t>(N), {});
    lp.logicalRow.assign(static_cast<std::size_t>(N), -1);
    lp.logicalSign.assign(static_cast<std::size_t>(N), 0);
    ExactColumn column;
    for (int k = 0; k < N; ++k) {
        if (wanted && !(*wanted)[static_cast<std::size_t>(k)]) continue;
        exactColumn(k, column);
        auto& out = lp.columns[static_cast<std::size_t>(k)];
        out.clear();
        for (auto& [i, v] : column.entries) {
            if (sgn(v) != 0) out.emplace_back(i, std::move(v));
        }
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        if (k >= n && out.size() == 1) {
            lp.logicalRow[static_cast<std::size_t>(k)] = out.front().first;
            lp.logicalSign[static_cast<std::size_t>(k)] = sgn(out.front().second);
        }
    }
    const auto scaleOf = [&](int i) {
        return static_cast<std::size_t>(i) < rowScales.size() ? rowScales[static_cast<std::size_t>(i)] : 1.0;
    };
    lp.rhs.assign(static_cast<std::size_t>(m), 0);
    for (int i = 0; i < m; ++i) lp.rhs[static_cast<std::size_t>(i)] = scaledDecimal(rhs_[static_cast<std::size_t>(i)], scaleOf(i));
    lp.prices.assign(static_cast<std::size_t>(N), 0);
    for (int k = 0; k < n; ++k) lp.prices[static_cast<std::size_t>(k)] = decimalValue(price[static_cast<std::size_t>(k)]);
    lp.artificial.assign(isArtificial_.begin(), isArtificial_.end());
}

namespace {

// The search of entryPrices() for ingredient column j, each step exact,
// from the optimal basis T (copied when the search first pivots); `reduced`
// holds T's reduced costs against the prices as typed.
RevisedSimplex::EntryPrice exactEntryPrice(const ExactSimplex& T, const std::vector<mpq_class>& reduced, int j) {
    using EntryPrice = RevisedSimplex::EntryPrice;
    EntryPrice e;
    const ExactProgram& lp = T.program();
    // Most searches end at their first reading; the progress box is asked
    // before each all the same.
    T.poll();
    int row = T.positionOf(j);
    if (row >= 0 && sgn(T.levels()[static_cast<std::size_t>(row)]) > 0) return e;  // in the mix
    e.basic = row >= 0;
    std::optional<ExactSimplex> copy;
    const ExactSimplex* S = &T;
    std::vector<mpq_class> d;
    const auto pivot = [&](int p, int q) {
        if (!copy) {
            copy = T;
            S = &*copy;
        }
        copy->pivot(p, q, d);
        ++e.steps;
    };
    std::vector<mpq_class> own = lp.prices;
    mpq_class fall = 0;
    e.kind = EntryPrice::Kind::Undecided;
    if (row < 0) {
        fall = reduced[static_cast<std::size_t>(j)];
        e.fall = fall.get_d();  // kept should the search give up
        S->direction(j, d, /*reduce=*/false);
        const int blocked = S->zeroStepPosition(d);
        if (blocked < 0) {
            e.kind = EntryPrice::Kind::Enters;
            return e;
        }
        own[static_cast<std::size_t>(j)] -= fall;
        pivot(blocked, j);
        row = blocked;
    }
    const std::size_t N = static_cast<std::size_t>(lp.N);
    std::vector<mpq_class> rowOfInverse, entries, y, priced;
    std::vector<char> wanted(N), blocking(N);
    while (e.steps <= 3 * lp.m + 10) {
        T.poll();
        // Lowering the price by s moves the reduced cost of non-basic k
        // by s times its entry in the ingredient's row: the row of the
        // inverse times the columns gives those entries, and only the
        // columns with a negative one need their reduced cost.
        std::vector<mpq_class> unit(static_cast<std::size_t>(lp.m));
        unit[static_cast<std::size_t>(row)] = 1;
        S->backward(std::move(unit), rowOfInverse);
        for (std::size_t k = 0; k < N; ++k) wanted[k] = !S->isBasic(static_cast<int>(k)) && !S->artificial(static_cast<int>(k));
        S->products(rowOfInverse, entries, &wanted);
        bool any = false;
        for (std::size_t k = 0; k < N; ++k) {
            blocking[k] = wanted[k] && sgn(entries[k]) < 0;
            any = any || blocking[k];
        }
        if (!any) {
            e.kind = EntryPrice::Kind::HeldAtZero;
            break;
        }
        S->multipliers(own, y);
        S->products(y, priced, &blocking);
        int q = -1;
        mpq_class step, s, dk;
        for (std::size_t k = 0; k < N; ++k) {
            if (!blocking[k]) continue;
            dk = own[k] - priced[k];
            if (sgn(dk) < 0) dk = 0;
            s = dk / -entries[k];
            if (q < 0 || s < step) {
                q = static_cast<int>(k);
                step = s;
            }
        }
        fall += step;
        own[static_cast<std::size_t>(j)] -= step;
        S->direction(q, d, /*reduce=*/false);
        const int blocked = S->zeroStepPosition(d);
        if (blocked < 0) {
            e.kind = EntryPrice::Kind::Enters;
            break;
        }
        pivot(blocked, q);
    }
    if (e.kind == EntryPrice::Kind::Enters) e.fall = fall.get_d();
    return e;
}

}  // namespace

bool RevisedSimplex::needsExactSettling() const {
    const DataPricing kept = dataPricing_;
    dataPricing_ = DataPricing::None;
    const std::size_t mm = static_cast<std::size_t>(m);
    if (mm == 0) return false;
    // Data the iteration read as 0: it solved another ration than the one
    // typed, and no reading of its basis can tell.
    if (dataBeyondReach_) return true;
    // A basis whose condition lets the rounding of the data grow past the
    // checks' tolerances: the largest entry of its inverse times the largest
    // entry of its columns.
    // (The largest of doubles is one of them: taken in double, which the
    // processor does many at a time.)
    double largestEntry = 0.0;
    for (double v : binv_) largestEntry = std::max(largestEntry, std::fabs(v));
    const long double largestInverse = largestEntry;
    long double largestColumn = 0.0L;
    for (std::size_t p = 0; p < mm; ++p) {
        const int k = basis[p];
        for (int e = colStart_[static_cast<std::size_t>(k)]; e < colStart_[static_cast<std::size_t>(k) + 1]; ++e)
            largestColumn = std::max(largestColumn, std::fabs(columnEntry(e, k)));
    }
    if (largestInverse * largestColumn > kIllConditioned) return true;
    // A level so small that its sign, or whether it is 0, is rounding.
    long double largestLevel = 1.0L;
    for (double v : xb) largestLevel = std::max(largestLevel, static_cast<long double>(std::fabs(v)));
    for (double v : xb) {
        if (v != 0.0 && std::fabs(v) <= kUndecided * largestLevel) return true;
    }
    // A row missed by the levels within the checks' reach.
    std::vector<long double> x(xb.begin(), xb.end());
    if (worstRowMiss(x) > kUndecided) return true;
    // A mix that misses a limit as typed, even by levels taken afresh on the
    // data: the floating iteration cannot resolve that row.
    if (!rowsKeptAsTyped(x)) return true;
    // Levels whose misses the basis still weighs up past the results'
    // precision in a share or the cost: the refinement on the data did not
    // settle them (a level within rounding of 0 taken as 0, whose miss
    // large multipliers bring back in the cost).
    if (levelDrift(x).shows(mixCost(x))) return true;
    // A reduced cost on the data within rounding of 0 but not 0: the
    // pricing pass that looked for a column priced out on the data read
    // them on this basis, else they are read here.
    if (kept == DataPricing::NoMultipliers) return true;
    std::vector<int> nearZero;
    if (kept == DataPricing::Kept) {
        nearZero.swap(nearZeroOnData_);
    } else {
        std::vector<long double> pi;
        if (!multipliersOnData(pi)) return true;
        forEachReducedCostOnData(pi, [&](int k, long double d, long double scale) {
            if (withinRoundingOfZero(d, scale)) nearZero.push_back(k);
        });
    }
    // Most such are 0 (twins, limits meeting where several bases are
    // optimal) read with the rounding of long double; their signs are
    // settled on the basis's own exact multipliers, far cheaper than the
    // whole tableau, and only one found below 0 takes the exact road.
    return !nearZero.empty() && !reducedCostsHoldExactly(nearZero);
}

bool RevisedSimplex::reducedCostsHoldExactlyOnRoad(const std::vector<int>& columns) const {
    // pi B = c_B on the basis factored in rationals: a row's own slack,
    // surplus or artificial column in the basis costs 0 and fixes its row's
    // multiplier at 0, and the ingredients in the basis give the rest on the
    // small block of the rows left (exact_factor.h).
    // Only the basis's columns and those checked are read.
    std::vector<char> wanted(static_cast<std::size_t>(N), 0);
    for (int k : basis) wanted[static_cast<std::size_t>(k)] = 1;
    for (int k : columns) wanted[static_cast<std::size_t>(k)] = 1;
    ExactProgram lp;
    exactProgram(lp, &wanted);
    const std::size_t mm = static_cast<std::size_t>(m);
    std::vector<mpq_class> costs(mm), pi;
    for (std::size_t p = 0; p < mm; ++p) costs[p] = lp.prices[static_cast<std::size_t>(basis[p])];
    // The multipliers alone are wanted: solved once, the basis not factored.
    ExactFactor factor;
    if (!factor.solveTransposedOnce(lp, basis, costs, pi, [this] { pollStop(&stopAsked); })) return false;  // singular on the data
    for (int k : columns) {
        if (sgn(lp.prices[static_cast<std::size_t>(k)] - lp.dot(pi, k)) < 0) return false;
    }
    return true;
}

bool RevisedSimplex::exactVerdict(ExactSimplex& S, bool& feasible, bool& unboundedEnd) const {
    pollStop(&stopAsked);
    S.pivotBound = exactPivotBound;
    const ExactProgram& lp = S.program();
    const int cols = N;
    std::vector<mpq_class> reduced;
    // The final basis taken over. Should it be singular on the decimal
    // data (an ingredient that is an exact blend of others in the basis),
    // each column that depends on the others gives its place to a row's
    // logical column; where even that fails the steps start from the
    // rows' own columns.
    if (!S.setWholeBasis(basis)) S.setStartingBasis();
    std::vector<mpq_class> phase1(static_cast<std::size_t>(cols));
    for (int k = 0; k < cols; ++k) phase1[static_cast<std::size_t>(k)] = isArtificial_[static_cast<std::size_t>(k)] ? 1 : 0;
    const auto anyNegative = [&] {
        for (const mpq_class& v : S.levels()) {
            if (sgn(v) < 0) return true;
        }
        return false;
    };
    const auto artificialAbove0 = [&] {
        for (int i = 0; i < m; ++i) {
            if (S.artificial(S.basis()[static_cast<std::size_t>(i)]) && sgn(S.levels()[static_cast<std::size_t>(i)]) > 0) return true;
        }
        return false;
    };
    // A basis priced right that breaks a limit goes on by dual steps; one
    // that is neither, or whose dual steps find no mix meets the limits,
    // starts again from the rows' own columns (every level there is a
    // right-hand side, at or above 0), where phase 1 gives the verdict.
    if (anyNegative()) {
        S.reducedCosts(lp.prices, reduced);
        bool dualFeasible = true;
        for (int k = 0; k < cols && dualFeasible; ++k) {
            if (!S.isBasic(k) && !S.artificial(k)) dualFeasible = sgn(reduced[static_cast<std::size_t>(k)]) >= 0;
        }
        bool infeasible = false;
        if (!(dualFeasible && S.dual(lp.prices, infeasible))) S.setStartingBasis();
    }
    feasible = true;
    if (artificialAbove0()) {
        if (S.primal(phase1, /*holdArtificials=*/false) != ExactSimplex::End::Optimal) return false;
        feasible = !artificialAbove0();
    }
    unboundedEnd = false;
    if (!feasible) return true;
    const ExactSimplex::End end = S.primal(lp.prices, /*holdArtificials=*/true);
    unboundedEnd = end == ExactSimplex::End::Unbounded;
    return end != ExactSimplex::End::GaveUp;
}

bool RevisedSimplex::settleExactlyOnRoad() {
    const int cols = N;
    ExactProgram lp;
    exactProgram(lp);
    ExactSimplex S(lp, [this] { pollStop(&stopAsked); });
    bool feasible = false, unboundedEnd = false;
    if (!exactVerdict(S, feasible, unboundedEnd)) return false;
    const bool optimal = feasible && !unboundedEnd;
    const std::vector<mpq_class>& prices = lp.prices;
    std::vector<mpq_class> phase1(static_cast<std::size_t>(cols));
    for (int k = 0; k < cols; ++k) phase1[static_cast<std::size_t>(k)] = isArtificial_[static_cast<std::size_t>(k)] ? 1 : 0;

    // An ingredient basic at level 0 leaves by one dual step on its row, as
    // after a floating solve: its level being 0 every level stays, the
    // entering column keeps every reduced cost's sign (the smallest ratio
    // of reduced cost to its negative entry; among equal ones a surplus or
    // slack column before an ingredient, then the lowest number), and the
    // multipliers are those of a basis that holds no column at 0 it need
    // not (on a nearly dependent basis a blend held at 0 gives multipliers
    // of millions).
    std::vector<mpq_class> rowOfInverse, entries, reduced, d, pi;
    std::vector<char> wanted(static_cast<std::size_t>(cols));
    if (optimal) {
        for (int r = 0; r < m; ++r) {
            if (S.basis()[static_cast<std::size_t>(r)] >= n || sgn(S.levels()[static_cast<std::size_t>(r)]) != 0) continue;
            std::vector<mpq_class> unit(static_cast<std::size_t>(m));
            unit[static_cast<std::size_t>(r)] = 1;
            S.backward(std::move(unit), rowOfInverse);
            for (int k = 0; k < cols; ++k) wanted[static_cast<std::size_t>(k)] = !S.isBasic(k) && !S.artificial(k);
            S.products(rowOfInverse, entries, &wanted);
            // Only the columns with a negative entry in the row can enter:
            // their reduced costs alone are taken.
            bool any = false;
            for (int k = 0; k < cols; ++k) {
                const std::size_t uk = static_cast<std::size_t>(k);
                wanted[uk] = wanted[uk] && sgn(entries[uk]) < 0;
                any = any || wanted[uk];
            }
            if (!any) continue;
            S.multipliers(prices, pi);
            S.products(pi, reduced, &wanted);
            int q = -1;
            mpq_class best, ratio;
            for (int k = 0; k < cols; ++k) {
                const std::size_t uk = static_cast<std::size_t>(k);
                if (!wanted[uk]) continue;
                reduced[uk] = prices[uk] - reduced[uk];
                ratio = reduced[uk] / -entries[uk];
                if (q < 0 || ratio < best || (ratio == best && q < n && k >= n)) {
                    q = k;
                    best = ratio;
                }
            }
            if (q < 0) continue;
            S.direction(q, d);
            S.pivot(r, q, d);
        }
    }

    // The basis, its levels and multipliers taken back, read off a factor
    // without etas (the inverse's columns and the entry prices' directions
    // are then read without reducing their fractions).
    S.refresh();
    const std::size_t mm = static_cast<std::size_t>(m);
    std::fill(isBasic_.begin(), isBasic_.end(), 0);
    basisHash_ = 0;
    for (std::size_t p = 0; p < mm; ++p) {
        basis[p] = S.basis()[p];
        isBasic_[static_cast<std::size_t>(basis[p])] = 1;
        basisHash_ ^= columnKey_[static_cast<std::size_t>(basis[p])];
        xb[p] = S.levels()[p].get_d();
    }
    if (lphase1 && feasible) {
        lphase1 = false;
        cost = price;
        SETARTIAITOZERO();
    }
    const std::vector<mpq_class>& c = feasible ? prices : phase1;
    for (std::size_t p = 0; p < mm; ++p) cb[p] = c[static_cast<std::size_t>(basis[p])].get_d();
    // Column i of the inverse is the direction of row i's unit column.
    for (std::size_t i = 0; i < mm; ++i) {
        S.unitDirection(static_cast<int>(i), d, /*reduce=*/false);
        for (std::size_t p = 0; p < mm; ++p) binv_[i * mm + p] = quotient(d[p]);
    }
    S.multipliers(c, pi);
    for (std::size_t i = 0; i < mm; ++i) dual[i] = -pi[i].get_d();
    S.reducedCosts(c, reduced);
    cands.clear();
    rcost.clear();
    for (int k = 0; k < cols; ++k) {
        if (isBasic_[static_cast<std::size_t>(k)] || isArtificial_[static_cast<std::size_t>(k)]) continue;
        cands.push_back(k);
        rcost.push_back(reduced[static_cast<std::size_t>(k)].get_d());
    }
    dualsValid_ = false;
    lfirst = false;
    stalled_ = false;
    unproven = false;
    unbounded = feasible && unboundedEnd;
    lopti = optimal;
    ++exactSettlements;
    exactEntries_.clear();
    if (!lopti) return true;

    // Entry prices on the exact optimum (c is the prices there: the reduced
    // costs are those taken above).
    exactEntries_.resize(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) exactEntries_[static_cast<std::size_t>(j)] = exactEntryPrice(S, reduced, j);
    return true;
}

bool RevisedSimplex::exactEntryPricesOnRoad(const std::vector<char>& which, std::vector<EntryPrice>& out) const {
    ExactProgram lp;
    exactProgram(lp);
    ExactSimplex S(lp, [this] { pollStop(&stopAsked); });
    bool feasible = false, unboundedEnd = false;
    if (!exactVerdict(S, feasible, unboundedEnd) || !feasible || unboundedEnd) return false;
    std::vector<mpq_class> reduced;
    S.reducedCosts(lp.prices, reduced);
    for (int j = 0; j < n; ++j) {
        if (!which[static_cast<std::size_t>(j)]) continue;
        ++exactEntrySearches;
        EntryPrice e = exactEntryPrice(S, reduced, j);
        // In the exact optimum's mix, though the floating one ended at
        // another optimum without it: any lower price makes every optimum
        // take it, so it enters at its own price.
        if (e.kind == EntryPrice::Kind::InMix) e.kind = EntryPrice::Kind::Enters;
        e.basic = out[static_cast<std::size_t>(j)].basic;
        out[static_cast<std::size_t>(j)] = e;
    }
    return true;
}

// The entry points of the exact road: a Stop asked for inside ends it.
bool RevisedSimplex::settleExactly() {
    if (stopped_) return false;
    try {
        return settleExactlyOnRoad();
    } catch (const StoppedOnRoad&) {
        stopped_ = true;
        return false;
    }
}

bool RevisedSimplex::reducedCostsHoldExactly(const std::vector<int>& columns) const {
    if (stopped_) return false;
    try {
        return reducedCostsHoldExactlyOnRoad(columns);
    } catch (const StoppedOnRoad&) {
        stopped_ = true;
        return false;
    }
}

bool RevisedSimplex::exactEntryPrices(const std::vector<char>& which, std::vector<EntryPrice>& out) const {
    if (stopped_) return false;
    try {
        return exactEntryPricesOnRoad(which, out);
    } catch (const StoppedOnRoad&) {
        stopped_ = true;
        return false;
    }
}

}  // namespace tarvo::engine

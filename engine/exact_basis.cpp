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
// holds it) and the simplex goes on from it with Bland's rule, which ends on
// an optimum without cycling: by dual steps when it is priced right but
// breaks a limit, by primal steps when it is feasible but not least-cost.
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

void RevisedSimplex::exactProgram(ExactProgram& lp) const {
    lp.m = m;
    lp.n = n;
    lp.N = N;
    lp.columns.assign(static_cast<std::size_t>(N), {});
    lp.logicalRow.assign(static_cast<std::size_t>(N), -1);
    lp.logicalSign.assign(static_cast<std::size_t>(N), 0);
    ExactColumn column;
    for (int k = 0; k < N; ++k) {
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

// A dense tableau B^-1 [A | b] over every column of the standard form, with
// the prices it is read against and the verdict it reached.
struct ExactTableau {
    int m = 0, N = 0;
    std::vector<mpq_class> t;  // row i at i * (N + 1); the last entry is the level
    std::vector<mpq_class> prices;  // the ingredients' prices as typed, 0 for the logical columns
    bool feasible = true;
    enum class End { Optimal, Unbounded, GaveUp };
    End end = End::Optimal;
    std::vector<int> basis;    // the basic column of each row
    std::vector<char> basic;
    std::vector<char> artificial;
    // The solve's question whether to stop, asked between the rows of a
    // pivot (one pivot of a large tableau takes a good part of a second).
    const std::function<bool()>* stopAsked = nullptr;
    void poll() const { pollStop(stopAsked); }

    mpq_class& at(int i, int k) { return t[static_cast<std::size_t>(i) * static_cast<std::size_t>(N + 1) + static_cast<std::size_t>(k)]; }
    const mpq_class& at(int i, int k) const {
        return t[static_cast<std::size_t>(i) * static_cast<std::size_t>(N + 1) + static_cast<std::size_t>(k)];
    }
    const mpq_class& level(int i) const { return at(i, N); }

    void pivot(int r, int q) {
        const mpq_class p = at(r, q);
        std::vector<int> nz;
        for (int k = 0; k <= N; ++k) {
            if (sgn(at(r, k)) == 0) continue;
            at(r, k) /= p;
            nz.push_back(k);
        }
        // One product at a time into memory kept across the row (a
        // temporary for each would be allocated and freed every time).
        mpq_class f, t;
        for (int i = 0; i < m; ++i) {
            if (i == r || sgn(at(i, q)) == 0) continue;
            poll();
            f = at(i, q);
            for (int k : nz) {
                mpq_mul(t.get_mpq_t(), f.get_mpq_t(), at(r, k).get_mpq_t());
                at(i, k) -= t;
            }
        }
        if (basis[static_cast<std::size_t>(r)] >= 0) basic[static_cast<std::size_t>(basis[static_cast<std::size_t>(r)])] = 0;
        basis[static_cast<std::size_t>(r)] = q;
        basic[static_cast<std::size_t>(q)] = 1;
    }

    mpq_class reducedCost(const std::vector<mpq_class>& c, int k) const {
        mpq_class d = c[static_cast<std::size_t>(k)];
        mpq_class t;
        for (int i = 0; i < m; ++i) {
            const mpq_class& cb = c[static_cast<std::size_t>(basis[static_cast<std::size_t>(i)])];
            if (sgn(at(i, k)) == 0 || sgn(cb) == 0) continue;
            mpq_mul(t.get_mpq_t(), cb.get_mpq_t(), at(i, k).get_mpq_t());
            d -= t;
        }
        return d;
    }

    // Rows that block column q at a step of 0: a positive entry against a
    // level of 0, or an artificial at 0 (it may not leave 0 either way).
    // The one whose basic column has the lowest number; -1 when none.
    int zeroStepRow(int q) const {
        int row = -1;
        for (int i = 0; i < m; ++i) {
            const int b = basis[static_cast<std::size_t>(i)];
            const int s = sgn(at(i, q));
            const bool blocks = sgn(level(i)) == 0 && (s > 0 || (s != 0 && artificial[static_cast<std::size_t>(b)]));
            if (blocks && (row < 0 || b < basis[static_cast<std::size_t>(row)])) row = i;
        }
        return row;
    }

    // Primal simplex under Bland's rule from a feasible basis; an artificial
    // outside the basis never comes back. With holdArtificials (phase 2) one
    // inside it at 0 stays at 0; else (phase 1) it is a column like any.
    End primal(const std::vector<mpq_class>& c, bool holdArtificials) {
        for (int step = 0; step < RevisedSimplex::exactPivotBound; ++step) {
            int q = -1;
            for (int k = 0; k < N && q < 0; ++k) {
                if (!basic[static_cast<std::size_t>(k)] && !artificial[static_cast<std::size_t>(k)] && sgn(reducedCost(c, k)) < 0) q = k;
            }
            if (q < 0) return End::Optimal;
            int r = -1;
            mpq_class best;
            for (int i = 0; i < m; ++i) {
                const int b = basis[static_cast<std::size_t>(i)];
                const int s = sgn(at(i, q));
                mpq_class ratio;
                if (holdArtificials && artificial[static_cast<std::size_t>(b)] && s != 0 && sgn(level(i)) == 0) {
                    ratio = 0;
                } else if (s > 0) {
                    ratio = level(i) / at(i, q);
                } else {
                    continue;
                }
                if (r < 0 || ratio < best || (ratio == best && b < basis[static_cast<std::size_t>(r)])) {
                    r = i;
                    best = ratio;
                }
            }
            if (r < 0) return End::Unbounded;
            pivot(r, q);
        }
        return End::GaveUp;
    }

    // Dual simplex under the same rule from a basis every reduced cost of
    // which is at or above 0: false when a row cannot be met (no mix meets
    // the limits) or the steps gave up.
    bool dual(const std::vector<mpq_class>& c, bool& infeasible) {
        infeasible = false;
        for (int step = 0; step < RevisedSimplex::exactPivotBound; ++step) {
            int r = -1;
            for (int i = 0; i < m; ++i) {
                if (sgn(level(i)) < 0 && (r < 0 || basis[static_cast<std::size_t>(i)] < basis[static_cast<std::size_t>(r)])) r = i;
            }
            if (r < 0) return true;
            int q = -1;
            mpq_class best;
            for (int k = 0; k < N; ++k) {
                if (basic[static_cast<std::size_t>(k)] || artificial[static_cast<std::size_t>(k)] || sgn(at(r, k)) >= 0) continue;
                const mpq_class ratio = reducedCost(c, k) / -at(r, k);
                if (q < 0 || ratio < best) {
                    q = k;
                    best = ratio;
                }
            }
            if (q < 0) {
                infeasible = true;
                return false;
            }
            pivot(r, q);
        }
        return false;
    }

    // Pivots `columns` in, in turn, each on the first row not yet used (and
    // marked in `used`) where its entry is not 0, as pivot() one by one
    // would, to the same tableau; a column with no such row is passed by.
    // The rows used before are their own logical columns' rows, left
    // unchanged by every pivot but their own. The pivots are fraction-free
    // (Bareiss's elimination in whole numbers over the rows not yet used,
    // each entry a minor of them), and a used row takes its share of the
    // pivot rows once at the end: pivot() after pivot() kept every entry of
    // the tableau in lowest terms at every step, and the greatest common
    // divisors of numbers hundreds of digits long took seconds.
    void pivotFractionFree(const std::vector<int>& columns, std::vector<char>& used) {
        const std::size_t width = static_cast<std::size_t>(N) + 1;
        std::vector<int> open;  // the rows not yet used, in order
        for (int i = 0; i < m; ++i) {
            if (!used[static_cast<std::size_t>(i)]) open.push_back(i);
        }
        // The open rows in whole numbers: each times its entries' common
        // denominator (`scale`).
        std::vector<std::vector<mpz_class>> whole(open.size(), std::vector<mpz_class>(width));
        std::vector<mpz_class> scale(open.size(), 1);
        for (std::size_t u = 0; u < open.size(); ++u) {
            for (std::size_t j = 0; j < width; ++j) {
                const mpq_class& v = at(open[u], static_cast<int>(j));
                if (sgn(v) != 0) mpz_lcm(scale[u].get_mpz_t(), scale[u].get_mpz_t(), v.get_den_mpz_t());
            }
            for (std::size_t j = 0; j < width; ++j) {
                const mpq_class& v = at(open[u], static_cast<int>(j));
                if (sgn(v) != 0) whole[u][j] = v.get_num() * (scale[u] / v.get_den());
            }
        }
        std::vector<std::pair<std::size_t, int>> pivots;  // (open row, column)
        std::vector<char> pivoted(open.size(), 0);
        mpz_class previous = 1, t;
        for (int k : columns) {
            const std::size_t uk = static_cast<std::size_t>(k);
            std::size_t r = open.size();
            for (std::size_t u = 0; u < open.size() && r == open.size(); ++u) {
                if (!pivoted[u] && sgn(whole[u][uk]) != 0) r = u;
            }
            if (r == open.size()) continue;
            const mpz_class pivotEntry = whole[r][uk];
            const std::vector<mpz_class>& row = whole[r];
            for (std::size_t u = 0; u < open.size(); ++u) {
                if (u == r) continue;
                poll();
                std::vector<mpz_class>& x = whole[u];
                const mpz_class f = x[uk];
                for (std::size_t j = 0; j < width; ++j) {
                    const bool keep = sgn(x[j]) != 0;
                    const bool take = sgn(f) != 0 && sgn(row[j]) != 0;
                    if (!keep && !take) continue;
                    mpz_mul(t.get_mpz_t(), pivotEntry.get_mpz_t(), x[j].get_mpz_t());
                    if (take) mpz_submul(t.get_mpz_t(), f.get_mpz_t(), row[j].get_mpz_t());
                    mpz_divexact(x[j].get_mpz_t(), t.get_mpz_t(), previous.get_mpz_t());
                }
            }
            previous = pivotEntry;
            pivoted[r] = 1;
            pivots.emplace_back(r, k);
        }
        if (pivots.empty()) return;
        // The used rows less their entries in the pivot columns times the
        // pivot rows (the pivot rows hold `previous` in their own pivot
        // column and 0 in the others').
        std::vector<mpz_class> sum(width);
        mpz_class rowScale, factor;
        for (int i = 0; i < m; ++i) {
            if (!used[static_cast<std::size_t>(i)]) continue;
            bool meets = false;
            for (const auto& [u, k] : pivots) meets = meets || sgn(at(i, k)) != 0;
            if (!meets) continue;
            rowScale = 1;
            for (std::size_t j = 0; j < width; ++j) {
                const mpq_class& v = at(i, static_cast<int>(j));
                if (sgn(v) != 0) mpz_lcm(rowScale.get_mpz_t(), rowScale.get_mpz_t(), v.get_den_mpz_t());
            }
            for (std::size_t j = 0; j < width; ++j) {
                const mpq_class& v = at(i, static_cast<int>(j));
                sum[j] = 0;
                if (sgn(v) != 0) sum[j] = v.get_num() * (rowScale / v.get_den()) * previous;
            }
            for (const auto& [u, k] : pivots) {
                const mpq_class& v = at(i, k);
                if (sgn(v) == 0) continue;
                factor = v.get_num() * (rowScale / v.get_den());
                const std::vector<mpz_class>& row = whole[u];
                for (std::size_t j = 0; j < width; ++j) {
                    if (sgn(row[j]) != 0) mpz_submul(sum[j].get_mpz_t(), factor.get_mpz_t(), row[j].get_mpz_t());
                }
            }
            const mpz_class denominator = rowScale * previous;
            for (std::size_t j = 0; j < width; ++j) setFraction(at(i, static_cast<int>(j)), sum[j], denominator);
        }
        // The open rows back in fractions: a pivot row over its pivot entry,
        // the others over the last pivot and their own scale.
        for (std::size_t u = 0; u < open.size(); ++u) {
            const mpz_class denominator = pivoted[u] ? previous : mpz_class(previous * scale[u]);
            for (std::size_t j = 0; j < width; ++j) setFraction(at(open[u], static_cast<int>(j)), whole[u][j], denominator);
        }
        for (const auto& [u, k] : pivots) {
            const int r = open[u];
            used[static_cast<std::size_t>(r)] = 1;
            if (basis[static_cast<std::size_t>(r)] >= 0) basic[static_cast<std::size_t>(basis[static_cast<std::size_t>(r)])] = 0;
            basis[static_cast<std::size_t>(r)] = k;
            basic[static_cast<std::size_t>(k)] = 1;
        }
    }

    int rowOf(int k) const {
        for (int i = 0; i < m; ++i) {
            if (basis[static_cast<std::size_t>(i)] == k) return i;
        }
        return -1;
    }
};

namespace {

// The search of entryPrices() for ingredient column j, each step exact, on
// the optimal tableau T, copied when the search first pivots.
RevisedSimplex::EntryPrice exactEntryPrice(const ExactTableau& T, int j) {
    using EntryPrice = RevisedSimplex::EntryPrice;
    EntryPrice e;
    int row = T.rowOf(j);
    if (row >= 0 && sgn(T.level(row)) > 0) return e;  // in the mix
    e.basic = row >= 0;
    std::optional<ExactTableau> copy;
    const ExactTableau* S = &T;
    const auto pivot = [&](int r, int q) {
        if (!copy) {
            copy = T;
            S = &*copy;
        }
        copy->pivot(r, q);
        ++e.steps;
    };
    std::vector<mpq_class> own = T.prices;
    mpq_class fall = 0;
    e.kind = EntryPrice::Kind::Undecided;
    if (row < 0) {
        fall = S->reducedCost(own, j);
        e.fall = fall.get_d();  // kept should the search give up
        const int blocked = S->zeroStepRow(j);
        if (blocked < 0) {
            e.kind = EntryPrice::Kind::Enters;
            return e;
        }
        own[static_cast<std::size_t>(j)] -= fall;
        pivot(blocked, j);
        row = blocked;
    }
    while (e.steps <= 3 * T.m + 10) {
        T.poll();
        // Lowering the price by s moves the reduced cost of non-basic k
        // by s times its entry in the ingredient's row.
        int q = -1;
        mpq_class step;
        for (int k = 0; k < S->N; ++k) {
            if (S->basic[static_cast<std::size_t>(k)] || S->artificial[static_cast<std::size_t>(k)] || sgn(S->at(row, k)) >= 0) continue;
            mpq_class d = S->reducedCost(own, k);
            if (sgn(d) < 0) d = 0;
            const mpq_class s = d / -S->at(row, k);
            if (q < 0 || s < step) {
                q = k;
                step = s;
            }
        }
        if (q < 0) {
            e.kind = EntryPrice::Kind::HeldAtZero;
            break;
        }
        fall += step;
        own[static_cast<std::size_t>(j)] -= step;
        const int blocked = S->zeroStepRow(q);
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
    ExactProgram lp;
    exactProgram(lp);
    ExactFactor factor;
    if (!factor.factor(lp, basis, [this] { pollStop(&stopAsked); })) return false;  // singular on the data
    const std::size_t mm = static_cast<std::size_t>(m);
    std::vector<mpq_class> costs(mm), pi;
    for (std::size_t p = 0; p < mm; ++p) costs[p] = lp.prices[static_cast<std::size_t>(basis[p])];
    factor.solveTransposed(costs, pi);
    for (int k : columns) {
        if (sgn(lp.prices[static_cast<std::size_t>(k)] - lp.dot(pi, k)) < 0) return false;
    }
    return true;
}

bool RevisedSimplex::exactVerdict(ExactTableau& T) const {
    pollStop(&stopAsked);
    const int cols = N;
    T.m = m;
    T.N = cols;
    T.basis.assign(static_cast<std::size_t>(m), -1);
    T.basic.assign(static_cast<std::size_t>(cols), 0);
    T.artificial.assign(isArtificial_.begin(), isArtificial_.end());
    T.stopAsked = &stopAsked;
    const auto scaleOf = [&](int i) {
        return static_cast<std::size_t>(i) < rowScales.size() ? rowScales[static_cast<std::size_t>(i)] : 1.0;
    };
    // The columns on the decimal data: an ingredient's contents as typed,
    // the surplus, slack and artificial columns as the units they are.
    std::vector<mpq_class> data(static_cast<std::size_t>(m) * static_cast<std::size_t>(cols + 1));
    const auto cell = [&](int i, int k) -> mpq_class& {
        return data[static_cast<std::size_t>(i) * static_cast<std::size_t>(cols + 1) + static_cast<std::size_t>(k)];
    };
    ExactColumn column;
    for (int k = 0; k < cols; ++k) {
        exactColumn(k, column);
        for (const auto& [i, v] : column.entries) cell(i, k) = v;
    }
    for (int i = 0; i < m; ++i) cell(i, cols) = scaledDecimal(rhs_[static_cast<std::size_t>(i)], scaleOf(i));
    T.prices.assign(static_cast<std::size_t>(cols), 0);
    for (int k = 0; k < n; ++k) T.prices[static_cast<std::size_t>(k)] = decimalValue(price[static_cast<std::size_t>(k)]);
    const std::vector<mpq_class>& prices = T.prices;

    // The final basis taken over: each basis column pivoted in on a row not
    // yet used; a column that depends on those before it gives its place
    // to a logical column of a row left over. The surplus, slack and
    // artificial columns come first: each is its own row's unit column
    // there and changes no other row, so that only the ingredients' pivots
    // eliminate, which they do in whole numbers over the rows left.
    T.t = data;
    std::vector<char> rowUsed(static_cast<std::size_t>(m), 0);
    std::vector<int> ingredients;
    for (int p = 0; p < m; ++p) {
        const int k = basis[static_cast<std::size_t>(p)];
        if (k < n) {
            ingredients.push_back(k);
            continue;
        }
        int r = -1;
        for (int i = 0; i < m && r < 0; ++i) {
            if (!rowUsed[static_cast<std::size_t>(i)] && sgn(T.at(i, k)) != 0) r = i;
        }
        if (r < 0) continue;
        T.pivot(r, k);
        rowUsed[static_cast<std::size_t>(r)] = 1;
    }
    T.pivotFractionFree(ingredients, rowUsed);
    for (int i = 0; i < m; ++i) {
        if (rowUsed[static_cast<std::size_t>(i)]) continue;
        int q = -1;
        for (int k = cols - m; k < cols && q < 0; ++k) {
            if (!T.basic[static_cast<std::size_t>(k)] && sgn(T.at(i, k)) != 0) q = k;
        }
        for (int k = 0; k < cols && q < 0; ++k) {
            if (!T.basic[static_cast<std::size_t>(k)] && sgn(T.at(i, k)) != 0) q = k;
        }
        if (q < 0) return false;  // cannot happen: the logical columns span every row
        T.pivot(i, q);
        rowUsed[static_cast<std::size_t>(i)] = 1;
    }

    std::vector<mpq_class> phase1(static_cast<std::size_t>(cols));
    for (int k = 0; k < cols; ++k) phase1[static_cast<std::size_t>(k)] = isArtificial_[static_cast<std::size_t>(k)] ? 1 : 0;
    const auto anyNegative = [&] {
        for (int i = 0; i < m; ++i) {
            if (sgn(T.level(i)) < 0) return true;
        }
        return false;
    };
    const auto artificialAbove0 = [&] {
        for (int i = 0; i < m; ++i) {
            if (T.artificial[static_cast<std::size_t>(T.basis[static_cast<std::size_t>(i)])] && sgn(T.level(i)) > 0) return true;
        }
        return false;
    };
    // A basis priced right that breaks a limit goes on by dual steps; one
    // that is neither, or whose dual steps find no mix meets the limits,
    // starts again from the rows' own columns (every level there is a
    // right-hand side, at or above 0), where phase 1 gives the verdict.
    if (anyNegative()) {
        bool dualFeasible = true;
        for (int k = 0; k < cols && dualFeasible; ++k) {
            if (!T.basic[static_cast<std::size_t>(k)] && !T.artificial[static_cast<std::size_t>(k)])
                dualFeasible = sgn(T.reducedCost(prices, k)) >= 0;
        }
        bool infeasible = false;
        if (!(dualFeasible && T.dual(prices, infeasible))) {
            T.t = data;
            std::fill(T.basic.begin(), T.basic.end(), 0);
            for (int i = 0; i < m; ++i) {
                T.basis[static_cast<std::size_t>(i)] = cols - m + i;
                T.basic[static_cast<std::size_t>(cols - m + i)] = 1;
            }
        }
    }
    T.feasible = true;
    if (artificialAbove0()) {
        if (T.primal(phase1, /*holdArtificials=*/false) != ExactTableau::End::Optimal) return false;
        T.feasible = !artificialAbove0();
    }
    T.end = ExactTableau::End::Optimal;
    if (T.feasible) T.end = T.primal(prices, /*holdArtificials=*/true);
    return T.end != ExactTableau::End::GaveUp;
}

bool RevisedSimplex::settleExactlyOnRoad() {
    const int cols = N;
    ExactTableau T;
    if (!exactVerdict(T)) return false;
    const bool feasible = T.feasible;
    const ExactTableau::End end = T.end;
    const std::vector<mpq_class>& prices = T.prices;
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
    if (feasible && end == ExactTableau::End::Optimal) {
        for (int r = 0; r < m; ++r) {
            if (T.basis[static_cast<std::size_t>(r)] >= n || sgn(T.level(r)) != 0) continue;
            int q = -1;
            mpq_class best;
            for (int k = 0; k < cols; ++k) {
                if (T.basic[static_cast<std::size_t>(k)] || T.artificial[static_cast<std::size_t>(k)] || sgn(T.at(r, k)) >= 0) continue;
                const mpq_class ratio = T.reducedCost(prices, k) / -T.at(r, k);
                if (q < 0 || ratio < best || (ratio == best && q < n && k >= n)) {
                    q = k;
                    best = ratio;
                }
            }
            if (q >= 0) T.pivot(r, q);
        }
    }

    // The basis, its levels and multipliers taken back.
    const std::size_t mm = static_cast<std::size_t>(m);
    std::fill(isBasic_.begin(), isBasic_.end(), 0);
    basisHash_ = 0;
    for (std::size_t p = 0; p < mm; ++p) {
        basis[p] = T.basis[p];
        isBasic_[static_cast<std::size_t>(basis[p])] = 1;
        basisHash_ ^= columnKey_[static_cast<std::size_t>(basis[p])];
        xb[p] = T.level(static_cast<int>(p)).get_d();
    }
    if (lphase1 && feasible) {
        lphase1 = false;
        cost = price;
        SETARTIAITOZERO();
    }
    const std::vector<mpq_class>& c = feasible ? prices : phase1;
    for (std::size_t p = 0; p < mm; ++p) {
        cb[p] = c[static_cast<std::size_t>(basis[p])].get_d();
        // Column i of the inverse is the tableau's column of row i's
        // logical column (the unit column of that row).
        for (std::size_t i = 0; i < mm; ++i) binv_[i * mm + p] = T.at(static_cast<int>(p), cols - m + static_cast<int>(i)).get_d();
    }
    for (std::size_t i = 0; i < mm; ++i) {
        mpq_class pi = 0;
        for (std::size_t p = 0; p < mm; ++p) pi += c[static_cast<std::size_t>(basis[p])] * T.at(static_cast<int>(p), cols - m + static_cast<int>(i));
        dual[i] = -pi.get_d();
    }
    cands.clear();
    rcost.clear();
    for (int k = 0; k < cols; ++k) {
        if (isBasic_[static_cast<std::size_t>(k)] || isArtificial_[static_cast<std::size_t>(k)]) continue;
        cands.push_back(k);
        rcost.push_back(T.reducedCost(c, k).get_d());
    }
    dualsValid_ = false;
    lfirst = false;
    stalled_ = false;
    unproven = false;
    unbounded = feasible && end == ExactTableau::End::Unbounded;
    lopti = feasible && end == ExactTableau::End::Optimal;
    ++exactSettlements;
    exactEntries_.clear();
    if (!lopti) return true;

    // Entry prices on the exact optimum.
    exactEntries_.resize(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) exactEntries_[static_cast<std::size_t>(j)] = exactEntryPrice(T, j);
    return true;
}

bool RevisedSimplex::exactEntryPricesOnRoad(const std::vector<char>& which, std::vector<EntryPrice>& out) const {
    ExactTableau T;
    if (!exactVerdict(T) || !T.feasible || T.end != ExactTableau::End::Optimal) return false;
    for (int j = 0; j < n; ++j) {
        if (!which[static_cast<std::size_t>(j)]) continue;
        EntryPrice e = exactEntryPrice(T, j);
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

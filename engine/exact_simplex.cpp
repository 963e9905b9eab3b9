// The simplex method in exact rational arithmetic on a basis factor (see
// exact_simplex.h).
#include "engine/exact_simplex.h"

#include <cmath>
#include <utility>

namespace tarvo::engine {
namespace {

// Etas the factor carries before the basis is factored afresh: each solve
// runs through all of them, in fractions reduced at every product, and
// their entries grow with the pivots since the factor, where a fresh
// factor's are minors of the basis alone. (On the bench's rations 6 to 10
// took the least time; 24 took twice as long from a basis far from the
// optimum, 1 three times.)
constexpr std::size_t kEtasPerFactor = 8;

// A row of multipliers (one per row of the program) over its common
// denominator, to be multiplied with columns kept the same way.
struct WholeRow {
    std::vector<mpz_class> values;
    mpz_class denominator = 1;
    explicit WholeRow(const std::vector<mpq_class>& y) : denominator(overCommonDenominator(y, values)) {}
};

}  // namespace

ExactSimplex::ExactSimplex(const ExactProgram& lp, std::function<void()> poll) : lp_(&lp), poll_(std::move(poll)) {
    auto shared = std::make_shared<Shared>();
    shared->whole.resize(static_cast<std::size_t>(lp.N));
    shared->denominator.assign(static_cast<std::size_t>(lp.N), 1);
    for (std::size_t k = 0; k < static_cast<std::size_t>(lp.N); ++k) {
        mpz_class& common = shared->denominator[k];
        for (const auto& [i, v] : lp.columns[k]) mpz_lcm(common.get_mpz_t(), common.get_mpz_t(), v.get_den_mpz_t());
        for (const auto& [i, v] : lp.columns[k]) {
            mpz_class w;
            mpz_divexact(w.get_mpz_t(), common.get_mpz_t(), v.get_den_mpz_t());
            w *= v.get_num();
            shared->whole[k].emplace_back(i, std::move(w));
        }
    }
    shared_ = std::move(shared);
}

bool ExactSimplex::refactor() {
    auto factor = std::make_shared<ExactFactor>();
    if (!factor->factor(*lp_, basis_, poll_)) return false;
    factor_ = std::move(factor);
    etas_.clear();
    factor_->solve(lp_->rhs, x_);
    return true;
}

bool ExactSimplex::setBasis(const std::vector<int>& basis) {
    basis_ = basis;
    position_.assign(static_cast<std::size_t>(lp_->N), -1);
    for (std::size_t p = 0; p < basis_.size(); ++p) {
        int& at = position_[static_cast<std::size_t>(basis_[p])];
        if (at >= 0) return false;  // a column twice
        at = static_cast<int>(p);
    }
    return refactor();
}

bool ExactSimplex::setWholeBasis(const std::vector<int>& basis) {
    if (setBasis(basis)) return true;
    std::vector<int> logicalOfRow(static_cast<std::size_t>(lp_->m));
    for (int i = 0; i < lp_->m; ++i) logicalOfRow[static_cast<std::size_t>(i)] = lp_->N - lp_->m + i;
    const std::vector<int> whole = ExactFactor::wholeBasis(*lp_, basis, logicalOfRow, poll_);
    return !whole.empty() && setBasis(whole);
}

void ExactSimplex::setStartingBasis() {
    std::vector<int> basis(static_cast<std::size_t>(lp_->m));
    for (int i = 0; i < lp_->m; ++i) basis[static_cast<std::size_t>(i)] = lp_->N - lp_->m + i;
    setBasis(basis);
}

void ExactSimplex::forward(std::vector<mpq_class>& x) const {
    mpq_class t;
    for (const Eta& eta : etas_) {
        const mpq_class xp = x[static_cast<std::size_t>(eta.position)];
        if (sgn(xp) == 0) continue;
        for (const auto& [p, e] : eta.entries) {
            mpq_mul(t.get_mpq_t(), e.get_mpq_t(), xp.get_mpq_t());
            if (p == eta.position) {
                x[static_cast<std::size_t>(p)] = t;
            } else {
                x[static_cast<std::size_t>(p)] += t;
            }
        }
    }
}

void ExactSimplex::direction(int k, std::vector<mpq_class>& d, bool reduce) const {
    std::vector<mpq_class> v(static_cast<std::size_t>(lp_->m));
    for (const auto& [i, e] : lp_->columns[static_cast<std::size_t>(k)]) v[static_cast<std::size_t>(i)] = e;
    // The etas' products need the values in lowest terms.
    factor_->solve(v, d, reduce || !etas_.empty());
    forward(d);
}

void ExactSimplex::unitDirection(int i, std::vector<mpq_class>& d, bool reduce) const {
    std::vector<mpq_class> v(static_cast<std::size_t>(lp_->m));
    v[static_cast<std::size_t>(i)] = 1;
    factor_->solve(v, d, reduce || !etas_.empty());
    forward(d);
}

void ExactSimplex::refresh() {
    if (!etas_.empty()) refactor();
}

void ExactSimplex::backward(std::vector<mpq_class> w, std::vector<mpq_class>& y) const {
    mpq_class sum, t;
    for (auto eta = etas_.rbegin(); eta != etas_.rend(); ++eta) {
        sum = 0;
        for (const auto& [p, e] : eta->entries) {
            const mpq_class& wp = w[static_cast<std::size_t>(p)];
            if (sgn(wp) == 0) continue;
            mpq_mul(t.get_mpq_t(), wp.get_mpq_t(), e.get_mpq_t());
            sum += t;
        }
        w[static_cast<std::size_t>(eta->position)] = sum;
    }
    factor_->solveTransposed(w, y);
}

void ExactSimplex::multipliers(const std::vector<mpq_class>& c, std::vector<mpq_class>& y) const {
    std::vector<mpq_class> w(basis_.size());
    for (std::size_t p = 0; p < basis_.size(); ++p) w[p] = c[static_cast<std::size_t>(basis_[p])];
    backward(std::move(w), y);
}

void ExactSimplex::products(const std::vector<mpq_class>& y, std::vector<mpq_class>& out, const std::vector<char>* wanted) const {
    const WholeRow row(y);
    out.resize(static_cast<std::size_t>(lp_->N));
    mpz_class sum, denominator;
    for (std::size_t k = 0; k < static_cast<std::size_t>(lp_->N); ++k) {
        if (wanted && !(*wanted)[k]) continue;
        sum = 0;
        for (const auto& [i, w] : shared_->whole[k]) {
            const mpz_class& yi = row.values[static_cast<std::size_t>(i)];
            if (sgn(yi) != 0) mpz_addmul(sum.get_mpz_t(), yi.get_mpz_t(), w.get_mpz_t());
        }
        denominator = row.denominator * shared_->denominator[k];
        setFraction(out[k], sum, denominator);
    }
}

void ExactSimplex::reducedCosts(const std::vector<mpq_class>& c, std::vector<mpq_class>& d) const {
    std::vector<mpq_class> y;
    multipliers(c, y);
    std::vector<char> wanted(static_cast<std::size_t>(lp_->N));
    for (std::size_t k = 0; k < wanted.size(); ++k) wanted[k] = position_[k] < 0;
    products(y, d, &wanted);
    for (std::size_t k = 0; k < wanted.size(); ++k) d[k] = wanted[k] ? mpq_class(c[k] - d[k]) : mpq_class(0);
}

void ExactSimplex::pivot(int p, int q, std::vector<mpq_class> d) {
    for (mpq_class& v : d) {
        if (sgn(v) != 0) v.canonicalize();
    }
    const std::size_t up = static_cast<std::size_t>(p);
    const mpq_class pivotEntry = d[up];
    const mpq_class step = x_[up] / pivotEntry;
    Eta eta;
    eta.position = p;
    mpq_class t;
    for (std::size_t i = 0; i < d.size(); ++i) {
        if (i == up) {
            eta.entries.emplace_back(p, 1 / pivotEntry);
            continue;
        }
        if (sgn(d[i]) == 0) continue;
        eta.entries.emplace_back(static_cast<int>(i), -d[i] / pivotEntry);
        mpq_mul(t.get_mpq_t(), step.get_mpq_t(), d[i].get_mpq_t());
        x_[i] -= t;
    }
    x_[up] = step;
    etas_.push_back(std::move(eta));
    position_[static_cast<std::size_t>(basis_[up])] = -1;
    basis_[up] = q;
    position_[static_cast<std::size_t>(q)] = p;
    // A factor afresh cannot fail on a basis the pivots reached (its
    // pivot entry was not 0); should it, the etas stay.
    if (etas_.size() >= kEtasPerFactor) refactor();
}

int ExactSimplex::zeroStepPosition(const std::vector<mpq_class>& d) const {
    int at = -1;
    for (std::size_t i = 0; i < basis_.size(); ++i) {
        const int b = basis_[i];
        const int s = sgn(d[i]);
        const bool blocks = sgn(x_[i]) == 0 && (s > 0 || (s != 0 && artificial(b)));
        if (blocks && (at < 0 || b < basis_[static_cast<std::size_t>(at)])) at = static_cast<int>(i);
    }
    return at;
}

ExactSimplex::End ExactSimplex::primal(const std::vector<mpq_class>& c, bool holdArtificials) {
    std::vector<mpq_class> y, d;
    // The column priced furthest below 0 enters (far fewer steps than the
    // lowest-numbered one: a basis far from the optimum takes hundreds with
    // that); from a step that gains nothing until one that gains, the
    // lowest-numbered one does, which ends any run of such steps: the
    // rule cannot go round.
    bool lowestFirst = false;
    for (int step = 0; step < pivotBound; ++step) {
        poll();
        multipliers(c, y);
        const WholeRow row(y);
        int q = -1;
        double steepest = 0.0;
        mpz_class sum, priced;
        for (int k = 0; k < lp_->N && !(lowestFirst && q >= 0); ++k) {
            const std::size_t uk = static_cast<std::size_t>(k);
            if (position_[uk] >= 0 || artificial(k)) continue;
            sum = 0;
            for (const auto& [i, w] : shared_->whole[uk]) {
                const mpz_class& yi = row.values[static_cast<std::size_t>(i)];
                if (sgn(yi) != 0) mpz_addmul(sum.get_mpz_t(), yi.get_mpz_t(), w.get_mpz_t());
            }
            // c_k - sum / (D_y D_k), over c's denominator times D_y D_k
            // (all positive): below 0 when c_num D_y D_k < c_den sum.
            priced = c[uk].get_num() * row.denominator * shared_->denominator[uk];
            mpz_submul(priced.get_mpz_t(), sum.get_mpz_t(), c[uk].get_den_mpz_t());
            if (sgn(priced) >= 0) continue;
            // Its size, to compare with the others' (D_y is common to all):
            // the base-2 logarithm of |priced| / (c_den D_k).
            long e1 = 0, e2 = 0;
            const double a = mpz_get_d_2exp(&e1, priced.get_mpz_t());
            const mpz_class below = c[uk].get_den() * shared_->denominator[uk];
            const double b = mpz_get_d_2exp(&e2, below.get_mpz_t());
            const double size = std::log2(std::fabs(a)) - std::log2(b) + static_cast<double>(e1 - e2);
            if (q < 0 || size > steepest) {
                q = k;
                steepest = size;
            }
        }
        if (q < 0) return End::Optimal;
        direction(q, d);
        int r = -1;
        mpq_class best, ratio;
        for (std::size_t i = 0; i < basis_.size(); ++i) {
            const int b = basis_[i];
            const int s = sgn(d[i]);
            if (holdArtificials && artificial(b) && s != 0 && sgn(x_[i]) == 0) {
                ratio = 0;
            } else if (s > 0) {
                ratio = x_[i] / d[i];
            } else {
                continue;
            }
            if (r < 0 || ratio < best || (ratio == best && b < basis_[static_cast<std::size_t>(r)])) {
                r = static_cast<int>(i);
                best = ratio;
            }
        }
        if (r < 0) return End::Unbounded;
        lowestFirst = sgn(best) == 0;
        pivot(r, q, d);
    }
    return End::GaveUp;
}

bool ExactSimplex::dual(const std::vector<mpq_class>& c, bool& infeasible) {
    infeasible = false;
    std::vector<mpq_class> rowOfInverse, entries, reduced, d;
    std::vector<char> wanted(static_cast<std::size_t>(lp_->N));
    for (int step = 0; step < pivotBound; ++step) {
        poll();
        int r = -1;
        for (std::size_t i = 0; i < basis_.size(); ++i) {
            if (sgn(x_[i]) < 0 && (r < 0 || basis_[i] < basis_[static_cast<std::size_t>(r)])) r = static_cast<int>(i);
        }
        if (r < 0) return true;
        std::vector<mpq_class> unit(basis_.size());
        unit[static_cast<std::size_t>(r)] = 1;
        backward(std::move(unit), rowOfInverse);
        for (std::size_t k = 0; k < wanted.size(); ++k) wanted[k] = position_[k] < 0 && !artificial(static_cast<int>(k));
        products(rowOfInverse, entries, &wanted);
        reducedCosts(c, reduced);
        int q = -1;
        mpq_class best, ratio;
        for (std::size_t k = 0; k < wanted.size(); ++k) {
            if (!wanted[k] || sgn(entries[k]) >= 0) continue;
            ratio = reduced[k] / -entries[k];
            if (q < 0 || ratio < best) {
                q = static_cast<int>(k);
                best = ratio;
            }
        }
        if (q < 0) {
            infeasible = true;
            return false;
        }
        direction(q, d);
        pivot(r, q, d);
    }
    return false;
}

}  // namespace tarvo::engine

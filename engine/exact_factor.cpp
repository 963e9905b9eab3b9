// The basis factored in exact rational arithmetic (see exact_factor.h).
#include "engine/exact_factor.h"

namespace tarvo::engine {
namespace {

// The common denominator of the non-zero values, and each of them times it
// into `whole`.
mpz_class overCommonDenominator(const std::vector<mpq_class>& values, std::vector<mpz_class>& whole) {
    mpz_class common = 1;
    for (const mpq_class& v : values) {
        if (sgn(v) != 0) mpz_lcm(common.get_mpz_t(), common.get_mpz_t(), v.get_den_mpz_t());
    }
    whole.resize(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (sgn(values[i]) == 0) {
            whole[i] = 0;
            continue;
        }
        mpz_divexact(whole[i].get_mpz_t(), common.get_mpz_t(), values[i].get_den_mpz_t());
        whole[i] *= values[i].get_num();
    }
    return common;
}

}  // namespace

void setFraction(mpq_class& v, const mpz_class& numerator, const mpz_class& denominator) {
    if (sgn(numerator) == 0) {
        v = 0;
        return;
    }
    mpz_set(v.get_num_mpz_t(), numerator.get_mpz_t());
    mpz_set(v.get_den_mpz_t(), denominator.get_mpz_t());
    v.canonicalize();
}

mpq_class ExactProgram::dot(const std::vector<mpq_class>& w, int k) const {
    mpq_class sum = 0, t;
    for (const auto& [i, v] : columns[static_cast<std::size_t>(k)]) {
        const mpq_class& wi = w[static_cast<std::size_t>(i)];
        if (sgn(wi) == 0) continue;
        mpq_mul(t.get_mpq_t(), wi.get_mpq_t(), v.get_mpq_t());
        sum += t;
    }
    return sum;
}

bool ExactFactor::factor(const ExactProgram& lp, const std::vector<int>& basis, const std::function<void()>& poll) {
    lp_ = &lp;
    basis_ = basis;
    const std::size_t m = static_cast<std::size_t>(lp.m);
    position_.assign(static_cast<std::size_t>(lp.N), -1);
    coveringPos_.assign(m, -1);
    kernelRows_.clear();
    kernelPos_.clear();
    kernelRowOf_.assign(m, -1);
    for (std::size_t p = 0; p < m; ++p) {
        const int k = basis[p];
        position_[static_cast<std::size_t>(k)] = static_cast<int>(p);
        const int row = lp.logicalRow[static_cast<std::size_t>(k)];
        if (row < 0) {
            kernelPos_.push_back(static_cast<int>(p));
            continue;
        }
        // Two logical columns of one row: B is singular.
        if (coveringPos_[static_cast<std::size_t>(row)] >= 0) return false;
        coveringPos_[static_cast<std::size_t>(row)] = static_cast<int>(p);
    }
    for (std::size_t i = 0; i < m; ++i) {
        if (coveringPos_[i] >= 0) continue;
        kernelRowOf_[i] = static_cast<int>(kernelRows_.size());
        kernelRows_.push_back(static_cast<int>(i));
    }
    const std::size_t s = kernelPos_.size();
    if (kernelRows_.size() != s) return false;
    // K in whole numbers, each row times its common denominator, beside the
    // unit matrix: [K' | I].
    rowScale_.assign(s, 1);
    for (std::size_t a = 0; a < s; ++a) {
        for (const auto& [i, v] : lp.columns[static_cast<std::size_t>(basis[static_cast<std::size_t>(kernelPos_[a])])]) {
            const int b = kernelRowOf_[static_cast<std::size_t>(i)];
            if (b >= 0) mpz_lcm(rowScale_[static_cast<std::size_t>(b)].get_mpz_t(), rowScale_[static_cast<std::size_t>(b)].get_mpz_t(), v.get_den_mpz_t());
        }
    }
    const std::size_t width = 2 * s;
    std::vector<mpz_class> M(s * width);
    const auto at = [&](std::size_t b, std::size_t j) -> mpz_class& { return M[b * width + j]; };
    for (std::size_t a = 0; a < s; ++a) {
        for (const auto& [i, v] : lp.columns[static_cast<std::size_t>(basis[static_cast<std::size_t>(kernelPos_[a])])]) {
            const int b = kernelRowOf_[static_cast<std::size_t>(i)];
            if (b < 0) continue;
            mpz_class& e = at(static_cast<std::size_t>(b), a);
            mpz_divexact(e.get_mpz_t(), rowScale_[static_cast<std::size_t>(b)].get_mpz_t(), v.get_den_mpz_t());
            e *= v.get_num();
        }
    }
    for (std::size_t b = 0; b < s; ++b) at(b, s + b) = 1;
    // Fraction-free Gauss-Jordan: each new entry is a 2 x 2 determinant
    // divided exactly by the previous pivot. At the end the left half is
    // the last pivot (the determinant, up to sign) times I, and the right
    // half that times K'^-1.
    mpz_class previous = 1, t;
    for (std::size_t c = 0; c < s; ++c) {
        if (poll) poll();
        std::size_t r = s;
        for (std::size_t b = c; b < s && r == s; ++b) {
            if (sgn(at(b, c)) != 0) r = b;
        }
        if (r == s) return false;
        if (r != c) {
            for (std::size_t j = 0; j < width; ++j) mpz_swap(at(r, j).get_mpz_t(), at(c, j).get_mpz_t());
        }
        const mpz_class pivot = at(c, c);
        for (std::size_t b = 0; b < s; ++b) {
            if (b == c) continue;
            const mpz_class f = at(b, c);
            for (std::size_t j = 0; j < width; ++j) {
                if (j == c) continue;
                mpz_class& x = at(b, j);
                const bool take = sgn(f) != 0 && sgn(at(c, j)) != 0;
                if (sgn(x) == 0 && !take) continue;
                mpz_mul(t.get_mpz_t(), pivot.get_mpz_t(), x.get_mpz_t());
                if (take) mpz_submul(t.get_mpz_t(), f.get_mpz_t(), at(c, j).get_mpz_t());
                mpz_divexact(x.get_mpz_t(), t.get_mpz_t(), previous.get_mpz_t());
            }
            at(b, c) = 0;
        }
        previous = pivot;
    }
    determinant_ = previous;
    inverse_.assign(s * s, 0);
    for (std::size_t a = 0; a < s; ++a) {
        for (std::size_t b = 0; b < s; ++b) mpz_swap(inverse_[a * s + b].get_mpz_t(), at(a, s + b).get_mpz_t());
    }
    return true;
}

void ExactFactor::solve(const std::vector<mpq_class>& v, std::vector<mpq_class>& x) const {
    const ExactProgram& lp = *lp_;
    const std::size_t m = static_cast<std::size_t>(lp.m);
    const std::size_t s = kernelPos_.size();
    x.assign(m, 0);
    // The ingredients' levels: K^-1 v over the rows no logical covers.
    std::vector<mpq_class> scaled(s);
    for (std::size_t b = 0; b < s; ++b) {
        const mpq_class& vb = v[static_cast<std::size_t>(kernelRows_[b])];
        if (sgn(vb) != 0) scaled[b] = vb * mpq_class(rowScale_[b]);
    }
    std::vector<mpz_class> whole;
    const mpz_class common = overCommonDenominator(scaled, whole);
    const mpz_class denominator = common * determinant_;
    mpz_class sum;
    for (std::size_t a = 0; a < s; ++a) {
        sum = 0;
        for (std::size_t b = 0; b < s; ++b) {
            if (sgn(whole[b]) != 0 && sgn(inverse_[a * s + b]) != 0) mpz_addmul(sum.get_mpz_t(), inverse_[a * s + b].get_mpz_t(), whole[b].get_mpz_t());
        }
        setFraction(x[static_cast<std::size_t>(kernelPos_[a])], sum, denominator);
    }
    // A covered row's logical column takes what the ingredients leave of v.
    std::vector<mpq_class> rest(v);
    mpq_class t;
    for (std::size_t a = 0; a < s; ++a) {
        const mpq_class& xa = x[static_cast<std::size_t>(kernelPos_[a])];
        if (sgn(xa) == 0) continue;
        for (const auto& [i, e] : lp.columns[static_cast<std::size_t>(basis_[static_cast<std::size_t>(kernelPos_[a])])]) {
            if (coveringPos_[static_cast<std::size_t>(i)] < 0) continue;
            mpq_mul(t.get_mpq_t(), e.get_mpq_t(), xa.get_mpq_t());
            rest[static_cast<std::size_t>(i)] -= t;
        }
    }
    for (std::size_t i = 0; i < m; ++i) {
        const int p = coveringPos_[i];
        if (p < 0) continue;
        const int k = basis_[static_cast<std::size_t>(p)];
        x[static_cast<std::size_t>(p)] = lp.logicalSign[static_cast<std::size_t>(k)] > 0 ? rest[i] : mpq_class(-rest[i]);
    }
}

void ExactFactor::solveTransposed(const std::vector<mpq_class>& w, std::vector<mpq_class>& y) const {
    const ExactProgram& lp = *lp_;
    const std::size_t m = static_cast<std::size_t>(lp.m);
    const std::size_t s = kernelPos_.size();
    y.assign(m, 0);
    // A covered row's multiplier is fixed by its logical column alone.
    for (std::size_t i = 0; i < m; ++i) {
        const int p = coveringPos_[i];
        if (p < 0) continue;
        const int k = basis_[static_cast<std::size_t>(p)];
        const mpq_class& wp = w[static_cast<std::size_t>(p)];
        y[i] = lp.logicalSign[static_cast<std::size_t>(k)] > 0 ? wp : mpq_class(-wp);
    }
    // The rest: y_R K = g, g what the covered rows leave of w.
    std::vector<mpq_class> g(s);
    mpq_class t;
    for (std::size_t a = 0; a < s; ++a) {
        g[a] = w[static_cast<std::size_t>(kernelPos_[a])];
        for (const auto& [i, e] : lp.columns[static_cast<std::size_t>(basis_[static_cast<std::size_t>(kernelPos_[a])])]) {
            const mpq_class& yi = y[static_cast<std::size_t>(i)];
            if (coveringPos_[static_cast<std::size_t>(i)] < 0 || sgn(yi) == 0) continue;
            mpq_mul(t.get_mpq_t(), e.get_mpq_t(), yi.get_mpq_t());
            g[a] -= t;
        }
    }
    std::vector<mpz_class> whole;
    const mpz_class common = overCommonDenominator(g, whole);
    const mpz_class denominator = common * determinant_;
    mpz_class sum;
    for (std::size_t b = 0; b < s; ++b) {
        sum = 0;
        for (std::size_t a = 0; a < s; ++a) {
            if (sgn(whole[a]) != 0 && sgn(inverse_[a * s + b]) != 0) mpz_addmul(sum.get_mpz_t(), whole[a].get_mpz_t(), inverse_[a * s + b].get_mpz_t());
        }
        sum *= rowScale_[b];
        setFraction(y[static_cast<std::size_t>(kernelRows_[b])], sum, denominator);
    }
}

}  // namespace tarvo::engine

// The basis factored in exact rational arithmetic (see exact_factor.h).
#include "engine/exact_factor.h"

#include <algorithm>

namespace tarvo::engine {
namespace {

// v times `scale`, a multiple of v's denominator: a whole number.
void setWhole(mpz_class& out, const mpq_class& v, const mpz_class& scale) {
    mpz_divexact(out.get_mpz_t(), scale.get_mpz_t(), v.get_den_mpz_t());
    out *= v.get_num();
}

// One step of Bareiss's fraction-free elimination, on row x against the
// pivot row p: x_j = (pivot x_j - f p_j) / previous over the columns j of
// [from, to) but `skip`, where either entry is not 0. Each entry stays a
// minor of the matrix, so the division is exact.
void eliminateRow(mpz_class* x, const mpz_class* p, const mpz_class& pivot, const mpz_class& f, const mpz_class& previous,
                  std::size_t from, std::size_t to, std::size_t skip, mpz_class& t) {
    for (std::size_t j = from; j < to; ++j) {
        if (j == skip) continue;
        const bool take = sgn(f) != 0 && sgn(p[j]) != 0;
        if (sgn(x[j]) == 0 && !take) continue;
        mpz_mul(t.get_mpz_t(), pivot.get_mpz_t(), x[j].get_mpz_t());
        if (take) mpz_submul(t.get_mpz_t(), f.get_mpz_t(), p[j].get_mpz_t());
        mpz_divexact(x[j].get_mpz_t(), t.get_mpz_t(), previous.get_mpz_t());
    }
}

}  // namespace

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
        setWhole(whole[i], values[i], common);
    }
    return common;
}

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

bool ExactFactor::setUp(const ExactProgram& lp, const std::vector<int>& basis) {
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
    // Each row of K is taken times its entries' common denominator.
    rowScale_.assign(s, 1);
    forEachKernelEntry([this](std::size_t, std::size_t b, const mpq_class& v) {
        mpz_lcm(rowScale_[b].get_mpz_t(), rowScale_[b].get_mpz_t(), v.get_den_mpz_t());
    });
    return true;
}

bool ExactFactor::factor(const ExactProgram& lp, const std::vector<int>& basis, const std::function<void()>& poll) {
    if (!setUp(lp, basis)) return false;
    const std::size_t s = kernelPos_.size();
    const std::size_t width = 2 * s;
    // K' (K in whole numbers) beside the unit matrix: [K' | I].
    std::vector<mpz_class> M(s * width);
    const auto at = [&](std::size_t b, std::size_t j) -> mpz_class& { return M[b * width + j]; };
    forEachKernelEntry([&](std::size_t a, std::size_t b, const mpq_class& v) { setWhole(at(b, a), v, rowScale_[b]); });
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
            eliminateRow(&at(b, 0), &at(c, 0), pivot, f, previous, 0, width, c, t);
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

std::vector<int> ExactFactor::wholeBasis(const ExactProgram& lp, const std::vector<int>& basis,
                                         const std::vector<int>& logicalOfRow, const std::function<void()>& poll) {
    const std::size_t m = static_cast<std::size_t>(lp.m);
    std::vector<int> whole = basis;
    std::vector<int> vacant;  // positions that give up their place
    // A logical column of a row another logical already covers.
    std::vector<char> covered(m, 0);
    std::vector<int> ingredients;  // positions
    for (std::size_t p = 0; p < m; ++p) {
        const int row = lp.logicalRow[static_cast<std::size_t>(whole[p])];
        if (row < 0) {
            ingredients.push_back(static_cast<int>(p));
        } else if (covered[static_cast<std::size_t>(row)]) {
            vacant.push_back(static_cast<int>(p));
        } else {
            covered[static_cast<std::size_t>(row)] = 1;
        }
    }
    // The ingredients over the rows left, eliminated in whole numbers
    // (Bareiss, each row times its common denominator): a column with no
    // pivot left depends on those before it.
    std::vector<int> rows, rowOf(m, -1);
    for (std::size_t i = 0; i < m; ++i) {
        if (covered[i]) continue;
        rowOf[i] = static_cast<int>(rows.size());
        rows.push_back(static_cast<int>(i));
    }
    const std::size_t h = rows.size(), w = ingredients.size();
    std::vector<mpz_class> K(h * w);
    std::vector<mpz_class> scale(h, 1);
    for (std::size_t a = 0; a < w; ++a) {
        for (const auto& [i, v] : lp.columns[static_cast<std::size_t>(whole[static_cast<std::size_t>(ingredients[a])])]) {
            const int b = rowOf[static_cast<std::size_t>(i)];
            if (b >= 0) mpz_lcm(scale[static_cast<std::size_t>(b)].get_mpz_t(), scale[static_cast<std::size_t>(b)].get_mpz_t(), v.get_den_mpz_t());
        }
    }
    for (std::size_t a = 0; a < w; ++a) {
        for (const auto& [i, v] : lp.columns[static_cast<std::size_t>(whole[static_cast<std::size_t>(ingredients[a])])]) {
            const int b = rowOf[static_cast<std::size_t>(i)];
            if (b < 0) continue;
            setWhole(K[static_cast<std::size_t>(b) * w + a], v, scale[static_cast<std::size_t>(b)]);
        }
    }
    std::vector<char> pivoted(h, 0);
    mpz_class previous = 1, t;
    for (std::size_t a = 0; a < w; ++a) {
        if (poll) poll();
        std::size_t r = h;
        for (std::size_t b = 0; b < h && r == h; ++b) {
            if (!pivoted[b] && sgn(K[b * w + a]) != 0) r = b;
        }
        if (r == h) {
            vacant.push_back(ingredients[a]);
            continue;
        }
        pivoted[r] = 1;
        const mpz_class pivot = K[r * w + a];
        for (std::size_t b = 0; b < h; ++b) {
            if (pivoted[b]) continue;
            const mpz_class f = K[b * w + a];
            eliminateRow(&K[b * w], &K[r * w], pivot, f, previous, a + 1, w, w, t);
            K[b * w + a] = 0;
        }
        previous = pivot;
    }
    if (vacant.empty()) return {};
    std::sort(vacant.begin(), vacant.end());
    // Each vacant position takes the logical column of a row left over:
    // there are as many such rows as vacant positions.
    std::size_t v = 0;
    for (std::size_t b = 0; b < h && v < vacant.size(); ++b) {
        if (!pivoted[b]) whole[static_cast<std::size_t>(vacant[v++])] = logicalOfRow[static_cast<std::size_t>(rows[b])];
    }
    return whole;
}

void ExactFactor::solve(const std::vector<mpq_class>& v, std::vector<mpq_class>& x, bool reduce) const {
    const ExactProgram& lp = *lp_;
    const std::size_t m = static_cast<std::size_t>(lp.m);
    const std::size_t s = kernelPos_.size();
    x.assign(m, 0);
    // Each value is put together over a denominator of its own in whole
    // numbers and reduced once at the end, if at all (the reduction, a
    // greatest common divisor of numbers hundreds of digits long, is what
    // costs; a sign needs none).
    const auto put = [&](std::size_t p, const mpz_class& numerator, const mpz_class& denominator) {
        mpq_class& out = x[p];
        if (sgn(numerator) == 0) {
            out = 0;
            return;
        }
        mpz_set(out.get_num_mpz_t(), numerator.get_mpz_t());
        mpz_set(out.get_den_mpz_t(), denominator.get_mpz_t());
        if (reduce) out.canonicalize();
    };
    // The ingredients' levels: K^-1 v over the rows no logical covers, each
    // S_a / Dx.
    std::vector<mpq_class> scaled(s);
    for (std::size_t b = 0; b < s; ++b) {
        const mpq_class& vb = v[static_cast<std::size_t>(kernelRows_[b])];
        if (sgn(vb) != 0) scaled[b] = vb * mpq_class(rowScale_[b]);
    }
    std::vector<mpz_class> whole;
    const mpz_class common = overCommonDenominator(scaled, whole);
    mpz_class dx = common * determinant_;
    const bool flip = sgn(dx) < 0;
    if (flip) dx = -dx;
    std::vector<mpz_class> level(s);
    for (std::size_t a = 0; a < s; ++a) {
        mpz_class& sum = level[a];
        for (std::size_t b = 0; b < s; ++b) {
            if (sgn(whole[b]) != 0 && sgn(inverse_[a * s + b]) != 0) mpz_addmul(sum.get_mpz_t(), inverse_[a * s + b].get_mpz_t(), whole[b].get_mpz_t());
        }
        if (flip) sum = -sum;
        put(static_cast<std::size_t>(kernelPos_[a]), sum, dx);
    }
    // A covered row's logical column takes what the ingredients leave of v:
    // v_i - sum_a e_ia S_a / Dx, over D_i Dx with D_i the row's entries'
    // common denominator (a decimal's, small).
    std::vector<mpz_class> rowDen(m), rest(m);
    for (std::size_t i = 0; i < m; ++i) {
        if (coveringPos_[i] >= 0) rowDen[i] = v[i].get_den();
    }
    for (std::size_t a = 0; a < s; ++a) {
        if (sgn(level[a]) == 0) continue;
        for (const auto& [i, e] : lp.columns[static_cast<std::size_t>(basis_[static_cast<std::size_t>(kernelPos_[a])])]) {
            mpz_class& d = rowDen[static_cast<std::size_t>(i)];
            if (coveringPos_[static_cast<std::size_t>(i)] >= 0) mpz_lcm(d.get_mpz_t(), d.get_mpz_t(), e.get_den_mpz_t());
        }
    }
    mpz_class t;
    for (std::size_t i = 0; i < m; ++i) {
        if (coveringPos_[i] < 0 || sgn(v[i]) == 0) continue;
        mpz_divexact(t.get_mpz_t(), rowDen[i].get_mpz_t(), v[i].get_den_mpz_t());
        rest[i] = v[i].get_num() * t * dx;
    }
    for (std::size_t a = 0; a < s; ++a) {
        if (sgn(level[a]) == 0) continue;
        for (const auto& [i, e] : lp.columns[static_cast<std::size_t>(basis_[static_cast<std::size_t>(kernelPos_[a])])]) {
            const std::size_t ui = static_cast<std::size_t>(i);
            if (coveringPos_[ui] < 0) continue;
            mpz_divexact(t.get_mpz_t(), rowDen[ui].get_mpz_t(), e.get_den_mpz_t());
            t *= e.get_num();
            mpz_submul(rest[ui].get_mpz_t(), t.get_mpz_t(), level[a].get_mpz_t());
        }
    }
    for (std::size_t i = 0; i < m; ++i) {
        const int p = coveringPos_[i];
        if (p < 0) continue;
        const int k = basis_[static_cast<std::size_t>(p)];
        if (lp.logicalSign[static_cast<std::size_t>(k)] < 0) rest[i] = -rest[i];
        put(static_cast<std::size_t>(p), rest[i], mpz_class(rowDen[i] * dx));
    }
}

std::vector<mpq_class> ExactFactor::coveredMultipliers(const std::vector<mpq_class>& w, std::vector<mpq_class>& y) const {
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
    // What the covered rows leave of w.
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
    return g;
}

void ExactFactor::solveTransposed(const std::vector<mpq_class>& w, std::vector<mpq_class>& y) const {
    const std::size_t s = kernelPos_.size();
    // The rest: y_R K = g.
    const std::vector<mpq_class> g = coveredMultipliers(w, y);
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

bool ExactFactor::solveTransposedOnce(const ExactProgram& lp, const std::vector<int>& basis, const std::vector<mpq_class>& w,
                                      std::vector<mpq_class>& y, const std::function<void()>& poll) {
    if (!setUp(lp, basis)) return false;
    const std::size_t s = kernelPos_.size();
    // u K' = g with u_b = y_b / rowScale_b, as K'^T u = g: [K'^T | g] in
    // whole numbers, eliminated forward fraction-free (each entry a minor,
    // divided exactly by the pivot before), then solved back.
    const std::vector<mpq_class> g = coveredMultipliers(w, y);
    const std::size_t width = s + 1;
    std::vector<mpz_class> T(s * width);
    const auto at = [&](std::size_t a, std::size_t j) -> mpz_class& { return T[a * width + j]; };
    forEachKernelEntry([&](std::size_t a, std::size_t b, const mpq_class& v) { setWhole(at(a, b), v, rowScale_[b]); });
    std::vector<mpz_class> whole;
    const mpz_class common = overCommonDenominator(g, whole);
    for (std::size_t a = 0; a < s; ++a) mpz_swap(at(a, s).get_mpz_t(), whole[a].get_mpz_t());
    mpz_class previous = 1, t;
    for (std::size_t c = 0; c < s; ++c) {
        if (poll) poll();
        std::size_t r = s;
        for (std::size_t a = c; a < s && r == s; ++a) {
            if (sgn(at(a, c)) != 0) r = a;
        }
        if (r == s) return false;  // singular
        if (r != c) {
            for (std::size_t j = c; j < width; ++j) mpz_swap(at(r, j).get_mpz_t(), at(c, j).get_mpz_t());
        }
        const mpz_class& pivot = at(c, c);
        for (std::size_t a = c + 1; a < s; ++a) {
            const mpz_class f = at(a, c);
            eliminateRow(&at(a, 0), &at(c, 0), pivot, f, previous, c + 1, width, width, t);
            at(a, c) = 0;
        }
        previous = pivot;
    }
    // Back: u_c = (g'_c - sum_{j>c} U_cj u_j) / U_cc, over the common
    // denominator of g.
    std::vector<mpq_class> u(s);
    mpq_class sum, term;
    for (std::size_t c = s; c-- > 0;) {
        sum = mpq_class(at(c, s));
        for (std::size_t j = c + 1; j < s; ++j) {
            if (sgn(at(c, j)) == 0 || sgn(u[j]) == 0) continue;
            term = mpq_class(at(c, j)) * u[j];
            sum -= term;
        }
        u[c] = sum / mpq_class(at(c, c));
    }
    for (std::size_t b = 0; b < s; ++b) {
        y[static_cast<std::size_t>(kernelRows_[b])] = u[b] * mpq_class(rowScale_[b]) / mpq_class(common);
    }
    return true;
}

}  // namespace tarvo::engine

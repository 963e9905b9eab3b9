#pragma once
// An exact referee for the solver's tests: the least-cost ration of the
// problem model solved in rational arithmetic on the decimal texts of its
// cells (3.3333 is 33333/10000), by the textbook two-phase simplex from an
// all-artificial basis under Bland's rule. It shares nothing with the
// engine but the model it reads; nutrient limits and ingredient limits only
// (the rations it referees have no ratios, groups or combinations).
#include <gmpxx.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "foundation/numbers.h"
#include "foundation/problem_model.h"

namespace tarvo::test {

// The decimal text of a cell, exactly; nullopt for a blank cell.
inline std::optional<mpq_class> exactCell(const std::string& text) {
    if (isBlankText(text)) return std::nullopt;
    std::string digits;
    bool negative = false, point = false;
    int decimals = 0;
    for (char c : text) {
        if (c == '-') negative = true;
        else if (c == '.' || c == ',') point = true;
        else if (c >= '0' && c <= '9') digits.push_back(c), decimals += point ? 1 : 0;
    }
    if (digits.empty()) return std::nullopt;
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(decimals));
    mpq_class q(mpz_class(digits, 10), power);
    q.canonicalize();
    return negative ? mpq_class(-q) : q;
}

struct ExactOutcome {
    bool feasible = false;
    mpq_class cost;
    std::vector<mpq_class> shares;  // fraction per GAYM row
};

// The exact optimum of the model; `price` replaces ingredient row
// `priceRow`'s price when given.
inline ExactOutcome exactSolveModel(std::optional<std::size_t> priceRow = std::nullopt,
                                    const mpq_class& price = 0) {
    const ProblemModel& md = model();
    const std::size_t n = md.GAYM.size();
    struct Row {
        std::vector<mpq_class> a;
        int sense = 0;  // -1 <=, 0 =, +1 >=
        mpq_class b;
    };
    std::vector<Row> rows;
    const auto addLimits = [&](const std::vector<mpq_class>& a, const std::string& f, const std::string& lo,
                               const std::string& up, const mpq_class& unit) {
        if (auto v = exactCell(f)) {
            rows.push_back({a, 0, *v / unit});
            return;
        }
        if (auto v = exactCell(lo)) rows.push_back({a, 1, *v / unit});
        if (auto v = exactCell(up)) rows.push_back({a, -1, *v / unit});
    };
    std::vector<mpq_class> cost(n);
    for (std::size_t j = 0; j < n; ++j) {
        const ModelRow& r = md.GAYM[j];
        cost[j] = priceRow && *priceRow == j ? price : exactCell(r.cell(3)).value_or(0);
        std::vector<mpq_class> unit(n);
        unit[j] = 1;
        addLimits(unit, r.cell(4), r.cell(5), r.cell(6), 100);
    }
    for (std::size_t i = 0; i < md.GABM.size(); ++i) {
        std::vector<mpq_class> a(n);
        for (std::size_t j = 0; j < n; ++j) a[j] = exactCell(md.GAAMAT[i][j]).value_or(0);
        const ModelRow& r = md.GABM[i];
        addLimits(a, r.cell(4), r.cell(5), r.cell(6), 1);
    }
    // Standard form: ingredients, one slack per inequality, one artificial
    // per row, every right-hand side at or above 0.
    const std::size_t m = rows.size();
    std::size_t slacks = 0;
    for (const Row& r : rows) slacks += r.sense != 0 ? 1 : 0;
    const std::size_t cols = n + slacks + m;
    std::vector<std::vector<mpq_class>> t(m, std::vector<mpq_class>(cols + 1));
    std::vector<std::size_t> basis(m);
    std::size_t s = n;
    for (std::size_t i = 0; i < m; ++i) {
        const Row& r = rows[i];
        const int sign = r.b < 0 ? -1 : 1;
        for (std::size_t j = 0; j < n; ++j) t[i][j] = sign * r.a[j];
        if (r.sense != 0) t[i][s++] = sign * (r.sense < 0 ? 1 : -1);
        t[i][n + slacks + i] = 1;
        t[i][cols] = sign * r.b;
        basis[i] = n + slacks + i;
    }
    const auto isArtificial = [&](std::size_t k) { return k >= n + slacks; };
    const auto run = [&](const std::vector<mpq_class>& c) {
        for (;;) {
            std::size_t q = cols;
            for (std::size_t k = 0; k < cols && q == cols; ++k) {
                if (isArtificial(k) || std::find(basis.begin(), basis.end(), k) != basis.end()) continue;
                mpq_class d = c[k];
                for (std::size_t i = 0; i < m; ++i) d -= c[basis[i]] * t[i][k];
                if (d < 0) q = k;
            }
            if (q == cols) return true;
            std::size_t r = m;
            mpq_class best;
            for (std::size_t i = 0; i < m; ++i) {
                // An artificial still basic in phase 2 is at 0 and stays there.
                const bool held = isArtificial(basis[i]) && c[basis[i]] == 0 && t[i][q] != 0;
                if (!held && t[i][q] <= 0) continue;
                const mpq_class ratio = held ? mpq_class(0) : mpq_class(t[i][cols] / t[i][q]);
                if (r == m || ratio < best || (ratio == best && basis[i] < basis[r])) r = i, best = ratio;
            }
            if (r == m) return false;  // unbounded
            const mpq_class p = t[r][q];
            for (auto& v : t[r]) v /= p;
            for (std::size_t i = 0; i < m; ++i) {
                if (i == r || t[i][q] == 0) continue;
                const mpq_class f = t[i][q];
                for (std::size_t k = 0; k <= cols; ++k) t[i][k] -= f * t[r][k];
            }
            basis[r] = q;
        }
    };
    std::vector<mpq_class> phase1(cols);
    for (std::size_t k = n + slacks; k < cols; ++k) phase1[k] = 1;
    ExactOutcome out;
    run(phase1);
    for (std::size_t i = 0; i < m; ++i) {
        if (isArtificial(basis[i]) && t[i][cols] != 0) return out;
    }
    std::vector<mpq_class> c(cols);
    for (std::size_t j = 0; j < n; ++j) c[j] = cost[j];
    if (!run(c)) return out;
    out.feasible = true;
    out.shares.assign(n, 0);
    for (std::size_t i = 0; i < m; ++i) {
        if (basis[i] < n) out.shares[basis[i]] = t[i][cols];
    }
    out.cost = 0;
    for (std::size_t j = 0; j < n; ++j) out.cost += cost[j] * out.shares[j];
    return out;
}

}  // namespace tarvo::test

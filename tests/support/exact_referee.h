#pragma once
// An exact referee for the solver's tests: the least-cost ration of the
// problem model solved in rational arithmetic on the decimal texts of its
// cells (3.3333 is 33333/10000), by the textbook two-phase simplex from an
// all-artificial basis under Bland's rule. It shares nothing with the
// engine but the model it reads; nutrient, ingredient and group limits and
// nutrient ratios (the rations it referees have no combinations).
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

// The ration of the model in exact arithmetic, solved once; its optimal
// tableau answers further questions without solving from the start again.
class ExactRation {
public:
    // `price` replaces ingredient row `priceRow`'s price when given.
    explicit ExactRation(std::optional<std::size_t> priceRow = std::nullopt, const mpq_class& price = 0) {
        build(priceRow, price);
        solve();
    }

    const ExactOutcome& outcome() const { return out_; }

    // The optimum with ingredient row j's price set to `price`, gone on to
    // from this optimum (only its cost changes, so the mix stays feasible).
    ExactOutcome withPrice(std::size_t j, const mpq_class& price) const {
        ExactRation other(*this);
        other.cost_[j] = price;
        other.out_ = ExactOutcome{};
        if (out_.feasible) other.phaseTwo();
        return other.out_;
    }

    // How the cost changes per unit that nutrient row i's limit rises (the
    // sum over its limits, of which one binds at a time): the price the
    // results show for it, negated. None for a nutrient without a limit or
    // where the optimum's multipliers are not the only ones (a level of 0
    // in its basis). Only after an optimum.
    std::optional<mpq_class> nutrientPrice(std::size_t i) const {
        if (i >= nutrientRows_.size() || nutrientRows_[i].empty()) return std::nullopt;
        for (std::size_t r = 0; r < m_; ++r) {
            if (t_[r][cols_] == 0) return std::nullopt;
        }
        mpq_class price = 0;
        for (std::size_t row : nutrientRows_[i]) {
            const std::size_t a = n_ + slacks_ + row;  // the artificial's column is B^-1 e_row
            mpq_class y = 0;
            for (std::size_t r = 0; r < m_; ++r) y += cost_[basis_[r]] * t_[r][a];
            price += rowSign_[row] * y;
        }
        return price;
    }

    // Whether every optimal mix has the same share in each class of twins
    // (ingredient rows of equal contents and price; a row with no twin is a
    // class of its own), which out_.shares then gives: every non-basic
    // column whose reduced cost is 0 moves the mix, when it enters, only
    // between twins. Only after an optimum.
    bool sharesOfTwinsUnique(const std::vector<int>& twinClass) const {
        for (std::size_t k = 0; k < cols_; ++k) {
            if (artificial(k) || basic(k) || reducedCost(cost_, k) != 0) continue;
            std::vector<mpq_class> moved(cols_);
            if (k < n_) moved[static_cast<std::size_t>(twinClass[k])] += 1;
            for (std::size_t i = 0; i < m_; ++i) {
                if (basis_[i] < n_) moved[static_cast<std::size_t>(twinClass[basis_[i]])] -= t_[i][k];
            }
            for (const mpq_class& v : moved) {
                if (v != 0) return false;
            }
        }
        return true;
    }

private:
    struct Row {
        std::vector<mpq_class> a;
        int sense = 0;  // -1 <=, 0 =, +1 >=
        mpq_class b;
    };

    void build(std::optional<std::size_t> priceRow, const mpq_class& price) {
        const ProblemModel& md = model();
        n_ = md.GAYM.size();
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
        cost_.assign(n_, 0);
        for (std::size_t j = 0; j < n_; ++j) {
            const ModelRow& r = md.GAYM[j];
            cost_[j] = priceRow && *priceRow == j ? price : exactCell(r.cell(3)).value_or(0);
            std::vector<mpq_class> unit(n_);
            unit[j] = 1;
            addLimits(unit, r.cell(4), r.cell(5), r.cell(6), 100);
        }
        const auto contents = [&](std::size_t i) {
            std::vector<mpq_class> a(n_);
            for (std::size_t j = 0; j < n_; ++j) a[j] = exactCell(md.GAAMAT[i][j]).value_or(0);
            return a;
        };
        for (std::size_t i = 0; i < md.GABM.size(); ++i) {
            const ModelRow& r = md.GABM[i];
            const std::size_t first = rows.size();
            addLimits(contents(i), r.cell(4), r.cell(5), r.cell(6), 1);
            nutrientRows_.emplace_back();
            for (std::size_t row = first; row < rows.size(); ++row) nutrientRows_.back().push_back(row);
        }
        // A ratio's limit v: numerator - v x denominator against 0, from the
        // first nutrient row of each name.
        const auto& names = md.GABMNAMES.get();
        for (const ModelRow& r : md.GABMO) {
            const auto t = std::find(names.begin(), names.end(), trimBlanks(r.cell(2)));
            const auto z = std::find(names.begin(), names.end(), trimBlanks(r.cell(3)));
            if (t == names.end() || z == names.end()) continue;
            const std::vector<mpq_class> a = contents(static_cast<std::size_t>(t - names.begin()));
            const std::vector<mpq_class> b = contents(static_cast<std::size_t>(z - names.begin()));
            const auto limit = [&](const std::optional<mpq_class>& v, int sense) {
                if (!v) return;
                std::vector<mpq_class> c(n_);
                for (std::size_t j = 0; j < n_; ++j) c[j] = a[j] - *v * b[j];
                rows.push_back({c, sense, 0});
            };
            if (const auto f = exactCell(r.cell(4))) {
                limit(f, 0);
                continue;
            }
            limit(exactCell(r.cell(5)), 1);
            limit(exactCell(r.cell(6)), -1);
        }
        for (std::size_t g = 0; g < md.GAYMG.size(); ++g) {
            std::vector<mpq_class> a(n_);
            for (std::size_t j = 0; j < n_ && j < md.GAYMGMAT[g].size(); ++j) a[j] = exactCell(md.GAYMGMAT[g][j]).value_or(0);
            const ModelRow& r = md.GAYMG[g];
            addLimits(a, r.cell(3), r.cell(4), r.cell(5), 100);
        }
        // Standard form: ingredients, one slack per inequality, one
        // artificial per row, every right-hand side at or above 0.
        m_ = rows.size();
        slacks_ = 0;
        for (const Row& r : rows) slacks_ += r.sense != 0 ? 1 : 0;
        cols_ = n_ + slacks_ + m_;
        t_.assign(m_, std::vector<mpq_class>(cols_ + 1));
        basis_.assign(m_, 0);
        rowSign_.assign(m_, 1);
        std::size_t s = n_;
        for (std::size_t i = 0; i < m_; ++i) {
            const Row& r = rows[i];
            const int sign = r.b < 0 ? -1 : 1;
            rowSign_[i] = sign;
            for (std::size_t j = 0; j < n_; ++j) t_[i][j] = sign * r.a[j];
            if (r.sense != 0) t_[i][s++] = sign * (r.sense < 0 ? 1 : -1);
            t_[i][n_ + slacks_ + i] = 1;
            t_[i][cols_] = sign * r.b;
            basis_[i] = n_ + slacks_ + i;
        }
        cost_.resize(cols_, 0);
    }

    bool artificial(std::size_t k) const { return k >= n_ + slacks_; }
    bool basic(std::size_t k) const { return std::find(basis_.begin(), basis_.end(), k) != basis_.end(); }
    mpq_class reducedCost(const std::vector<mpq_class>& c, std::size_t k) const {
        mpq_class d = c[k];
        for (std::size_t i = 0; i < m_; ++i) d -= c[basis_[i]] * t_[i][k];
        return d;
    }

    // Bland's rule on costs c until optimal (true) or unbounded (false).
    bool run(const std::vector<mpq_class>& c) {
        for (;;) {
            std::size_t q = cols_;
            for (std::size_t k = 0; k < cols_ && q == cols_; ++k) {
                if (artificial(k) || basic(k)) continue;
                if (reducedCost(c, k) < 0) q = k;
            }
            if (q == cols_) return true;
            std::size_t r = m_;
            mpq_class best;
            for (std::size_t i = 0; i < m_; ++i) {
                // An artificial still basic in phase 2 is at 0 and stays there.
                const bool held = artificial(basis_[i]) && c[basis_[i]] == 0 && t_[i][q] != 0;
                if (!held && t_[i][q] <= 0) continue;
                const mpq_class ratio = held ? mpq_class(0) : mpq_class(t_[i][cols_] / t_[i][q]);
                if (r == m_ || ratio < best || (ratio == best && basis_[i] < basis_[r])) r = i, best = ratio;
            }
            if (r == m_) return false;  // unbounded
            const mpq_class p = t_[r][q];
            for (auto& v : t_[r]) v /= p;
            for (std::size_t i = 0; i < m_; ++i) {
                if (i == r || t_[i][q] == 0) continue;
                const mpq_class f = t_[i][q];
                for (std::size_t k = 0; k <= cols_; ++k) {
                    if (t_[r][k] != 0) t_[i][k] -= f * t_[r][k];
                }
            }
            basis_[r] = q;
        }
    }

    void solve() {
        std::vector<mpq_class> phase1(cols_);
        for (std::size_t k = n_ + slacks_; k < cols_; ++k) phase1[k] = 1;
        run(phase1);
        for (std::size_t i = 0; i < m_; ++i) {
            if (artificial(basis_[i]) && t_[i][cols_] != 0) return;
        }
        phaseTwo();
    }

    void phaseTwo() {
        if (!run(cost_)) return;
        out_.feasible = true;
        out_.shares.assign(n_, 0);
        for (std::size_t i = 0; i < m_; ++i) {
            if (basis_[i] < n_) out_.shares[basis_[i]] = t_[i][cols_];
        }
        out_.cost = 0;
        for (std::size_t j = 0; j < n_; ++j) out_.cost += cost_[j] * out_.shares[j];
    }

    std::size_t n_ = 0, m_ = 0, slacks_ = 0, cols_ = 0;
    std::vector<mpq_class> cost_;  // per column: the ingredients' prices, 0 for the others
    std::vector<std::vector<mpq_class>> t_;  // B^-1 [A | b]
    std::vector<std::size_t> basis_;
    std::vector<int> rowSign_;  // -1 for a row negated to a right-hand side at or above 0
    std::vector<std::vector<std::size_t>> nutrientRows_;  // per nutrient row of the model, its rows here
    ExactOutcome out_;
};

// The exact optimum of the model; `price` replaces ingredient row
// `priceRow`'s price when given.
inline ExactOutcome exactSolveModel(std::optional<std::size_t> priceRow = std::nullopt,
                                    const mpq_class& price = 0) {
    return ExactRation(priceRow, price).outcome();
}

}  // namespace tarvo::test

#pragma once
// Small rations where several limits meet at the optimum, the way round
// numbers typed by a formulator make them: whole-number analyses, limits set
// at a reference mix's own content, ingredients that are twins of others
// (same analysis, same price) or blends of two others rounded to 4 decimals.
// The reference answer comes from GLPK's simplex in exact arithmetic.
#include <glpk.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "feed_problems.h"

namespace tarvo::test {

inline FeedProblem generateDegenerateRation(std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const auto chance = [&rng](double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng) < p; };
    const auto r4 = [](double v) { return MROUND(v, 4); };

    FeedProblem p;
    const int n = pick(4, 8);
    const int k = pick(3, 7);
    std::vector<std::vector<double>> analysis(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(k)));
    std::vector<double> prices(static_cast<std::size_t>(n));
    std::vector<int> whole;  // ingredients with whole-number analyses
    for (int j = 0; j < n; ++j) {
        auto& a = analysis[static_cast<std::size_t>(j)];
        for (double& v : a) v = chance(0.45) ? 0.0 : pick(1, 20);
        prices[static_cast<std::size_t>(j)] = pick(1, 30);
        if (j >= 2 && chance(0.25)) {
            // A twin of an earlier ingredient.
            const auto t = static_cast<std::size_t>(pick(0, j - 1));
            a = analysis[t];
            prices[static_cast<std::size_t>(j)] = prices[t];
        } else if (j >= 2 && chance(0.25)) {
            // A blend of two earlier ones, rounded as a table keeps it.
            const auto s = static_cast<std::size_t>(pick(0, j - 1)), t = static_cast<std::size_t>(pick(0, j - 1));
            const double w = pick(1, 9) / 10.0 + (chance(0.5) ? 1.0 / 3.0 / 10.0 : 0.0);
            for (std::size_t i = 0; i < a.size(); ++i) a[i] = r4(w * analysis[s][i] + (1.0 - w) * analysis[t][i]);
            prices[static_cast<std::size_t>(j)] = MROUND(w * prices[s] + (1.0 - w) * prices[t], 3);
            continue;
        }
        whole.push_back(j);
    }
    // The reference mix: two or three whole-number ingredients in tenths, so
    // that its contents, and the limits set at them, are exact.
    std::vector<double> x0(static_cast<std::size_t>(n), 0.0);
    const int parts = pick(2, 3);
    int left = 10;
    for (int q = 0; q < parts; ++q) {
        const int tenths = q + 1 == parts ? left : pick(1, left - (parts - q - 1));
        x0[static_cast<std::size_t>(whole[static_cast<std::size_t>(pick(0, static_cast<int>(whole.size()) - 1))])] += tenths / 10.0;
        left -= tenths;
    }
    p.nutrients.push_back({"WEIGHT", 1.0, {}, {}});
    p.contents.push_back(std::vector<double>(static_cast<std::size_t>(n), 1.0));
    for (int i = 0; i < k; ++i) {
        std::vector<double> row(static_cast<std::size_t>(n));
        double v = 0.0;
        for (int j = 0; j < n; ++j) {
            row[static_cast<std::size_t>(j)] = analysis[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)];
            v += row[static_cast<std::size_t>(j)] * x0[static_cast<std::size_t>(j)];
        }
        v = r4(v);
        FeedNutrient nut{"N" + std::to_string(i), {}, {}, {}};
        const int kind = pick(0, 9);
        if (kind < 4) nut.lower = v;
        else if (kind < 7) nut.upper = v;
        else if (kind < 8) nut.fixed = v;
        else if (kind < 9) nut.lower = r4(v * 0.9);
        // else no limit
        if (chance(0.08)) nut.lower = r4(v + 25.0), nut.upper.reset(), nut.fixed.reset();  // out of reach
        p.nutrients.push_back(nut);
        p.contents.push_back(row);
    }
    for (int j = 0; j < n; ++j) {
        FeedIngredient ing{"B" + std::to_string(j), prices[static_cast<std::size_t>(j)], {}, {}, {}};
        if (x0[static_cast<std::size_t>(j)] == 0.0 && chance(0.1)) ing.upper = 0.0;
        p.ingredients.push_back(ing);
    }
    return p;
}

}  // namespace tarvo::test

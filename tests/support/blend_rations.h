#pragma once
// Small rations of blends analysed by hand: base ingredients with
// whole-number analyses, and blends of two or three of them whose contents
// are the mixed analysis rounded to 4 decimals (thirds, sevenths, ninths:
// 3.3333, 7.4286, 11.6667), the blend's price rounded to 3; now and then a
// twin (same analysis, same price). The limits are round numbers a
// reference mix of base ingredients in eighths or tenths meets, so that
// several meet at the optimum, beside columns that are nearly dependent.
#include <cstdint>
#include <random>
#include <string>

#include "feed_problems.h"

namespace tarvo::test {

inline FeedProblem generateBlendRation(std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const auto chance = [&rng](double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng) < p; };
    const auto r4 = [](double v) { return MROUND(v, 4); };

    const int k = pick(3, 5);
    const int bases = pick(3, 4);
    const int blends = pick(2, 3);
    struct Ing {
        std::string name;
        std::vector<double> a;
        double price;
    };
    std::vector<Ing> all;
    for (int b = 0; b < bases; ++b) {
        Ing ing{"B" + std::to_string(b), std::vector<double>(static_cast<std::size_t>(k)), static_cast<double>(pick(8, 20))};
        for (double& v : ing.a) v = chance(0.3) ? 0.0 : pick(1, 18);
        all.push_back(ing);
    }
    const int denominators[] = {3, 6, 7, 8, 9, 12, 14};
    for (int d = 0; d < blends; ++d) {
        const auto s = static_cast<std::size_t>(pick(0, bases - 1));
        auto t = static_cast<std::size_t>(pick(0, bases - 1));
        if (t == s) t = (s + 1) % static_cast<std::size_t>(bases);
        const int den = denominators[pick(0, 6)];
        const double w = pick(1, den - 1) / static_cast<double>(den);
        Ing ing{"D" + std::to_string(d), std::vector<double>(static_cast<std::size_t>(k)), 0.0};
        for (std::size_t i = 0; i < ing.a.size(); ++i) ing.a[i] = r4(w * all[s].a[i] + (1.0 - w) * all[t].a[i]);
        // A blend dearer or cheaper than its parts by a little, as a mill's own premix is.
        ing.price = MROUND(w * all[s].price + (1.0 - w) * all[t].price + pick(-3, 3) / 7.0, 3);
        all.push_back(ing);
    }
    if (chance(0.25)) {
        Ing twin = all[static_cast<std::size_t>(pick(0, static_cast<int>(all.size()) - 1))];
        twin.name = "T" + twin.name;
        all.push_back(twin);
    }
    std::shuffle(all.begin(), all.end(), rng);

    // The reference mix: two or three base ingredients in eighths or tenths.
    std::vector<double> x0(all.size(), 0.0);
    const int whole = chance(0.5) ? 8 : 10;
    int left = whole;
    const int parts = pick(2, 3);
    for (int q = 0; q < parts; ++q) {
        const int share = q + 1 == parts ? left : pick(1, left - (parts - q - 1));
        std::size_t j = 0;
        do {
            j = static_cast<std::size_t>(pick(0, static_cast<int>(all.size()) - 1));
        } while (all[j].name[0] != 'B');
        x0[j] += share / static_cast<double>(whole);
        left -= share;
    }
    FeedProblem p;
    p.nutrients.push_back({"WEIGHT", 1.0, {}, {}});
    p.contents.push_back(std::vector<double>(all.size(), 1.0));
    for (int i = 0; i < k; ++i) {
        std::vector<double> row(all.size());
        double v = 0.0;
        for (std::size_t j = 0; j < all.size(); ++j) {
            row[j] = all[j].a[static_cast<std::size_t>(i)];
            v += row[j] * x0[j];
        }
        // At the reference mix's content, or that rounded to a tenth.
        v = chance(0.5) ? r4(v) : MROUND(v, 1);
        FeedNutrient nut{"N" + std::to_string(i), {}, {}, {}};
        const int kind = pick(0, 9);
        if (kind < 5) nut.lower = v;
        else if (kind < 8) nut.upper = v;
        else if (kind < 9) nut.fixed = v;
        p.nutrients.push_back(nut);
        p.contents.push_back(row);
    }
    for (std::size_t j = 0; j < all.size(); ++j) {
        FeedIngredient ing{all[j].name, all[j].price, {}, {}, {}};
        if (chance(0.15)) ing.upper = 10.0 * pick(5, 9);
        p.ingredients.push_back(ing);
    }
    return p;
}

}  // namespace tarvo::test

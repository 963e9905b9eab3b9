#pragma once
// Small rations of blends analysed by hand: base ingredients with
// whole-number analyses, and blends of two or three of them whose contents
// are the mixed analysis rounded to 4 decimals (thirds, sevenths, ninths:
// 3.3333, 7.4286, 11.6667), the blend's price rounded to 3; now and then a
// twin (same analysis, same price). The limits are round numbers a
// reference mix of base ingredients in eighths or tenths meets, so that
// several meet at the optimum, beside columns that are nearly dependent.
//
// The pieces (the draws, a blend, a twin, the reference mix, a limit at the
// mix's content) serve the other generators of blend-like rations too.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "feed_problems.h"

namespace tarvo::test {

// The draws of a seeded generator.
struct RationDraws {
    std::mt19937_64 rng;
    explicit RationDraws(std::uint64_t seed) : rng(seed) {}
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng) < p; }
};

// An ingredient while a ration is made: its name ("B..." for a base one),
// its analysis per nutrient and its price.
struct BlendPart {
    std::string name;
    std::vector<double> a;
    double price;
};

// A blend named `name` of two of the first `bases` ingredients of `all`, in
// a proportion of thirds to fourteenths, its analysis rounded to 4 decimals
// as a table keeps it; dearer or cheaper than its parts by a little, as a
// mill's own premix is.
inline BlendPart blendOfTwo(RationDraws& d, const std::vector<BlendPart>& all, int bases, std::string name) {
    const auto s = static_cast<std::size_t>(d.pick(0, bases - 1));
    auto t = static_cast<std::size_t>(d.pick(0, bases - 1));
    if (t == s) t = (s + 1) % static_cast<std::size_t>(bases);
    const int denominators[] = {3, 6, 7, 8, 9, 12, 14};
    const int den = denominators[d.pick(0, 6)];
    const double w = d.pick(1, den - 1) / static_cast<double>(den);
    BlendPart ing{std::move(name), std::vector<double>(all[s].a.size()), 0.0};
    for (std::size_t i = 0; i < ing.a.size(); ++i) ing.a[i] = MROUND(w * all[s].a[i] + (1.0 - w) * all[t].a[i], 4);
    ing.price = MROUND(w * all[s].price + (1.0 - w) * all[t].price + d.pick(-3, 3) / 7.0, 3);
    return ing;
}

// A twin of one of `all` (two suppliers of one meal): the same analysis and
// price, its name the original's after "T".
inline BlendPart twinOfOne(RationDraws& d, const std::vector<BlendPart>& all) {
    BlendPart twin = all[static_cast<std::size_t>(d.pick(0, static_cast<int>(all.size()) - 1))];
    twin.name = "T" + twin.name;
    return twin;
}

// A reference mix of `fewest`..`most` base ingredients of `all` in eighths
// or tenths (one may be drawn twice), so that its contents, and the limits
// set at them, are round.
inline std::vector<double> referenceMixOfBases(RationDraws& d, const std::vector<BlendPart>& all, int fewest, int most) {
    std::vector<double> x0(all.size(), 0.0);
    const int whole = d.chance(0.5) ? 8 : 10;
    int left = whole;
    const int parts = d.pick(fewest, most);
    for (int q = 0; q < parts; ++q) {
        const int share = q + 1 == parts ? left : d.pick(1, left - (parts - q - 1));
        std::size_t j = 0;
        do {
            j = static_cast<std::size_t>(d.pick(0, static_cast<int>(all.size()) - 1));
        } while (all[j].name[0] != 'B');
        x0[j] += share / static_cast<double>(whole);
        left -= share;
    }
    return x0;
}

// Nutrient `name` limited at `v`, the reference mix's content, or that
// rounded to a tenth: a lower limit half the time, an upper one three times
// in ten, a fixed one or none once each.
inline FeedNutrient limitAtMixContent(RationDraws& d, std::string name, double v) {
    v = d.chance(0.5) ? MROUND(v, 4) : MROUND(v, 1);
    FeedNutrient nut{std::move(name), {}, {}, {}};
    const int kind = d.pick(0, 9);
    if (kind < 5) nut.lower = v;
    else if (kind < 8) nut.upper = v;
    else if (kind < 9) nut.fixed = v;
    return nut;
}

// The content of each ingredient of `all` in nutrient i, and the reference
// mix's content.
inline double contentsInMix(const std::vector<BlendPart>& all, std::size_t i, const std::vector<double>& x0,
                            std::vector<double>& row) {
    row.assign(all.size(), 0.0);
    double v = 0.0;
    for (std::size_t j = 0; j < all.size(); ++j) {
        row[j] = all[j].a[i];
        v += row[j] * x0[j];
    }
    return v;
}

inline FeedProblem generateBlendRation(std::uint64_t seed) {
    RationDraws d(seed);
    const int k = d.pick(3, 5);
    const int bases = d.pick(3, 4);
    const int blends = d.pick(2, 3);
    std::vector<BlendPart> all;
    for (int b = 0; b < bases; ++b) {
        BlendPart ing{"B" + std::to_string(b), std::vector<double>(static_cast<std::size_t>(k)), static_cast<double>(d.pick(8, 20))};
        for (double& v : ing.a) v = d.chance(0.3) ? 0.0 : d.pick(1, 18);
        all.push_back(ing);
    }
    for (int b = 0; b < blends; ++b) all.push_back(blendOfTwo(d, all, bases, "D" + std::to_string(b)));
    if (d.chance(0.25)) all.push_back(twinOfOne(d, all));
    std::shuffle(all.begin(), all.end(), d.rng);

    const std::vector<double> x0 = referenceMixOfBases(d, all, 2, 3);
    FeedProblem p;
    p.nutrients.push_back({"WEIGHT", 1.0, {}, {}});
    p.contents.push_back(std::vector<double>(all.size(), 1.0));
    std::vector<double> row;
    for (int i = 0; i < k; ++i) {
        const double v = contentsInMix(all, static_cast<std::size_t>(i), x0, row);
        p.nutrients.push_back(limitAtMixContent(d, "N" + std::to_string(i), v));
        p.contents.push_back(row);
    }
    for (std::size_t j = 0; j < all.size(); ++j) {
        FeedIngredient ing{all[j].name, all[j].price, {}, {}, {}};
        if (d.chance(0.15)) ing.upper = 10.0 * d.pick(5, 9);
        p.ingredients.push_back(ing);
    }
    return p;
}

}  // namespace tarvo::test

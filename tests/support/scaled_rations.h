#pragma once
// Scaled rations as a mill types them: 30 to 85 ingredients whose contents
// are in each nutrient's own unit (energy in kcal/kg beside protein in %,
// minerals in mg/kg, vitamins in IU/kg up to a million, selenium at
// 0.0001), prices from 0.05 to 500; some ingredients are blends of two
// others analysed by hand, some are twins of others (two suppliers of one
// meal: the same contents and price). Half the limits lie at a reference
// mix's own contents, so that several meet at the optimum; the others,
// nutrient ratios and group ranges lie around it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "blend_rations.h"
#include "feed_problems.h"

namespace tarvo::test {

inline FeedProblem generateScaledRation(std::uint64_t seed) {
    RationDraws d(seed);
    const auto between = [&d](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(d.rng); };
    // A nutrient's unit: the range of its contents and the decimals they
    // are typed with.
    struct Unit {
        const char* name;
        double lo, hi;
        int decimals;
    };
    static const Unit units[] = {
        {"ME_KCAL", 1500.0, 4000.0, 1}, {"CP", 1.0, 60.0, 2},         {"LYSINE", 0.01, 3.0, 4},
        {"METHION", 0.01, 1.0, 4},      {"APHOS", 0.01, 1.0, 4},      {"SODIUM", 0.01, 4.0, 4},
        {"ZINC", 1.0, 160.0, 2},        {"MANGAN", 1.0, 120.0, 2},    {"IRON", 10.0, 900.0, 1},
        {"VITA", 1e5, 1e6, 0},          {"VITD3", 1e4, 2e5, 0},       {"SELEN", 1e-4, 3e-4, 4},
        {"COPPER", 0.5, 30.0, 3},       {"CHOLIN", 100.0, 3000.0, 1}, {"FAT", 0.1, 12.0, 3},
    };
    constexpr int unitCount = static_cast<int>(sizeof units / sizeof units[0]);
    const int n = d.pick(30, 85);
    const int k = d.pick(8, 24);
    const int twins = d.pick(1, std::max(1, n / 10));
    const int blends = d.pick(2, std::max(2, n / 5));
    const int bases = n - twins - blends;
    std::vector<const Unit*> nutrientUnit;
    for (int i = 0; i < k; ++i) nutrientUnit.push_back(&units[i < unitCount ? i : d.pick(0, unitCount - 1)]);
    std::vector<BlendPart> all;
    for (int b = 0; b < bases; ++b) {
        // Prices spread evenly over the decades from 0.05 to 500.
        BlendPart ing{"B" + std::to_string(b), std::vector<double>(static_cast<std::size_t>(k)),
                      std::max(0.05, MROUND(0.05 * std::pow(10.0, between(0.0, 4.0)), 3))};
        for (std::size_t i = 0; i < ing.a.size(); ++i) {
            const Unit& u = *nutrientUnit[i];
            ing.a[i] = d.chance(0.35) ? 0.0 : MROUND(between(u.lo, u.hi), u.decimals);
        }
        all.push_back(ing);
    }
    for (int b = 0; b < blends; ++b) {
        all.push_back(blendOfTwo(d, all, bases, "D" + std::to_string(b)));
        all.back().price = std::max(0.05, all.back().price);
    }
    for (int t = 0; t < twins; ++t) all.push_back(twinOfOne(d, all));
    std::shuffle(all.begin(), all.end(), d.rng);

    const std::vector<double> x0 = referenceMixOfBases(d, all, 3, 6);
    FeedProblem p;
    p.nutrients.push_back({"WEIGHT", 1.0, {}, {}});
    p.contents.push_back(std::vector<double>(all.size(), 1.0));
    std::vector<double> row, inMix(static_cast<std::size_t>(k));
    for (int i = 0; i < k; ++i) {
        const double v = contentsInMix(all, static_cast<std::size_t>(i), x0, row);
        inMix[static_cast<std::size_t>(i)] = v;
        const std::string name = nutrientUnit[static_cast<std::size_t>(i)]->name + std::string(i < unitCount ? "" : std::to_string(i));
        if (v >= 1.0 && d.chance(0.5)) {
            p.nutrients.push_back(limitAtMixContent(d, name, v));
        } else {
            // Around the mix's content, typed to 4 decimals.
            FeedNutrient nut{name, {}, {}, {}};
            const int kind = d.pick(0, 9);
            if (kind < 4) nut.lower = MROUND(v * between(0.7, 1.0), 4);
            else if (kind < 7) nut.upper = MROUND(v * between(1.0, 1.3) + 0.0001, 4);
            else if (kind < 9) nut.lower = MROUND(v * between(0.8, 1.0), 4), nut.upper = MROUND(v * between(1.0, 1.2) + 0.0001, 4);
            p.nutrients.push_back(nut);
        }
        p.contents.push_back(row);
    }
    for (int r = d.pick(1, 3); r > 0; --r) {
        const auto t = static_cast<std::size_t>(d.pick(0, k - 1)), z = static_cast<std::size_t>(d.pick(0, k - 1));
        if (t == z || inMix[z] <= 0.0) continue;
        p.ratios.push_back(ratioRangeAround(d.rng, p.nutrients[t + 1].name, p.nutrients[z + 1].name, inMix[t] / inMix[z]));
    }
    for (int g = d.pick(1, 3); g > 0; --g) p.groups.push_back(groupAround(d.rng, "GRUP" + std::to_string(g), x0));
    for (std::size_t j = 0; j < all.size(); ++j) {
        FeedIngredient ing{all[j].name, all[j].price, {}, {}, {}};
        // At most a round share, never below the reference mix's.
        if (d.chance(0.15)) ing.upper = std::max(100.0 * x0[j], 5.0 * d.pick(1, 12));
        p.ingredients.push_back(ing);
    }
    return p;
}

}  // namespace tarvo::test

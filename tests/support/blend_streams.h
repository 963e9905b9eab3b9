#pragma once
// Large generated rations with blends analysed by hand, as a formulator
// types them, drawn from a seeded stream of rations of several kinds: the
// tests and the solve bench name a ration by its stream's seed and its try.
#include <cstdint>
#include <random>
#include <utility>

#include "blend_rations.h"
#include "degenerate_rations.h"
#include "feed_problems.h"
#include "foundation/numbers.h"

namespace tarvo::test {

// `draws` of (x, y, z) in turn make ingredient x a mix of y and z in one of
// a few simple fractions, its contents rounded to 4 decimals and its price
// to 3, or (one time in five) a twin of y.
inline FeedProblem withBlends(FeedProblem p, std::mt19937_64& r, int draws) {
    static const double fractions[] = {1.0 / 3, 2.0 / 7, 3.0 / 7, 5.0 / 9, 1.0 / 6, 4.0 / 7, 7.0 / 12, 1.0 / 9, 5.0 / 14};
    const std::size_t n = p.ingredients.size();
    for (int b = 0; b < draws && n >= 3; ++b) {
        const std::size_t x = r() % n, y = r() % n, z = r() % n;
        if (x == y || x == z) continue;
        const double w = fractions[r() % 9];
        const bool twin = r() % 5 == 0;
        for (auto& row : p.contents) row[x] = twin ? row[y] : MROUND(w * row[y] + (1 - w) * row[z], 4);
        const auto& py = p.ingredients[y].price;
        const auto& pz = p.ingredients[z].price;
        if (py && pz) p.ingredients[x].price = twin ? *py : MROUND(w * *py + (1 - w) * *pz, 3);
    }
    return p;
}

// The ration of the given try of the stream seeded by `seed`: the rations
// before it are drawn and dropped. A try of kind 0 is 85 x 120, of kind 1
// 60 x 40; `kind`, when given, is the kind of every try (the draw for it
// is still taken).
inline FeedProblem blendRationOfStream(std::uint64_t seed, int wanted, int kindOfEvery = -1) {
    std::mt19937_64 r(seed);
    FeedProblem p;
    for (int i = 0; i <= wanted; ++i) {
        int kind = static_cast<int>(r() % 4);
        if (kindOfEvery >= 0) kind = kindOfEvery;
        if (kind == 0) {
            p = generateFeedProblem(r(), {85, 120, 3, 3, 2, 1, true, 0.1});
        } else if (kind == 1) {
            p = generateFeedProblem(r(), {60, 40, 3, 3, 1, 1, true, 0.1});
        } else if (kind == 2) {
            p = generateBlendRation(r());
        } else {
            p = generateDegenerateRation(r());
        }
        p = withBlends(std::move(p), r, kind <= 1 ? 5 + static_cast<int>(r() % 25) : static_cast<int>(r() % 3));
        if (r() % 6 == 0) p = traceContents(p);
    }
    return p;
}

}  // namespace tarvo::test

// The solver's pivots and results on seeded feed problems, pinned by hashes.
// Speed work on the solver must leave every pivot and every result exactly as
// it was; a changed hash shows that a change altered the arithmetic.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ios>
#include <string>

#include "engine/optimizer.h"
#include "engine/simplex.h"
#include "support/feed_problems.h"
#include "support/scripted_ui.h"

using namespace tarvo;

namespace {

struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= c[i];
            h *= 1099511628211ull;
        }
    }
    void add(double v) { bytes(&v, sizeof v); }
    void add(long v) { bytes(&v, sizeof v); }
    void add(int v) { bytes(&v, sizeof v); }
    void add(const std::string& s) {
        add(static_cast<long>(s.size()));
        bytes(s.data(), s.size());
    }
    void add(const ResultList& list) {
        add(static_cast<long>(list.size()));
        for (const ResultEntry& e : list) {
            add(e.first);
            add(e.second);
        }
    }
};

struct Group {
    const char* name;
    test::GeneratorOptions options;
    std::uint64_t multiplier;
    int seeds;
    std::uint64_t expected;
    std::uint64_t withCleanUp;  // the same with the work after the optimum (clean-up, entry prices)
};
// The suite runs the first seeds of every group; TARVO_FULL_SOLVER_SWEEP
// runs them all, with the hashes pinned for all of them.
struct Pinned {
    Group full;
    int seeds;
    std::uint64_t expected, withCleanUp;
};

std::uint64_t fingerprint(const Group& g) {
    Fnv f;
    std::vector<int> trace;
    engine::RevisedSimplex::pivotTrace = &trace;
    for (int seed = 1; seed <= g.seeds; ++seed) {
        test::ScopedScriptedUi ui;
        test::loadIntoModel(test::generateFeedProblem(static_cast<std::uint64_t>(seed) * g.multiplier, g.options));
        trace.clear();
        KY_OPTIMIZER s(nullptr, true);
        f.add(s.RESULT());
        f.add(static_cast<int>(s._LOPTI));
        f.add(s.passes());
        f.add(s.unitCost());
        for (double x : s.shares()) f.add(x);
        f.add(static_cast<long>(trace.size()));
        for (int t : trace) f.add(t);
        const ProblemModel& m = model();
        f.add(m.GARESYM);
        f.add(m.GARESBM);
        f.add(m.GARESBMO);
        f.add(m.GARESYMG);
        f.add(m.GARESYMK);
        f.add(m.GFCOST);
        f.add(m.GFTOTAL);
    }
    engine::RevisedSimplex::pivotTrace = nullptr;
    resetProblemModel();
    return f.h;
}

// The hashes cover the levels as reported: where the iteration's own ended
// a billionth of a row's size off, or the basis weighs their misses up past
// the tenth decimal of a share or of the cost, they are those computed afresh
// from the basis columns, and where that found a level below 0, the pivots
// of the dual steps that followed are part of the sequence.
// The solve alone, without the work after the optimum (the clean-up of the
// final basis and the search for entry prices), keeps its hashes; that work
// has hashes of its own. The hashes of the first seeds were taken from a
// solver whose hashes over all seeds were these pinned ones.
TEST(SolverFingerprint, PivotsAndResultsStayExactlyTheSame) {
    const Pinned pinned[] = {
        {{"small", {8, 6, 1, 1, 1, 1, true, 0.1}, 7919u, 600, 0xfa9c4b8a0bbba4a1ull, 0x842aff8b45128a09ull},
         150, 0xd2f823013661bee3ull, 0x78555dcc112272f9ull},
        {{"medium", {20, 15, 2, 2, 2, 2, true, 0.1}, 7919u, 400, 0x9507a113b0d990fdull, 0x5a955aae573eb9bbull},
         80, 0x54f471706aba6b9cull, 0x14370897637d6b91ull},
        {{"wide", {40, 30, 3, 3, 2, 3, true, 0.1}, 104729u, 150, 0x647a42516310ec92ull, 0x3c1be3abdc1bfee8ull},
         20, 0x93b6c9d1f4b05dccull, 0x641610ecbb4adad0ull},
        {{"mixed", {30, 25, 2, 2, 2, 2, true, 0.4}, 6151u, 150, 0x81ddbf34a91b1c26ull, 0x12e4d614d3f50639ull},
         25, 0xd19d01170b6d4b33ull, 0xe40579c9ded5c8a0ull},
        {{"bench_small", {20, 15, 2, 2, 1, 1, true, 0.0}, 11u, 200, 0x26c66c99fb6909eeull, 0x62fedd684a62475aull},
         40, 0x5d7503c881a446fdull, 0x7676901a5ffc6930ull},
        {{"bench_medium", {60, 40, 3, 3, 1, 2, true, 0.0}, 12u, 60, 0x387fdf6ddd86c971ull, 0xcefceb5c25a62583ull},
         8, 0x9f65a32d8860d072ull, 0xd026c490c354e3e2ull},
        {{"bench_large", {85, 120, 4, 4, 1, 3, true, 0.0}, 13u, 30, 0xc6ebeb57f3fe51faull, 0x401c5b19dc0b31c1ull},
         3, 0x849e6cc22f7aeb27ull, 0x4919718cf10c37c7ull},
    };
    const bool full = std::getenv("TARVO_FULL_SOLVER_SWEEP") != nullptr;
    std::vector<Group> groups;
    for (const Pinned& p : pinned) {
        Group g = p.full;
        if (!full) {
            g.seeds = p.seeds;
            g.expected = p.expected;
            g.withCleanUp = p.withCleanUp;
        }
        groups.push_back(g);
    }
    // Every machine must give the same results whichever inner loops its
    // processor allows: the plain ones, four-wide or eight-wide.
    struct Kernels {
        const char* name;
        bool wide, eightWide;
    };
    for (const bool cleanUp : {false, true}) {
        engine::RevisedSimplex::zeroLevelCleanUp = cleanUp;
        for (const Kernels k : {Kernels{"widest", true, true}, Kernels{"four-wide", true, false},
                                Kernels{"plain", false, false}}) {
            engine::RevisedSimplex::wideKernels = k.wide;
            engine::RevisedSimplex::eightWideKernels = k.eightWide;
            for (const Group& g : groups) {
                const std::uint64_t h = fingerprint(g);
                EXPECT_EQ(h, cleanUp ? g.withCleanUp : g.expected)
                    << k.name << " loops, " << g.name << (cleanUp ? ", cleaned up" : "") << " hash 0x" << std::hex << h;
            }
        }
    }
    engine::RevisedSimplex::zeroLevelCleanUp = true;
    engine::RevisedSimplex::wideKernels = true;
    engine::RevisedSimplex::eightWideKernels = true;
}

}  // namespace

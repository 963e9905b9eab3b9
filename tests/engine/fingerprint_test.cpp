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
// a billionth of a row's size off, they are those computed afresh from the
// basis columns, and where that found a level below 0, the pivots of the
// dual steps that followed are part of the sequence.
// The solve alone, without the work after the optimum (the clean-up of the
// final basis and the search for entry prices), keeps its hashes; that work
// has hashes of its own. The hashes of the first seeds were taken from a
// solver whose hashes over all seeds were these pinned ones.
TEST(SolverFingerprint, PivotsAndResultsStayExactlyTheSame) {
    const Pinned pinned[] = {
        {{"small", {8, 6, 1, 1, 1, 1, true, 0.1}, 7919u, 600, 0x770f11700d440b0aull, 0x0f53b49a57d1b5aeull},
         150, 0x6a6b1c725eed265bull, 0x0c5beeaaa8f6ad71ull},
        {{"medium", {20, 15, 2, 2, 2, 2, true, 0.1}, 7919u, 400, 0x1654488efe6d37e7ull, 0xa989ac46544308edull},
         80, 0x960e7235b61b4593ull, 0xf7bd4e9607bb42a6ull},
        {{"wide", {40, 30, 3, 3, 2, 3, true, 0.1}, 104729u, 150, 0x30ca0271de725e69ull, 0x7ecb07d31ed662c7ull},
         20, 0x1798985550ebdeeaull, 0x4dfb2c37c7357eb6ull},
        {{"mixed", {30, 25, 2, 2, 2, 2, true, 0.4}, 6151u, 150, 0x9342ea83dcbbf2b7ull, 0xbde27ae4abd36e64ull},
         25, 0x85cbfd486cc72891ull, 0x312f54a71baf3252ull},
        {{"bench_small", {20, 15, 2, 2, 1, 1, true, 0.0}, 11u, 200, 0x1441bbef4507b05eull, 0x6cd6d2e9f2e2926eull},
         40, 0xa790b3e546a38621ull, 0xc9a26d789f330970ull},
        {{"bench_medium", {60, 40, 3, 3, 1, 2, true, 0.0}, 12u, 60, 0xabca27003ba7f598ull, 0x705de635ba40aa46ull},
         8, 0xf1bbb704b5644ef2ull, 0x194e26842dce5a6aull},
        {{"bench_large", {85, 120, 4, 4, 1, 3, true, 0.0}, 13u, 30, 0x315cd651187255caull, 0xe8e435faae4a46b4ull},
         3, 0xff6d0db1b1109002ull, 0xa0dde00d1d3846c2ull},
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

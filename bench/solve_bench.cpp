// Solve speed of the formulation engine against GLPK's simplex on the same
// linear programs.
//
// Without arguments it generates feed problems of 20 x 15, 60 x 40 and
// 85 x 120 ingredients x nutrients (with ratios, groups and a combination)
// and prints one line per problem:
//   NAME cost=<unit cost> glpk=<GLPK optimum> state=<E|H> ours_us=<median>
//   glpk_us=<median> ratio=<ours/glpk>
// Each engine solve runs the whole solver object on the problem model (the
// linear program is built from the model every time); each GLPK solve starts
// from GLPK's standard basis on a prebuilt problem.
//
// Problem files (.VQD) as arguments need the problem-file reader: once it
// exists, loadProblemFile() below fills the model from a file and the same
// measurement runs on it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/optimizer.h"
#include "tests/support/feed_problems.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Measured {
    double cost = 0.0;
    bool optimum = false;
    double medianUs = 0.0;
};

template <class F>
double medianMicroseconds(int runs, F&& once) {
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(runs));
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        once();
        const auto t1 = Clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(us.begin(), us.end());
    return us[us.size() / 2];
}

// The problem model must hold the problem; it is reloaded before each engine
// solve because a solve writes its counters and result lists into it.
void measure(const char* name, int runs) {
    using namespace tarvo;
    Measured ours;
    ours.medianUs = medianMicroseconds(runs, [&] {
        model().GNSOLCOUNT = 0;
        KY_OPTIMIZER solver(nullptr, true);
        ours.cost = solver.unitCost();
        ours.optimum = solver._LOPTI;
    });

    glp_prob* lp = test::glpkProblemFromModel();
    test::GlpkOutcome glpk;
    const double glpkUs = medianMicroseconds(runs, [&] { glpk = test::glpkSolve(lp); });
    glp_delete_prob(lp);

    std::printf("%s cost=%.3f glpk=%.3f state=%s ours_us=%.0f glpk_us=%.0f ratio=%.2f\n", name, ours.cost,
                glpk.status == GLP_OPT ? glpk.cost : 0.0, ours.optimum ? "E" : "H", ours.medianUs, glpkUs,
                ours.medianUs / glpkUs);
}

// Hook for problem files: fills the problem model from a .VQD file. The
// problem-file reader is not part of the program yet.
bool loadProblemFile(const std::string& /*path*/) { return false; }

}  // namespace

int main(int argc, char** argv) {
    using namespace tarvo;
    if (argc > 1) {
        std::fprintf(stderr, "%s: problem files are not read yet; run without arguments\n", argv[0]);
        for (int i = 1; i < argc; ++i) {
            if (!loadProblemFile(argv[i])) return 2;
        }
        return 0;
    }
    struct Size {
        const char* name;
        test::GeneratorOptions options;
        std::uint64_t seed;
        int runs;
    };
    const Size sizes[] = {
        {"feed_20x15", {20, 15, 2, 2, 1, 1, true, 0.0}, 11, 200},
        {"feed_60x40", {60, 40, 3, 3, 1, 2, true, 0.0}, 12, 60},
        {"feed_85x120", {85, 120, 4, 4, 1, 3, true, 0.0}, 13, 20},
    };
    for (const Size& s : sizes) {
        const test::FeedProblem p = test::generateFeedProblem(s.seed, s.options);
        test::loadIntoModel(p);
        measure(s.name, s.runs);
    }
    return 0;
}

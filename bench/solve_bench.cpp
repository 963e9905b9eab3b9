// Solve speed of the formulation engine against GLPK's simplex on the same
// linear programs.
//
// Without arguments it generates feed problems of 20 x 15, 60 x 40 and
// 85 x 120 ingredients x nutrients (with ratios, groups and a combination),
// the same with blends analysed by hand (some ingredients replaced by a
// rounded mix of two others, or by a twin of one) and with twins beside
// trace contents, the large blend rations that were slow and the slowest
// scaled rations with twins, and prints one line per problem:
//   NAME cost=<unit cost> glpk=<GLPK optimum> state=<E|H> ours_us=<median>
//   slowest_us=<slowest run> first_us=<first solve in a fresh process>
//   glpk_us=<median> ratio=<ours/glpk>
// in microseconds of processor time (-1 where the fresh process could not
// be run).
// Each line also gives the time without the proofs of the verdict and the
// levels and multipliers taken again on the data where they drifted
// (unchecked_us), and the ratio of the two (checks); the solves with and
// without them take turns. A last line solves the
// 700 degenerate rations of the solver's sweep generator against GLPK's
// exact simplex.
// Each engine solve runs the whole solver object on the problem model (the
// linear program is built from the model every time); each GLPK solve starts
// from GLPK's standard basis on a prebuilt problem.
//
// Problem files (.VQD) given as arguments are opened as the program opens
// them: with the reference tables of the file's folder when KRVREFMAT.DBF
// and KRVBMDESC.DBF lie there, else with empty ones made in a temporary
// folder (the matrix then comes from the file itself). Each is solved 50
// times; `--runs N` before the files sets another count (a slow ration
// measured while it is being mended).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/optimizer.h"
#include "engine/simplex.h"
#include "foundation/problem_file.h"
#include "platform/paths/paths.h"
#include "tests/support/blend_rations.h"
#include "tests/support/blend_streams.h"
#include "tests/support/degenerate_rations.h"
#include "tests/support/feed_problems.h"
#include "tests/support/scaled_rations.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Measured {
    double cost = 0.0;
    bool optimum = false;
    double medianUs = 0.0;
};

double median(std::vector<double> us) {
    std::sort(us.begin(), us.end());
    return us[us.size() / 2];
}

// The processor time this process has used: the solves run on one thread,
// and a machine shared with other work stretches their wall-clock time but
// not this.
double cpuMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

template <class F>
double microseconds(F&& once) {
    const double t0 = cpuMicroseconds();
    once();
    return cpuMicroseconds() - t0;
}

template <class F>
double medianMicroseconds(int runs, F&& once) {
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(runs));
    for (int i = 0; i < runs; ++i) us.push_back(microseconds(once));
    return median(us);
}

// The problem model must hold the problem. The solves with and without the
// proofs of the verdict (what the checks cost) take turns, so that both see
// the same load of the machine.
void measure(const char* name, int runs, double firstUs) {
    using namespace tarvo;
    Measured ours;
    std::vector<double> checked, unchecked;
    for (int i = 0; i < runs; ++i) {
        checked.push_back(microseconds([&] {
            model().GNSOLCOUNT = 0;
            KY_OPTIMIZER solver(nullptr, true);
            ours.cost = solver.unitCost();
            ours.optimum = solver._LOPTI;
        }));
        // Without the proofs a solve stopped at a bound set on its pivots
        // ends there without a verdict: the unchecked solve is the
        // ration's own, at the solve's own bound.
        const long bound = engine::RevisedSimplex::pivotBound;
        engine::RevisedSimplex::proveVerdicts = false;
        engine::RevisedSimplex::pivotBound = 0;
        unchecked.push_back(microseconds([&] {
            model().GNSOLCOUNT = 0;
            KY_OPTIMIZER solver(nullptr, true);
        }));
        engine::RevisedSimplex::proveVerdicts = true;
        engine::RevisedSimplex::pivotBound = bound;
    }
    ours.medianUs = median(checked);
    const double uncheckedUs = median(unchecked);
    // The slowest run beside the median: the first solve of a ration finds
    // no memory kept from the one before, and the median hides it.
    const double slowestUs = *std::max_element(checked.begin(), checked.end());

    glp_prob* lp = test::glpkProblemFromModel();
    test::GlpkOutcome glpk;
    const double glpkUs = medianMicroseconds(runs, [&] { glpk = test::glpkSolve(lp); });
    glp_delete_prob(lp);

    std::printf("%s cost=%.3f glpk=%.3f state=%s ours_us=%.0f slowest_us=%.0f first_us=%.0f glpk_us=%.0f ratio=%.2f "
                "unchecked_us=%.0f checks=%.2f\n",
                name, ours.cost, glpk.status == GLP_OPT ? glpk.cost : 0.0, ours.optimum ? "E" : "H", ours.medianUs,
                slowestUs, firstUs, glpkUs, ours.medianUs / glpkUs, uncheckedUs, ours.medianUs / uncheckedUs);
}

// The small degenerate rations of the solver's sweep (several limits meeting
// at the optimum, twins and blends), solved one after the other: total time
// of ours with and without the proofs, GLPK's simplex and GLPK's exact
// simplex, and how many verdicts and costs agree with the exact ones. The
// solves with and without the proofs take turns at coming first after
// GLPK's (the second finds the processor's caches warm).
void measureDegenerateSweep(int rations) {
    using namespace tarvo;
    using Us = std::chrono::duration<double, std::micro>;
    double ours = 0.0, unchecked = 0.0, glpk = 0.0, exact = 0.0;
    int agree = 0;
    for (int seed = 1; seed <= rations; ++seed) {
        const test::FeedProblem p = test::generateDegenerateRation(static_cast<std::uint64_t>(seed) * 2654435761u);
        test::loadIntoModel(p);
        glp_prob* lp = test::glpkProblemFromModel();
        auto t0 = Clock::now();
        const test::GlpkOutcome e = test::glpkSolve(lp, /*exact=*/true);
        exact += Us(Clock::now() - t0).count();
        t0 = Clock::now();
        test::glpkSolve(lp);
        glpk += Us(Clock::now() - t0).count();
        glp_delete_prob(lp);
        const bool proofsFirst = seed % 2 == 1;
        for (const bool prove : {proofsFirst, !proofsFirst}) {
            engine::RevisedSimplex::proveVerdicts = prove;
            test::loadIntoModel(p);
            t0 = Clock::now();
            KY_OPTIMIZER solver(nullptr, true);
            (prove ? ours : unchecked) += Us(Clock::now() - t0).count();
            if (prove && solver._LOPTI == (e.status == GLP_OPT) &&
                (!solver._LOPTI || std::fabs(solver.unitCost() - e.cost) <= 1e-8 * std::max(1.0, std::fabs(e.cost))))
                ++agree;
        }
        engine::RevisedSimplex::proveVerdicts = true;
    }
    std::printf("degenerate_x%d agree=%d ours_us=%.0f unchecked_us=%.0f glpk_us=%.0f glpk_exact_us=%.0f ratio=%.2f "
                "checks=%.2f\n",
                rations, agree, ours, unchecked, glpk, exact, ours / glpk, ours / unchecked);
}

// An 85 x 120 ration of a scan of seeds: 5 to 29 blend draws, and one time
// in two trace contents.
tarvo::test::FeedProblem blendRationOfSeed(std::uint64_t seed) {
    using namespace tarvo;
    std::mt19937_64 r(seed);
    test::FeedProblem p = test::withBlends(test::generateFeedProblem(r(), {85, 120, 3, 3, 2, 1, true, 0.1}), r,
                                     5 + static_cast<int>(r() % 25));
    if (r() % 2 == 0) p = test::traceContents(p);
    return p;
}

// Fills the problem model from a .VQD file.
bool loadProblemFile(const tarvo::paths::Path& path) {
    using namespace tarvo;
    namespace fs = std::filesystem;
    const paths::Path folder = path.parent();
    paths::Path refPath = paths::resolve(paths::join(folder, "KRVREFMAT.DBF"));
    paths::Path defPath = paths::resolve(paths::join(folder, "KRVBMDESC.DBF"));
    const bool fromFolder = fs::exists(refPath.fs()) && fs::exists(defPath.fs());
    paths::Path temp;
    if (!fromFolder) {
        temp = paths::makeTempFolder("solve_bench");
        refPath = paths::join(temp, "KRVREFMAT.DBF");
        defPath = paths::join(temp, "KRVBMDESC.DBF");
        if (!dbf::Table::create(refPath, {{"KOD", 'N', 5, 0}, {"YM_ADI", 'C', 30, 0}, {"FIATI", 'C', 11, 0},
                                          {"STOKDA", 'L', 1, 0}, {"GRUBU", 'C', 11, 0}}) ||
            !dbf::Table::create(defPath, {{"KOD", 'N', 3, 0}, {"ABRRE", 'C', 10, 0}, {"UNIT", 'C', 11, 0}}))
            return false;
    }
    dbf::Table problem, refmat, defs;
    bool ok = problem.open(path, dbf::Share::Shared, dbf::Access::ReadOnly) &&
              refmat.open(refPath, dbf::Share::Shared, dbf::Access::ReadOnly) &&
              defs.open(defPath, dbf::Share::Shared, dbf::Access::ReadOnly);
    if (ok) {
        resetProblemModel();
        model().GLRMSOURCE = fromFolder;
        ok = APRODIZOLUSTUR(nullptr, problem, refmat, defs).RESULT == 1;
    }
    if (!temp.empty()) fs::remove_all(temp.fs());
    return ok;
}

// One line of the table: its name, how the ration is put into the problem
// model, and how many warm solves its median takes.
struct Line {
    std::string name;
    std::function<void()> load;
    int runs;
    // A bound on the solve's pivots (0: its own), to time the exact
    // settling that takes over when a solve reaches it.
    long pivotBound = 0;
};

std::vector<Line> lines() {
    using namespace tarvo;
    std::vector<Line> out;
    struct Size {
        const char* name;
        test::GeneratorOptions options;
        std::uint64_t seed;
        int runs;
    };
    static const Size sizes[] = {
        {"feed_20x15", {20, 15, 2, 2, 1, 1, true, 0.0}, 11, 200},
        {"feed_60x40", {60, 40, 3, 3, 1, 2, true, 0.0}, 12, 60},
        {"feed_85x120", {85, 120, 4, 4, 1, 3, true, 0.0}, 13, 20},
    };
    for (const Size& s : sizes)
        out.push_back({s.name, [s] { test::loadIntoModel(test::generateFeedProblem(s.seed, s.options)); }, s.runs});
    // The same sizes with blends and twins; then twins beside trace contents
    // (every nutrient but the weight a ten-thousandth of its size).
    for (const Size& s : sizes) {
        const auto blends = [s] {
            std::mt19937_64 r(s.seed);
            return test::withBlends(test::generateFeedProblem(s.seed, s.options), r, s.options.ingredients / 4);
        };
        out.push_back({std::string(s.name) + "_blends", [blends] { test::loadIntoModel(blends()); }, s.runs});
        out.push_back({std::string(s.name) + "_blends_trace",
                       [blends] { test::loadIntoModel(test::traceContents(blends())); }, s.runs});
    }
    // The three large rations that took minutes or seconds: the 85 x 120
    // tries of their streams.
    static const struct {
        const char* name;
        std::uint64_t seed;
        int wanted;
    } streams[] = {{"blend_85x120_104729_149", 104729, 149},
                   {"blend_85x120_209458_181", 209458, 181},
                   {"blend_85x120_314187_78", 314187, 78}};
    for (const auto& b : streams)
        out.push_back({b.name, [b] { test::loadIntoModel(test::blendRationOfStream(b.seed, b.wanted)); }, 5});
    // The slowest of 300 such rations drawn seed by seed, which spent its
    // time in the exact settling's pivots.
    out.push_back({"blend_85x120_seed162", [] { test::loadIntoModel(blendRationOfSeed(162)); }, 5});
    // Forced to stop at its tenth pivot, far from the optimum, a solve is
    // settled exactly from the best basis it met: the settling's own pivots.
    out.push_back({"forced_bound_feed_60x40", [] { test::loadIntoModel(test::generateFeedProblem(12, {60, 40, 3, 3, 1, 2, true, 0.0})); }, 5, 10});
    out.push_back({"forced_bound_blend_85x120_209458_181", [] { test::loadIntoModel(test::blendRationOfStream(209458, 181)); }, 3, 10});
    // The slowest scaled rations with twins of the sweep's generator.
    for (const std::uint64_t seed : {52u, 412u, 16u})
        out.push_back({"scaled_twins_" + std::to_string(seed),
                       [seed] { test::loadIntoModel(test::generateScaledRation(seed * 0x9E3779B97F4A7C15ull)); }, 20});
    return out;
}

// The processor time of the first solve of the line in this process, which
// finds no memory, no cache and no code paged in from a solve before it.
int firstSolve(const std::string& name) {
    using namespace tarvo;
    for (const Line& line : lines()) {
        if (line.name != name) continue;
        line.load();
        engine::RevisedSimplex::pivotBound = line.pivotBound;
        const double t0 = cpuMicroseconds();
        model().GNSOLCOUNT = 0;
        KY_OPTIMIZER solver(nullptr, true);
        std::printf("%.0f\n", cpuMicroseconds() - t0);
        return 0;
    }
    std::fprintf(stderr, "no line named %s\n", name.c_str());
    return 2;
}

// The first solve of the line timed by a fresh copy of this program; -1
// when it could not be run.
double firstSolveInFreshProcess(const char* self, const std::string& name) {
    int out[2];
    if (pipe(out) != 0) return -1.0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string flag = "--first";
    std::string arg = name;
    char* argv[] = {const_cast<char*>(self), flag.data(), arg.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buf[64];
    for (ssize_t got; spawned == 0 && (got = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(got));
    close(out[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    return std::atof(text.c_str());
}

}  // namespace

// Without arguments: every line, each with its first solve in a fresh
// process. "--only NAME" measures that line alone (to profile it);
// "--first NAME" is the fresh process's own work. Other arguments are
// problem files.
int main(int argc, char** argv) {
    using namespace tarvo;
    const std::string mode = argc > 2 ? argv[1] : "";
    if (mode == "--first") return firstSolve(argv[2]);
    if (argc > 1 && mode != "--only") {
        int failed = 0;
        int runs = 50, first = 1;
        if (mode == "--runs") {
            runs = std::max(1, std::atoi(argv[2]));
            first = 3;
        }
        for (int i = first; i < argc; ++i) {
            if (!loadProblemFile(paths::Path(argv[i]))) {
                std::fprintf(stderr, "%s: %s could not be read\n", argv[0], argv[i]);
                ++failed;
                continue;
            }
            measure(std::filesystem::path(argv[i]).stem().string().c_str(), runs, -1.0);
        }
        return failed == 0 ? 0 : 2;
    }
    for (const Line& line : lines()) {
        if (mode == "--only" && line.name != argv[2]) continue;
        const double firstUs = mode == "--only" ? -1.0 : firstSolveInFreshProcess("/proc/self/exe", line.name);
        line.load();
        engine::RevisedSimplex::pivotBound = line.pivotBound;
        measure(line.name.c_str(), line.runs, firstUs);
        engine::RevisedSimplex::pivotBound = 0;
    }
    if (mode != "--only") measureDegenerateSweep(700);
    return 0;
}

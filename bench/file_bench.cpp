// Speed of the problem file as the main window uses it: open (the table
// opened and read into the problem model) and save (every section changed,
// written through a copy that replaces the file) of an 85-ingredient ×
// 120-nutrient problem with groups, ratios and a combination. The plain
// copy of the same file through the table layer is the yardstick: a save
// should cost about that, a few milliseconds. Medians per operation.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/problem_file.h"
#include "foundation/problem_files.h"
#include "foundation/problem_model.h"
#include "foundation/tables.h"
#include "platform/paths/paths.h"
#include "tests/support/feed_problems.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

template <class F>
double medianMicroseconds(int runs, F&& once) {
    std::vector<double> us;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        once();
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    std::sort(us.begin(), us.end());
    return us[us.size() / 2];
}

void setAllChanged() {
    tarvo::ProblemModel& m = tarvo::model();
    m.GLYMCHANGED = m.GLSTOKCHANGED = m.GLBMCHANGED = m.GLBMOCHANGED = m.GLYMGCHANGED = m.GLYMKCHANGED =
        m.GLAMATCHANGED = m.GLYMGMATCHANGED = m.GLYMKMATCHANGED = m.GLPRMCHANGED = true;
}

}  // namespace

int main() {
    using namespace tarvo;
    const paths::Path folder = paths::makeTempFolder("file_bench");
    const paths::Path path = paths::join(folder, "BENCH.VQD");
    const paths::Path refPath = paths::join(folder, "KRVREFMAT.DBF");
    const paths::Path defPath = paths::join(folder, "KRVBMDESC.DBF");
    if (!dbf::Table::create(refPath, {{"KOD", 'N', 5, 0}, {"YM_ADI", 'C', 30, 0}, {"FIATI", 'C', 11, 0},
                                      {"STOKDA", 'L', 1, 0}, {"GRUBU", 'C', 11, 0}}) ||
        !dbf::Table::create(defPath, {{"KOD", 'N', 3, 0}, {"ABRRE", 'C', 10, 0}, {"UNIT", 'C', 11, 0}}) ||
        !DATAFILECREATE(path)) {
        std::fprintf(stderr, "file_bench: the files could not be made in %s\n", folder.c_str());
        return 2;
    }
    test::GeneratorOptions options{85, 120, 3, 3, 1, 2, true, 0.0};
    test::loadIntoModel(test::generateFeedProblem(85120, options));
    if (model().GAPRM.empty()) setNewProblemParameters("", "", "");
    setAllChanged();
    if (!DATAFOPEN(path) || saveProblemThroughCopy() != SaveFailure::None) {
        std::fprintf(stderr, "file_bench: the first save failed\n");
        return 2;
    }
    const auto size = fs::file_size(path.fs());

    dbf::Table refmat, defs;
    refmat.open(refPath, dbf::Share::Shared, dbf::Access::ReadOnly);
    defs.open(defPath, dbf::Share::Shared, dbf::Access::ReadOnly);
    bool ok = true;
    const double openUs = medianMicroseconds(31, [&] {
        resetProblemModel();
        model().GLRMSOURCE = false;
        ok = DATAFOPEN(path) && APRODIZOLUSTUR(nullptr, *tableServers().GOPROBSERVER, refmat, defs).RESULT == 1 && ok;
        STOKLIST();
    });
    const double saveUs = medianMicroseconds(31, [&] {
        setAllChanged();
        ok = saveProblemThroughCopy() == SaveFailure::None && ok;
    });
    const paths::Path copy = paths::join(folder, "COPY.VQD");
    const double copyUs = medianMicroseconds(31, [&] {
        dbf::Table::create(copy, DATAFILESTRUCT());
        dbf::Table target;
        ok = target.open(copy, dbf::Share::Exclusive) && target.appendFrom(path) && target.commit() && ok;
    });
    std::printf("problem %dx%d, %llu bytes: open_us=%.0f save_us=%.0f table_copy_us=%.0f save/copy=%.2f%s\n",
                options.ingredients, options.nutrients, static_cast<unsigned long long>(size), openUs, saveUs,
                copyUs, saveUs / copyUs, ok ? "" : " (a step failed)");
    resetTableServers();
    refmat.close();
    defs.close();
    fs::remove_all(folder.fs());
    return ok ? 0 : 1;
}

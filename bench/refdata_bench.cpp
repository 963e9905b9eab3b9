// Load and save of the reference matrix as its editor does them, on a
// matrix of 500 ingredients x 90 nutrients: the load reads the definitions
// and every record into rows; the save writes the whole table anew beside
// the live one and renames it over (the safe rewrite). Reported as the
// medians of Google Benchmark's repetitions.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/matrix_store.h"
#include "foundation/ref_tables.h"
#include "foundation/tables.h"

namespace fs = std::filesystem;
using namespace tarvo;

namespace {

constexpr int kIngredients = 500;
constexpr int kNutrients = 90;

const std::string& folder() {
    static const std::string dir = [] {
        std::string tmpl = (fs::temp_directory_path() / "tarvo_refdata_bench_XXXXXX").string();
        std::string made(::mkdtemp(tmpl.data()));
        setReferenceFolderSource([made] { return made; });
        return made;
    }();
    return dir;
}

std::string numberText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%11.4f", v);
    return buf;
}

void makeTables() {
    const std::string dir = folder();
    dbf::Table defs;
    dbf::Table::create(dir + "/KRVBMDESC.DBF", BM_CREATESTRUCT());
    defs.open(dir + "/KRVBMDESC.DBF", dbf::Share::Exclusive);
    std::vector<std::string> names;
    for (int n = 1; n <= kNutrients; ++n) {
        names.push_back("N" + std::to_string(n));
        defs.append();
        defs.putNumber("KOD", n);
        defs.put("NAME", "Nutrient " + std::to_string(n));
        defs.put("ABRRE", names.back());
        defs.put("UNIT", "%");
        defs.putNumber("DECIM", 4);
    }
    defs.close();
    dbf::Table m;
    dbf::Table::create(dir + "/KRVREFMAT.DBF", matrixFieldList(names));
    m.open(dir + "/KRVREFMAT.DBF", dbf::Share::Exclusive);
    for (int i = 1; i <= kIngredients; ++i) {
        m.append();
        m.putNumber("KOD", i);
        m.put("YM_ADI", "Ingredient " + std::to_string(i));
        m.put("FIATI", "      7.250");
        m.putLogical("STOKDA", i % 2);
        for (int n = 1; n <= kNutrients; ++n) m.put(5 + n, numberText(i * 0.01 + n));
    }
    m.close();
}

void BM_LoadMatrix(benchmark::State& state) {
    makeTables();
    for (auto _ : state) {
        auto loaded = loadReferenceMatrix();
        if (!loaded || loaded->rows.size() != kIngredients) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(loaded);
    }
}

void BM_SaveMatrix(benchmark::State& state) {
    makeTables();
    const auto loaded = loadReferenceMatrix();
    if (!loaded) {
        state.SkipWithError("load failed");
        return;
    }
    for (auto _ : state)
        if (!saveReferenceMatrix(loaded->rows)) state.SkipWithError("save failed");
}

}  // namespace

BENCHMARK(BM_LoadMatrix)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveMatrix)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(folder(), ec);
    return 0;
}

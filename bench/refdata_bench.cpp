// Load and save of the reference matrix as its editor does them, on a
// matrix of 500 ingredients x 90 nutrients: the load reads the definitions
// and every record into rows; the save writes the whole table anew beside
// the live one and renames it over (the safe rewrite). Also the save of
// the nutrient definitions after two nutrients swapped places (definitions,
// lists and the rebuilt matrix replaced as one set) and the import of such
// a set. Reported as the medians of Google Benchmark's repetitions; the
// 100 ms pauses after each table copy run on a fake clock and are counted
// apart ("pauses").
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/files.h"
#include "foundation/matrix_store.h"
#include "foundation/nutrient_save.h"
#include "foundation/reference_import.h"
#include "platform/clock/clock.h"
#include "platform/paths/paths.h"
#include "platform/ui/ui_service.h"
#include "foundation/ref_tables.h"
#include "foundation/tables.h"

namespace fs = std::filesystem;
using namespace tarvo;

namespace {

// BM_LoadMatrix compares the loaded row count with kIngredients, so a load that drops records is
// reported as an error instead of being timed.
constexpr int kIngredients = 500;
constexpr int kNutrients = 90;

// The folder is made on the first call only, by mkdtemp; that same call points the reference
// folder source and the data root (its "root" subfolder) at it. Every benchmark and the cleanup in
// main then work in one folder.
const paths::Path& folder() {
    static const paths::Path dir = [] {
        std::string tmpl = (fs::temp_directory_path() / "tarvo_refdata_bench_XXXXXX").string();
        const paths::Path made(::mkdtemp(tmpl.data()));
        setReferenceFolderSource([made] { return made; });
        paths::folders().dataRoot = made / "root";
        return made;
    }();
    return dir;
}

// Writes the value right-aligned in 11 characters with 4 decimals, so 5.01 becomes "     5.0100".
// Each nutrient cell of the matrix is stored as this text.
std::string numberText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%11.4f", v);
    return buf;
}

// Every benchmark calls this first and starts from the same tables. Definitions get codes 1 to 90
// and abbreviations N1 to N90, the lists table repeats those abbreviations, and the matrix's
// nutrient fields are built from the same names so that all three agree.
void makeTables() {
    const paths::Path& dir = folder();
    dbf::Table defs;
    dbf::Table::create(dir / "KRVBMDESC.DBF", BM_CREATESTRUCT());
    defs.open(dir / "KRVBMDESC.DBF", dbf::Share::Exclusive);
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
    dbf::Table lists;
    dbf::Table::create(dir / "KRVHTBMSPEC.DBF", DBF_STRSTRUCT_HTBS());
    lists.open(dir / "KRVHTBMSPEC.DBF", dbf::Share::Exclusive);
    for (int n = 1; n <= kNutrients; ++n) {
        lists.append();
        lists.putNumber("KOD", n);
        lists.put("ABRRE", names[static_cast<std::size_t>(n - 1)]);
    }
    lists.close();
    for (const char* f : {"KRVHATUKOD.DBF", "GBMFORMULAS.DBF", "INGFORMULAS.DBF"})
        dbf::Table::create(dir / f, {{"TEXT", 'C', 10, 0}});
    dbf::Table m;
    dbf::Table::create(dir / "KRVREFMAT.DBF", matrixFieldList(names));
    m.open(dir / "KRVREFMAT.DBF", dbf::Share::Exclusive);
    for (int i = 1; i <= kIngredients; ++i) {
        m.append();
        m.putNumber("KOD", i);
        m.put("YM_ADI", "Ingredient " + std::to_string(i));
        m.put("FIATI", "      7.250");
        // Odd codes are in stock and even codes are not, so half of the 500 rows carry each value.
        m.putLogical("STOKDA", i % 2);
        // Field 5 + n holds nutrient n, counting fields from 1. Ingredient 3, nutrient 2 gets 0.03
        // + 2 = 2.03, stored as "     2.0300".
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

// The rows are loaded once, before the loop, so each iteration saves the same content over the
// table that the previous save wrote.
void BM_SaveMatrix(benchmark::State& state) {
    makeTables();
    auto loaded = loadReferenceMatrix();
    if (!loaded) {
        state.SkipWithError("load failed");
        return;
    }
    for (auto _ : state)
        if (!saveReferenceMatrix(loaded->rows, loaded->read)) state.SkipWithError("save failed");
}

// Answers every question with No and shows nothing.
class QuietUi final : public ui::UiService {
public:
    // Every question the save or the import asks gets No. The file, folder and progress calls
    // return empty, so a run never waits on a window.
    ui::Answer message(const ui::Message&) override { return ui::Answer::No; }
    void tones(const std::vector<std::pair<int, int>>&) override {}
    ui::Choice matchDialog(ui::Owner, const std::string&, const std::string&,
                           const std::vector<std::string>&) override { return {}; }
    ui::Choice groupAssignment(ui::Owner, const std::string&, const std::vector<std::string>&) override { return {}; }
    std::optional<paths::Path> openFileName(ui::Owner, const std::string&, const paths::Path&,
                                            const std::vector<ui::FileFilter>&) override { return {}; }
    std::optional<paths::Path> saveFileName(ui::Owner, const std::string&, const paths::Path&,
                                            const std::vector<ui::FileFilter>&) override { return {}; }
    std::optional<SaveChoice> saveFile(ui::Owner, const std::string&, const paths::Path&,
                                       const std::vector<ui::FileFilter>&) override { return {}; }
    std::optional<paths::Path> folderName(ui::Owner, const std::string&, const paths::Path&) override { return {}; }
    std::unique_ptr<ui::Progress> progress(ui::Owner, const std::string&) override { return {}; }
    void showWait(const std::string&) override {}
    void hideWait() override {}
};

// Takes each record's fields by position, 1 to fieldCount, as text. The result is the row form the
// nutrient edit state holds.
std::vector<std::vector<std::string>> readRows(const paths::Path& path) {
    std::vector<std::vector<std::string>> rows;
    dbf::Table t;
    t.open(path, dbf::Share::Shared, dbf::Access::ReadOnly);
    for (t.goTop(); !t.eof(); t.skip()) {
        std::vector<std::string> row;
        for (int j = 1; j <= t.fieldCount(); ++j) row.push_back(t.get(j));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Each iteration reads the edit state back from disk, so every swap starts from the tables the
// previous save left. moveRow(…, 40, 30, …) moves definition row 40 to place 30 and carries the
// lists along with it.
void BM_RebuildAfterSwap(benchmark::State& state) {
    makeTables();
    QuietUi quiet;
    ui::ScopedService service(quiet);
    // The table copies' pauses sleep on this fake clock and take no real time. Its sleep count
    // becomes the "pauses" counter, averaged per iteration.
    clock::FakeClock fake;
    clock::install(&fake);
    for (auto _ : state) {
        NutrientEdits e;
        e.definitions.rows = readRows(folder() / "KRVBMDESC.DBF");
        e.lists.rows = readRows(folder() / "KRVHTBMSPEC.DBF");
        // A blank lists row has one "F" for each field of the lists structure.
        e.lists.blank = std::vector<std::string>(DBF_STRSTRUCT_HTBS().size(), "F");
        moveRow(e.definitions, 40, 30, &e.lists);
        e.BMCHANGE = e.ALAN3DEG = true;
        if (saveNutrientDefinitions(nullptr, e) != NutrientSaveOutcome::Saved) state.SkipWithError("save failed");
    }
    state.counters["pauses"] = benchmark::Counter(fake.sleeps(), benchmark::Counter::kAvgIterations);
    // Detaches the fake clock before the fake goes out of scope.
    clock::install(nullptr);
}

void BM_ImportDataSet(benchmark::State& state) {
    makeTables();
    // The six tables are copied into "old" once, before timing, so every import reads the same
    // source set.
    const paths::Path source = folder() / "old";
    fs::create_directories(source.fs());
    for (const char* f : {"KRVREFMAT.DBF", "KRVBMDESC.DBF", "KRVHTBMSPEC.DBF", "KRVHATUKOD.DBF", "GBMFORMULAS.DBF",
                          "INGFORMULAS.DBF"})
        fs::copy_file((folder() / f).fs(), (source / f).fs(), fs::copy_options::overwrite_existing);
    QuietUi quiet;
    ui::ScopedService service(quiet);
    clock::FakeClock fake;
    clock::install(&fake);
    for (auto _ : state)
        if (!RM_DONUSUM_RUTS(nullptr, source / "KRVREFMAT.DBF", "VQ_27")) state.SkipWithError("import failed");
    state.counters["pauses"] = benchmark::Counter(fake.sleeps(), benchmark::Counter::kAvgIterations);
    clock::install(nullptr);
}

}  // namespace

// The benchmarks run in this order, each 9 times, and only the aggregates across the repetitions
// are printed.
BENCHMARK(BM_RebuildAfterSwap)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_ImportDataSet)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadMatrix)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveMatrix)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The error_code form of remove_all does not throw, so a cleanup that fails still ends with
    // exit code 0.
    std::error_code ec;
    fs::remove_all(folder().fs(), ec);
    return 0;
}

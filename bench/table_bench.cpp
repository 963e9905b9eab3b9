// Speed of the table layer on a table of 100 000 records: create and fill,
// sequential read, index seeks and pack. Each step reports records per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "platform/dbf/table.h"

namespace fs = std::filesystem;
using tarvo::dbf::Access;
using tarvo::dbf::Share;
using tarvo::dbf::Table;

namespace {

// Every step reports its rate against this count.
constexpr int kRecords = 100'000;

// Creates one unique directory under the system temp folder on the first call, where mkdtemp fills
// in the XXXXXX. Every later call returns the same path, and main removes the directory after all
// benchmarks.
const tarvo::paths::Path& folder() {
    static const tarvo::paths::Path dir = [] {
        std::string tmpl = (fs::temp_directory_path() / "tarvo_bench_XXXXXX").string();
        return tarvo::paths::Path(::mkdtemp(tmpl.data()));
    }();
    return dir;
}

std::string codeOf(int i) {
    // A scattered, unique code per record so that the index order is not
    // the record order.
    char buf[16];
    // 7919 shares no factor with 100 000, so i * 7919 mod 100 000 is a permutation of 0-99 999 and
    // every code is unique. E.g. i = 1 gives K0007919 and i = 13 gives 102 947 mod 100 000 =
    // K0002947. Eight characters fit the 10-wide CODE field.
    std::snprintf(buf, sizeof buf, "K%07d", static_cast<int>((static_cast<long long>(i) * 7919) % kRecords));
    return buf;
}

bool fill(const tarvo::paths::Path& path) {
    // Each field is given as name, type letter, width and decimals. QTY reaches 99 999 * 0.125 =
    // 12 499.875, which fits 11 wide with 3 decimals.
    if (!Table::create(path, {{"CODE", 'C', 10, 0}, {"NAME", 'C', 30, 0}, {"QTY", 'N', 11, 3}, {"OK", 'L', 1, 0}}))
        return false;
    Table t;
    if (!t.open(path, Share::Exclusive)) return false;
    for (int i = 0; i < kRecords; ++i) {
        // A failed append ends the fill with false; the put calls that follow are not checked.
        if (!t.append()) return false;
        t.put("CODE", codeOf(i));
        t.put("NAME", "Ingredient number " + std::to_string(i));
        t.putNumber("QTY", i * 0.125);
        t.putLogical("OK", i % 2 == 0);
    }
    // Success of the whole fill rests on this one commit at the end.
    return t.commit();
}

// One filled table with its index, made once for the read, seek and pack steps.
const tarvo::paths::Path& prepared() {
    static const tarvo::paths::Path path = [] {
        const tarvo::paths::Path p = folder() / "READ.DBF";
        Table t;
        // Any failure aborts the process, because the read, seek, index and pack steps all depend
        // on this table and its index.
        if (!fill(p) || !t.open(p, Share::Exclusive) || !t.createIndex(folder() / "READ.CDX", "CODE", "CODE"))
            std::abort();
        return p;
    }();
    return path;
}

void rate(benchmark::State& state, double perIteration) {
    // kIsRate divides the total by the elapsed time. E.g. 3 iterations of 100 000 records in 1.5 s
    // report 200 000 records/s.
    state.counters["records/s"] = benchmark::Counter(perIteration * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}

void BM_CreateAndFill(benchmark::State& state) {
    const tarvo::paths::Path p = folder() / "FILL.DBF";
    // Each iteration refills the same FILL.DBF path from scratch.
    for (auto _ : state)
        if (!fill(p)) state.SkipWithError("fill failed");
    rate(state, kRecords);
}

void BM_ReadSequential(benchmark::State& state) {
    Table t;
    if (!t.open(prepared(), Share::Shared, Access::ReadOnly)) state.SkipWithError("open failed");
    double sum = 0;
    for (auto _ : state) {
        // One full pass per iteration. Summing QTY and passing NAME to DoNotOptimize keep the
        // reads from being optimised away.
        for (t.goTop(); !t.eof(); t.skip()) {
            sum += t.getNumber("QTY");
            benchmark::DoNotOptimize(t.get("NAME"));
        }
    }
    benchmark::DoNotOptimize(sum);
    rate(state, kRecords);
}

void BM_SeekByIndex(benchmark::State& state) {
    Table t;
    if (!t.open(prepared(), Share::Shared, Access::ReadOnly) || !t.setIndex(folder() / "READ.CDX"))
        state.SkipWithError("open failed");
    // A fixed seed gives the same key sequence on every run. Since codeOf maps 0-99 999 onto
    // distinct codes, every picked key exists, and a miss is reported as an error.
    std::mt19937 random(42);
    std::uniform_int_distribution<int> pick(0, kRecords - 1);
    for (auto _ : state) {
        for (int i = 0; i < kRecords; ++i)
            if (!t.seek(codeOf(pick(random)), true)) state.SkipWithError("key not found");
    }
    rate(state, kRecords);
}

void BM_CreateIndex(benchmark::State& state) {
    Table t;
    if (!t.open(prepared(), Share::Exclusive)) state.SkipWithError("open failed");
    for (auto _ : state)
        if (!t.createIndex(folder() / "BUILD.CDX", "CODE", "CODE")) state.SkipWithError("index failed");
    rate(state, kRecords);
}

void BM_Pack(benchmark::State& state) {
    const tarvo::paths::Path p = folder() / "PACK.DBF";
    for (auto _ : state) {
        // Copying and marking deletions are kept out of the timing, so only pack() is measured,
        // each time on a fresh copy.
        state.PauseTiming();
        fs::copy_file(prepared().fs(), p.fs(), fs::copy_options::overwrite_existing);
        Table t;
        if (!t.open(p, Share::Exclusive)) state.SkipWithError("open failed");
        // Starting at the top and skipping 10 marks records 1, 11, 21 and so on: 10 000 of the 100
        // 000.
        for (t.goTop(); !t.eof(); t.skip(10)) t.deleteRecord();
        t.commit();
        state.ResumeTiming();
        if (!t.pack()) state.SkipWithError("pack failed");
    }
    rate(state, kRecords);
}

}  // namespace

// Wall-clock time is measured so that file waits count, and each step runs a fixed number of
// iterations.
BENCHMARK(BM_CreateAndFill)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ReadSequential)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_SeekByIndex)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CreateIndex)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Pack)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing after the results are printed.
    fs::remove_all(folder().fs(), ec);
    return 0;
}

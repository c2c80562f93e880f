// The rule tables at full size: the OK button's check, loading and saving a document, and a
// spreadsheet's rows imported into a table.
#include "core/tables/csv_import.h"
#include "core/tables/mb_tcp_master.h"
#include "core/tables/set_access.h"
#include "core/tables/table_document.h"
#include "modbus_rows.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace trelmar;

// Owns a scratch folder for one benchmark run. The destructor removes it on every way out, the
// early returns after SkipWithError included. The process id in the name keeps two benchmark
// processes from sharing a folder.
struct BenchDir
{
    BenchDir()
        : path(fs::temp_directory_path() / ("trelmar_bench_tables_" + std::to_string(::getpid())))
    {
        fs::create_directories(path);
    }
    ~BenchDir() { fs::remove_all(path); }
    fs::path path;
};

// Every row of both tables used and valid, so the check walks all 1024 rows to the end.
std::vector<RuleTable> full_tables(const DocumentDesc& doc)
{
    auto tables = blank_tables(doc);
    for (auto& t : tables)
        for (int r = 0; r < t.rows(); ++r)
            bench::fill_modbus_row(t, r, "Pump " + std::to_string(r) + ", \"outlet\" pressure");
    return tables;
}

// Handed to each check as its second argument. The sample's positions end at 489, below both
// figures; raising the 490 in full_tables can make the sample fail.
const std::vector<int> kBounds = {496, 496};

template <const DocumentDesc& (*Doc)(), CheckWalk Walk> void BM_Check(benchmark::State& state)
{
    auto tables = full_tables(Doc());
    const auto full = state.range(0);
    if (full == 1)
        tables[1].clear();
    if (first_failure(Walk, tables, kBounds)) {
        state.SkipWithError("the sample does not pass");
        return;
    }
    for (auto _ : state) {
        auto failure = first_failure(Walk, tables, kBounds);
        benchmark::DoNotOptimize(failure);
    }
    state.SetItemsProcessed(state.iterations() * full * 512);
}
// One item: one row checked. The argument: how many of the two tables are full (512 rows each).
BENCHMARK(BM_Check<set_access::document, set_access::check_walk>)
    ->Name("BM_Controllo_dati_SetAccess")
    ->ArgName("full_tables")
    ->Arg(1)
    ->Arg(2);
BENCHMARK(BM_Check<mb_tcp_master::document, mb_tcp_master::check_walk>)
    ->Name("BM_Controllo_dati_MbTcpMaster")
    ->ArgName("full_tables")
    ->Arg(1)
    ->Arg(2);

// The document is written once before the loop, so only reading it back is timed.
void BM_Load_Full_Document(benchmark::State& state)
{
    BenchDir dir;
    const auto file = dir.path / "MB_TCP_Master.xml";
    if (!save_table_document(file, mb_tcp_master::document(), full_tables(mb_tcp_master::document()))) {
        state.SkipWithError("cannot write the sample document");
        return;
    }
    for (auto _ : state) {
        auto loaded = load_table_document(file, mb_tcp_master::document());
        benchmark::DoNotOptimize(loaded);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Load_Full_Document)->Unit(benchmark::kMicrosecond);

// Makes the document's text in memory and touches no file. Set beside BM_Save_Full_Document, it
// shows how much of a save is spent on the text.
void BM_Table_Document_Xml(benchmark::State& state)
{
    const auto tables = full_tables(mb_tcp_master::document());
    for (auto _ : state) {
        auto xml = table_document_xml(mb_tcp_master::document(), tables);
        benchmark::DoNotOptimize(xml);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Table_Document_Xml)->Unit(benchmark::kMicrosecond);

// A whole save as OK does it: text, temporary file, flush to disk, rename.
void BM_Save_Full_Document(benchmark::State& state)
{
    BenchDir dir;
    const auto file = dir.path / "MB_TCP_Master.xml";
    const auto tables = full_tables(mb_tcp_master::document());
    for (auto _ : state) {
        if (!save_table_document(file, mb_tcp_master::document(), tables)) {
            state.SkipWithError("save failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
// Waiting for the disk uses little processor time, so the wall clock has to set the iteration
// count and the rate.
BENCHMARK(BM_Save_Full_Document)->Unit(benchmark::kMicrosecond)->UseRealTime();

// 512 rows from a spreadsheet into the write table, the other table kept.
void BM_Csv_Import_512(benchmark::State& state)
{
    const auto& doc = mb_tcp_master::document();
    const auto tables = full_tables(doc);
    // The input is the write table's own export, so its columns and quoting are those the importer
    // expects, and each pass imports rows equal to the ones already there.
    const std::string csv = export_csv(tables[mb_tcp_master::Write]);
    for (auto _ : state) {
        auto imported = import_csv(doc, tables, mb_tcp_master::Write, csv);
        // A refused import would end early and time the wrong path, so it stops the benchmark.
        if (!imported.ok()) {
            state.SkipWithError("the sample is refused");
            return;
        }
        benchmark::DoNotOptimize(imported);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(csv.size()));
}
BENCHMARK(BM_Csv_Import_512)->Unit(benchmark::kMicrosecond);

// The way back from BM_Csv_Import_512: the same 512 rows turned into text, with the quotes in each
// Mnemonic to be escaped.
void BM_Csv_Export_512(benchmark::State& state)
{
    const auto tables = full_tables(mb_tcp_master::document());
    for (auto _ : state) {
        auto csv = export_csv(tables[mb_tcp_master::Write]);
        benchmark::DoNotOptimize(csv);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Csv_Export_512)->Unit(benchmark::kMicrosecond);

// Inserting at the top of a full table moves all 512 rows.
void BM_Insert_Row_Full(benchmark::State& state)
{
    // Not const, unlike the other samples: the table is not rebuilt between passes, so each
    // insertion works on what the one before it left. Refilling it inside the loop would be timed
    // as well.
    auto tables = full_tables(mb_tcp_master::document());
    auto& t = tables[mb_tcp_master::Write];
    for (auto _ : state) {
        t.Insert_Row(0);
        benchmark::DoNotOptimize(t);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Insert_Row_Full);

} // namespace

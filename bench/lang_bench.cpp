// Language table and .lng reader throughput, in texts per second.
#include "core/lang/lang_file.h"
#include "core/lang/lang_table.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The table is built once outside the loop, so a pass costs only the refill of its slots. Each
// pass counts as Capacity items, which gives a rate per text that can be set beside those of the
// load benchmarks.
void BM_Init_Lang_Table(benchmark::State& state)
{
    trelmar::LangTable table;
    for (auto _ : state) {
        table.Init_Lang_Table();
        benchmark::DoNotOptimize(table[0]);
    }
    state.SetItemsProcessed(state.iterations() * trelmar::LangTable::Capacity);
}
BENCHMARK(BM_Init_Lang_Table);

// Counts the lines holding both "STR" and '=', wherever they stand in the line. It only supplies
// the item count for the rate and takes no part in the load. A file that cannot be opened gives 0.
int count_entries(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string line;
    int n = 0;
    while (std::getline(in, line))
        n += line.find("STR") != std::string::npos && line.find('=') != std::string::npos;
    return n;
}

void run_load(benchmark::State& state, const fs::path& file)
{
    // Counted before the loop, so that this extra reading of the file stays out of the measured
    // time.
    const int entries = count_entries(file);
    trelmar::LangTable table;
    for (auto _ : state) {
        if (!trelmar::Load_Lang_File(table, file)) {
            state.SkipWithError(("cannot read " + file.string()).c_str());
            return;
        }
        benchmark::DoNotOptimize(table[0]);
    }
    state.SetItemsProcessed(state.iterations() * entries);
    // The size is asked for after the loop, so the file must still exist when the loading is done.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(file)));
}

// The shipped Italian file: every text this product shows.
void BM_Load_Lang_File_Italiano(benchmark::State& state)
{
    run_load(state, fs::path(TRELMAR_SOURCE_DIR) / "LANGUAGE" / "Italiano.lng");
}
BENCHMARK(BM_Load_Lang_File_Italiano);

// Every one of the 2500 slots filled, UTF-8 with a BOM and CR LF, as the family's largest files are.
void BM_Load_Lang_File_2500(benchmark::State& state)
{
    const fs::path file = fs::temp_directory_path() / ("trelmar_bench_" + std::to_string(::getpid()) + ".lng");
    {
        // The inner block closes the stream, which puts the last buffered lines in the file before
        // run_load opens it. Binary mode keeps each CR LF as written.
        std::ofstream out(file, std::ios::binary);
        // This line has no "STR", so count_entries finds exactly one entry per slot.
        out << "\xEF\xBB\xBF; generated\r\n";
        for (int i = 0; i < trelmar::LangTable::Capacity; ++i)
            out << "STR" << i << " = Testo di prova numero " << i << " \xC3\xA8 /#/ nota\r\n";
    }
    run_load(state, file);
    // Only after run_load, which still reads the file's size at its end.
    fs::remove(file);
}
BENCHMARK(BM_Load_Lang_File_2500);

} // namespace

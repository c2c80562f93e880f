// ParGen.xml reading and writing, in documents per second.
#include "core/comm/pargen_document.h"
#include "core/comm/pargen_reader.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct BenchDir
{
    BenchDir()
        : path(fs::temp_directory_path() / ("trelmar_bench_pargen_" + std::to_string(::getpid())))
    {
        fs::create_directories(path);
    }
    ~BenchDir() { fs::remove_all(path); }
    fs::path path;
};

trelmar::ParGen sample()
{
    auto p = trelmar::pargen_defaults();
    p.IP = {"10", "1", "20", "30"};
    p.EN_GAT = true;
    p.Serial_BAUDRATE = 3;
    return p;
}

// What the window and the image builder do on every open: read the file, every key with its fallback.
void BM_ParGen_Read(benchmark::State& state)
{
    BenchDir dir;
    const auto file = dir.path / "ParGen.xml";
    if (!trelmar::save_pargen(file, sample())) {
        state.SkipWithError("cannot write the sample document");
        return;
    }
    for (auto _ : state) {
        trelmar::ParGenReader reader(file);
        auto p = trelmar::load_pargen(reader);
        benchmark::DoNotOptimize(p);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParGen_Read);

// The document text alone, without the disk.
void BM_ParGen_Xml(benchmark::State& state)
{
    const auto p = sample();
    for (auto _ : state) {
        auto xml = trelmar::pargen_xml(p);
        benchmark::DoNotOptimize(xml);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParGen_Xml);

// A whole save as OK does it: text, temporary file, flush to disk, rename. The flush dominates.
void BM_Save_ParGen(benchmark::State& state)
{
    BenchDir dir;
    const auto file = dir.path / "ParGen.xml";
    const auto p = sample();
    for (auto _ : state) {
        if (!trelmar::save_pargen(file, p)) {
            state.SkipWithError("save failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Save_ParGen)->UseRealTime();

} // namespace

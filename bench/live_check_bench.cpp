// The check an editor runs after every change of a cell: one edit, then the whole document
// checked again, as the grid's live check does, on the largest tables the editors hold.
#include "core/comm/pargen_reader.h"
#include "core/tables/byte_map.h"
#include "core/tables/live_check.h"
#include "core/tables/table_document.h"
#include "core/tables/table_kind.h"
#include "modbus_rows.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace trelmar;

void set(RuleTable& t, int row, const char* attribute, std::string value)
{
    t.set_cell(row, t.desc().column_of(attribute), std::move(value));
}

// Both tables of the Modbus TCP master document, every row used and valid.
std::vector<RuleTable> full_tcp_tables(const TableKind& kind)
{
    auto tables = blank_tables(*kind.document);
    for (auto& t : tables)
        for (int r = 0; r < t.rows(); ++r)
            bench::fill_modbus_row(t, r, "Pump " + std::to_string(r));
    return tables;
}

// All 500 frames of the receive frame table, valid.
std::vector<RuleTable> full_can_tables(const TableKind& kind)
{
    auto tables = blank_tables(*kind.document);
    RuleTable& t = tables.at(0);
    for (int r = 0; r < t.rows(); ++r) {
        set(t, r, "Cob_Id", "0x" + std::to_string(100 + r));
        set(t, r, "Type", "2.0B (29 bits)");
        set(t, r, "Dimension", "8");
        set(t, r, "TimeOut", "1000");
        set(t, r, "Mnemonic", "Frame " + std::to_string(r));
    }
    return tables;
}

// Each iteration: one cell of a middle row changed (a failure made or put right), then the check.
void recheck_after_edit(benchmark::State& state, const char* kind_name,
    std::vector<RuleTable> (*fill)(const TableKind&), const char* attribute, const char* wrong)
{
    const TableKind& kind = *find_table_kind(kind_name);
    auto tables = fill(kind);
    const std::vector<int> bounds(tables.size(), 496);
    RuleTable& edited = tables.at(0);
    const int row = edited.rows() / 2;
    const int column = edited.desc().column_of(attribute);
    const std::string right = edited.cell(row, column);
    LiveCheck live;
    bool broken = false;
    for (auto _ : state) {
        broken = !broken;
        edited.set_cell(row, column, broken ? wrong : right);
        live.recheck(kind, tables, bounds);
        benchmark::DoNotOptimize(live.count());
    }
    int used = 0;
    for (const auto& t : tables)
        used += t.used_rows();
    state.SetItemsProcessed(state.iterations() * used);
}

void BM_Live_Recheck_MbTcpMaster(benchmark::State& state)
{
    recheck_after_edit(state, "modbus-tcp", full_tcp_tables, "Port", "65536");
}
BENCHMARK(BM_Live_Recheck_MbTcpMaster)->Unit(benchmark::kMicrosecond);

void BM_Live_Recheck_CanFrames(benchmark::State& state)
{
    recheck_after_edit(state, "can-rx", full_can_tables, "Dimension", "9");
}
BENCHMARK(BM_Live_Recheck_CanFrames)->Unit(benchmark::kMicrosecond);

// The receive byte map of 500 frames of 8 bytes, every input byte of the largest data placed
// once: each iteration one position stored (a byte taken twice, then put right) and the whole
// map checked, as the window does after every entry.
void BM_Live_Recheck_ByteMap(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("trelmar_bench_map_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    constexpr int kFrames = 500;
    constexpr int kInputBytes = 1024;
    std::string frames = "<PROFINET_to_Receive_CAN><Receive_Frames>";
    std::string info = "<Receive_Frames_Info>";
    for (int f = 0; f < kFrames; ++f) {
        frames += "<row Cob_Id=\"" + std::to_string(0x100 + f) + "\" Type=\"2.0A (11 bits)\" Dimension=\"8\"/>";
        info += "<row";
        for (int k = 0; k < 8; ++k) {
            const int p = f * 8 + k;
            info += " B" + std::to_string(k + 1) + "=\"" + std::to_string(p < kInputBytes ? p : 65535) + "\"";
        }
        info += "/>";
    }
    std::ofstream(dir / "Receive_Frame.xml") << frames << "</Receive_Frames></PROFINET_to_Receive_CAN>";
    std::ofstream(dir / "Receive_Info.xml") << info << "</Receive_Frames_Info>";
    std::ofstream(dir / "ParGen.xml") << "<Par_Gen><Eth_NumByte_IN>" << kInputBytes << "</Eth_NumByte_IN></Par_Gen>";
    ByteMap map(true);
    map.load(dir / "Receive_Info.xml", ParGenReader(dir / "ParGen.xml"));
    if (!map.failures().empty() || map.frames() != kFrames) {
        state.SkipWithError("the map did not load whole and valid");
        fs::remove_all(dir);
        return;
    }
    const int frame = kFrames / 2;
    bool twice = false;
    for (auto _ : state) {
        twice = !twice;
        map.store(frame, 1, twice ? "0" : "none");
        benchmark::DoNotOptimize(map.failures());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    fs::remove_all(dir);
}
BENCHMARK(BM_Live_Recheck_ByteMap)->Unit(benchmark::kMicrosecond);

} // namespace

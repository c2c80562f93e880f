// The check an editor runs after every change of a cell: one edit, then the whole document
// checked again, as the grid's live check does, on the largest tables the editors hold.
#include "core/tables/live_check.h"
#include "core/tables/table_document.h"
#include "core/tables/table_kind.h"

#include <benchmark/benchmark.h>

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
        for (int r = 0; r < t.rows(); ++r) {
            set(t, r, "IP_Address", "192.168.1." + std::to_string(r % 250 + 1));
            set(t, r, "Port", "502");
            set(t, r, "Slave_ID", std::to_string(r % 247 + 1));
            set(t, r, "Type", r % 2 ? "Holding Register" : "Coil Status");
            set(t, r, "Address", std::to_string(40000 + r));
            set(t, r, "NPoint", "1");
            set(t, r, "PollTime", "1000");
            set(t, r, "MaxError", "3");
            set(t, r, "Position", std::to_string(r % 490));
            set(t, r, "Bit", std::to_string(r % 8));
            set(t, r, "Mnemonic", "Pump " + std::to_string(r));
            if (t.desc().column_of("OnChange") >= 0)
                set(t, r, "OnChange", "N");
        }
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

} // namespace

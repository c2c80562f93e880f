// The table editors' cell clipboard and history at full size: a spreadsheet's block of 512 rows
// by 11 columns pasted into the Modbus TCP read table as one step, and that step undone.
#include "core/tables/cell_block.h"
#include "core/tables/edit_history.h"
#include "core/tables/mb_tcp_master.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace trelmar;

constexpr int kColumns = 11; // IP_Address .. Bit

void set(RuleTable& t, int row, const char* attribute, std::string value)
{
    t.set_cell(row, t.desc().column_of(attribute), std::move(value));
}

// A block as a spreadsheet would hand it over; variant tells two of them apart in every row.
std::string spreadsheet_block(int variant)
{
    RuleTable t(mb_tcp_master::document().tables[mb_tcp_master::Read]);
    for (int r = 0; r < t.rows(); ++r) {
        set(t, r, "IP_Address", "192.168." + std::to_string(variant) + "." + std::to_string(r % 250 + 1));
        set(t, r, "Port", "502");
        set(t, r, "Slave_ID", std::to_string(r % 247 + 1));
        set(t, r, "Type", r % 2 ? "holding register" : "COIL STATUS"); // as typed elsewhere
        set(t, r, "Address", std::to_string(40000 + r + variant));
        set(t, r, "NPoint", "1");
        set(t, r, "PollTime", "1000");
        set(t, r, "MaxError", "3");
        set(t, r, "Position", std::to_string(r % 490));
        set(t, r, "Bit", std::to_string(r % 8));
    }
    return format_block(t, 0, t.rows() - 1, 0, kColumns - 1);
}

// What the window's paste does: read the clipboard's text, take each cell as its column would,
// and put the block in as one step.
bool paste(RuleTable& table, EditHistory& history, const std::string& text)
{
    const BlockPaste block = take_block(table, 496, parse_block(text), 0, 0, {});
    if (!block.ok())
        return false;
    history.apply(
        table, 0, [&block](RuleTable& t) { put_block(t, block); }, block.first_row, block.last_row);
    return true;
}

void BM_PasteFullBlock(benchmark::State& state)
{
    const std::string blocks[] = {spreadsheet_block(1), spreadsheet_block(2)};
    RuleTable table(mb_tcp_master::document().tables[mb_tcp_master::Read]);
    EditHistory history;
    int i = 0;
    for (auto _ : state) {
        // Every paste changes every row: the two blocks take turns.
        if (!paste(table, history, blocks[i++ % 2])) {
            state.SkipWithError("the block is refused");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * 512 * kColumns);
}
BENCHMARK(BM_PasteFullBlock)->Unit(benchmark::kMicrosecond);

void BM_UndoFullBlock(benchmark::State& state)
{
    std::vector<RuleTable> tables{RuleTable(mb_tcp_master::document().tables[mb_tcp_master::Read])};
    EditHistory history;
    if (!paste(tables[0], history, spreadsheet_block(1)) || !history.can_undo()) {
        state.SkipWithError("nothing to undo");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(history.undo(tables));
        state.PauseTiming();
        history.redo(tables);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 512 * kColumns);
}
BENCHMARK(BM_UndoFullBlock)->Unit(benchmark::kMicrosecond);

} // namespace

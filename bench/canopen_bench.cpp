// The CANopen side at full size: the OK button's check of the SDO server and PDO tables, and
// the EDS file of a project with every PDO and a large SDO server table.
#include "core/descriptors/eds_file.h"
#include "core/tables/pdo.h"
#include "core/tables/sdo_server.h"
#include "core/tables/table_document.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace trelmar;

void set(RuleTable& t, int row, const std::string& attribute, std::string value)
{
    t.set_cell(row, t.desc().column_of(attribute), std::move(value));
}

// Four-byte rows in hexadecimal, so every row converts and checks all its cells.
std::vector<RuleTable> full_sdo_server()
{
    auto tables = blank_tables(sdo_server::document());
    for (auto& t : tables)
        for (int r = 0; r < t.rows(); ++r) {
            set(t, r, "Index", "0x" + std::to_string(2000 + r));
            set(t, r, "SubIndex", std::to_string(r % 256));
            set(t, r, "NByte", "4");
            for (int k = 1; k <= 4; ++k)
                set(t, r, "Address_B" + std::to_string(k), std::to_string((4 * r + k) % 496));
            set(t, r, "Mnemonic", "Variable " + std::to_string(r));
        }
    return tables;
}

std::vector<RuleTable> full_pdo()
{
    auto tables = blank_tables(pdo::document());
    for (auto& t : tables)
        for (int r = 0; r < t.rows(); ++r) {
            set(t, r, "COB-ID", "0x" + std::to_string(181 + r));
            set(t, r, "Dimension", "8");
            for (int k = 1; k <= 8; ++k)
                set(t, r, "Address_B" + std::to_string(k), std::to_string(8 * r + k - 1));
            set(t, r, t.desc().column_of("TimeOut") >= 0 ? "TimeOut" : "Send_Time", "1000");
        }
    return tables;
}

const std::vector<int> kBounds = {496, 496};

// One item: one row checked (2 × 500 rows).
void BM_Controllo_dati_SdoServer(benchmark::State& state)
{
    const auto tables = full_sdo_server();
    if (first_failure(&sdo_server::check_walk, tables, kBounds)) {
        state.SkipWithError("the sample does not pass");
        return;
    }
    for (auto _ : state) {
        auto failure = first_failure(&sdo_server::check_walk, tables, kBounds);
        benchmark::DoNotOptimize(failure);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Controllo_dati_SdoServer);

// One item: one row checked (2 × 30 rows of eight bytes).
void BM_Controllo_dati_Pdo(benchmark::State& state)
{
    const auto tables = full_pdo();
    if (first_failure(&pdo::check_walk, tables, kBounds)) {
        state.SkipWithError("the sample does not pass");
        return;
    }
    for (auto _ : state) {
        auto failure = first_failure(&pdo::check_walk, tables, kBounds);
        benchmark::DoNotOptimize(failure);
    }
    state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_Controllo_dati_Pdo);

class FixedClock : public WallClock
{
public:
    LocalDateTime now() const override { return {2024, 7, 3, 13, 7, 0}; }
    LocalDateTime utc_now() const override { return now(); }
};

// One item: one EDS file written whole from 2 × 30 PDOs of 8 bytes and 1000 SDO server rows.
void BM_Write_EDS_File(benchmark::State& state)
{
    const fs::path dir = fs::temp_directory_path() / ("trelmar_bench_eds_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const bool saved = save_table_document(dir / "PDO.xml", pdo::document(), full_pdo())
        && save_table_document(dir / "SDO_Server.xml", sdo_server::document(), full_sdo_server());
    const FixedClock clock;
    if (!saved || !Write_EDS_File(dir / "out.eds", dir / "PDO.xml", dir / "SDO_Server.xml", clock).written) {
        state.SkipWithError("cannot write the sample");
        fs::remove_all(dir);
        return;
    }
    for (auto _ : state) {
        auto run = Write_EDS_File(dir / "out.eds", dir / "PDO.xml", dir / "SDO_Server.xml", clock);
        benchmark::DoNotOptimize(run);
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(dir / "out.eds"));
    state.SetItemsProcessed(state.iterations());
    fs::remove_all(dir);
}
BENCHMARK(BM_Write_EDS_File)->Unit(benchmark::kMillisecond);

} // namespace

// Check Project and the commissioning report over the largest project the editors make: both
// Modbus documents full (4 × 512 rows), besides the communication settings.
#include "core/lang/lang_table.h"
#include "core/project/project_check.h"
#include "core/project/project_report.h"
#include "core/tables/mb_tcp_master.h"
#include "core/tables/set_access.h"
#include "core/tables/table_document.h"
#include "modbus_rows.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace trelmar;

// Each benchmark holds one as a local, so the folder lives exactly as long as the run and goes
// away on the early returns too. The folder's name varies only by process, so two of these alive
// at once would share it and the first destroyed would delete the other's files.
struct FullProject
{
    fs::path dir = fs::temp_directory_path() / ("trelmar_bench_report_" + std::to_string(::getpid()));
    bool ok = true;

    FullProject()
    {
        fs::create_directories(dir);
        // The unnamed stream closes at the end of this statement, so the settings are on disk
        // before a benchmark reads the folder.
        std::ofstream(dir / "ParGen.xml")
            << "<Par_Gen><EtherNetIP_IP1>192</EtherNetIP_IP1><EtherNetIP_NB_Input>496</EtherNetIP_NB_Input>"
               "<EtherNetIP_NB_Output>496</EtherNetIP_NB_Output><Serial_SERIAL>1</Serial_SERIAL></Par_Gen>";
        ok = save(dir / "Set_Access.xml", set_access::document())
            && save(dir / "MB_TCP_Master.xml", mb_tcp_master::document());
    }
    ~FullProject() { fs::remove_all(dir); }

    // Every row used and valid, so that nothing is left out of the report.
    static bool save(const fs::path& file, const DocumentDesc& doc)
    {
        auto tables = blank_tables(doc);
        // The mnemonic carries angle brackets, an ampersand and quotes, characters that XML text
        // or attributes need escaped, so every row makes the writer do that work.
        for (auto& t : tables)
            for (int r = 0; r < t.rows(); ++r)
                bench::fill_modbus_row(t, r, "Pump " + std::to_string(r) + " <outlet> & \"pressure\"");
        return save_table_document(file, doc, tables);
    }
};

void BM_Check_Project_Full(benchmark::State& state)
{
    FullProject project;
    const LangTable lang;
    // One untimed check comes first, because a project with findings would time a different path.
    // The ok test stands before it, so an incomplete folder is never checked.
    if (!project.ok || !check_project(project.dir, lang).clean()) {
        state.SkipWithError("the sample project does not pass");
        return;
    }
    for (auto _ : state) {
        auto check = check_project(project.dir, lang);
        benchmark::DoNotOptimize(check);
    }
    // One item is a whole project, not a row.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Check_Project_Full)->Unit(benchmark::kMillisecond);

void BM_Project_Report_Full(benchmark::State& state)
{
    FullProject project;
    const LangTable lang;
    if (!project.ok) {
        state.SkipWithError("cannot write the sample project");
        return;
    }
    // Declared outside the loop because each report dies with its iteration; the size of the last
    // one outlives it for the counter below.
    size_t bytes = 0;
    for (auto _ : state) {
        // The time is a constant, so every iteration asks for the same report.
        auto report = project_report({project.dir, "Plant", {2027, 1, 4, 9, 5, 0}, {}}, lang);
        bytes = report.html.size();
        benchmark::DoNotOptimize(report);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["html_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Project_Report_Full)->Unit(benchmark::kMillisecond);

} // namespace

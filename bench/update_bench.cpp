// Configuration image and job file throughput, in images or documents per second.
#include "core/app/workspace.h"
#include "core/update/bank_image.h"
#include "core/update/job_file.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A program folder with one project, removed afterwards.
struct BenchHome
{
    // The order matters: the folder is created from the Exe_Dir that set_exe_dir leaves in the
    // workspace, and the project can only be added once the folders are there.
    BenchHome()
    {
        ws.set_exe_dir(fs::temp_directory_path() / ("trelmar_bench_update_" + std::to_string(::getpid())));
        fs::create_directories(ws.Exe_Dir);
        ws.create_folders();
        trelmar::Create_New_Project(ws, "Plant");
    }
    // Runs when the benchmark function returns, so the project folder goes away after a failed run
    // too.
    ~BenchHome() { fs::remove_all(ws.Exe_Dir); }

    // Replaces the project's ParGen.xml with a fixed sample, so that a build has values to read.
    // Addresses are split over four elements each: 10, 1, 20 and 30 make up the IP address.
    void write_pargen() const
    {
        // The stream is a temporary that is destroyed at the end of this statement, so the text is
        // flushed and the file closed before a caller builds from it.
        std::ofstream(ws.ParGen_File)
            << "<Par_Gen><EtherNetIP_IP1>10</EtherNetIP_IP1><EtherNetIP_IP2>1</EtherNetIP_IP2>"
               "<EtherNetIP_IP3>20</EtherNetIP_IP3><EtherNetIP_IP4>30</EtherNetIP_IP4>"
               "<EtherNetIP_SM1>255</EtherNetIP_SM1><EtherNetIP_SM2>255</EtherNetIP_SM2>"
               "<EtherNetIP_SM3>255</EtherNetIP_SM3><EtherNetIP_SM4>0</EtherNetIP_SM4>"
               "<EtherNetIP_GAT1>10</EtherNetIP_GAT1><EtherNetIP_GAT2>1</EtherNetIP_GAT2>"
               "<EtherNetIP_GAT3>20</EtherNetIP_GAT3><EtherNetIP_GAT4>1</EtherNetIP_GAT4>"
               "<EtherNetIP_EN_GAT>1</EtherNetIP_EN_GAT><EtherNetIP_PORT>44818</EtherNetIP_PORT>"
               "<EtherNetIP_NB_Input>496</EtherNetIP_NB_Input><EtherNetIP_NB_Output>496</EtherNetIP_NB_Output>"
               "<Serial_SERIAL>1</Serial_SERIAL><Serial_BAUDRATE>3</Serial_BAUDRATE>"
               "<Serial_PARITY>2</Serial_PARITY><Serial_DATABITS>1</Serial_DATABITS></Par_Gen>"
               "<!--SW_VERSION = 1.203-->";
    }

    trelmar::Workspace ws;
};

// Serialises the bank as constructed, with no file read, which leaves the cost of the image alone.
// The difference from BM_Build_Bank is the reset and the loading of the document.
void BM_Serialize_Bank(benchmark::State& state)
{
    trelmar::Bank bank;
    for (auto _ : state) {
        bank.Serialize_Bank();
        // Handing over the image's address keeps the compiler from dropping a result that nothing
        // else reads.
        benchmark::DoNotOptimize(bank.Bank_Image.data());
    }
    state.SetItemsProcessed(state.iterations());
    // Every pass produces one whole image of kBankSize bytes, so the byte rate follows from the
    // image rate.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(trelmar::kBankSize));
}
BENCHMARK(BM_Serialize_Bank);

// Reset, load from the project's ParGen.xml (read from disk each time) and serialise.
void BM_Build_Bank(benchmark::State& state)
{
    BenchHome home;
    // Argument 0 builds from the project as Create_New_Project left it, argument 1 from the sample
    // document. The build must succeed in both cases.
    if (state.range(0))
        home.write_pargen();
    // One bank serves all passes. Build_Bank resets it first, so values from one pass do not carry
    // over to the next.
    trelmar::Bank bank;
    for (auto _ : state) {
        if (!bank.Build_Bank(home.ws.ParGen_File))
            state.SkipWithError("build failed");
        benchmark::DoNotOptimize(bank.Bank_Image.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Build_Bank)->ArgName("document")->Arg(0)->Arg(1);

// What Update Device does before its window opens: build, then write bin/bank.bin safely.
void BM_Compile_Bank_File(benchmark::State& state)
{
    BenchHome home;
    // Written once, before timing. Each pass then compiles the same project and writes the image
    // again.
    home.write_pargen();
    for (auto _ : state) {
        if (!trelmar::compile_bank_file(home.ws))
            state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Compile_Bank_File);

// Measures making the job document without checking for a written file; BM_Compile_XML_Parameter
// uses the same project and options, so the two figures can be compared.
void BM_Job_Document(benchmark::State& state)
{
    BenchHome home;
    // The address is given in four parts, and all four flags are on.
    const trelmar::JobOptions options{{"192", "168", "2", "205"}, true, true, true, true};
    for (auto _ : state)
        benchmark::DoNotOptimize(trelmar::job_document(home.ws, options));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Job_Document);

void BM_Compile_XML_Parameter(benchmark::State& state)
{
    BenchHome home;
    const trelmar::JobOptions options{{"192", "168", "2", "205"}, true, true, true, true};
    for (auto _ : state) {
        // A false result means the file was not written, so the figure would not be that of a full
        // run.
        if (!trelmar::Compile_XML_Parameter(home.ws, options))
            state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Compile_XML_Parameter);

} // namespace

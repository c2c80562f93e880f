// A project archive: any bytes either become a project of plain project files that travels
// through export and import unchanged, or are refused with nothing left in PROJECTS.
#include "core/app/workspace.h"
#include "core/archive/project_archive.h"
#include "core/lang/lang_table.h"
#include "core/ports/wall_clock.h"
#include "fuzz_file.h"

#include <algorithm>

namespace {

namespace fs = std::filesystem;

// Every file below folder, relative to it; false when anything there is not a plain file or a folder.
bool plain_tree(const fs::path& folder, std::vector<std::string>& files)
{
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        // The link test is needed besides the others: is_regular_file and is_directory follow a
        // link and would accept one that points to a file or folder. On false the list stays
        // partly filled and unsorted.
        if (e.is_symlink() || !(e.is_regular_file() || e.is_directory()))
            return false;
        if (e.is_regular_file())
            files.push_back(fs::relative(e.path(), folder).generic_string());
    }
    // Directory iteration has no specified order; sorting makes the checks run in the same order
    // each time.
    std::sort(files.begin(), files.end());
    return true;
}

std::string read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using trelmar::fuzz::require;
    // Built once and shared by all inputs the process runs.
    static const trelmar::LangTable lang;
    const auto archive = trelmar::fuzz::write_input("input.zip", data, size);
    trelmar::Workspace ws;
    ws.set_exe_dir(trelmar::fuzz::scratch_dir() / "home");
    std::error_code ec;
    // The folder outlasts one input, so the previous project is removed first; otherwise the
    // emptiness check after a refusal would see it. The error code keeps this call from throwing.
    fs::remove_all(ws.Projects_Dir, ec);
    fs::create_directories(ws.Projects_Dir);

    const auto imported = trelmar::import_project(ws, archive, "Fuzzed", lang);
    require(!imported.message.empty(), "an import always says what it did");
    // A refusal is a valid outcome, so it ends the input normally once the folder is seen to be
    // empty.
    if (!imported.ok) {
        require(fs::is_empty(ws.Projects_Dir), "a refused archive leaves nothing behind");
        return 0;
    }
    std::vector<std::string> files;
    require(plain_tree(ws.Projects_Dir, files), "an imported project holds plain files only");
    const auto& names = trelmar::project_document_names();
    // The prefix test runs first, so substr(7) is reached only when the seven characters of
    // "Fuzzed/" are there: "Fuzzed/ParGen.xml" is looked up as "ParGen.xml". The bank file is
    // accepted by its full path, apart from the list of names.
    for (const auto& f : files)
        require(f.rfind("Fuzzed/", 0) == 0
                && (f == "Fuzzed/bin/bank.bin" || std::find(names.begin(), names.end(), f.substr(7)) != names.end()),
            "an imported project holds only a project's files");

    const auto again = trelmar::fuzz::scratch_dir() / "again.zip";
    const auto exported = trelmar::export_project(ws, "Fuzzed", again, trelmar::LocalDateTime{2026, 1, 2, 3, 4, 5},
        lang);
    require(exported.ok, "an imported project exports");
    // A second name keeps both projects side by side, so their files can be compared.
    require(trelmar::import_project(ws, again, "Again", lang).ok, "an exported project imports");
    // Here substr(6) keeps the slash, so "Fuzzed/ParGen.xml" is compared with "Again/ParGen.xml".
    for (const auto& f : files)
        require(read(ws.Projects_Dir / f) == read(ws.Projects_Dir / ("Again" + f.substr(6))),
            "a project travels through an archive unchanged");
    return 0;
}

#include "core/update/update_files.h"

#include "core/app/product.h"
#include "core/app/workspace.h"
#include "core/update/job_file.h"

#include <system_error>

namespace trelmar {

namespace {

bool is_file(const std::filesystem::path& p)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

} // namespace

std::filesystem::path firmware_path(const Workspace& ws)
{
    return ws.Master_Dir / product::kFirmwareFile;
}

std::vector<MissingFile> missing_update_files(const Workspace& ws, bool firmware_wanted)
{
    std::vector<MissingFile> missing;
    if (firmware_wanted && !is_file(firmware_path(ws)))
        missing.push_back({product::kFirmwareFile, ws.Master_Dir});
    if (!is_file(updater_path(ws)))
        missing.push_back({product::kUpdaterFile, ws.Exe_Dir});
    return missing;
}

std::string updater_not_started_message(const std::filesystem::path& program, const std::string& error)
{
    std::error_code ec;
    if (!std::filesystem::exists(program, ec))
        return "The updater " + program.string() + " was not found.";
    return "The updater " + program.string() + " could not be started: " + error;
}

} // namespace trelmar

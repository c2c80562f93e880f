// The two files of the update that this system does not ship: the firmware and the updater.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace trelmar {

struct Workspace;

struct MissingFile
{
    std::string name;
    std::filesystem::path folder; // where it is expected
};

std::filesystem::path firmware_path(const Workspace& ws);

// What Execute would lack: the firmware file only when it is to be written, the updater always.
std::vector<MissingFile> missing_update_files(const Workspace& ws, bool firmware_wanted);

// What to tell the user when the updater did not start: missing, or refused by the system.
std::string updater_not_started_message(const std::filesystem::path& program, const std::string& error);

} // namespace trelmar

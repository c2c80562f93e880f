// The two files of the update that this system does not ship: the firmware and the updater.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace trelmar {

class LangTable;
struct Workspace;

struct MissingFile
{
    enum class Kind { Firmware, Updater };
    Kind kind;
    std::string name;
    std::filesystem::path folder; // where it is expected
};

std::filesystem::path firmware_path(const Workspace& ws);

// What Execute would lack: the firmware file only when it is to be written, the updater always.
std::vector<MissingFile> missing_update_files(const Workspace& ws, bool firmware_wanted);

// Names the file and where it belongs (texts 1716, 1717).
std::string missing_file_message(const LangTable& lang, const MissingFile& file);

// What to tell the user when the updater did not start: missing (text 1717), or refused by the
// system with error (text 1718).
std::string updater_not_started_message(const LangTable& lang, const Workspace& ws, const std::string& error);

} // namespace trelmar

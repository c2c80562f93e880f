// The external updater's job file Ethernet_Update.xml, and where the updater lives.
#pragma once

#include <array>
#include <filesystem>
#include <string>

namespace trelmar {

struct Workspace;

// What the Update Device window hands over: its four address boxes as typed and its check boxes.
struct JobOptions
{
    std::array<std::string, 4> ip;
    bool firmware = true;
    bool read_firmware = true;
    bool config = true;
    bool read_config = true;
};

// The job document's text, built whole from the options and the workspace folders.
std::string job_document(const Workspace& ws, const JobOptions& options);

// Compile_XML_Parameter: replaces Exe_Dir/Ethernet_Update.xml; false with a message on failure.
bool Compile_XML_Parameter(const Workspace& ws, const JobOptions& options, std::string* error = nullptr);

std::filesystem::path job_file_path(const Workspace& ws);
std::filesystem::path updater_path(const Workspace& ws);
std::filesystem::path updater_log_path(const Workspace& ws);

} // namespace trelmar

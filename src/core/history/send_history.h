// The project's record of what was sent: one folder in history/ per update that was tried, with
// copies of the image, the job file, every document as it stood and the updater's log.
#pragma once

#include "core/ports/zip_codec.h"

#include <filesystem>
#include <string>
#include <vector>

namespace trelmar {

class LangTable;
struct JobOptions;
struct LocalDateTime;
struct UpdaterRun;
struct Workspace;

inline constexpr const char* kHistoryFolder = "history";
// Inside an entry: the documents and bin/bank.bin, laid out as in a project folder.
inline constexpr const char* kHistoryProjectFolder = "project";
inline constexpr const char* kHistoryEntryFile = "entry.json";
// Only the end of a larger log is kept.
inline constexpr std::size_t kHistoryLogMax = 1024 * 1024;

struct HistoryEntry
{
    enum class Outcome { Finished, StillRunning, NotStarted };

    std::string name; // the folder's name: the UTC time, then a number for the same second
    std::string time; // ISO 8601, UTC
    std::string address;
    std::vector<std::string> operations; // as trelmar-cli update's options name them
    std::string image_checksum;          // the image's stored checksum, as image build prints it
    std::string image_sha256;
    Outcome outcome = Outcome::NotStarted;
    int exit_code = -1;
    std::filesystem::path folder;

    bool succeeded() const { return outcome == Outcome::Finished && exit_code == 0; }
    std::filesystem::path documents() const { return folder / kHistoryProjectFolder; }
};

std::filesystem::path history_folder(const std::filesystem::path& project_dir);

// Writes one entry for the open project, whole: built in a hidden folder inside history/, then
// renamed to its name. Empty on success, else why it was not recorded.
std::string record_send(const Workspace& ws, const LocalDateTime& utc, const JobOptions& options, const UpdaterRun& run,
    const ZipCodec& zip = libarchive_zip_codec());

// The entries, newest first. Folders that are not entries (hidden ones, a half-written one a
// crash left, one without a readable entry.json) are left out.
std::vector<HistoryEntry> read_history(const std::filesystem::path& project_dir);

// "finished", "still-running" or "not-started", as entry.json and trelmar-cli's JSON name it.
std::string outcome_name(HistoryEntry::Outcome outcome);
// "firmware, config", or "-" for none.
std::string operations_text(const HistoryEntry& entry);
// Texts 85-87.
std::string outcome_text(const HistoryEntry& entry, const LangTable& lang);

} // namespace trelmar

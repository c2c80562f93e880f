// Whole-file writes that never leave a half-written document behind.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace trelmar {

// Writes to a temporary file beside the target, flushes it to disk, then renames it over the
// target. On failure the old file is untouched and error says what went wrong. The temporary
// file is created new under a name nobody can guess; a replaced file keeps its permissions.
// Only a plain file is replaced: a folder, link, pipe or device in its place is refused.
// A successful write also removes what earlier writes of target that were killed before their
// rename left behind (remove_stale_temp_files).
bool write_file_atomic(const std::filesystem::path& target, std::string_view data, std::string* error = nullptr);

// write_file_atomic, unless target already is a plain file holding exactly data: a command that
// changes nothing writes nothing.
bool write_file_if_changed(const std::filesystem::path& target, std::string_view data, std::string* error = nullptr);

// Temporary files of target are ".<name>.tmp" and twelve letters or digits beside it. Removes
// those last written before now minus kStaleTempAge that are plain files of this user; a link
// is never followed. Returns how many were removed.
inline constexpr std::chrono::seconds kStaleTempAge{60};
int remove_stale_temp_files(const std::filesystem::path& target, std::filesystem::file_time_type now);

// Test seam: called once the temporary file is complete, just before the rename. A non-empty
// answer stands for a rename that failed with that reason; a hook may also end the process
// there, as a crash would. Empty by default.
using BeforeRenameHook =
    std::function<std::string(const std::filesystem::path& temp, const std::filesystem::path& target)>;
void set_before_rename_hook(BeforeRenameHook hook);

} // namespace trelmar

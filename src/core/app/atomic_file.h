// Whole-file writes that never leave a half-written document behind.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace trelmar {

// Writes to a temporary file beside the target, flushes it to disk, then renames it over the
// target. On failure the old file is untouched and error says what went wrong. The temporary
// file is created new under a name nobody can guess; a replaced file keeps its permissions.
// Only a plain file is replaced: a folder, link, pipe or device in its place is refused.
bool write_file_atomic(const std::filesystem::path& target, std::string_view data, std::string* error = nullptr);

// Test seam: called once the temporary file is complete, just before the rename. A non-empty
// answer stands for a rename that failed with that reason; a hook may also end the process
// there, as a crash would. Empty by default.
using BeforeRenameHook = std::function<std::string(const std::filesystem::path& temp, const std::filesystem::path& target)>;
void set_before_rename_hook(BeforeRenameHook hook);

} // namespace trelmar

// Whole-file writes that never leave a half-written document behind.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace trelmar {

// Writes to a temporary file beside the target, flushes it to disk, then renames it over the
// target. On failure the old file is untouched and error says what went wrong.
bool write_file_atomic(const std::filesystem::path& target, std::string_view data, std::string* error = nullptr);

} // namespace trelmar

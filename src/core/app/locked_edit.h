// A change of a document as one read-modify-write, so that programs changing it side by side
// each keep their change.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace trelmar {

// Runs edit, which reads document, changes and saves it, while the document's lock
// (FileLock) is held. Returns what edit returns; nullopt with error set, edit not run, when
// the lock cannot be had.
std::optional<int> edit_locked(const std::filesystem::path& document, const std::function<int()>& edit,
    std::string* error = nullptr);

} // namespace trelmar

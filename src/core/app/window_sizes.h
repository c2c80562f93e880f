// The size each resizable window had when it was last closed, remembered between runs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace trelmar {

struct WindowSize
{
    int width = 0, height = 0;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// The window's remembered size; nullopt when none is, the file cannot be read or the size it
// holds is no positive pair of numbers.
std::optional<WindowSize> remembered_size(const std::filesystem::path& file, const std::string& window);

// Records the window's size, keeping every other window's, under the file's lock; writes
// nothing when the file already holds it. A file that cannot be read is replaced.
bool remember_size(const std::filesystem::path& file, const std::string& window, WindowSize size,
    std::string* error = nullptr);

// size, made no larger than room, each way by itself.
WindowSize fitted_size(WindowSize size, WindowSize room);

} // namespace trelmar

// Reader of the .lng language files that override the built-in texts.
#pragma once

#include <filesystem>

namespace trelmar {

class LangTable;

// Reads the file's entries over the table; returns false when the file cannot be read.
bool Load_Lang_File(LangTable& table, const std::filesystem::path& file);

} // namespace trelmar

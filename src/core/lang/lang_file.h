// Reader of the .lng language files that override the built-in texts.
#pragma once

#include <filesystem>
#include <string_view>

namespace trelmar {

class LangTable;

// Longest line the reader looks at, in code units of the file's encoding; longer lines are skipped.
inline constexpr std::size_t kLangLineLimit = 64 * 1024;

// Reads the file's entries over the table; returns false when the file cannot be read.
// Lines that are not entries, malformed or wrongly encoded are skipped without a word.
bool Load_Lang_File(LangTable& table, const std::filesystem::path& file);

// Applies one decoded (UTF-8) line; does nothing unless it is a well-formed entry.
void load_lang_line(LangTable& table, std::string_view line);

} // namespace trelmar

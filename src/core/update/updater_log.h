// The last lines the updater wrote into its log, made fit to be shown in a message box.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace trelmar {

// Only this much of the log's end is read, however large the updater let it grow.
inline constexpr std::size_t kLogTailBytes = 8 * 1024;
inline constexpr std::size_t kLogTailLines = 10;
// Characters of one shown line; a longer one is cut, ending in "…".
inline constexpr std::size_t kLogLineChars = 200;

enum class LogTailRead {
    Read,
    Missing,
    Refused, // error says why: not a plain file, cannot be read
};

// The last max_lines lines of the file that hold something to show. Bytes that are not UTF-8
// become U+FFFD, control characters and terminal escapes are dropped, a tab becomes a blank,
// and a carriage return keeps only what followed it (as a terminal shows a progress line). A
// link, folder or pipe in its place is refused without being read.
LogTailRead read_log_tail(const std::filesystem::path& file, std::size_t max_lines, std::vector<std::string>& lines,
    std::string& error);

} // namespace trelmar

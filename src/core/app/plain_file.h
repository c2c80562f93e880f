// Reading a document file: only a plain file, never one larger than a document can be.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace trelmar {

// Far above any real document; a larger one is refused before it costs memory or time.
inline constexpr std::size_t kDocumentSizeMax = 1024 * 1024;

// Why what stands at path is not a plain file ("is a folder, not a file", "is a link, not a
// file", ...), without following a link; empty for a plain file or when nothing is there.
std::string not_a_plain_file(const std::filesystem::path& path);

enum class PlainFileRead {
    Read,
    Missing,
    Refused, // error says why: not a plain file, too large, cannot be read
};

// Reads the whole of a plain file of at most max bytes. A link, folder, pipe or device in its
// place is refused without being opened for reading; a pipe can never make this wait.
PlainFileRead read_plain_file(const std::filesystem::path& file, std::size_t max, std::string& data,
    std::string& error);

} // namespace trelmar

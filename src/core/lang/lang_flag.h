// Which picture shows a language's flag in the Options window.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace trelmar {

// The pictures to try, in order: "<lang_name>.bmp", then "DefaultFlag.bmp"; only regular files
// that exist. A picture that cannot be decoded counts as missing: the window takes the next,
// and without any it hides the flag.
std::vector<std::filesystem::path> flag_picture_files(const std::filesystem::path& language_dir,
    const std::string& lang_name);

} // namespace trelmar

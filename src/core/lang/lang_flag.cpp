/*
 * Tests the candidate pictures in order of preference and keeps the regular files; the error_code
 * overload makes a path that cannot be examined count as missing instead of throwing.
 */
#include "core/lang/lang_flag.h"

#include <system_error>

namespace trelmar {

std::vector<std::filesystem::path> flag_picture_files(const std::filesystem::path& language_dir,
    const std::string& lang_name)
{
    std::vector<std::filesystem::path> files;
    for (const auto& file : {language_dir / (lang_name + ".bmp"), language_dir / "DefaultFlag.bmp"}) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec))
            files.push_back(file);
    }
    return files;
}

} // namespace trelmar

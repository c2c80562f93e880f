#include "core/app/home_dir.h"

#include <fstream>
#include <random>
#include <system_error>

namespace trelmar {

namespace fs = std::filesystem;

bool folder_is_writable(const fs::path& dir)
{
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        return false;
    // Permission bits do not tell the whole story (read-only mounts, ACLs): try it.
    const auto probe = dir / (".trelmar-write-test-" + std::to_string(std::random_device{}()));
    {
        std::ofstream out(probe);
        if (!out)
            return false;
    }
    fs::remove(probe, ec);
    return true;
}

fs::path shipped_language_dir(const fs::path& program_dir)
{
    return (program_dir / ".." / "share" / "trelmar" / "LANGUAGE").lexically_normal();
}

fs::path language_source_dir(const fs::path& program_dir)
{
    std::error_code ec;
    const auto shipped = shipped_language_dir(program_dir);
    return fs::is_directory(shipped, ec) ? shipped : program_dir / "LANGUAGE";
}

std::optional<fs::path> home_option(const std::string& dir, std::string* error)
{
    if (dir.empty()) {
        if (error)
            *error = "--home needs a folder, not an empty name";
        return std::nullopt;
    }
    return fs::path(dir);
}

HomeChoice choose_exe_dir(const std::optional<fs::path>& home_override, const fs::path& program_dir,
    const fs::path& user_data_dir)
{
    if (home_override) {
        std::error_code ec;
        fs::create_directories(*home_override, ec);
        return {*home_override, false};
    }
    // An installed copy's bin folder may be writable (root, a user's own prefix); projects
    // must still not land among the system's programs.
    std::error_code ec_installed;
    const bool installed = fs::is_directory(shipped_language_dir(program_dir), ec_installed);
    if (!installed && folder_is_writable(program_dir))
        return {program_dir, false};
    std::error_code ec;
    fs::create_directories(user_data_dir, ec);
    return {user_data_dir, true};
}

fs::path language_seed_dir(const HomeChoice& choice, const fs::path& program_dir)
{
    if (choice.per_user)
        return language_source_dir(program_dir);
    std::error_code ec;
    const auto shipped = shipped_language_dir(program_dir);
    if (fs::is_directory(shipped, ec) && !fs::equivalent(choice.exe_dir, program_dir, ec))
        return shipped;
    return {};
}

void seed_language_files(const fs::path& shipped_dir, const fs::path& language_dir)
{
    std::error_code ec;
    if (shipped_dir.empty() || !fs::is_directory(shipped_dir, ec) || fs::equivalent(shipped_dir, language_dir, ec))
        return;
    fs::create_directories(language_dir, ec);
    for (fs::directory_iterator it(shipped_dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fec;
        if (!it->is_regular_file(fec))
            continue;
        const auto target = language_dir / it->path().filename();
        if (!fs::exists(target, fec))
            fs::copy_file(it->path(), target, fec);
    }
}

} // namespace trelmar

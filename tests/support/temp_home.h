// A fresh program folder for each test, removed afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace trelmar::testing {

// Makes a randomly named folder under the system's temporary directory and deletes it with its
// contents on destruction. Copying is disabled because a copy's destructor would remove the folder
// while the other still uses it.
class TempHome
{
public:
    TempHome()
    {
        std::random_device rd;
        m_path = std::filesystem::temp_directory_path()
            / ("trelmar-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~TempHome()
    {
        std::error_code ec;
        // Owner rights are restored on the top folder first, as a test may have removed them and
        // deletion needs them; ec keeps both calls from throwing in the destructor.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& rel) const { return m_path / rel; }

    void write(const std::string& rel, const std::string& data) const
    {
        const auto p = m_path / rel;
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream closes at the end of the statement, so the file can be read on
        // return.
        std::ofstream(p, std::ios::binary) << data;
    }
    std::string read(const std::string& rel) const
    {
        // A file that cannot be opened reads as an empty string.
        std::ifstream in(m_path / rel, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path m_path;
};

} // namespace trelmar::testing

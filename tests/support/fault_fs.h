// Folders that refuse writes, for the fault tests: a small file system that fills up, a
// read-only folder. As root, permission bits stop nothing, so mounts stand in for them.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace trelmar::testing {

inline std::string file_bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Temporary files an interrupted write could have left beside target.
inline std::vector<std::string> temp_files_beside(const std::filesystem::path& target)
{
    std::vector<std::string> found;
    const std::string prefix = "." + target.filename().string() + ".tmp";
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(target.parent_path(), ec))
        if (e.path().filename().string().rfind(prefix, 0) == 0)
            found.push_back(e.path().filename().string());
    return found;
}

// A tmpfs of the given size mounted over dir (root only), unmounted when destroyed.
class SmallDisk
{
public:
    SmallDisk(const std::filesystem::path& dir, const char* size)
    {
        if (::geteuid() != 0) {
            m_why_not = "a full disk needs root to mount a small tmpfs; run the tests as root to include it";
            return;
        }
        const std::string options = std::string("size=") + size;
        if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            m_why_not = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
            return;
        }
        m_dir = dir;
    }
    ~SmallDisk()
    {
        if (!m_dir.empty())
            ::umount2(m_dir.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ready() const { return !m_dir.empty(); }
    const std::string& why_not() const { return m_why_not; }

    // Writes a filler until the file system refuses more.
    void fill() const
    {
        std::FILE* f = std::fopen((m_dir / ".filler").c_str(), "wb");
        if (!f)
            return;
        const std::vector<char> block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {}
        std::fclose(f);
    }

private:
    std::filesystem::path m_dir;
    std::string m_why_not;
};

// Makes dir refuse new files: a read-only bind mount as root, else the permission bits.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const std::filesystem::path& dir)
        : m_dir(dir)
    {
        namespace fs = std::filesystem;
        if (::geteuid() == 0) {
            if (::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0) {
                m_why_not = std::string("cannot bind-mount the folder: ") + std::strerror(errno);
                return;
            }
            m_mounted = true;
            if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
                m_why_not = std::string("cannot make the bind mount read-only: ") + std::strerror(errno);
                return;
            }
        } else {
            std::error_code ec;
            fs::permissions(dir, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                fs::perm_options::remove, ec);
            m_chmod = !ec;
        }
        // Whatever was done, it counts only if a new file is really refused.
        const auto probe = dir / ".write-probe";
        if (std::FILE* f = std::fopen(probe.c_str(), "wb")) {
            std::fclose(f);
            std::filesystem::remove(probe);
            m_why_not = "the folder still accepts new files";
            return;
        }
        m_ready = true;
    }
    ~ReadOnlyFolder()
    {
        if (m_mounted)
            ::umount2(m_dir.c_str(), MNT_DETACH);
        if (m_chmod) {
            std::error_code ec;
            std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                ec);
        }
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool ready() const { return m_ready; }
    const std::string& why_not() const { return m_why_not; }

private:
    std::filesystem::path m_dir;
    std::string m_why_not;
    bool m_mounted = false;
    bool m_chmod = false;
    bool m_ready = false;
};

} // namespace trelmar::testing

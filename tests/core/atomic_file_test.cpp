// A save replaces only a plain file, keeps its permissions, and writes through a temporary file
// that nobody can plant in advance.
#include "core/fault_fs.h"
#include "support/temp_home.h"

#include "core/app/atomic_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace trelmar {
namespace {

namespace fs = std::filesystem;
using testing::file_bytes;
using testing::temp_files_beside;
using testing::TempHome;

mode_t mode_of(const fs::path& p)
{
    struct stat st{};
    ::lstat(p.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(AtomicFile, SavedFileKeepsItsPermissions)
{
    TempHome home;
    const auto doc = home / "doc.xml";
    for (const mode_t mode : {0600, 0640, 0644, 0664, 0400}) {
        home.write("doc.xml", "old");
        ASSERT_EQ(::chmod(doc.c_str(), mode), 0);
        std::string error;
        ASSERT_TRUE(write_file_atomic(doc, "new", &error)) << error;
        EXPECT_EQ(file_bytes(doc), "new");
        EXPECT_EQ(mode_of(doc), mode) << std::oct << mode;
    }

    // A new file gets what the umask leaves of 0666, as any program's new file does.
    fs::remove(doc);
    const mode_t old_mask = ::umask(027);
    const bool saved = write_file_atomic(doc, "first");
    ::umask(old_mask);
    ASSERT_TRUE(saved);
    EXPECT_EQ(mode_of(doc), 0640u);
}

TEST(AtomicFile, OnlyAPlainFileIsReplaced)
{
    TempHome home;
    home.write("victim.txt", "victim");
    const auto doc = home / "doc.xml";
    const struct
    {
        const char* name;
        std::function<bool()> plant; // false when this system cannot make it
        const char* reason;
        fs::file_type kept;
    } cases[] = {
        {"link to a file", [&] { fs::create_symlink(home / "victim.txt", doc); return true; }, "is a link",
            fs::file_type::symlink},
        {"dangling link", [&] { fs::create_symlink(home / "nowhere.txt", doc); return true; }, "is a link",
            fs::file_type::symlink},
        {"pipe", [&] { return ::mkfifo(doc.c_str(), 0600) == 0; }, "is a pipe", fs::file_type::fifo},
        {"device", [&] { return ::mknod(doc.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; }, "is a device",
            fs::file_type::character},
        {"folder", [&] { return fs::create_directory(doc); }, "is a folder", fs::file_type::directory},
    };
    for (const auto& c : cases) {
        if (!c.plant()) {
            std::cout << "[ SKIPPED  ] " << c.name << ": cannot be made here (a device needs root)\n";
            continue;
        }
        std::string error;
        EXPECT_FALSE(write_file_atomic(doc, "new", &error)) << c.name;
        EXPECT_NE(error.find(doc.string() + ": " + c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(fs::symlink_status(doc).type(), c.kept) << c.name;
        EXPECT_EQ(home.read("victim.txt"), "victim") << c.name;
        EXPECT_FALSE(fs::exists(home / "nowhere.txt")) << c.name;
        EXPECT_TRUE(temp_files_beside(doc).empty()) << c.name;
        fs::remove(doc);
    }
}

// Someone who may write in the folder plants links at the temporary names a save might pick,
// all pointing at a file of theirs choosing. No save writes through one, and the saved document
// never becomes a link.
TEST(AtomicFile, PlantedLinksAtTemporaryNamesAreNeverFollowed)
{
    TempHome home;
    home.write("victim.txt", "victim");
    home.write("PROJECTS/doc.xml", "old");
    const auto dir = home / "PROJECTS";
    const auto doc = dir / "doc.xml";
    constexpr int kPlanted = 50000;
    for (int i = 0; i < kPlanted; ++i)
        fs::create_symlink(home / "victim.txt", dir / (".doc.xml.tmp" + std::to_string(i)));

    for (int round = 0; round < 400; ++round) {
        const std::string data = "save " + std::to_string(round);
        std::string error;
        ASSERT_TRUE(write_file_atomic(doc, data, &error)) << error;
        ASSERT_EQ(fs::symlink_status(doc).type(), fs::file_type::regular) << "round " << round;
        ASSERT_EQ(file_bytes(doc), data);
    }
    EXPECT_EQ(home.read("victim.txt"), "victim");
    EXPECT_EQ(temp_files_beside(doc).size(), static_cast<size_t>(kPlanted));
}

} // namespace
} // namespace trelmar

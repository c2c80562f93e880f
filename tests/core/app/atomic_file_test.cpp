// Every document save under a failing disk: a clear message, and the previous file kept byte for byte.
#include "support/fake_ports.h"
#include "support/fault_fs.h"
#include "support/temp_home.h"

#include "core/app/app_context.h"
#include "core/app/atomic_file.h"
#include "core/comm/pargen_document.h"
#include "core/descriptors/eds_file.h"
#include "core/tables/set_access.h"
#include "core/tables/table_document.h"
#include "core/update/bank_image.h"
#include "core/update/job_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/sysmacros.h>

namespace trelmar {
namespace {

namespace fs = std::filesystem;
using testing::file_bytes;
using testing::ReadOnlyFolder;
using testing::SmallDisk;
using testing::temp_files_beside;
using testing::TempHome;

// One save path as the windows and commands use it. round makes each save's content differ.
struct SavePath
{
    const char* name;
    std::function<fs::path(const AppContext&)> target;
    // Work done before the fault, such as the document an image is built from.
    std::function<void(AppContext&, int round)> prepare;
    std::function<bool(AppContext&, int round, std::string* error)> save;
};

ParGen pargen_round(int round)
{
    auto p = pargen_defaults();
    p.IP[3] = std::to_string(round);
    return p;
}

const SavePath kSavePaths[] = {
    {"Settings", [](const AppContext& app) { return app.settings_file(); }, [](AppContext&, int) {},
        [](AppContext& app, int round, std::string* error) {
            app.settings.Last_IP = "10.0.0." + std::to_string(round);
            return app.save_settings(error);
        }},
    {"ParGen", [](const AppContext& app) { return app.ws.ParGen_File; }, [](AppContext&, int) {},
        [](AppContext& app, int round, std::string* error) {
            return save_pargen(app.ws.ParGen_File, pargen_round(round), error);
        }},
    {"BankBin", [](const AppContext& app) { return bank_file_path(app.ws.Proj_Path); },
        [](AppContext& app, int round) { ASSERT_TRUE(save_pargen(app.ws.ParGen_File, pargen_round(round))); },
        [](AppContext& app, int, std::string* error) { return compile_bank_file(app.ws, error); }},
    {"JobFile", [](const AppContext& app) { return job_file_path(app.ws); }, [](AppContext&, int) {},
        [](AppContext& app, int round, std::string* error) {
            JobOptions o;
            o.ip = {"10", "0", "0", std::to_string(round)};
            return Compile_XML_Parameter(app.ws, o, error);
        }},
    {"TableDocument", [](const AppContext& app) { return app.ws.Set_Access_File; }, [](AppContext&, int) {},
        [](AppContext& app, int round, std::string* error) {
            auto tables = blank_tables(set_access::document());
            tables[set_access::Read].set_cell(0, 0, std::to_string(round));
            return save_table_document(app.ws.Set_Access_File, set_access::document(), tables, error);
        }},
    {"EdsFile", [](const AppContext& app) { return app.ws.Proj_Path / "Converter.eds"; }, [](AppContext&, int) {},
        [](AppContext& app, int round, std::string* error) {
            testing::FakeWallClock clock;
            clock.at.minute = round;
            const auto run = Write_EDS_File(app.ws.Proj_Path / "Converter.eds", app.ws.PDO_File, app.ws.SDO_Server_File,
                clock);
            *error = run.write_error;
            return run.written;
        }},
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const SavePath& p, std::ostream* os)
{
    *os << p.name;
}

class FaultSave : public ::testing::TestWithParam<SavePath>
{
protected:
    void TearDown() override { set_before_rename_hook(nullptr); }

    // A started program folder with one open project.
    void start(const fs::path& home)
    {
        app.start(home);
        ASSERT_EQ(Create_New_Project(app.ws, "Plant"), 0);
        target = GetParam().target(app);
    }

    // The first save, which must work; returns what it wrote.
    std::string first_save()
    {
        GetParam().prepare(app, 1);
        std::string error;
        EXPECT_TRUE(GetParam().save(app, 1, &error)) << error;
        return file_bytes(target);
    }

    // The faulty save: refused with a message naming the file, nothing left behind.
    void expect_refused(const std::string& previous)
    {
        std::string error;
        EXPECT_FALSE(GetParam().save(app, 2, &error));
        EXPECT_NE(error.find(target.filename().string()), std::string::npos) << error;
        EXPECT_GT(error.size(), target.string().size() + 2) << "no reason given: " << error;
        EXPECT_EQ(file_bytes(target), previous);
        EXPECT_TRUE(temp_files_beside(target).empty());
    }

    AppContext app;
    fs::path target;
};

TEST_P(FaultSave, FolderInPlaceOfTheFile)
{
    TempHome home;
    start(home.path());
    fs::create_directories(target);
    home.write(fs::relative(target / "keep.txt", home.path()).string(), "kept");

    std::string error;
    GetParam().prepare(app, 2);
    EXPECT_FALSE(GetParam().save(app, 2, &error));
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(file_bytes(target / "keep.txt"), "kept");
}

// A link (even to a file that could be written) or a pipe is refused as a folder is, and
// stays what it was.
TEST_P(FaultSave, LinkOrPipeInPlaceOfTheFile)
{
    TempHome home;
    start(home.path());
    home.write("victim.txt", "victim");
    const std::pair<std::function<void()>, const char*> plants[] = {
        {[&] { fs::create_symlink(home / "victim.txt", target); }, "is a link"},
        {[&] { ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0); }, "is a pipe"},
    };
    for (const auto& [plant, reason] : plants) {
        fs::remove(target);
        plant();
        const auto kind = fs::symlink_status(target).type();
        std::string error;
        GetParam().prepare(app, 2);
        EXPECT_FALSE(GetParam().save(app, 2, &error)) << reason;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
        EXPECT_EQ(fs::symlink_status(target).type(), kind) << reason;
        EXPECT_EQ(file_bytes(home / "victim.txt"), "victim");
        EXPECT_TRUE(temp_files_beside(target).empty()) << reason;
    }
}

TEST_P(FaultSave, ReadOnlyFolder)
{
    TempHome home;
    start(home.path());
    const auto previous = first_save();
    GetParam().prepare(app, 2);
    ReadOnlyFolder ro(target.parent_path());
    if (!ro.ready())
        GTEST_SKIP() << ro.why_not();
    expect_refused(previous);
}

TEST_P(FaultSave, FullDisk)
{
    TempHome home;
    SmallDisk disk(home.path(), "256k");
    if (!disk.ready())
        GTEST_SKIP() << disk.why_not();
    start(home.path());
    const auto previous = first_save();
    GetParam().prepare(app, 2);
    disk.fill();
    expect_refused(previous);
}

TEST_P(FaultSave, RenameFailsAfterTheTemporaryFile)
{
    TempHome home;
    start(home.path());
    const auto previous = first_save();
    GetParam().prepare(app, 2);
    set_before_rename_hook([](const fs::path& temp, const fs::path&) {
        // The new content is complete on disk at this point; only the rename is missing.
        return fs::is_regular_file(temp) ? "rename refused" : "no temporary file";
    });
    expect_refused(previous);
}

// A crash between the temporary file and the rename (the forked child of a death test, sharing
// this folder): the previous file survives, and the next save still works beside the stray
// temporary file.
TEST_P(FaultSave, CrashBeforeTheRename)
{
    TempHome home;
    start(home.path());
    const auto previous = first_save();
    GetParam().prepare(app, 2);
    EXPECT_EXIT(
        {
            set_before_rename_hook([](const fs::path&, const fs::path&) -> std::string { ::_exit(7); });
            std::string error;
            GetParam().save(app, 2, &error);
        },
        ::testing::ExitedWithCode(7), "");
    EXPECT_EQ(file_bytes(target), previous);

    std::string error;
    GetParam().prepare(app, 3);
    EXPECT_TRUE(GetParam().save(app, 3, &error)) << error;
    EXPECT_NE(file_bytes(target), previous);

    // Once the crashed save's temporary file is old enough to be nobody's save in progress,
    // the next save removes it.
    const auto strays = temp_files_beside(target);
    ASSERT_EQ(strays.size(), 1u);
    const auto stray = target.parent_path() / strays.front();
    fs::last_write_time(stray, fs::last_write_time(stray) - kStaleTempAge - std::chrono::seconds(1));
    GetParam().prepare(app, 4);
    EXPECT_TRUE(GetParam().save(app, 4, &error)) << error;
    EXPECT_TRUE(temp_files_beside(target).empty());
}

INSTANTIATE_TEST_SUITE_P(EverySave, FaultSave, ::testing::ValuesIn(kSavePaths),
    [](const ::testing::TestParamInfo<SavePath>& info) { return std::string(info.param.name); });

// A save replaces only a plain file, keeps its permissions, and writes through a temporary file
// that nobody can plant in advance.
mode_t mode_of(const fs::path& p)
{
    struct stat st = {};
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
        {"link to a file",
            [&] {
                fs::create_symlink(home / "victim.txt", doc);
                return true;
            },
            "is a link", fs::file_type::symlink},
        {"dangling link",
            [&] {
                fs::create_symlink(home / "nowhere.txt", doc);
                return true;
            },
            "is a link", fs::file_type::symlink},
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

// Only what an interrupted save of this very document left, and only once it is stale: a file
// of ours by the writer's name rule, not a link, folder or another document's temporary file.
TEST(AtomicFile, StaleTemporaryFilesAreRemovedByTheirNameAndAge)
{
    TempHome home;
    home.write("victim.txt", "victim");
    const auto dir = home.path();
    const auto doc = dir / "doc.xml";
    const auto now = fs::last_write_time(home / "victim.txt") + std::chrono::hours(1);
    const auto stale = now - kStaleTempAge - std::chrono::seconds(1);
    const auto fresh = now - kStaleTempAge + std::chrono::seconds(1);
    const auto file = [](const fs::path& p) {
        std::ofstream out(p);
        out << "half";
    };
    const struct
    {
        const char* name;
        std::function<void(const fs::path&)> plant;
        fs::file_time_type written;
        bool removed;
    } cases[] = {
        {".doc.xml.tmpAbCdEf012345", file, stale, true},
        {".doc.xml.tmpZZZZZZZZZZZZ", file, stale, true},
        {".doc.xml.tmpAbCdEf012346", file, fresh, false},
        {".doc.xml.tmpAbCdEf01234", file, stale, false},
        {".doc.xml.tmpAbCdEf0123456", file, stale, false},
        {".doc.xml.tmpAbCdEf01234-", file, stale, false},
        {".other.xml.tmpAbCdEf012345", file, stale, false},
        {"doc.xml.tmpAbCdEf012345", file, stale, false},
        {".doc.xml.tmpLINKLINKLINK", [&](const fs::path& p) { fs::create_symlink(home / "victim.txt", p); }, stale,
            false},
        {".doc.xml.tmpFOLDERFOLDER", [](const fs::path& p) { fs::create_directory(p); }, stale, false},
    };
    for (const auto& c : cases) {
        c.plant(dir / c.name);
        if (!fs::is_symlink(dir / c.name))
            fs::last_write_time(dir / c.name, c.written);
    }
    fs::last_write_time(home / "victim.txt", stale);

    EXPECT_EQ(remove_stale_temp_files(doc, now), 2);
    for (const auto& c : cases) {
        const bool gone = fs::symlink_status(dir / c.name).type() == fs::file_type::not_found;
        EXPECT_EQ(gone, c.removed) << c.name;
    }
    EXPECT_EQ(home.read("victim.txt"), "victim");
}

} // namespace
} // namespace trelmar

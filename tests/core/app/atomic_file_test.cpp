// Every document save under a failing disk: a clear message, and the previous file kept byte for byte.
#include "support/fault_fs.h"
#include "support/temp_home.h"

#include "core/app/app_context.h"
#include "core/app/atomic_file.h"
#include "core/comm/pargen_document.h"
#include "core/update/bank_image.h"
#include "core/update/job_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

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
}

INSTANTIATE_TEST_SUITE_P(EverySave, FaultSave, ::testing::ValuesIn(kSavePaths),
    [](const ::testing::TestParamInfo<SavePath>& info) { return std::string(info.param.name); });

} // namespace
} // namespace trelmar

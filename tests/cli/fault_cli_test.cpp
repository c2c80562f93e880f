// trelmar-cli under a failing disk: each saving command exits non-zero with a message naming
// the file, and the previous file stays byte for byte.
#include "support/cli_run.h"
#include "support/fault_fs.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <optional>

namespace trelmar {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;
using testing::file_bytes;
using testing::ReadOnlyFolder;
using testing::run_cli;
using testing::SmallDisk;
using testing::temp_files_beside;
using testing::TempHome;

// One case of the parameterized tests below. The lists run in the order before, change, command;
// the commands in the first two must succeed, and the last is the one that has to fail on the
// broken disk.
struct SavingCommand
{
    const char* name;
    std::vector<Args> before; // writes the previous file
    std::vector<Args> change; // makes the next save differ, without touching the file
    Args command;
    const char* file; // relative to the program folder
};

// A save that would write the same bytes again could not show whether the old file was kept, so
// each command must lead to new content. Three of them carry the new value themselves, such as IP1
// going from 11 to 10. The image build takes no value, so its change step sets IP1 to 10 after the
// first image was built with 11.
const SavingCommand kCommands[] = {
    {"CommSet", {{"comm", "set", "EtherNetIP_IP1=11"}}, {}, {"comm", "set", "EtherNetIP_IP1=10"},
        "PROJECTS/Plant1/ParGen.xml"},
    {"LangUse", {{"lang", "use", "Deutsch"}}, {}, {"lang", "use", "Italiano"}, "Trelmar.xml"},
    {"ImageBuild", {{"comm", "set", "EtherNetIP_IP1=11"}, {"image", "build"}}, {{"comm", "set", "EtherNetIP_IP1=10"}},
        {"image", "build"}, "PROJECTS/Plant1/bin/bank.bin"},
    {"JobWrite", {{"job", "write", "--ip", "10.0.0.1"}}, {}, {"job", "write", "--ip", "10.0.0.2"},
        "Ethernet_Update.xml"},
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const SavingCommand& c, std::ostream* os)
{
    *os << c.name;
}

// A test calls prepare on a working disk, then breaks the disk, then runs the command and compares
// with m_previous. Breaking it earlier would make the preparation fail instead of the command
// under test.
class FaultCli : public ::testing::TestWithParam<SavingCommand>
{
protected:
    void prepare(const fs::path& home)
    {
        m_home = home;
        fs::create_directories(home / "LANGUAGE");
        // Both languages are needed: the LangUse case selects Deutsch while preparing and asks for
        // Italiano afterwards, and a name without its file would be refused before any save is
        // tried.
        for (const char* lang : {"Deutsch.lng", "Italiano.lng"})
            fs::copy_file(fs::path(TRELMAR_SOURCE_DIR) / "LANGUAGE" / lang, home / "LANGUAGE" / lang);
        run_ok({"project", "new", "Plant1"});
        for (const auto& args : GetParam().before)
            run_ok(args);
        // Read after the before list and ahead of the change list, so a change step that touched
        // the file would show up as a difference later. An empty result would mean that there is
        // no previous file to protect.
        m_previous = file_bytes(target());
        ASSERT_FALSE(m_previous.empty());
        for (const auto& args : GetParam().change)
            run_ok(args);
    }

    // ASSERT needs a function returning void and leaves just this one, so the caller carries on
    // after a failure that is already recorded. The message prints the first two words, so args
    // must hold at least two.
    void run_ok(const Args& args)
    {
        const auto r = run_cli(m_home, args);
        ASSERT_EQ(r.status, 0) << args[0] << " " << args[1] << ": " << r.err;
    }

    fs::path target() const { return m_home / GetParam().file; }

    // The reason is optional because the full disk has one expected wording, while the read-only
    // case settles for the file's name in the message. Besides the unchanged bytes, no temporary
    // file may stay beside the target.
    void expect_refused(const char* reason = nullptr)
    {
        const auto r = run_cli(m_home, GetParam().command);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.err.find(target().filename().string()), std::string::npos) << r.err;
        if (reason) {
            EXPECT_NE(r.err.find(reason), std::string::npos) << r.err;
        }
        EXPECT_EQ(file_bytes(target()), m_previous);
        EXPECT_TRUE(temp_files_beside(target()).empty());
    }

    fs::path m_home;
    std::string m_previous;
};

TEST_P(FaultCli, FolderInPlaceOfTheFile)
{
    TempHome home;
    prepare(home.path());
    fs::remove(target());
    // The file from prepare is replaced by a folder with something in it, which cannot be
    // overwritten or removed like a plain file. The kept text at the end shows that the command
    // did not clear the folder to make room.
    fs::create_directory(target());
    std::ofstream(target() / "keep.txt") << "kept";
    m_previous.clear();
    const auto r = run_cli(m_home, GetParam().command);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("is a folder"), std::string::npos) << r.err;
    EXPECT_EQ(file_bytes(target() / "keep.txt"), "kept");
}

TEST_P(FaultCli, ReadOnlyFolder)
{
    TempHome home;
    prepare(home.path());
    // Locked after prepare, which has to write into this same folder. Being declared after home,
    // the lock is also released before the temporary folder is destroyed.
    ReadOnlyFolder ro(target().parent_path());
    if (!ro.ready())
        GTEST_SKIP() << ro.why_not();
    expect_refused();
}

TEST_P(FaultCli, FullDisk)
{
    TempHome home;
    // The small disk is in place before prepare, so that the previous file lies on it, and it is
    // filled afterwards, so that the next save is the first to find no room.
    SmallDisk disk(home.path(), "512k");
    if (!disk.ready())
        GTEST_SKIP() << disk.why_not();
    prepare(home.path());
    disk.fill();
    expect_refused("No space left on device");
}

// Runs the three tests above once for each command. The case name becomes part of the test name,
// as in FullDisk/CommSet, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(EverySavingCommand, FaultCli, ::testing::ValuesIn(kCommands),
    [](const ::testing::TestParamInfo<SavingCommand>& info) { return std::string(info.param.name); });

// A read-only PROJECTS folder: the New dialog's own text, and no half-made project.
TEST(FaultCliProject, NewProjectInReadOnlyFolder)
{
    TempHome home;
    // This first run happens while PROJECTS can still be written, which leaves the creation of
    // Plant1 as the step that meets the restriction.
    ASSERT_EQ(run_cli(home.path(), {"project", "list"}).status, 0);
    ReadOnlyFolder ro(home / "PROJECTS");
    if (!ro.ready())
        GTEST_SKIP() << ro.why_not();
    const auto r = run_cli(home.path(), {"project", "new", "Plant1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error! Name project is not valid\n");
    EXPECT_FALSE(fs::exists(home / "PROJECTS/Plant1"));
}

} // namespace
} // namespace trelmar

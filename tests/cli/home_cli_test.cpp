// --home, which both programs take: an empty folder name is refused, a relative one means the
// same folder to the updater, which runs elsewhere.
#include "support/cli_run.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <fstream>

namespace trelmar {
namespace {

namespace fs = std::filesystem;
using testing::CliResult;
using testing::run_cli;
using testing::shell_quote;
using testing::TempHome;

// The current folder is the temporary one while this lives.
class InFolder
{
public:
    explicit InFolder(const fs::path& dir)
        : m_was(fs::current_path())
    {
        fs::current_path(dir);
    }
    ~InFolder() { fs::current_path(m_was); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    fs::path m_was;
};

// The configurator with args, as a script would start it; bounded, as a refusal that does not
// come would leave it running.
CliResult run_configurator(const std::vector<std::string>& args)
{
    std::string cmd = "QT_QPA_PLATFORM=offscreen timeout 20 " + shell_quote(TRELMAR_GUI);
    for (const auto& a : args)
        cmd += " " + shell_quote(a);
    return testing::run_shell(cmd);
}

TEST(HomeOption, EmptyFolderIsRefusedByBothPrograms)
{
    TempHome cwd;
    InFolder in(cwd.path());
    auto r = run_cli("", {"project", "new", "Plant"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "--home needs a folder, not an empty name\n");
    EXPECT_EQ(r.out, "");
    for (const auto& args : {std::vector<std::string>{"--home", ""}, std::vector<std::string>{"--home"}}) {
        r = run_configurator(args);
        EXPECT_EQ(r.status, 2) << args.size();
        EXPECT_EQ(r.err, "--home needs a folder, not an empty name\n");
    }
    // Nothing was made in the current folder.
    EXPECT_TRUE(fs::is_empty(cwd.path()));
}

TEST(HomeOption, RelativeFolderGivesTheUpdaterFullPaths)
{
    TempHome cwd;
    InFolder in(cwd.path());
    ASSERT_EQ(run_cli("rel", {"project", "new", "Plant"}).status, 0);
    const auto r = run_cli("rel", {"job", "write", "--ip", "10.0.0.7", "--firmware", "--config"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto home = fs::current_path() / "rel";
    EXPECT_EQ(r.out, (home / "Ethernet_Update.xml").string() + "\n");
    std::ifstream job_file(home / "Ethernet_Update.xml");
    const std::string job((std::istreambuf_iterator<char>(job_file)), std::istreambuf_iterator<char>());
    for (const auto& file : {home / "MASTER/Sim4821.sim", home / "PROJECTS/Plant/bin/bank.bin"}) {
        EXPECT_NE(job.find("<Ope_FileName>" + file.string() + "</Ope_FileName>"), std::string::npos) << job;
    }
}

} // namespace
} // namespace trelmar

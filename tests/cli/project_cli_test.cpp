#include "core/app/settings.h"
#include "support/cli_run.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

using testing::run_cli;
using testing::TempHome;

TEST(ProjectCli, NewListOpenShow)
{
    TempHome home;
    auto r = run_cli(home.path(), {"project", "show"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Error! Project not Valid\n");

    for (auto name : {"beta", "Alpha"})
        EXPECT_EQ(run_cli(home.path(), {"project", "new", name}).status, 0) << name;
    r = run_cli(home.path(), {"project", "list"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Alpha\nbeta\n");

    // The last one created is open and remembered.
    EXPECT_EQ(run_cli(home.path(), {"project", "show"}).out, "Alpha\n");
    EXPECT_EQ(read_settings(home / "Trelmar.xml").Proj_Name, "Alpha");

    r = run_cli(home.path(), {"project", "open", "BETA"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(run_cli(home.path(), {"project", "show"}).out, "beta\n");

    // --project acts on another project for one command; the remembered one stays.
    r = run_cli(home.path(), {"comm", "show", "--project", "alpha"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(run_cli(home.path(), {"project", "show"}).out, "beta\n");

    r = run_cli(home.path(), {"project", "open", "gamma"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("gamma"), std::string::npos);
    EXPECT_EQ(run_cli(home.path(), {"project", "show"}).out, "beta\n");
}

TEST(ProjectCli, NewRefusalsPrintTheDialogsText)
{
    TempHome home;
    ASSERT_EQ(run_cli(home.path(), {"project", "new", "Plant1"}).status, 0);
    const std::pair<const char*, const char*> cases[] = {
        {"", "Error! Name Project is not valid\n"},
        {"plant1", "Error! Name project is not valid because directory already exists\n"},
        {"../escape", "Error! Name project is not valid\n"},
    };
    for (const auto& [name, message] : cases) {
        const auto r = run_cli(home.path(), {"project", "new", name});
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_EQ(r.err, message) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(home / "escape"));
}

TEST(ProjectCli, SettingsAndLanguageTable)
{
    TempHome home;
    auto r = run_cli(home.path(), {"settings", "show"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
        "Proj_Name=\nLast_IP=192.168.2.205\nLang_Name=English\nEnable_Internet=0\nEnable_Update=0\n"
        "Enable_Jump_Field_Tables=0\nDouble_Click_Auto_Size=0\n");
    EXPECT_TRUE(std::filesystem::exists(home / "Trelmar.xml"));

    r = run_cli(home.path(), {"lang", "show", "11"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Opened Configuration of the Converter : \n");
    EXPECT_EQ(run_cli(home.path(), {"lang", "show", "99"}).out, " \n");
    for (auto bad : {"2500", "-1", "x", "12a"})
        EXPECT_EQ(run_cli(home.path(), {"lang", "show", bad}).status, 1) << bad;

    EXPECT_EQ(run_cli(home.path(), {"no-such-command"}).status, 2);

    // Every command leaves the settings written, as the configurator does at its close,
    // a refused one too.
    std::filesystem::remove(home / "Trelmar.xml");
    EXPECT_EQ(run_cli(home.path(), {"comm", "show"}).status, 1);
    EXPECT_TRUE(std::filesystem::exists(home / "Trelmar.xml"));
}

} // namespace
} // namespace trelmar

#include "core/app/settings.h"
#include "support/cli_run.h"
#include "support/racing_processes.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

using testing::run_cli;
using testing::run_racing;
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

    r = run_cli(home.path(), {"lang", "show", "11"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Opened Configuration of the Converter : \n");
    EXPECT_EQ(run_cli(home.path(), {"lang", "show", "2450"}).out, " \n");
    for (auto bad : {"2500", "-1", "x", "12a"})
        EXPECT_EQ(run_cli(home.path(), {"lang", "show", bad}).status, 1) << bad;

    EXPECT_EQ(run_cli(home.path(), {"no-such-command"}).status, 2);
}

// Trelmar.xml is written only by a command that changed a setting: one that did not leaves a
// missing file missing and a damaged one as it is, to be mended by hand.
TEST(ProjectCli, CommandsThatChangeNoSettingWriteNone)
{
    TempHome home;
    ASSERT_EQ(run_cli(home.path(), {"project", "new", "Plant1"}).status, 0);
    home.write("LANGUAGE/Deutsch.lng", "STR18 = Fehler\n");
    const std::vector<std::vector<std::string>> unchanging = {
        {"settings", "show"},
        {"project", "list"},
        {"project", "show"},
        {"project", "open", "nowhere"},
        {"lang", "list"},
        {"lang", "show", "18"},
        {"lang", "use", "Klingon"},
        {"comm", "show", "--project", "Plant1"},
        {"comm", "set", "--project", "Plant1", "EtherNetIP_IP1=12"},
        {"image", "build", "--project", "Plant1"},
    };
    const std::string damaged = "<Conf_Settings><lastproj><projectname>Plant1</projectname></lastproj>";
    for (const std::string& before : {std::string(), damaged}) {
        std::filesystem::remove(home / "Trelmar.xml");
        if (!before.empty())
            home.write("Trelmar.xml", before);
        for (const auto& args : unchanging) {
            const auto r = run_cli(home.path(), args);
            EXPECT_NE(r.status, 2) << args[0] << " " << args[1] << ": " << r.err;
            if (before.empty()) {
                EXPECT_FALSE(std::filesystem::exists(home / "Trelmar.xml")) << args[0] << " " << args[1];
            } else {
                EXPECT_EQ(home.read("Trelmar.xml"), before) << args[0] << " " << args[1];
            }
        }
    }
    // The damaged file is named, as a warning that does not stop the command.
    const auto shown = run_cli(home.path(), {"settings", "show"});
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.err.rfind("warning: The saved settings cannot be read; the default settings are in use and will "
                              "replace them at the next save. "
                      + (home / "Trelmar.xml").string() + ": line 1",
                  0),
        0u)
        << shown.err;

    // A change writes the file, the damaged one included.
    const auto r = run_cli(home.path(), {"lang", "use", "Deutsch"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_settings(home / "Trelmar.xml").Lang_Name, "Deutsch");
}

// Commands run side by side, as scripts do: those that change nothing write nothing, and a
// change replaces only its own item in the file as it is at that moment, so no command
// undoes another's change.
TEST(ProjectCli, RacingCommandsUndoNoChange)
{
    TempHome home;
    home.write("LANGUAGE/Deutsch.lng", "STR18 = Fehler\n");
    home.write("LANGUAGE/Italiano.lng", "STR18 = Errore\n");
    for (auto name : {"A", "B"})
        ASSERT_EQ(run_cli(home.path(), {"project", "new", name}).status, 0);
    const auto cli = [&home](std::vector<std::string> args) {
        return [&home, args] { return run_cli(home.path(), args).status == 0; };
    };
    for (int round = 0; round < 12; ++round) {
        const std::string project = round % 2 ? "A" : "B";
        const std::string language = round % 2 ? "Deutsch" : "Italiano";
        ASSERT_TRUE(
            run_racing({cli({"project", "open", project}), cli({"lang", "use", language}), cli({"project", "list"}),
                cli({"settings", "show"}), cli({"comm", "show"}), cli({"project", "show"}), cli({"lang", "list"})}));
        const Settings s = read_settings(home / "Trelmar.xml");
        EXPECT_EQ(s.Proj_Name, project) << "round " << round;
        EXPECT_EQ(s.Lang_Name, language) << "round " << round;
    }
}

// Names as they stand on disk or in a hand-edited Trelmar.xml may hold line breaks and
// terminal escapes; every listing keeps them on one line and inert.
TEST(ProjectCli, ListingsEscapeWhatCouldBreakALine)
{
    TempHome home;
    ASSERT_EQ(run_cli(home.path(), {"project", "new", "Csi\u009b1m"}).status, 0);
    for (const char* folder : {"Line\nTwo", "Esc\x1b[31mRed", "Back\\slash"})
        std::filesystem::create_directories(home / "PROJECTS" / folder);
    home.write("LANGUAGE/Evil\x1b]0;x\x07.lng", "");
    home.write("LANGUAGE/Deutsch.lng", "");

    auto r = run_cli(home.path(), {"project", "list"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Back\\\\slash\nCsi\\u009b1m\nEsc\\x1b[31mRed\nLine\\nTwo\n");
    EXPECT_EQ(run_cli(home.path(), {"project", "show"}).out, "Csi\\u009b1m\n");
    EXPECT_EQ(run_cli(home.path(), {"lang", "list"}).out, "Deutsch\nEvil\\x1b]0;x\\x07\n");

    home.write("Trelmar.xml",
        "<Conf_Settings><lastproj><projectname>Csi\u009b1m</projectname></lastproj>"
        "<lastipadd><ipaddress>10.0.0.7&#10;Enable_Internet=1</ipaddress></lastipadd></Conf_Settings>");
    r = run_cli(home.path(), {"settings", "show"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
        "Proj_Name=Csi\\u009b1m\nLast_IP=10.0.0.7\\nEnable_Internet=1\nLang_Name=English\nEnable_Internet=0\n"
        "Enable_Update=0\nEnable_Jump_Field_Tables=0\nDouble_Click_Auto_Size=0\n");
}

// Names that differ only in how an accent is encoded are one name, as a user sees them.
TEST(ProjectCli, NamesEqualButForUnicodeNormalisationAreOneProject)
{
    TempHome home;
    const std::string composed = "Caf\u00e9";
    const std::string decomposed = "Cafe\u0301";
    ASSERT_EQ(run_cli(home.path(), {"project", "new", composed}).status, 0);
    ASSERT_EQ(run_cli(home.path(), {"project", "new", "Other"}).status, 0);
    auto r = run_cli(home.path(), {"project", "new", decomposed});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error! Name project is not valid because directory already exists\n");

    r = run_cli(home.path(), {"project", "open", decomposed});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(run_cli(home.path(), {"project", "show"}).out, composed + "\n");
    r = run_cli(home.path(), {"comm", "show", "--project", decomposed});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(run_cli(home.path(), {"project", "list"}).out, composed + "\nOther\n");
}

} // namespace
} // namespace trelmar

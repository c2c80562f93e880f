/*
 * Checks the program folder, its projects and the paths that follow from the open project. A
 * Workspace gets its folder first; creating or opening a project then points its document paths
 * into PROJECTS/<name>, and opening the empty name clears them. The project functions work on real
 * folders below a temporary home, so the tests prepare folders and files there and compare names,
 * order and result codes. Names are matched without regard to letter case throughout, with the
 * exact spelling preferred when a project is looked up.
 */
#include "core/app/app_context.h"
#include "core/app/workspace.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

using testing::TempHome;

class WorkspaceTest : public ::testing::Test
{
protected:
    void SetUp() override { app.start(home.path()); }
    // Declared before app, so app is destroyed first, while its folder's owner still exists.
    TempHome home;
    AppContext app;
};

// Every path built from the program folder ends up in the updater's job file or its start,
// which happen in another working folder.
TEST(WorkspaceFolder, IsAlwaysAbsolute)
{
    TempHome cwd;
    const auto was = std::filesystem::current_path();
    std::filesystem::current_path(cwd.path());
    // Asked back from the system, since the path just set may run through a link and be spelled
    // differently from what current_path() returns.
    const auto here = std::filesystem::current_path();
    const std::pair<std::string, std::filesystem::path> cases[] = {
        {"rel", here / "rel"},
        {"a/b", here / "a/b"},
        {"", here},
        {"/opt/x", "/opt/x"},
    };
    // A relative folder is resolved against the working folder at the time of the call: a/b
    // becomes here/a/b. The empty one is the working folder itself, and an absolute one stays as
    // given.
    for (const auto& [given, expected] : cases) {
        Workspace ws;
        ws.set_exe_dir(given);
        EXPECT_EQ(ws.Exe_Dir, expected) << given;
        EXPECT_EQ(ws.Projects_Dir, expected / "PROJECTS") << given;
    }
    // The working folder belongs to the whole process, so it is put back for the tests that
    // follow. EXPECT checks go on after a failure, so they do not skip this line.
    std::filesystem::current_path(was);
}

TEST_F(WorkspaceTest, NewProjectCreatesFoldersAndSetsPaths)
{
    ASSERT_EQ(Create_New_Project(app.ws, "Plant1"), 0);
    EXPECT_TRUE(std::filesystem::is_directory(home / "PROJECTS/Plant1/bin"));
    EXPECT_EQ(app.ws.Proj_Name, "Plant1");
    EXPECT_EQ(app.ws.current_project_name(), "Plant1");
}

TEST_F(WorkspaceTest, SetFilesPointsEveryDocumentIntoTheProject)
{
    using W = Workspace;
    // Pairs each path member with its file name, so one list can be checked in three states:
    // before a project, with one, and after closing it. A new document path in Workspace needs a
    // line here to be covered.
    const std::pair<std::filesystem::path W::*, const char*> documents[] = {
        {&W::ParGen_File, "ParGen.xml"},
        {&W::Rec_Frame_File, "Receive_Frame.xml"},
        {&W::Rec_Info_File, "Receive_Info.xml"},
        {&W::Send_Frame_File, "Send_Frame.xml"},
        {&W::Send_Info_File, "Send_Info.xml"},
        {&W::Set_Access_File, "Set_Access.xml"},
        {&W::Rec_NMEA_File, "Receive_NMEA.xml"},
        {&W::Trans_NMEA_File, "Transmit_NMEA.xml"},
        {&W::SDO_Server_File, "SDO_Server.xml"},
        {&W::SDO_Client_File, "SDO_Client.xml"},
        {&W::PDO_File, "PDO.xml"},
        {&W::Node_Guard_File, "Node_Guard.xml"},
        {&W::ReStart_File, "ReStart.xml"},
        {&W::MB_TCP_Master_File, "MB_TCP_Master.xml"},
        {&W::DMX_File, "DMX.xml"},
        {&W::Rec_J1939_File, "Receive_J1939.xml"},
        {&W::Trans_J1939_File, "Transmit_J1939.xml"},
    };
    for (const auto& [global, name] : documents)
        EXPECT_TRUE((app.ws.*global).empty()) << name << ": no project, no path";
    ASSERT_EQ(Create_New_Project(app.ws, "Plant1"), 0);
    for (const auto& [global, name] : documents)
        EXPECT_EQ(app.ws.*global, home / "PROJECTS/Plant1" / name);
    // The empty name closes the project. Paths left over from it would let later code write into a
    // project that is no longer open.
    app.ws.open_project("");
    for (const auto& [global, name] : documents)
        EXPECT_TRUE((app.ws.*global).empty()) << name << ": closed, no path";
}

TEST_F(WorkspaceTest, NewProjectRefusals)
{
    ASSERT_EQ(Create_New_Project(app.ws, "Plant1"), 0);
    // A real target for ../outside, seen from PROJECTS. The check further down that it is still
    // empty shows that no project folder was made through that name.
    std::filesystem::create_directories(home / "outside");
    home.write("PROJECTS/notes.txt", "not a project");
    // An empty name gives 107, and the name of an existing project gives 106 even in other letter
    // case. The names that cannot serve as a project folder give 105; success is 0.
    const std::pair<const char*, int> cases[] = {
        {"", 107},
        {"Plant1", 106},
        {"PLANT1", 106},
        {"../outside", 105},
        {"..", 105},
        {".", 105},
        {"a/b", 105},
        {"a\\b", 105},
        {"tab\there", 105},
        {"CON", 105},
        {"com1.txt", 105},
        {"trailing.", 105},
        {"trailing ", 105},
        {"what?", 105},
        {"star*", 105},
        {"pipe|", 105},
        {"colon:", 105},
        // Hidden from the list, so it could never be opened again.
        {".hidden", 105},
        // Not text: it would make Trelmar.xml unreadable once remembered.
        {"bad\xff", 105},
        {"cut\xc3", 105},
        {"overlong\xc0\xaf", 105},
        {"surrogate\xed\xa0\x80", 105},
        // The folder cannot be made where a file stands; no project of that name exists.
        {"notes.txt", 105},
    };
    for (const auto& [name, text] : cases)
        EXPECT_EQ(Create_New_Project(app.ws, name), text) << '"' << name << '"';
    // A refusal must leave the open project as it was, and the list must show no new project.
    EXPECT_EQ(app.ws.Proj_Name, "Plant1");
    EXPECT_EQ(Load_Existing_Configuration(app.ws.Projects_Dir), std::vector<std::string>{"Plant1"});
    EXPECT_TRUE(std::filesystem::is_empty(home / "outside"));
    // Leading spaces, inner dots and any valid UTF-8 are fine names.
    EXPECT_EQ(Create_New_Project(app.ws, " Line 2.a"), 0);
    EXPECT_EQ(Create_New_Project(app.ws, "Caf\u00e9 \u6728"), 0);
}

TEST_F(WorkspaceTest, OpenListIsSortedAndMatchedIgnoringCase)
{
    // Just three of these may be listed. The hidden folder, the one whose name is not valid UTF-8
    // and the plain file are left out.
    for (auto n : {"beta", "Alpha", "PLANT1", ".hidden", "bad\xff"})
        std::filesystem::create_directories(home / "PROJECTS" / n);
    home.write("PROJECTS/file.txt", "x");
    const auto list = Load_Existing_Configuration(app.ws.Projects_Dir);
    // A plain byte order would put PLANT1 before beta, since capitals come first there.
    EXPECT_EQ(list, (std::vector<std::string>{"Alpha", "beta", "PLANT1"}));
    // The result is an index into the list passed in, counted from 0, or -1 when no name matches.
    EXPECT_EQ(Search_Open_Conf(list, "plant1"), 2);
    EXPECT_EQ(Search_Open_Conf(list, "nothing"), -1);
}

TEST_F(WorkspaceTest, OpenListPutsNumbersInTheirNaturalOrder)
{
    for (auto n :
        {"Unit_10", "unit_9", "Unit_2", "Unit_2b", "Unit_02", "Unit", "Unit_100", "Line 3 Unit 1", "Line 3 Unit 01"})
        std::filesystem::create_directories(home / "PROJECTS" / n);
    // Runs of digits compare by value, so unit_9 comes before Unit_10. Where the values are equal,
    // as in Unit_02 and Unit_2, the one with the leading zero goes first.
    EXPECT_EQ(Load_Existing_Configuration(app.ws.Projects_Dir, ProjectOrder::natural),
        (std::vector<std::string>{"Line 3 Unit 01", "Line 3 Unit 1", "Unit", "Unit_02", "Unit_2", "Unit_2b", "unit_9",
            "Unit_10", "Unit_100"}));
    // trelmar-cli project list keeps the order it always had.
    EXPECT_EQ(Load_Existing_Configuration(app.ws.Projects_Dir),
        (std::vector<std::string>{"Line 3 Unit 01", "Line 3 Unit 1", "Unit", "Unit_02", "Unit_10", "Unit_100", "Unit_2",
            "Unit_2b", "unit_9"}));
}

// The order the list is sorted by: strict and total, or a sort may misplace names or not end.
TEST(ProjectNameOrder, IsNaturalIgnoresLetterCaseAndIsTotal)
{
    // Letter case and leading zeros count only when two names are otherwise equal: a1 stands
    // before A01b because it is shorter, while A01b, A1B and a1b differ in spelling alone. The two
    // longest numbers exceed a 64-bit integer, so converting the digits would not order them.
    const std::vector<std::string> ascending = {
        "",
        "0",
        "007",
        "7",
        "8",
        "10",
        "99999999999999999999999",
        "100000000000000000000000",
        "A",
        "a",
        "a 1",
        "A1",
        "a1",
        "A01b",
        "A1B",
        "a1b",
        "a2",
        "A10",
        "Ab",
        "A_1",
        "Plant 2",
        "Plant 10",
        "Plant 10 A",
        "plant 10 b",
        "Plant10",
        "Unit_2",
        "unit_10",
        "Z",
        "\xc3\x84rger 1",
        "\xc3\x84rger 2",
    };
    // Compares every pair in both directions, not just neighbours, and each name with itself. A
    // new name must therefore be inserted at its exact place in the list.
    for (size_t i = 0; i < ascending.size(); ++i) {
        EXPECT_FALSE(project_name_less(ascending[i], ascending[i])) << ascending[i];
        for (size_t j = i + 1; j < ascending.size(); ++j) {
            EXPECT_TRUE(project_name_less(ascending[i], ascending[j])) << ascending[i] << " < " << ascending[j];
            EXPECT_FALSE(project_name_less(ascending[j], ascending[i])) << ascending[j] << " > " << ascending[i];
        }
    }
}

// Two folders copied in from outside that differ only in letter case: each is found by its own
// spelling, and another spelling finds the first in the list.
TEST_F(WorkspaceTest, FindProjectPrefersTheExactSpelling)
{
    // Needs a file system that tells letter case apart; elsewhere both names would be one folder.
    for (auto n : {"plant1", "Plant1"})
        std::filesystem::create_directories(home / "PROJECTS" / n);
    // PLANT1 matches neither spelling exactly and gets Plant1, which sorts before plant1. The last
    // case is a path that leads to an existing project folder, but it is not a project's name and
    // finds nothing.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"plant1", "plant1"},
        {"Plant1", "Plant1"},
        {"PLANT1", "Plant1"},
        {"plant2", std::nullopt},
        {"../PROJECTS/plant1", std::nullopt},
    };
    for (const auto& [name, found] : cases)
        EXPECT_EQ(find_project(app.ws.Projects_Dir, name), found) << name;
}

} // namespace
} // namespace trelmar

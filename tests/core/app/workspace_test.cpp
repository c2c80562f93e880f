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
    TempHome home;
    AppContext app;
};

TEST_F(WorkspaceTest, NewProjectCreatesFoldersAndSetsPaths)
{
    ASSERT_EQ(Create_New_Project(app.ws, "Plant1"), 0);
    EXPECT_TRUE(std::filesystem::is_directory(home / "PROJECTS/Plant1/bin"));
    EXPECT_EQ(app.ws.Proj_Name, "Plant1");
    EXPECT_EQ(app.ws.ParGen_File, home / "PROJECTS/Plant1/ParGen.xml");
    EXPECT_EQ(app.ws.Trans_J1939_File, home / "PROJECTS/Plant1/Transmit_J1939.xml");
    EXPECT_EQ(app.ws.current_project_name(), "Plant1");
}

TEST_F(WorkspaceTest, NewProjectRefusals)
{
    ASSERT_EQ(Create_New_Project(app.ws, "Plant1"), 0);
    std::filesystem::create_directories(home / "outside");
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
    };
    for (const auto& [name, text] : cases)
        EXPECT_EQ(Create_New_Project(app.ws, name), text) << '"' << name << '"';
    EXPECT_EQ(app.ws.Proj_Name, "Plant1");
    EXPECT_EQ(Load_Existing_Configuration(app.ws.Projects_Dir), std::vector<std::string>{"Plant1"});
    EXPECT_TRUE(std::filesystem::is_empty(home / "outside"));
    // Leading spaces and inner dots are fine names.
    EXPECT_EQ(Create_New_Project(app.ws, " Line 2.a"), 0);
}

TEST_F(WorkspaceTest, OpenListIsSortedAndMatchedIgnoringCase)
{
    for (auto n : {"beta", "Alpha", "PLANT1", ".hidden"})
        std::filesystem::create_directories(home / "PROJECTS" / n);
    home.write("PROJECTS/file.txt", "x");
    const auto list = Load_Existing_Configuration(app.ws.Projects_Dir);
    EXPECT_EQ(list, (std::vector<std::string>{"Alpha", "beta", "PLANT1"}));
    EXPECT_EQ(Search_Open_Conf(list, "plant1"), 2);
    EXPECT_EQ(Search_Open_Conf(list, "nothing"), -1);
}

} // namespace
} // namespace trelmar

/*
 * Runs the application context against a throwaway home folder and checks what starting, changing
 * the language and saving settings leave in memory and on disk. The fixture starts one context per
 * test. Tests about remembered state put a Trelmar.xml in that same folder, by a save or by hand,
 * and then start a further context there, so the file is the only link between the two.
 */
#include "core/app/app_context.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

using testing::TempHome;

class AppContextTest : public ::testing::Test
{
protected:
    void SetUp() override { app.start(home.path()); }
    // Declared before app and so destroyed after it: the folder outlives the context that was
    // started in it.
    TempHome home;
    AppContext app;
};

TEST_F(AppContextTest, StartCreatesFoldersAndOpensNoProject)
{
    for (auto d : {"MASTER", "PROJECTS", "LANGUAGE"})
        EXPECT_TRUE(std::filesystem::is_directory(home / d)) << d;
    EXPECT_FALSE(app.ws.project_open());
    EXPECT_TRUE(app.ws.ParGen_File.empty());
}

TEST_F(AppContextTest, PreviewLoadsTheTextsAndLeavesTheSetting)
{
    home.write("LANGUAGE/Deutsch.lng", "STR18 = Fehler\n");
    home.write("LANGUAGE/English.lng", "STR18 = From English.lng\n");
    EXPECT_EQ(app.preview_language("Deutsch"), "Deutsch");
    EXPECT_EQ(app.text(18), "Fehler");
    EXPECT_EQ(app.settings.Lang_Name, "English");
    // Gone since it was listed: the texts fall back, the answer says so.
    EXPECT_EQ(app.preview_language("Klingon"), "English");
    EXPECT_EQ(app.text(18), "From English.lng");

    app.use_language("Deutsch");
    EXPECT_EQ(app.settings.Lang_Name, "Deutsch");
    EXPECT_EQ(app.text(18), "Fehler");
    app.use_language("Klingon");
    // Unlike a preview, this stores the language actually loaded, so the name of a missing file
    // does not stay in the settings.
    EXPECT_EQ(app.settings.Lang_Name, "English");
}

TEST_F(AppContextTest, RememberedProjectIsRestoredOnlyWhileItsFolderExists)
{
    ASSERT_EQ(Create_New_Project(app.ws, "Plant1"), 0);
    ASSERT_TRUE(app.save_settings());

    AppContext again;
    again.start(home.path());
    EXPECT_TRUE(again.ws.project_open());
    EXPECT_EQ(again.ws.Proj_Path, home / "PROJECTS/Plant1");

    std::filesystem::remove_all(home / "PROJECTS/Plant1");
    AppContext gone;
    gone.start(home.path());
    EXPECT_FALSE(gone.ws.project_open());
    // Saving while no project is open must keep the remembered name. Writing an empty one would
    // forget Plant1 after a single start without its folder.
    ASSERT_TRUE(gone.save_settings());
    EXPECT_EQ(read_settings(home / "Trelmar.xml").Proj_Name, "Plant1");
}

TEST_F(AppContextTest, RememberedNameThatLeavesProjectsIsNotOpened)
{
    // The folder has to exist: PROJECTS/../elsewhere then resolves to a real directory, and the
    // refusal can only come from the name leaving PROJECTS.
    std::filesystem::create_directories(home / "elsewhere");
    home.write("Trelmar.xml",
        "<Conf_Settings><lastproj><projectname>../elsewhere</projectname></lastproj></Conf_Settings>");
    AppContext a;
    a.start(home.path());
    EXPECT_FALSE(a.ws.project_open());
}

} // namespace
} // namespace trelmar

/*
 * Checks what the program keeps in its home folder: the numbered texts, the settings document and
 * the project folders. The free tests call the table, the language loader and the settings
 * functions directly. The WorkspaceTest ones start an AppContext on a temporary home first, so
 * settings, texts and the current project are seen working together through it. Most checks are
 * about falling back: a missing file, a damaged item or an unusable name must leave a defined
 * value and touch nothing else.
 */
#include "core/app/app_context.h"
#include "core/app/settings.h"
#include "core/app/workspace.h"
#include "core/lang/lang_table.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

using testing::TempHome;

TEST(LangTable, BuiltInTextsFillEveryIndexedSlotAndBlanksTheRest)
{
    // A table holds the English texts from construction; no file is loaded in this test.
    LangTable t;
    ASSERT_EQ(t.size(), 2500);
    EXPECT_EQ(t.Lang_Table_Size(), 2500);
    EXPECT_EQ(t[18], "Error! Project not Valid");
    EXPECT_EQ(t[62], " ");
    EXPECT_EQ(t[11], "Opened Configuration of the Converter : ");
    EXPECT_EQ(t[823], "!! Transmition Type must be \"On Data Change\" or \"On Timer\"");
    EXPECT_EQ(t[1008], "N\u00b0");
    EXPECT_EQ(t[2408], "Mnemonic");
    EXPECT_EQ(t[2499], " ");
    int with_text = 0;
    for (int i = 0; i < t.size(); ++i) {
        // An unused slot holds one space, not an empty string, so comparing with " " is what tells
        // a text from a blank.
        ASSERT_FALSE(t[i].empty()) << i;
        with_text += t[i] != " ";
    }
    // The design's 851 and the five messages this system adds (61, 550, 1716-1718).
    EXPECT_EQ(with_text, 856);
    EXPECT_EQ(t[1718], "The updater %1 could not be started: %2");
    // An index just outside 0 to 2499, on either side, reads as a blank instead of failing.
    EXPECT_EQ(t[-1], " ");
    EXPECT_EQ(t[2500], " ");
}

TEST(LoadLanguage, MissingFileFallsBackToEnglish)
{
    TempHome home;
    LangTable t;
    // The return value is the language in effect, not the one asked for, so a caller learns of the
    // fallback from it. With no language file written here, the built-in texts stay.
    EXPECT_EQ(Load_Language(t, home.path(), "Klingon"), "English");
    EXPECT_EQ(t[18], "Error! Project not Valid");
}

TEST(Settings, FirstRunDefaultsAndRoundTrip)
{
    TempHome home;
    // Nothing has been saved yet, so what is read here are the defaults.
    const Settings d = read_settings(home / "Trelmar.xml");
    EXPECT_EQ(d.Proj_Name, "");
    EXPECT_EQ(d.Last_IP, "192.168.2.205");
    EXPECT_EQ(d.Lang_Name, "English");
    EXPECT_FALSE(d.Enable_Internet || d.Enable_Update || d.Enable_Jump_Field_Tables || d.Double_Click_Auto_Size);
    ASSERT_TRUE(Save_Setting(home / "Trelmar.xml", d));
    // Compared to the byte, this pins the order and nesting of the elements, their mixed-case
    // names and flags written as 0.
    EXPECT_EQ(home.read("Trelmar.xml"),
        "<Conf_Settings>\n"
        "  <lastproj>\n    <projectname></projectname>\n  </lastproj>\n"
        "  <lastipadd>\n    <ipaddress>192.168.2.205</ipaddress>\n  </lastipadd>\n"
        "  <lastlang>\n    <language>English</language>\n  </lastlang>\n"
        "  <lastinternet>\n    <enable_internet>0</enable_internet>\n    <enable_update>0</enable_update>\n"
        "    <enable_jump_field_tables>0</enable_jump_field_tables>\n"
        "    <Double_Click_Auto_Size>0</Double_Click_Auto_Size>\n  </lastinternet>\n"
        "</Conf_Settings>\n");

    Settings s;
    // The name holds the characters XML reserves, so it comes back equal only if saving escapes
    // them and reading undoes it.
    s.Proj_Name = "Plant <1> & \"2\"";
    s.Last_IP = "10.0.0.7";
    s.Lang_Name = "Deutsch";
    s.Enable_Internet = true;
    s.Double_Click_Auto_Size = true;
    // This replaces the document saved above, so no default from the first save may show through
    // in what is read next.
    ASSERT_TRUE(Save_Setting(home / "Trelmar.xml", s));
    const Settings r = read_settings(home / "Trelmar.xml");
    EXPECT_EQ(r.Proj_Name, s.Proj_Name);
    EXPECT_EQ(r.Last_IP, "10.0.0.7");
    EXPECT_EQ(r.Lang_Name, "Deutsch");
    EXPECT_TRUE(r.Enable_Internet);
    EXPECT_FALSE(r.Enable_Update);
    EXPECT_FALSE(r.Enable_Jump_Field_Tables);
    EXPECT_TRUE(r.Double_Click_Auto_Size);
}

TEST(Settings, EachItemFallsBackByItself)
{
    struct Case
    {
        const char* name;
        const char* xml;
        const char* proj;
        const char* ip;
        const char* lang;
        bool internet;
        bool update;
    };
    // Each row gives a document and the values expected from it. Anything ahead of the root
    // element costs every item, while the root's own name does not matter. A flag is on for "1"
    // but not for "true". In the last row enable_update is read although its wrongly cased
    // neighbour is missed, so one bad item does not spoil the next.
    const Case cases[] = {
        {"declaration first", "<?xml version=\"1.0\"?><Conf_Settings><lastproj><projectname>P</projectname></lastproj></Conf_Settings>",
            "", "192.168.2.205", "English", false, false},
        {"comment first", "<!-- c --><Conf_Settings><lastproj><projectname>P</projectname></lastproj></Conf_Settings>",
            "", "192.168.2.205", "English", false, false},
        {"not well-formed", "<Conf_Settings><lastproj>", "", "192.168.2.205", "English", false, false},
        {"root name not compared", "<Other><lastlang><language>Italiano</language></lastlang></Other>", "",
            "192.168.2.205", "Italiano", false, false},
        {"only some items", "<C><lastipadd><ipaddress>1.2.3.4</ipaddress></lastipadd><lastinternet><enable_internet>1</enable_internet><enable_update>true</enable_update></lastinternet></C>",
            "", "1.2.3.4", "English", true, false},
        {"element with children is missing", "<C><lastproj><projectname><x/></projectname></lastproj></C>", "",
            "192.168.2.205", "English", false, false},
        {"names are case-sensitive", "<C><LastProj><projectname>P</projectname></LastProj><lastinternet><Enable_Internet>1</Enable_Internet><enable_update>1</enable_update></lastinternet></C>",
            "", "192.168.2.205", "English", false, true},
    };
    for (const auto& c : cases) {
        // A new home for each row keeps the document of one case from reaching another.
        TempHome home;
        home.write("Trelmar.xml", c.xml);
        const Settings s = read_settings(home / "Trelmar.xml");
        EXPECT_EQ(s.Proj_Name, c.proj) << c.name;
        EXPECT_EQ(s.Last_IP, c.ip) << c.name;
        EXPECT_EQ(s.Lang_Name, c.lang) << c.name;
        EXPECT_EQ(s.Enable_Internet, c.internet) << c.name;
        EXPECT_EQ(s.Enable_Update, c.update) << c.name;
    }
}

class WorkspaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Runs ahead of each test body, so the folders exist and no project is open when a test
        // begins.
        app.start(home.path());
    }
    // Declared before app and so destroyed after it: the folder outlives the context working in
    // it.
    TempHome home;
    AppContext app;
};

TEST_F(WorkspaceTest, StartCreatesFoldersAndOpensNoProject)
{
    for (auto d : {"MASTER", "PROJECTS", "LANGUAGE"})
        EXPECT_TRUE(std::filesystem::is_directory(home / d)) << d;
    EXPECT_FALSE(app.ws.project_open());
    EXPECT_TRUE(app.ws.ParGen_File.empty());
}

TEST_F(WorkspaceTest, PreviewLoadsTheTextsAndLeavesTheSetting)
{
    home.write("LANGUAGE/Deutsch.lng", "STR18 = Fehler\n");
    // An English.lng on disk takes the place of the built-in English, which is how the fallback
    // below can be told from the built-in text of slot 18.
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
    // The name stored is that of the language loaded, so a failed choice leaves English in the
    // settings and not the missing name.
    app.use_language("Klingon");
    EXPECT_EQ(app.settings.Lang_Name, "English");
}

TEST_F(WorkspaceTest, NewProjectCreatesFoldersAndSetsPaths)
{
    // Zero means created and made current. Other results give the reason: 107 for an empty name,
    // 106 for one already taken, 105 for one that cannot be used as a folder name.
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
    // This folder really exists beside PROJECTS, so "../outside" is refused for its form and not
    // because it leads nowhere. It must still be empty at the end.
    std::filesystem::create_directories(home / "outside");
    // Taken names are matched ignoring case. Windows device names are refused even with an
    // extension, as com1.txt shows, and so are a trailing dot or space.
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
    // A refusal leaves the current project as it was and adds no folder.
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
    // Neither a plain file nor a folder starting with a dot is listed as a project.
    home.write("PROJECTS/file.txt", "x");
    const auto list = Load_Existing_Configuration(app.ws.Projects_Dir);
    // Sorting ignores case; by character codes PLANT1 would come before beta.
    EXPECT_EQ(list, (std::vector<std::string>{"Alpha", "beta", "PLANT1"}));
    EXPECT_EQ(Search_Open_Conf(list, "plant1"), 2);
    EXPECT_EQ(Search_Open_Conf(list, "nothing"), -1);
}

TEST_F(WorkspaceTest, RememberedProjectIsRestoredOnlyWhileItsFolderExists)
{
    ASSERT_EQ(Create_New_Project(app.ws, "Plant1"), 0);
    ASSERT_TRUE(app.save_settings());

    // A second context on the same home stands for the next start of the program.
    AppContext again;
    again.start(home.path());
    EXPECT_TRUE(again.ws.project_open());
    EXPECT_EQ(again.ws.Proj_Path, home / "PROJECTS/Plant1");

    std::filesystem::remove_all(home / "PROJECTS/Plant1");
    AppContext gone;
    gone.start(home.path());
    EXPECT_FALSE(gone.ws.project_open());
    ASSERT_TRUE(gone.save_settings());
    // The name is kept through a save even though the project could not be opened, so a folder
    // that is away for one run is not forgotten.
    EXPECT_EQ(read_settings(home / "Trelmar.xml").Proj_Name, "Plant1");
}

TEST_F(WorkspaceTest, RememberedNameThatLeavesProjectsIsNotOpened)
{
    // The target exists, so it is the name leaving PROJECTS that prevents the opening, not a
    // missing folder.
    std::filesystem::create_directories(home / "elsewhere");
    home.write("Trelmar.xml", "<Conf_Settings><lastproj><projectname>../elsewhere</projectname></lastproj></Conf_Settings>");
    AppContext a;
    a.start(home.path());
    EXPECT_FALSE(a.ws.project_open());
}

} // namespace
} // namespace trelmar

/*
 * Checks how settings are read from Trelmar.xml, written back, and merged when several runs share
 * one program folder. The first tests call read_settings and Save_Setting directly and fix the
 * file's exact layout and the fallback of each item. The later ones go through AppContext: start()
 * loads the settings, the test changes app.settings or opens a project through app.ws, and
 * save_settings() brings only those changes into the file. What a run loaded at its start may be
 * out of date by the time it saves, and the tests turn on that gap.
 */
#include "core/app/settings.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>
#include "support/racing_processes.h"
#include "core/app/app_context.h"
#include <sys/stat.h>

namespace trelmar {
namespace {

using testing::TempHome;

TEST(Settings, FirstRunDefaultsAndRoundTrip)
{
    TempHome home;
    // No file exists yet, so this yields the defaults that the next lines spell out.
    const Settings d = read_settings(home / "Trelmar.xml");
    EXPECT_EQ(d.Proj_Name, "");
    EXPECT_EQ(d.Last_IP, "192.168.2.205");
    EXPECT_EQ(d.Lang_Name, "English");
    EXPECT_FALSE(d.Enable_Internet || d.Enable_Update || d.Enable_Jump_Field_Tables || d.Double_Click_Auto_Size);
    ASSERT_TRUE(Save_Setting(home / "Trelmar.xml", d));
    // Compared byte for byte, so a change of element order, indentation or the 0/1 form of the
    // flags shows up here.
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
    // Holds the characters that XML reserves, so the name survives only if the writer escapes them
    // and the reader turns them back.
    s.Proj_Name = "Plant <1> & \"2\"";
    s.Last_IP = "10.0.0.7";
    s.Lang_Name = "Deutsch";
    s.Enable_Internet = true;
    s.Double_Click_Auto_Size = true;
    ASSERT_TRUE(Save_Setting(home / "Trelmar.xml", s));
    const Settings r = read_settings(home / "Trelmar.xml");
    EXPECT_EQ(r.Proj_Name, s.Proj_Name);
    EXPECT_EQ(r.Last_IP, "10.0.0.7");
    EXPECT_EQ(r.Lang_Name, "Deutsch");
    EXPECT_TRUE(r.Enable_Internet);
    // The two flags left off sit between two that are on, so code that treated all four alike
    // would fail.
    EXPECT_FALSE(r.Enable_Update);
    EXPECT_FALSE(r.Enable_Jump_Field_Tables);
    EXPECT_TRUE(r.Double_Click_Auto_Size);
}

TEST(Settings, EachItemFallsBackByItself)
{
    // One file content and the items expected from it; an item the file does not supply is
    // expected at its default.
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
    // The first three documents yield defaults throughout, even where a project P is written in
    // them, because they open with something other than the root element or are cut off. In the
    // others each item stands alone: an address is taken although the project is missing, and a
    // flag is on for 1 but not for the word true.
    const Case cases[] = {
        {"declaration first",
            "<?xml version=\"1.0\"?><Conf_Settings><lastproj><projectname>P</projectname></lastproj></Conf_Settings>",
            "", "192.168.2.205", "English", false, false},
        {"comment first", "<!-- c --><Conf_Settings><lastproj><projectname>P</projectname></lastproj></Conf_Settings>",
            "", "192.168.2.205", "English", false, false},
        {"not well-formed", "<Conf_Settings><lastproj>", "", "192.168.2.205", "English", false, false},
        {"root name not compared", "<Other><lastlang><language>Italiano</language></lastlang></Other>", "",
            "192.168.2.205", "Italiano", false, false},
        {"only some items",
            "<C><lastipadd><ipaddress>1.2.3.4</ipaddress></lastipadd><lastinternet><enable_internet>1</enable_internet><enable_update>true</enable_update></lastinternet></C>",
            "", "1.2.3.4", "English", true, false},
        {"element with children is missing", "<C><lastproj><projectname><x/></projectname></lastproj></C>", "",
            "192.168.2.205", "English", false, false},
        {"names are case-sensitive",
            "<C><LastProj><projectname>P</projectname></LastProj><lastinternet><Enable_Internet>1</Enable_Internet><enable_update>1</enable_update></lastinternet></C>",
            "", "192.168.2.205", "English", false, true},
    };
    for (const auto& c : cases) {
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

// Saving the settings replaces only what this run changed, under the lock, so runs side by side
// never undo each other's change.
namespace fs = std::filesystem;
using testing::run_racing;

// A program run: started on the folder as it is now.
AppContext started(const TempHome& home)
{
    AppContext app;
    app.start(home.path());
    return app;
}

TEST(SettingsSave, ChangeMadeMeanwhileByAnotherRunIsKept)
{
    TempHome home;
    fs::create_directories(home / "PROJECTS/A");
    fs::create_directories(home / "PROJECTS/B");
    // All three start before any file exists, so each holds the same defaults and knows nothing of
    // what the others save later.
    AppContext reader = started(home);
    AppContext changer = started(home);
    AppContext opener = started(home);

    changer.settings.Last_IP = "10.0.0.9";
    ASSERT_TRUE(changer.save_settings());
    opener.ws.open_project("B");
    ASSERT_TRUE(opener.save_settings());
    // A run that changed nothing saves last, as the configurator does at its close.
    std::string error;
    ASSERT_TRUE(reader.save_settings(&error)) << error;
    // A second change in a run that has already saved. Its own project name is still the empty one
    // from its start, and that must not replace B.
    changer.settings.Enable_Update = true;
    ASSERT_TRUE(changer.save_settings());

    const Settings s = read_settings(home / "Trelmar.xml");
    EXPECT_EQ(s.Proj_Name, "B");
    EXPECT_EQ(s.Last_IP, "10.0.0.9");
    EXPECT_TRUE(s.Enable_Update);
}

TEST(SettingsSave, NothingChangedWritesNothingForACommand)
{
    TempHome home;
    const auto file = home / "Trelmar.xml";
    AppContext first = started(home);
    // With changed_only, a run without changes does not even create the file.
    ASSERT_TRUE(first.save_settings(nullptr, SettingsWrite::changed_only));
    EXPECT_FALSE(fs::exists(file));
    // The configurator's close writes the file even on a first run that changed nothing.
    ASSERT_TRUE(first.save_settings(nullptr, SettingsWrite::always));
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(read_settings(file), Settings());

    // The inode number tells whether the file was replaced: a new file put in its place normally
    // gets another number, while the content would look the same either way.
    struct stat before = {}, after = {};
    ::stat(file.c_str(), &before);
    AppContext command = started(home);
    ASSERT_TRUE(command.save_settings(nullptr, SettingsWrite::changed_only));
    ::stat(file.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";

    // A change followed by a change back is no change either.
    command.settings.Last_IP = "10.0.0.1";
    // The file holds the defaults, so this restores the very value the run loaded. What counts is
    // the difference from the start, not whether the field was assigned.
    command.settings.Last_IP = Settings().Last_IP;
    ASSERT_TRUE(command.save_settings(nullptr, SettingsWrite::changed_only));
    ::stat(file.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
}

TEST(SettingsSave, UnreadableFileIsReplacedByThisRunsSettings)
{
    TempHome home;
    // Cut off before the closing tags. The address in it is readable to the eye but must not be
    // salvaged: the expected settings below carry the default address.
    home.write("Trelmar.xml", "<Conf_Settings><lastipadd><ipaddress>10.0.0.2</ipaddress>");
    AppContext app = started(home);
    // start() goes on with default settings and leaves the reason in settings_error, naming the
    // file and the line.
    EXPECT_NE(app.settings_error.find("Trelmar.xml: line 1"), std::string::npos) << app.settings_error;
    app.settings.Enable_Internet = true;
    ASSERT_TRUE(app.save_settings(nullptr, SettingsWrite::changed_only));
    Settings expected;
    expected.Enable_Internet = true;
    EXPECT_EQ(read_settings(home / "Trelmar.xml"), expected);
}

// Commands run side by side, each many times over: one moves a counter in Last_IP, one in
// Proj_Name, one only reads (and saves as the configurator would). Every step must survive.
TEST(SettingsSave, RacingRunsKeepEveryChange)
{
    TempHome home;
    // Both counters need a number to start from, since count_of passes the text after the last dot
    // or P to std::stoi, which throws when there are no digits.
    Settings initial;
    initial.Last_IP = "10.0.0.0";
    initial.Proj_Name = "P0";
    ASSERT_TRUE(Save_Setting(home / "Trelmar.xml", initial));
    constexpr int kRounds = 60;
    // Builds one racing job: each round starts a new run on the shared folder, applies the change
    // and saves. The change is copied into the job, while home is held by reference and has to
    // outlive it.
    const auto step = [&home](auto change) {
        return [&home, change] {
            for (int i = 0; i < kRounds; ++i) {
                AppContext app;
                app.start(home.path());
                change(app);
                // A failed save ends the job with false, so a lock that could not be taken is
                // reported as such and not as a lost step.
                if (!app.save_settings(nullptr, SettingsWrite::changed_only))
                    return false;
            }
            return true;
        };
    };
    // The number after the last dot or the P.
    const auto count_of = [](const std::string& text) { return std::stoi(text.substr(text.find_last_of(".P") + 1)); };
    // Each counter has a single job that moves it. The number is read at start(), before the save
    // takes the lock, so two jobs on one counter could both go from 7 to 8 and lose a step.
    const bool all_ran = run_racing({
        step([&](AppContext& app) {
            app.settings.Last_IP = "10.0.0." + std::to_string(count_of(app.settings.Last_IP) + 1);
        }),
        step([&](AppContext& app) { app.ws.open_project("P" + std::to_string(count_of(app.ws.Proj_Name) + 1)); }),
        [&home] {
            // Saves with always although it changed nothing, so it rewrites the file while the
            // others count. If it wrote back what it had loaded, it would set their counters back.
            for (int i = 0; i < kRounds; ++i) {
                AppContext app;
                app.start(home.path());
                if (!app.save_settings(nullptr, SettingsWrite::always))
                    return false;
            }
            return true;
        },
    });
    ASSERT_TRUE(all_ran);
    const Settings s = read_settings(home / "Trelmar.xml");
    EXPECT_EQ(s.Last_IP, "10.0.0." + std::to_string(kRounds));
    EXPECT_EQ(s.Proj_Name, "P" + std::to_string(kRounds));
}

} // namespace
} // namespace trelmar

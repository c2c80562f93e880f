// Saving the settings replaces only what this run changed, under the lock, so runs side by side
// never undo each other's change.
#include "support/racing_processes.h"
#include "support/temp_home.h"

#include "core/app/app_context.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace trelmar {
namespace {

namespace fs = std::filesystem;
using testing::run_racing;
using testing::TempHome;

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
    ASSERT_TRUE(first.save_settings(nullptr, SettingsWrite::Changed_Only));
    EXPECT_FALSE(fs::exists(file));
    // The configurator's close writes the file even on a first run that changed nothing.
    ASSERT_TRUE(first.save_settings(nullptr, SettingsWrite::Always));
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(read_settings(file), Settings());

    struct stat before{}, after{};
    ::stat(file.c_str(), &before);
    AppContext command = started(home);
    ASSERT_TRUE(command.save_settings(nullptr, SettingsWrite::Changed_Only));
    ::stat(file.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";

    // A change followed by a change back is no change either.
    command.settings.Last_IP = "10.0.0.1";
    command.settings.Last_IP = Settings().Last_IP;
    ASSERT_TRUE(command.save_settings(nullptr, SettingsWrite::Changed_Only));
    ::stat(file.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
}

TEST(SettingsSave, UnreadableFileIsReplacedByThisRunsSettings)
{
    TempHome home;
    home.write("Trelmar.xml", "<Conf_Settings><lastipadd><ipaddress>10.0.0.2</ipaddress>");
    AppContext app = started(home);
    EXPECT_NE(app.settings_error.find("Trelmar.xml: line 1"), std::string::npos) << app.settings_error;
    app.settings.Enable_Internet = true;
    ASSERT_TRUE(app.save_settings(nullptr, SettingsWrite::Changed_Only));
    Settings expected;
    expected.Enable_Internet = true;
    EXPECT_EQ(read_settings(home / "Trelmar.xml"), expected);
}

// Commands run side by side, each many times over: one moves a counter in Last_IP, one in
// Proj_Name, one only reads (and saves as the configurator would). Every step must survive.
TEST(SettingsSave, RacingRunsKeepEveryChange)
{
    TempHome home;
    Settings initial;
    initial.Last_IP = "10.0.0.0";
    initial.Proj_Name = "P0";
    ASSERT_TRUE(Save_Setting(home / "Trelmar.xml", initial));
    constexpr int kRounds = 60;
    const auto step = [&home](auto change) {
        return [&home, change] {
            for (int i = 0; i < kRounds; ++i) {
                AppContext app;
                app.start(home.path());
                change(app);
                if (!app.save_settings(nullptr, SettingsWrite::Changed_Only))
                    return false;
            }
            return true;
        };
    };
    // The number after the last dot or the P.
    const auto count_of = [](const std::string& text) {
        return std::stoi(text.substr(text.find_last_of(".P") + 1));
    };
    const bool all_ran = run_racing({
        step([&](AppContext& app) { app.settings.Last_IP = "10.0.0." + std::to_string(count_of(app.settings.Last_IP) + 1); }),
        step([&](AppContext& app) { app.ws.open_project("P" + std::to_string(count_of(app.ws.Proj_Name) + 1)); }),
        [&home] {
            for (int i = 0; i < kRounds; ++i) {
                AppContext app;
                app.start(home.path());
                if (!app.save_settings(nullptr, SettingsWrite::Always))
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

#include "core/app/services.h"
#include "core/update/update_device.h"
#include "support/fake_ports.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <fstream>

namespace trelmar {
namespace {

using namespace std::chrono_literals;
using Outcome = UpdaterRun::Outcome;
using Reply = Pinger::Reply;

struct UpdateDeviceTest : ::testing::Test, testing::FakePorts
{
    void SetUp() override
    {
        // Runs after services and update have been built; they see the started state because they
        // refer to app and hold no copy of it.
        app.start(home.path());
        ASSERT_EQ(Create_New_Project(app.ws, "Plant"), 0);
    }
    // A mere stand-by script: the fake launcher never runs it, the file just has to exist.
    void install_updater() const { home.write("Ethernet_Update", "#!/bin/sh\n"); }

    testing::TempHome home;
    AppContext app;
    Services services{view(), app};
    UpdateDevice update{services};
};

TEST_F(UpdateDeviceTest, ImageThenMissingFilesThenCheckThenAddress)
{
    std::string error;
    std::uint32_t checksum = 0;
    ASSERT_TRUE(update.build_image(&error, &checksum)) << error;
    EXPECT_EQ(checksum, 595u);
    EXPECT_EQ(home.read("PROJECTS/Plant/bin/bank.bin").size(), 2048u);

    EXPECT_EQ(update.missing_files(true),
        (std::vector<std::string>{"Firmware file Sim4821.sim not found; it is expected in "
                + (home / "MASTER").string(),
            "Updater Ethernet_Update not found; it is expected in " + home.path().string()}));
    install_updater();
    EXPECT_TRUE(update.missing_files(false).empty());

    pinger.replies = {Reply::NoAnswer, Reply::Answered};
    pinger.fallback = Reply::Answered;
    int pauses = 0;
    EXPECT_EQ(update.check("10.0.0.7", [&](std::chrono::milliseconds) { return ++pauses > 0; }),
        ConnectionCheck::Verdict::Found);
    EXPECT_EQ(pauses, 3);
    EXPECT_EQ(pinger.addresses, std::vector<std::string>(3, "10.0.0.7"));

    update.remember_address("10.0.0.7");
    EXPECT_EQ(app.settings.Last_IP, "10.0.0.7");
}

// The closing tag does not match the open element, so the project document cannot be parsed. The
// error has to name file and line, and no image may be left that could be taken for a good one.
TEST_F(UpdateDeviceTest, ImageOfADamagedDocumentIsNotWritten)
{
    home.write("PROJECTS/Plant/ParGen.xml", "<Par_Gen><EtherNetIP_IP1>10</Par_Gen>");
    std::string error;
    EXPECT_FALSE(update.build_image(&error));
    EXPECT_NE(error.find("ParGen.xml: line 1"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(home / "PROJECTS/Plant/bin/bank.bin"));
}

// The updater gets no arguments: it finds its job through the working folder, where
// Ethernet_Update.xml was written just before. Its output goes into the log that report reads
// later.
TEST_F(UpdateDeviceTest, ExecuteWritesTheJobThenRunsTheUpdater)
{
    install_updater();
    const JobOptions options{{"10", "0", "0", "7"}, false, false, true, true};
    int ticks = 0;
    // Two scripted waiting steps, each of which must reach the caller's callback, hence two ticks.
    launcher.ticks = {10ms, 20ms};
    launcher.result = {ProcessLauncher::Outcome::Finished, 3, {}};
    const auto run = update.execute(options, 5000ms, [&](std::chrono::milliseconds) { ++ticks; });
    // Finished means that the process ended, not that the update worked. Exit code 3 is passed on
    // without a message; judging it is left to report.
    EXPECT_EQ(run.outcome, Outcome::Finished);
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_EQ(run.message, "");
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(launcher.started, std::vector<std::string>{(home / "Ethernet_Update").string()});
    EXPECT_TRUE(launcher.last_args.empty());
    EXPECT_EQ(launcher.last_limit, 5000ms);
    EXPECT_EQ(launcher.last_options.working_dir, home.path().string());
    EXPECT_EQ(launcher.last_options.output_log, (home / "Ethernet_Update.log").string());
    EXPECT_NE(home.read("Ethernet_Update.xml").find("<IP_Address_Dev>10.0.0.7</IP_Address_Dev>"), std::string::npos);

    launcher.result = {ProcessLauncher::Outcome::StillRunning, -1, {}};
    // The progress callback may be left out.
    EXPECT_EQ(update.execute(options, 1000ms).outcome, Outcome::StillRunning);
}

// Three reasons in turn: the updater is missing, it is there but does not start, and the job
// cannot be written. The first two are both NotStarted and differ in their message.
TEST_F(UpdateDeviceTest, ExecuteSaysWhyNothingRan)
{
    const JobOptions options{{"10", "0", "0", "7"}, true, true, true, true};

    // No updater: the system's own reason would only say "no such file".
    launcher.result = {ProcessLauncher::Outcome::NotStarted, -1, "No such file or directory"};
    auto run = update.execute(options, 1000ms);
    EXPECT_EQ(run.outcome, Outcome::NotStarted);
    EXPECT_EQ(run.message, "Updater Ethernet_Update not found; it is expected in " + home.path().string());

    install_updater();
    run = update.execute(options, 1000ms);
    // With the file in place the launcher's own reason is worth showing, so it is added after the
    // full path.
    EXPECT_EQ(run.message,
        "The updater " + (home / "Ethernet_Update").string() + " could not be started: No such file or directory");

    // The job cannot be written: the updater is not started at all.
    launcher.started.clear();
    // The earlier runs wrote the job even though no updater started. That file has to go before a
    // folder can take its name and block the save.
    std::filesystem::remove(home / "Ethernet_Update.xml");
    std::filesystem::create_directory(home / "Ethernet_Update.xml");
    run = update.execute(options, 1000ms);
    EXPECT_EQ(run.outcome, Outcome::JobNotWritten);
    EXPECT_NE(run.message.find("Ethernet_Update.xml"), std::string::npos) << run.message;
    EXPECT_TRUE(launcher.started.empty());
}

TEST_F(UpdateDeviceTest, ReportSaysHowTheUpdaterEndedWithItsLastLines)
{
    const std::string name = "Ethernet_Update";
    const std::string log = (home / "Ethernet_Update.log").string();
    struct Case
    {
        const char* name;
        UpdaterRun run;
        std::chrono::milliseconds limit;
        const char* written; // nullptr: no log at all
        bool succeeded;
        std::string text;
    };
    const Case cases[] = {
        {"ended with 0", {Outcome::Finished, 0, {}}, 150000ms, "connecting\nwriting\ndone\n", true,
            name + " ended with exit code 0: the update succeeded.\n\nLast lines of " + log
                + ":\nconnecting\nwriting\ndone"},
        {"ended with another code", {Outcome::Finished, 3, {}}, 150000ms, "connecting\nerror: device refused\n", false,
            name + " ended with exit code 3: the update failed, and the device may not hold what was ticked.\n\n"
                + "Last lines of " + log + ":\nconnecting\nerror: device refused"},
        {"killed", {Outcome::Finished, -1, {}}, 150000ms, "", false,
            name + " ended with exit code -1: the update failed, and the device may not hold what was ticked.\n\n" + log
                + " is empty: the updater wrote nothing."},
        {"still running", {Outcome::StillRunning, -1, {}}, 150000ms, "writing 40%\n", false,
            name + " is still running after 150 s. No longer waiting for it, so how the update ends is not known; "
                + "it goes on writing into " + log + ".\n\nLast lines of " + log + ":\nwriting 40%"},
        {"a limit of part of a second", {Outcome::StillRunning, -1, {}}, 300ms, "", false,
            name + " is still running after 1 s. No longer waiting for it, so how the update ends is not known; "
                + "it goes on writing into " + log + ".\n\n" + log + " is empty: the updater wrote nothing."},
        {"the log gone", {Outcome::Finished, 0, {}}, 150000ms, nullptr, true,
            name + " ended with exit code 0: the update succeeded.\n\nWhat the updater wrote cannot be shown: " + log
                + ": not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(home / "Ethernet_Update.log");
        if (c.written)
            home.write("Ethernet_Update.log", c.written);
        const auto report = update.report(c.run, c.limit);
        EXPECT_EQ(report.succeeded, c.succeeded);
        EXPECT_EQ(report.text, c.text);
    }

    std::filesystem::remove(home / "Ethernet_Update.log");
    std::filesystem::create_symlink(home / "Trelmar.xml", home / "Ethernet_Update.log");
    EXPECT_EQ(update.report({Outcome::Finished, 0, {}}, 150000ms).text,
        name + " ended with exit code 0: the update succeeded.\n\nWhat the updater wrote cannot be shown: " + log
            + ": is a link, not a file");
}

TEST_F(UpdateDeviceTest, NothingToWriteWithoutFirmwareOrConfiguration)
{
    const std::string refused = "Nothing to write: tick Firmware, Configuration or both. The updater was not started.";
    struct Case
    {
        bool firmware, read_firmware, config, read_config;
        std::string said;
    };
    const Case cases[] = {
        {false, false, false, false, refused},
        {false, true, false, true, refused}, // read-backs alone are no operation
        {true, false, false, false, ""},
        {false, false, true, false, ""},
        {true, true, true, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<bool>{c.firmware, c.read_firmware, c.config, c.read_config}));
        EXPECT_EQ(
            update.nothing_to_write({{"10", "0", "0", "7"}, c.firmware, c.read_firmware, c.config, c.read_config}),
            c.said);
    }
    EXPECT_TRUE(launcher.started.empty());
}

// A program folder given relative to the current one: the updater is still started by its
// full path, and the job file it reads names full paths, as it runs in another folder.
TEST(UpdateDeviceRelativeHome, UpdaterAndJobGetFullPaths)
{
    testing::TempHome parent;
    std::filesystem::create_directory(parent / "rel");
    const auto was = std::filesystem::current_path();
    std::filesystem::current_path(parent.path());
    const auto home = std::filesystem::current_path() / "rel";
    AppContext app;
    app.start("rel");
    std::filesystem::current_path(was);
    ASSERT_EQ(Create_New_Project(app.ws, "Plant"), 0);
    testing::FakePorts ports;
    Services services{ports.view(), app};

    const JobOptions options{{"10", "0", "0", "7"}, true, false, true, false};
    UpdateDevice(services).execute(options, 1000ms);
    EXPECT_EQ(ports.launcher.started, std::vector<std::string>{(home / "Ethernet_Update").string()});
    EXPECT_EQ(ports.launcher.last_options.working_dir, home.string());
    std::ifstream in(home / "Ethernet_Update.xml");
    const std::string job((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(job.find("<Ope_FileName>" + (home / "MASTER/Sim4821.sim").string() + "</Ope_FileName>"),
        std::string::npos)
        << job;
    EXPECT_NE(job.find("<Ope_FileName>" + (home / "PROJECTS/Plant/bin/bank.bin").string() + "</Ope_FileName>"),
        std::string::npos)
        << job;
}

} // namespace
} // namespace trelmar

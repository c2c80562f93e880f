#include "core/history/send_history.h"

#include "core/app/workspace.h"
#include "core/lang/lang_table.h"
#include "core/project/project_report.h"
#include "core/ports/wall_clock.h"
#include "core/update/job_file.h"
#include "core/update/update_device.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

namespace fs = std::filesystem;
using testing::TempHome;

class SendHistory : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ws.set_exe_dir(home.path());
        ws.create_folders();
        ASSERT_EQ(Create_New_Project(ws, "Plant"), 0);
        home.write("PROJECTS/Plant/ParGen.xml", "<Par_Gen><EtherNetIP_IP4>7</EtherNetIP_IP4></Par_Gen>");
        home.write("PROJECTS/Plant/PDO.xml", "<PDO/>");
        std::string bank(2048, '\0');
        bank[2044] = '\x34';
        bank[2045] = '\x12';
        home.write("PROJECTS/Plant/bin/bank.bin", bank);
        home.write("Ethernet_Update.xml", "<Ethernet_Update/>");
        home.write("Ethernet_Update.log", "writing\nend\n");
    }

    TempHome home;
    Workspace ws;
    LangTable lang;
    JobOptions options{{"10", "0", "0", "7"}, false, false, true, true};
};

TEST_F(SendHistory, AnEntryKeepsWhatWasSentAndHowItEnded)
{
    using Outcome = UpdaterRun::Outcome;
    struct Case
    {
        UpdaterRun run;
        HistoryEntry::Outcome outcome;
        int exit_code;
        std::string shown;
        bool succeeded;
    };
    const Case cases[] = {
        {{Outcome::Finished, 0, ""}, HistoryEntry::Outcome::Finished, 0, "exit code 0", true},
        {{Outcome::Finished, 5, ""}, HistoryEntry::Outcome::Finished, 5, "exit code 5", false},
        {{Outcome::StillRunning, -1, ""}, HistoryEntry::Outcome::StillRunning, -1, "still running", false},
        {{Outcome::NotStarted, -1, "refused"}, HistoryEntry::Outcome::NotStarted, -1, "not started", false},
    };
    int second = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        ASSERT_EQ(record_send(ws, {2026, 3, 9, 14, 5, second++}, options, c.run), "");
        const auto entries = read_history(ws.Proj_Path);
        ASSERT_EQ(entries.size(), static_cast<size_t>(second));
        const HistoryEntry& e = entries.front();
        EXPECT_EQ(e.name, "20260309T14050" + std::to_string(second - 1) + "Z-1");
        EXPECT_EQ(e.time, "2026-03-09T14:05:0" + std::to_string(second - 1) + "Z");
        EXPECT_EQ(e.address, "10.0.0.7");
        EXPECT_EQ(operations_text(e), "config, read-config");
        EXPECT_EQ(e.image_checksum, "4660");
        EXPECT_EQ(e.image_sha256.size(), 64u);
        EXPECT_EQ(e.outcome, c.outcome);
        EXPECT_EQ(e.exit_code, c.exit_code);
        EXPECT_EQ(e.succeeded(), c.succeeded);
        EXPECT_EQ(outcome_text(e, lang), c.shown);
        const std::string dir = "PROJECTS/Plant/history/" + e.name + "/";
        for (const char* name : {"ParGen.xml", "PDO.xml", "bin/bank.bin"})
            EXPECT_EQ(home.read(dir + "project/" + name), home.read(std::string("PROJECTS/Plant/") + name)) << name;
        EXPECT_FALSE(fs::exists(home / (dir + "project/Set_Access.xml")));
        EXPECT_EQ(home.read(dir + "Ethernet_Update.xml"), "<Ethernet_Update/>");
        EXPECT_EQ(home.read(dir + "Ethernet_Update.log"), "writing\nend\n");
    }
}

// The commissioning report shows the ten newest sends, in the History window's words.
TEST_F(SendHistory, TheReportListsTheTenNewestSends)
{
    EXPECT_TRUE(recorded_sends(ws.Proj_Path, lang).rows.empty());
    for (int second = 0; second < 12; ++second) {
        const UpdaterRun run{second == 11 ? UpdaterRun::Outcome::StillRunning : UpdaterRun::Outcome::Finished,
            second == 11 ? -1 : second, ""};
        ASSERT_EQ(record_send(ws, {2026, 3, 9, 14, 5, second}, options, run), "");
    }
    const ReportSends sends = recorded_sends(ws.Proj_Path, lang);
    EXPECT_EQ(sends.titles, (std::vector<std::string>{"Time (UTC)", "Address", "Operations", "Outcome"}));
    ASSERT_EQ(sends.rows.size(), 10u);
    EXPECT_EQ(sends.rows.front(),
        (std::vector<std::string>{"2026-03-09T14:05:11Z", "10.0.0.7", "config, read-config", "still running"}));
    EXPECT_EQ(sends.rows.back(),
        (std::vector<std::string>{"2026-03-09T14:05:02Z", "10.0.0.7", "config, read-config", "exit code 2"}));
}

TEST_F(SendHistory, EntriesOfOneSecondAreNumberedAndListedNewestFirst)
{
    const UpdaterRun run{UpdaterRun::Outcome::Finished, 0, ""};
    for (int second : {5, 5, 9, 5})
        ASSERT_EQ(record_send(ws, {2026, 3, 9, 14, 5, second}, options, run), "");
    // Neither a hidden folder (one being written) nor a folder without its entry is an entry.
    fs::create_directories(home / "PROJECTS/Plant/history/.entry-0123");
    fs::create_directories(home / "PROJECTS/Plant/history/20270101T000000Z-1");
    home.write("PROJECTS/Plant/history/20270101T000001Z-1/entry.json", "{ not json");
    std::vector<std::string> names;
    for (const auto& e : read_history(ws.Proj_Path))
        names.push_back(e.name);
    EXPECT_EQ(names,
        (std::vector<std::string>{"20260309T140509Z-1", "20260309T140505Z-3", "20260309T140505Z-2",
            "20260309T140505Z-1"}));
    // The project list and the documents know nothing of it.
    EXPECT_EQ(Load_Existing_Configuration(ws.Projects_Dir), std::vector<std::string>{"Plant"});
}

TEST_F(SendHistory, AFailedRecordSaysWhyAndLeavesNothingBehind)
{
    const UpdaterRun run{UpdaterRun::Outcome::Finished, 0, ""};
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"history is a file", [&] { home.write("PROJECTS/Plant/history", "in the way"); }},
        {"a document is a link",
            [&] {
                fs::remove(home / "PROJECTS/Plant/history");
                fs::create_symlink(home / "Ethernet_Update.xml", home / "PROJECTS/Plant/Set_Access.xml");
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        EXPECT_NE(record_send(ws, {2026, 3, 9, 14, 5, 0}, options, run), "");
        EXPECT_TRUE(read_history(ws.Proj_Path).empty());
        if (fs::is_directory(home / "PROJECTS/Plant/history")) {
            EXPECT_TRUE(fs::is_empty(home / "PROJECTS/Plant/history"));
        }
    }
}

} // namespace
} // namespace trelmar

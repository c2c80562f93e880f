/*
 * Drives project export, import, history and diff through the command line and checks exit status,
 * printed text and resulting files. The round trip uses run_cli, which gives back status, out and
 * err for a call, and steps build on the files that earlier ones left in the temporary home. The
 * history tests use CliPorts instead, where the launcher result and the wall clock are set before
 * an update, so that its outcome and its entry name are known in advance.
 */
#include "support/cli_ports.h"
#include "support/cli_run.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>

namespace trelmar {
namespace {

namespace fs = std::filesystem;
using Reply = Pinger::Reply;
using testing::CliPorts;
using testing::run_cli;
using testing::shell_quote;
using testing::TempHome;

TEST(ArchiveCli, ExportImportRoundTripThroughTheProgram)
{
    TempHome home;
    ASSERT_EQ(run_cli(home.path(), {"project", "new", "Plant"}).status, 0);
    ASSERT_EQ(run_cli(home.path(), {"comm", "set", "EtherNetIP_IP4=9"}).status, 0);
    ASSERT_EQ(run_cli(home.path(), {"image", "build"}).status, 0);
    home.write("PROJECTS/Plant/Node_Guard.xml", R"(<Node_Guarding><row NodeID="3"/></Node_Guarding>)");

    const fs::path zip = home / "carry.zip";
    // The project is Plant but is asked for as plant: the lookup ignores case, and the message
    // prints the stored spelling.
    auto r = run_cli(home.path(), {"project", "export", "plant", zip.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "The project Plant was written to " + zip.string() + ".\n");
    // A standard tool lists exactly the project's files and the manifest.
    if (std::system("command -v unzip >/dev/null 2>&1") == 0) {
        const std::string listing = home.path().string() + "/listing.txt";
        ASSERT_EQ(std::system(("unzip -Z1 " + shell_quote(zip.string()) + " > " + shell_quote(listing)).c_str()), 0);
        // Order counts here as well as content: the manifest comes first, and one additional entry
        // would fail the comparison.
        EXPECT_EQ(home.read("listing.txt"), "manifest.json\nParGen.xml\nNode_Guard.xml\nbin/bank.bin\n");
    }

    // Without --as the name comes from the archive, and Plant still exists, so the import is
    // refused.
    r = run_cli(home.path(), {"project", "import", zip.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
        "The project Plant was not created: Error! Name project is not valid because directory already exists\n");

    r = run_cli(home.path(), {"project", "import", zip.string(), "--as", "Plant site"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "The project Plant site was created from " + zip.string() + ".\n");
    for (const char* name : {"ParGen.xml", "Node_Guard.xml", "bin/bank.bin"})
        EXPECT_EQ(home.read(std::string("PROJECTS/Plant site/") + name),
            home.read(std::string("PROJECTS/Plant/") + name))
            << name;
    EXPECT_EQ(run_cli(home.path(), {"project", "list"}).out, "Plant\nPlant site\n");

    struct Case
    {
        std::vector<std::string> args;
        // Left empty when only the start of the usage text is to be checked; it does not mean that
        // stderr must be empty.
        std::string err;
    };
    // An empty value after --as is refused as a name, while --as with nothing after it is a
    // malformed command line and gets the usage.
    const Case refusals[] = {
        {{"project", "export", "Nowhere", zip.string()},
            "no project named Nowhere in " + (home / "PROJECTS").string() + "\n"},
        {{"project", "import", zip.string(), "--as", ""}, "Error! Name Project is not valid\n"},
        {{"project", "import", zip.string(), "--as"}, ""},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.args.back());
        r = run_cli(home.path(), c.args);
        EXPECT_EQ(r.status, 1);
        if (!c.err.empty()) {
            EXPECT_EQ(r.err, c.err);
        } else {
            EXPECT_EQ(r.err.rfind("usage: trelmar-cli project ", 0), 0u) << r.err;
        }
    }
}

class HistoryCli : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(run_cli(home.path(), {"project", "new", "Plant"}).status, 0);
        home.write("Ethernet_Update", "#!/bin/sh\n");
        fs::permissions(home / "Ethernet_Update", fs::perms::owner_all);
        cli.pinger.fallback = Reply::Answered;
    }

    // Runs one config update with a prepared launcher result and time. The second goes into the
    // entry name, so update(0, 1) is recorded as 20260504T090001Z-1. The return value is the
    // program's own status, not exit_code: an updater that ends with 5 gives 3.
    int update(int exit_code, int second)
    {
        cli.launcher.result = {ProcessLauncher::Outcome::Finished, exit_code, ""};
        cli.wall_clock.utc = {2026, 5, 4, 9, 0, second};
        return cli.run(home.path(), {"update", "--ip", "10.0.0.7", "--config"});
    }

    TempHome home;
    CliPorts cli;
};

TEST_F(HistoryCli, UpdateRecordsAndDiffComparesWithTheLastGoodSend)
{
    ASSERT_EQ(cli.run(home.path(), {"comm", "set", "EtherNetIP_IP4=7"}), 0);
    ASSERT_EQ(update(0, 1), 0) << cli.err.str();
    EXPECT_EQ(cli.err.str(), "");
    ASSERT_EQ(cli.run(home.path(), {"comm", "set", "EtherNetIP_IP4=8"}), 0);
    // The history now holds a good send with 7 followed by a failed one with 8; the diff cases
    // below depend on that order.
    ASSERT_EQ(update(5, 2), 3);

    ASSERT_EQ(cli.run(home.path(), {"project", "history"}), 0) << cli.err.str();
    EXPECT_EQ(cli.out.str(),
        "20260504T090002Z-1\t2026-05-04T09:00:02Z\t10.0.0.7\tconfig\texit code 5\n"
        "20260504T090001Z-1\t2026-05-04T09:00:01Z\t10.0.0.7\tconfig\texit code 0\n");
    ASSERT_EQ(cli.run(home.path(), {"project", "history", "--json", "--project", "plant"}), 0) << cli.err.str();
    const auto json = nlohmann::json::parse(cli.out.str());
    ASSERT_EQ(json.size(), 2u);
    EXPECT_EQ(json[1]["entry"], "20260504T090001Z-1");
    EXPECT_EQ(json[1]["operations"], nlohmann::json::array({"config"}));
    EXPECT_EQ(json[1]["outcome"], "finished");
    EXPECT_EQ(json[1]["exit_code"], 0);
    // A SHA-256 digest has 32 bytes, which makes 64 hexadecimal digits.
    EXPECT_EQ(json[1]["image_sha256"].get<std::string>().size(), 64u);

    // The project now differs from both entries, so the left side of an arrow shows which entry
    // was compared: 7 or 8.
    ASSERT_EQ(cli.run(home.path(), {"comm", "set", "EtherNetIP_IP4=9"}), 0);
    struct Case
    {
        std::vector<std::string> extra;
        int status;
        std::string out;
        std::string err;
    };
    // Status 1 means that differences were found and 2 that no comparison could be made; 0, for no
    // difference, is checked after the loop.
    const Case cases[] = {
        // By default against the last send that ended with 0, not the failed one after it.
        {{}, 1, "ParGen.xml\n  EtherNetIP_IP4: 7 -> 9\n", ""},
        {{"--against", "20260504T090002Z-1"}, 1, "ParGen.xml\n  EtherNetIP_IP4: 8 -> 9\n", ""},
        {{"--against", "20260504T090009Z-1"}, 2, "", "The history holds no entry 20260504T090009Z-1.\n"},
        {{"--against"}, 2, "", "usage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra.empty() ? "default" : c.extra.back());
        std::vector<std::string> args = {"project", "diff"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(cli.run(home.path(), args), c.status);
        EXPECT_EQ(cli.out.str(), c.out);
        if (c.err == "usage") {
            EXPECT_EQ(cli.err.str().rfind("usage: ", 0), 0u) << cli.err.str();
        } else {
            EXPECT_EQ(cli.err.str(), c.err);
        }
    }
    // Back at 7 the project equals the last good send, so the diff is empty although the newest
    // entry holds 8.
    ASSERT_EQ(cli.run(home.path(), {"comm", "set", "EtherNetIP_IP4=7"}), 0);
    EXPECT_EQ(cli.run(home.path(), {"project", "diff"}), 0);
    EXPECT_EQ(cli.out.str(), "");
}

TEST_F(HistoryCli, NoGoodSendNothingToCompareAndAFailedRecordOnlyWarns)
{
    EXPECT_EQ(cli.run(home.path(), {"project", "diff"}), 2);
    EXPECT_EQ(cli.err.str(), "No update in the history ended with exit code 0, so there is nothing to compare with.\n");
    ASSERT_EQ(cli.run(home.path(), {"project", "history"}), 0);
    EXPECT_EQ(cli.out.str(), "");

    // A plain file in the place of the history folder makes recording fail even for root, whom
    // file permissions would not stop.
    home.write("PROJECTS/Plant/history", "not a folder");
    EXPECT_EQ(update(0, 1), 0);
    EXPECT_EQ(cli.err.str().rfind("warning: The update was not recorded in the project's history: ", 0), 0u)
        << cli.err.str();
    // The updater still ran exactly once: failing to record neither prevents nor repeats the send.
    EXPECT_EQ(cli.launcher.started.size(), 1u);
}

} // namespace
} // namespace trelmar

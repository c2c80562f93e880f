#include "core/app/settings.h"
#include "support/cli_ports.h"
#include "support/cli_run.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>

namespace trelmar {
namespace {

using Reply = Pinger::Reply;
using testing::CliPorts;
using testing::run_cli;
using testing::TempHome;

// Every test gets its own home with the project Plant. The assertion in SetUp is fatal, so a test
// body does not run without that project.
class UpdateCli : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(run_cli(home.path(), {"project", "new", "Plant"}).status, 0); }

    // A stand-in updater that notes each start, with its argument count, beside itself.
    void install_updater(const std::string& body = "")
    {
        home.write("Ethernet_Update", "#!/bin/sh\necho \"started $#\" >> \"$(dirname \"$0\")/updater.log\"\n" + body);
        // The mode is replaced as a whole; it includes the execute right, without which the script
        // could not be started.
        std::filesystem::permissions(home / "Ethernet_Update", std::filesystem::perms::owner_all);
    }

    TempHome home;
};

TEST_F(UpdateCli, ImageBuildPrintsPathAndChecksum)
{
    auto r = run_cli(home.path(), {"image", "build"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto image = home / "PROJECTS" / "Plant" / "bin" / "bank.bin";
    EXPECT_EQ(r.out, image.string() + "\n595\n");
    EXPECT_EQ(std::filesystem::file_size(image), 2048u);

    // Other values in ParGen.xml must lead to another checksum. A second project is created before
    // the build, so --project has to lead back to Plant, as the printed path confirms.
    home.write("PROJECTS/Plant/ParGen.xml",
        "<Par_Gen><EtherNetIP_EN_GAT>1</EtherNetIP_EN_GAT><Serial_SERIAL>0</Serial_SERIAL></Par_Gen>");
    ASSERT_EQ(run_cli(home.path(), {"project", "new", "Other"}).status, 0);
    r = run_cli(home.path(), {"image", "build", "--project", "Plant"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, image.string() + "\n2959\n");
}

TEST_F(UpdateCli, ImageBuildRefusals)
{
    struct Case
    {
        const char* name;
        std::string pargen;
        bool remove_bin;
        std::string message;
    };
    const Case cases[] = {
        {"malformed document", "<Par_Gen><EtherNetIP_IP1>1</Par_Gen>", false, "ParGen.xml: line 1"},
        {"no bin folder", "", true, "bank.bin"},
    };
    // Each case has a home of its own, so the removed bin folder of one cannot affect another. An
    // empty pargen leaves the project's document as project new made it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome h;
        ASSERT_EQ(run_cli(h.path(), {"project", "new", "P"}).status, 0);
        if (!c.pargen.empty())
            h.write("PROJECTS/P/ParGen.xml", c.pargen);
        if (c.remove_bin)
            std::filesystem::remove_all(h / "PROJECTS/P/bin");
        const auto r = run_cli(h.path(), {"image", "build"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(h / "PROJECTS/P/bin/bank.bin"));
    }
    TempHome empty;
    const auto r = run_cli(empty.path(), {"image", "build"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error! Project not Valid\n");
}

TEST_F(UpdateCli, JobWriteFollowsTheFlags)
{
    struct Case
    {
        std::vector<std::string> flags;
        std::vector<std::string> files; // Ope_FileName endings, in order
        std::vector<std::string> read_back;
        std::vector<std::string> app_after;
    };
    const std::vector<Case> cases = {
        {{"--firmware", "--read-firmware", "--config", "--read-config"}, {"Sim4821.sim", "bank.bin"}, {"1", "1"},
            {"0", "1"}},
        {{"--firmware"}, {"Sim4821.sim"}, {"0"}, {"1"}},
        {{"--config", "--read-firmware"}, {"bank.bin"}, {"0"}, {"1"}},
        {{}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"job", "write", "--ip", "010.0.0.7"};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        std::string cmd;
        for (const auto& a : args)
            cmd += a + " ";
        SCOPED_TRACE(cmd);
        const auto r = run_cli(home.path(), args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, (home / "Ethernet_Update.xml").string() + "\n");
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((home / "Ethernet_Update.xml").c_str()));
        const auto root = doc.child("Ethernet_Update");
        EXPECT_STREQ(root.child_value("IP_Address_Dev"), "010.0.0.7");
        std::vector<std::string> files, read_back, app_after;
        for (auto op : root.child("Operations").children("Operation")) {
            const std::string file = op.child_value("Ope_FileName");
            files.push_back(file.substr(file.find_last_of('/') + 1));
            read_back.push_back(op.child_value("Ope_Read_Back"));
            app_after.push_back(op.child_value("Ope_GoToApp_After"));
        }
        EXPECT_EQ(files, c.files);
        EXPECT_EQ(read_back, c.read_back);
        EXPECT_EQ(app_after, c.app_after);
    }
}

TEST_F(UpdateCli, JobWriteRefusesBadArguments)
{
    const std::vector<std::vector<std::string>> cases = {
        {"job", "write"},
        {"job", "write", "--ip", "10.0.0.7", "--everything"},
        {"job", "write", "--ip"},
    };
    for (const auto& args : cases) {
        const auto r = run_cli(home.path(), args);
        // The argument counts 2, 5 and 3 differ, so the number printed on a failure tells which
        // case it was.
        EXPECT_EQ(r.status, 1) << args.size();
        EXPECT_FALSE(r.err.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(home / "Ethernet_Update.xml"));
}

// Both commands take the address the Update Device window would: four whole numbers 0-255,
// blanks around each allowed; anything else gets the window's message and writes nothing.
const char* const kBadAddresses[] = {"300.1.1.1", "a.b.c.d", "1.2.3.<x/>", "10.0.0.7\x01x", "10.0.0", "10..0.7",
    "10.0.0.7.1", "-1.0.0.7", ""};

TEST_F(UpdateCli, JobWriteAndUpdateRefuseAnAddressTheWindowRefuses)
{
    install_updater();
    for (const std::string address : kBadAddresses) {
        SCOPED_TRACE(address);
        auto r = run_cli(home.path(), {"job", "write", "--ip", address, "--config"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "Error!!! Check the Ip Address\n");
        EXPECT_EQ(r.out, "");

        CliPorts cli;
        // The device would answer, so a refusal can only come from the check of the address
        // itself. The empty list of pinged addresses confirms that no echo was tried.
        cli.pinger.fallback = Reply::Answered;
        EXPECT_EQ(cli.run(home.path(), {"update", "--ip", address, "--config"}), 1);
        EXPECT_EQ(cli.err.str(), "Error!!! Check the Ip Address\n");
        EXPECT_TRUE(cli.pinger.addresses.empty());
        EXPECT_TRUE(cli.launcher.started.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(home / "Ethernet_Update.xml"));
    EXPECT_FALSE(std::filesystem::exists(home / "PROJECTS/Plant/bin/bank.bin"));
    // A fresh home reads this value, so a refused address was not remembered.
    EXPECT_EQ(read_settings(home / "Trelmar.xml").Last_IP, "192.168.2.205");

    // Blanks around a part are the window's too; the job file gets the numbers alone.
    const auto r = run_cli(home.path(), {"job", "write", "--ip", " 10 . 0.0.7\t"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(home.read("Ethernet_Update.xml").find("<IP_Address_Dev>10.0.0.7</IP_Address_Dev>"), std::string::npos);
}

TEST_F(UpdateCli, PingPrintsTheVerdict)
{
    // The real pinger refuses this address before any echo, so no ICMP rights are needed.
    const auto r = run_cli(home.path(), {"ping", "1..2.3"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Error!!! Check the Ip Address\n");

    // The preset reply is given to every echo. Silence is retried up to 26 echoes before the
    // verdict, while an address that cannot be resolved or sent to ends the command at the first.
    struct Case
    {
        Reply reply;
        int status;
        const char* out;
        size_t echoes;
    };
    const Case cases[] = {
        {Reply::Answered, 0, "Device Found!\n", 2},
        {Reply::NoAnswer, 1, "Device Not Found!\n", 26},
        {Reply::Unresolvable, 1, "Error!!! Check the Ip Address\n", 1},
        {Reply::SendFailed, 1, "Error!!! Check the Ip Address\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        CliPorts cli;
        cli.pinger.fallback = c.reply;
        EXPECT_EQ(cli.run(home.path(), {"ping", "10.0.0.7"}), c.status);
        EXPECT_EQ(cli.out.str(), c.out);
        // The vector holds the address c.echoes times, so one comparison checks both the number of
        // echoes and their target.
        EXPECT_EQ(cli.pinger.addresses, std::vector<std::string>(c.echoes, "10.0.0.7"));
    }
}

TEST_F(UpdateCli, UpdateRunsTheWholeStep)
{
    install_updater();
    CliPorts cli;
    cli.pinger.fallback = Reply::Answered;
    ASSERT_EQ(cli.run(home.path(), {"update", "--ip", "10.0.0.7", "--config", "--read-config"}), 0) << cli.err.str();
    EXPECT_EQ(cli.err.str(), "");
    EXPECT_EQ(cli.out.str(), "");
    // Exactly one start, by full path and without arguments: the address and the operations stand
    // in the job file.
    EXPECT_EQ(cli.launcher.started, std::vector<std::string>{(home / "Ethernet_Update").string()});
    EXPECT_TRUE(cli.launcher.last_args.empty());
    // The default waiting time, 150 seconds. The --limit option, given in seconds, replaces it.
    EXPECT_EQ(cli.launcher.last_limit, std::chrono::milliseconds(150000));
    EXPECT_EQ(std::filesystem::file_size(home / "PROJECTS/Plant/bin/bank.bin"), 2048u);
    const std::string job = home.read("Ethernet_Update.xml");
    EXPECT_NE(job.find("<IP_Address_Dev>10.0.0.7</IP_Address_Dev>"), std::string::npos) << job;
    EXPECT_EQ(job.find("Sim4821.sim"), std::string::npos) << job;
    EXPECT_EQ(read_settings(home / "Trelmar.xml").Last_IP, "10.0.0.7");
}

TEST_F(UpdateCli, UpdateWarnsOfAMissingFirmwareFile)
{
    install_updater();
    CliPorts cli;
    cli.pinger.fallback = Reply::Answered;
    // A missing firmware file is only a warning; the update goes on and returns 0.
    EXPECT_EQ(cli.run(home.path(), {"update", "--ip", "10.0.0.7", "--firmware"}), 0);
    EXPECT_EQ(cli.err.str(),
        "warning: Firmware file Sim4821.sim not found; it is expected in " + (home / "MASTER").string() + "\n");
    // Said before the check, so a log shows it also when the device is not found.
    cli.pinger.fallback = Reply::Unresolvable;
    EXPECT_EQ(cli.run(home.path(), {"update", "--ip", "10.0.0.7", "--firmware"}), 1);
    // rfind with position 0 can match only at the very start, so this asks whether the warning
    // comes before the ping's message.
    EXPECT_EQ(cli.err.str().rfind("warning: Firmware file Sim4821.sim not found", 0), 0u) << cli.err.str();

    // Not asked for, or present: nothing to say.
    cli.pinger.fallback = Reply::Answered;
    EXPECT_EQ(cli.run(home.path(), {"update", "--ip", "10.0.0.7", "--config"}), 0);
    EXPECT_EQ(cli.err.str(), "");
    // Any content will do, because the warning depends only on whether the file is there.
    home.write("MASTER/Sim4821.sim", "firmware");
    EXPECT_EQ(cli.run(home.path(), {"update", "--ip", "10.0.0.7", "--firmware"}), 0);
    EXPECT_EQ(cli.err.str(), "");
}

TEST_F(UpdateCli, UpdateRefusesAnAddressThatIsNotFound)
{
    install_updater();
    struct Case
    {
        Reply reply;
        const char* err;
    };
    // The real pinger answers Unresolvable for a name it cannot look up.
    const Case cases[] = {
        {Reply::Unresolvable, "Error!!! Check the Ip Address\nDevice not found in network\n"},
        {Reply::NoAnswer, "Device Not Found!\nDevice not found in network\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        CliPorts cli;
        cli.pinger.fallback = c.reply;
        EXPECT_EQ(cli.run(home.path(), {"update", "--ip", "10.0.0.7", "--config"}), 1);
        // The ping's verdict comes first, then the update's own conclusion. Here both go to
        // standard error, whereas the ping command prints its verdict on standard output.
        EXPECT_EQ(cli.err.str(), c.err);
        EXPECT_TRUE(cli.launcher.started.empty());
        // The ping precedes the writing of the job file, so an update refused here leaves none
        // behind.
        EXPECT_FALSE(std::filesystem::exists(home / "Ethernet_Update.xml"));
        EXPECT_EQ(read_settings(home / "Trelmar.xml").Last_IP, "192.168.2.205");
    }
}

TEST_F(UpdateCli, UpdateTellsHowTheUpdaterEnded)
{
    using Outcome = ProcessLauncher::Outcome;
    struct Case
    {
        const char* name;
        bool install;
        ProcessLauncher::Result result;
        std::vector<std::string> extra;
        int status;
        std::string message;
        long limit_ms;
    };
    // The first two cases both have the outcome NotStarted; whether the updater file exists
    // decides between the message about the expected folder and the one quoting the system's
    // reason. The status tells the endings apart: 1 for not started, 3 for a failing exit code, 4
    // for still running.
    const Case cases[] = {
        {"missing", false, {Outcome::NotStarted, -1, "No such file or directory"}, {}, 1,
            "Updater Ethernet_Update not found; it is expected in " + home.path().string() + "\n", 150000},
        {"refused", true, {Outcome::NotStarted, -1, "Permission denied"}, {}, 1,
            "The updater " + (home / "Ethernet_Update").string() + " could not be started: Permission denied\n",
            150000},
        {"failed", true, {Outcome::Finished, 5, ""}, {}, 3, "The updater ended with exit code 5.\n", 150000},
        {"too slow", true, {Outcome::StillRunning, -1, ""}, {"--limit", "1"}, 4,
            "The updater is still running after 1 s; no longer waiting.\n", 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the script of the round before. Removing a file that is not there is no error, so
        // the first round passes as well.
        std::filesystem::remove(home / "Ethernet_Update");
        if (c.install)
            install_updater();
        CliPorts cli;
        cli.pinger.fallback = Reply::Answered;
        cli.launcher.result = c.result;
        std::vector<std::string> args = {"update", "--ip", "10.0.0.7", "--config"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(cli.run(home.path(), args), c.status);
        const std::string err = cli.err.str();
        // Compares only the end of the text, so earlier lines may precede the message. With 50
        // characters of output and a message of 36, the comparison starts at 14. The min keeps the
        // unsigned subtraction from wrapping when the output is shorter than the message.
        EXPECT_EQ(err.substr(err.size() - std::min(err.size(), c.message.size())), c.message) << err;
        EXPECT_EQ(cli.launcher.last_limit, std::chrono::milliseconds(c.limit_ms));
        // The job file does not depend on the updater: it is there even after the first round, in
        // which none is installed.
        EXPECT_TRUE(std::filesystem::exists(home / "Ethernet_Update.xml"));
    }
}

} // namespace
} // namespace trelmar

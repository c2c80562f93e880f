#include "cli/cli_run.h"
#include "core/app/settings.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace trelmar {
namespace {

using testing::run_cli;
using testing::TempHome;

bool can_ping()
{
    for (int type : {SOCK_DGRAM, SOCK_RAW}) {
        const int fd = ::socket(AF_INET, type, IPPROTO_ICMP);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
    }
    return false;
}

class UpdateCli : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(run_cli(home.path(), {"project", "new", "Plant"}).status, 0); }

    // A stand-in updater that notes each start, with its argument count, beside itself.
    void install_updater(const std::string& body = "")
    {
        home.write("Ethernet_Update", "#!/bin/sh\necho \"started $#\" >> \"$(dirname \"$0\")/updater.log\"\n" + body);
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
        std::vector<std::string> files;    // Ope_FileName endings, in order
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
        std::vector<std::string> args = {"job", "write", "--ip", "010. .0.7"};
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
        EXPECT_STREQ(root.child_value("IP_Address_Dev"), "010. .0.7");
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
        {"job", "write", "--ip", "10.0.0"},
        {"job", "write", "--ip", "10.0.0.7", "--everything"},
        {"job", "write", "--ip"},
    };
    for (const auto& args : cases) {
        const auto r = run_cli(home.path(), args);
        EXPECT_EQ(r.status, 1) << args.size();
        EXPECT_FALSE(r.err.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(home / "Ethernet_Update.xml"));
}

TEST_F(UpdateCli, PingPrintsTheVerdict)
{
    auto r = run_cli(home.path(), {"ping", "1..2.3"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Error!!! Check the Ip Address\n");
    if (!can_ping())
        GTEST_SKIP() << "this user may open no ICMP socket";
    r = run_cli(home.path(), {"ping", "127.0.0.1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Device Found!\n");
}

TEST_F(UpdateCli, UpdateRunsTheWholeStep)
{
    if (!can_ping())
        GTEST_SKIP() << "this user may open no ICMP socket";
    install_updater();
    const auto r = run_cli(home.path(), {"update", "--ip", "127.0.0.1", "--config", "--read-config"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(home.read("updater.log"), "started 0\n");
    EXPECT_EQ(std::filesystem::file_size(home / "PROJECTS/Plant/bin/bank.bin"), 2048u);
    EXPECT_NE(home.read("Ethernet_Update.xml").find("<IP_Address_Dev>127.0.0.1</IP_Address_Dev>"), std::string::npos);
    EXPECT_EQ(read_settings(home / "Trelmar.xml").Last_IP, "127.0.0.1");
}

TEST_F(UpdateCli, UpdateWarnsOfAMissingFirmwareFile)
{
    if (!can_ping())
        GTEST_SKIP() << "this user may open no ICMP socket";
    install_updater();
    auto r = run_cli(home.path(), {"update", "--ip", "127.0.0.1", "--firmware"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("warning: Sim4821.sim is missing; expected in " + (home / "MASTER").string()),
        std::string::npos)
        << r.err;
    // Not asked for, or present: nothing to say.
    r = run_cli(home.path(), {"update", "--ip", "127.0.0.1", "--config"});
    EXPECT_EQ(r.err.find("warning"), std::string::npos) << r.err;
    home.write("MASTER/Sim4821.sim", "firmware");
    r = run_cli(home.path(), {"update", "--ip", "127.0.0.1", "--firmware"});
    EXPECT_EQ(r.err.find("warning"), std::string::npos) << r.err;
}

TEST_F(UpdateCli, UpdateRefusesAnAddressThatIsNotFound)
{
    install_updater();
    const auto r = run_cli(home.path(), {"update", "--ip", "1..2.3", "--config"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error!!! Check the Ip Address\nDevice not found in network\n");
    EXPECT_FALSE(std::filesystem::exists(home / "Ethernet_Update.xml"));
    EXPECT_FALSE(std::filesystem::exists(home / "updater.log"));
    EXPECT_EQ(read_settings(home / "Trelmar.xml").Last_IP, "192.168.2.205");
}

TEST_F(UpdateCli, UpdateTellsHowTheUpdaterEnded)
{
    if (!can_ping())
        GTEST_SKIP() << "this user may open no ICMP socket";
    struct Case
    {
        const char* name;
        bool install;
        std::string body;
        std::vector<std::string> extra;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"missing", false, "", {}, 1, "was not found"},
        {"failed", true, "exit 5\n", {}, 3, "exit code 5"},
        // Its output must not hold the captured pipe open after the command has ended.
        {"too slow", true, "echo $$ > \"$(dirname \"$0\")/updater.pid\"\nexec sleep 30 >/dev/null 2>&1\n",
            {"--limit", "1"}, 4,
            "still running after 1 s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(home / "Ethernet_Update");
        if (c.install)
            install_updater(c.body);
        std::vector<std::string> args = {"update", "--ip", "127.0.0.1"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const auto start = std::chrono::steady_clock::now();
        const auto r = run_cli(home.path(), args);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(std::filesystem::exists(home / "Ethernet_Update.xml"));
        if (std::filesystem::exists(home / "updater.pid")) {
            // Left running by the command; the test ends it.
            const pid_t pid = std::stoi(home.read("updater.pid"));
            EXPECT_EQ(::kill(pid, 0), 0);
            ::kill(pid, SIGTERM);
            std::filesystem::remove(home / "updater.pid");
        }
    }
}

} // namespace
} // namespace trelmar

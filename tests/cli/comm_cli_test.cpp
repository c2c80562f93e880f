/*
 * Checks how comm show and comm set treat a project's ParGen.xml. The tests work in temporary
 * homes: they create or damage the document, run a command and compare its exit status and output,
 * and the document's text where set is concerned. Expected values start from one list of defaults,
 * in which a test changes just the keys it is about. A refused set must leave the document byte
 * for byte as it was.
 */
#include "support/cli_run.h"
#include "support/racing_processes.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

using testing::run_cli;
using testing::run_racing;
using testing::TempHome;

// Twenty keys in the order in which show prints them; set writes its elements in the same order.
const char* const kDefaults = "EtherNetIP_IP1=192\nEtherNetIP_IP2=168\nEtherNetIP_IP3=0\nEtherNetIP_IP4=5\n"
                              "EtherNetIP_SM1=255\nEtherNetIP_SM2=255\nEtherNetIP_SM3=255\nEtherNetIP_SM4=0\n"
                              "EtherNetIP_GAT1=192\nEtherNetIP_GAT2=168\nEtherNetIP_GAT3=0\nEtherNetIP_GAT4=1\n"
                              "EtherNetIP_EN_GAT=0\nEtherNetIP_PORT=44818\n"
                              "EtherNetIP_NB_Input=496\nEtherNetIP_NB_Output=496\n"
                              "Serial_SERIAL=0\nSerial_BAUDRATE=7\nSerial_PARITY=0\nSerial_DATABITS=1\n";

struct Project
{
    TempHome home;
    // EXPECT is used because ASSERT returns from the function, which a constructor does not allow.
    // The new project also becomes the current one, so later commands can omit --project.
    Project() { EXPECT_EQ(run_cli(home.path(), {"project", "new", "Plant1"}).status, 0); }
    std::string doc() const { return home.read("PROJECTS/Plant1/ParGen.xml"); }
    bool has_doc() const { return std::filesystem::exists(home / "PROJECTS/Plant1/ParGen.xml"); }
};

TEST(CommCli, RefusesWithoutAProject)
{
    TempHome home;
    // No project is current in a new home, so the first two commands fail for lack of one and the
    // third for an unknown name, with the same message.
    for (const auto& args : {std::initializer_list<std::string>{"comm", "show"},
             std::initializer_list<std::string>{"comm", "set", "EtherNetIP_IP1=10"},
             std::initializer_list<std::string>{"comm", "show", "--project", "Nowhere"}}) {
        const auto r = run_cli(home.path(), args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "Error! Project not Valid\n");
        EXPECT_EQ(r.out, "");
    }
}

TEST(CommCli, ShowGivesWhatTheWindowWouldLoad)
{
    Project p;
    auto r = run_cli(p.home.path(), {"comm", "show"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, kDefaults);
    EXPECT_FALSE(p.has_doc());

    // Port ignored, gateway only for "1", bad serial text to its fallback, an index outside the list kept.
    p.home.write("PROJECTS/Plant1/ParGen.xml",
        "<Par_Gen><EtherNetIP_PORT>502</EtherNetIP_PORT><EtherNetIP_EN_GAT>true</EtherNetIP_EN_GAT>"
        "<Serial_BAUDRATE>fast</Serial_BAUDRATE><Serial_PARITY>9</Serial_PARITY><EtherNetIP_IP1>10</EtherNetIP_IP1>"
        "</Par_Gen>");
    // The name in lower case still reaches Plant1. Port 502 shows as 44818, "true" as 0 and "fast"
    // as 7, all equal to the defaults, so only two lines differ.
    r = run_cli(p.home.path(), {"comm", "show", "--project", "plant1"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string expected = kDefaults;
    expected.replace(expected.find("IP1=192"), 7, "IP1=10");
    expected.replace(expected.find("PARITY=0"), 8, "PARITY=9");
    EXPECT_EQ(r.out, expected);
}

TEST(CommCli, SetChecksAndSavesAsOkDoes)
{
    Project p;
    p.home.write("PROJECTS/Plant1/ParGen.xml",
        "<Par_Gen><EtherNetIP_NB_Input>100</EtherNetIP_NB_Input><EtherNetIP_NB_Output>200</EtherNetIP_NB_Output>"
        "<EtherNetIP_PORT>502</EtherNetIP_PORT><Serial_PARITY>9</Serial_PARITY><Note>x</Note></Par_Gen>");
    auto r = run_cli(p.home.path(),
        {"comm", "set", "EtherNetIP_IP1=007", "EtherNetIP_EN_GAT=1", "EtherNetIP_GAT4=254", "Serial_BAUDRATE=3",
            "Serial_SERIAL=1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The whole document is rewritten: 007 is kept as typed, missing keys get defaults such as
    // 168, the counts 100 and 200 and parity 9 are carried over from the file, port 502 becomes
    // 44818, and the unknown Note is dropped.
    EXPECT_EQ(p.doc(),
        "<Par_Gen><EtherNetIP_IP1>007</EtherNetIP_IP1><EtherNetIP_IP2>168</EtherNetIP_IP2>"
        "<EtherNetIP_IP3>0</EtherNetIP_IP3><EtherNetIP_IP4>5</EtherNetIP_IP4>"
        "<EtherNetIP_SM1>255</EtherNetIP_SM1><EtherNetIP_SM2>255</EtherNetIP_SM2>"
        "<EtherNetIP_SM3>255</EtherNetIP_SM3><EtherNetIP_SM4>0</EtherNetIP_SM4>"
        "<EtherNetIP_GAT1>192</EtherNetIP_GAT1><EtherNetIP_GAT2>168</EtherNetIP_GAT2>"
        "<EtherNetIP_GAT3>0</EtherNetIP_GAT3><EtherNetIP_GAT4>254</EtherNetIP_GAT4>"
        "<EtherNetIP_EN_GAT>1</EtherNetIP_EN_GAT><EtherNetIP_PORT>44818</EtherNetIP_PORT>"
        "<EtherNetIP_NB_Input>100</EtherNetIP_NB_Input><EtherNetIP_NB_Output>200</EtherNetIP_NB_Output>"
        "<Serial_SERIAL>1</Serial_SERIAL><Serial_BAUDRATE>3</Serial_BAUDRATE>"
        "<Serial_PARITY>9</Serial_PARITY><Serial_DATABITS>1</Serial_DATABITS>"
        "</Par_Gen><!--SW_VERSION = 1.203-->");
}

TEST(CommCli, RefusedSetWritesNothing)
{
    Project p;
    // A valid set comes first so that a document exists, and its 6 differs from the default 5: a
    // refused command that wrote defaults would be noticed.
    ASSERT_EQ(run_cli(p.home.path(), {"comm", "set", "EtherNetIP_IP4=6"}).status, 0);
    const std::string before = p.doc();
    struct Case
    {
        std::initializer_list<std::string> args;
        const char* err; // exact, or a part of it when partial
        bool partial;
    };
    // With two bad values just the first is reported: the empty IP2, not SM3=256. A good value
    // next to a bad one is not saved either, as with IP1=10 beside Bogus. Values are not trimmed,
    // so "7 " with its trailing blank is refused.
    const Case cases[] = {
        {{"comm", "set", "EtherNetIP_IP2=", "EtherNetIP_SM3=256"},
            "Error EtherNet/IP!! IP Address 2 must be between 0 and 255\n", false},
        {{"comm", "set", "EtherNetIP_SM1=25a"}, "Error EtherNet/IP!! SUBNET Mask 1 must be between 0 and 255\n", false},
        {{"comm", "set", "EtherNetIP_EN_GAT=1", "EtherNetIP_GAT1=300"},
            "Error EtherNet/IP!! GATEWAY IP 1 must be between 0 and 255\n", false},
        {{"comm", "set", "EtherNetIP_PORT=502"}, "Error EtherNet/IP!! PORT must be equal to 44818\n", false},
        {{"comm", "set", "EtherNetIP_IP1=10", "Bogus=1"}, "Bogus", true},
        {{"comm", "set", "EtherNetIP_EN_GAT=true"}, "EtherNetIP_EN_GAT", true},
        {{"comm", "set", "Serial_BAUDRATE=8"}, "Serial_BAUDRATE", true},
        {{"comm", "set", "Serial_DATABITS=x"}, "Serial_DATABITS", true},
        {{"comm", "set", "Serial_PARITY=+1"}, "Serial_PARITY", true},
        {{"comm", "set", "EtherNetIP_IP3=7 "}, "Error EtherNet/IP!! IP Address 3 must be between 0 and 255\n", false},
        {{"comm", "set", "EtherNetIP_IP1"}, "KEY=VALUE", true},
        {{"comm", "set"}, "usage", true},
    };
    for (const auto& c : cases) {
        std::string cmd;
        for (const auto& a : c.args)
            cmd += a + " ";
        const auto r = run_cli(p.home.path(), c.args);
        EXPECT_EQ(r.status, 1) << cmd;
        if (c.partial)
            EXPECT_NE(r.err.find(c.err), std::string::npos) << cmd << r.err;
        else
            EXPECT_EQ(r.err, c.err) << cmd;
        EXPECT_EQ(p.doc(), before) << cmd;
    }

    // Gateway octets are not checked while the gateway is disabled.
    EXPECT_EQ(run_cli(p.home.path(), {"comm", "set", "EtherNetIP_GAT1=300"}).status, 0);
    // The gateway is still disabled here because the case with EtherNetIP_EN_GAT=1 was refused as
    // a whole; 300 is stored as given.
    EXPECT_NE(p.doc().find("<EtherNetIP_GAT1>300</EtherNetIP_GAT1><EtherNetIP_GAT2>"), std::string::npos);
}

TEST(CommCli, BrokenDocumentIsReportedAndLeftAlone)
{
    Project p;
    const std::string broken = "<Par_Gen>\n<EtherNetIP_IP1>10</EtherNetIP_IP1>\n<Serial_SERIAL>";
    p.home.write("PROJECTS/Plant1/ParGen.xml", broken);
    for (const auto& args : {std::initializer_list<std::string>{"comm", "show"},
             std::initializer_list<std::string>{"comm", "set", "EtherNetIP_IP1=11"}}) {
        const auto r = run_cli(p.home.path(), args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("ParGen.xml: line 3"), std::string::npos) << r.err;
        EXPECT_EQ(p.doc(), broken);
    }
}

// Commands setting different keys at the same moment: each reads, changes and saves the
// document under its lock, so none saves over a copy that lacks another's change.
TEST(CommCli, RacingSetsOfDifferentKeysAllLand)
{
    Project p;
    // Returns a function to be run later, so key and value are captured by copy; the project
    // outlives the calls and is captured by reference.
    const auto set = [&p](const std::string& key, const std::string& value) {
        return [&p, key, value] { return run_cli(p.home.path(), {"comm", "set", key + "=" + value}).status == 0; };
    };
    // Each round writes a new number, so a lost save shows: in round 5 a key overwritten from an
    // old copy would still read 4.
    for (int round = 1; round <= 15; ++round) {
        const std::string v = std::to_string(round);
        ASSERT_TRUE(run_racing({set("EtherNetIP_IP4", v), set("EtherNetIP_SM4", v), set("EtherNetIP_GAT4", v)}));
        const std::string shown = run_cli(p.home.path(), {"comm", "show"}).out;
        for (const char* key : {"EtherNetIP_IP4", "EtherNetIP_SM4", "EtherNetIP_GAT4"}) {
            // The newline ends the match, or =1 would also be found in =15.
            EXPECT_NE(shown.find(key + ("=" + v) + "\n"), std::string::npos) << "round " << round << ":\n" << shown;
        }
    }
}

} // namespace
} // namespace trelmar

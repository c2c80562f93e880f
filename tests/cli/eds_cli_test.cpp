/*
 * Checks the command that writes a project's EDS file against the core function that builds the
 * same file. Project sets up a temporary program folder with one project and hand-written PDO and
 * SDO tables, and its tests send commands through CliPorts, whose output, error text and clock
 * they can read afterwards. From there the tests follow a good write, a set of refusals and a
 * table too long to fit. The last test goes through testing::run_cli instead, where the clock is
 * not in the test's hands, so it compares chosen passages and not the whole file.
 */
#include "core/descriptors/eds_file.h"

#include "support/cli_ports.h"
#include "support/cli_run.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

using testing::CliPorts;
using testing::TempHome;

// The home is declared before the ports, so it exists when the constructor first runs a command
// and outlives the ports on destruction.
struct Project
{
    TempHome home;
    CliPorts cli;
    // Uses EXPECT because the ASSERT macros return from the function they stand in, which a
    // constructor does not allow. The project has to be created before the tables are written into
    // its folder. One receive row and one transmit row are what the first test later finds as
    // NrOfRXPDO=1 and NrOfTXPDO=1.
    Project()
    {
        EXPECT_EQ(cli.run(home.path(), {"project", "new", "Plant"}), 0) << cli.err.str();
        home.write("PROJECTS/Plant/PDO.xml",
            R"(<EtherNetIP_to_SDO_CANopen><Receive_PDO><row COB-ID="0x201" Dimension="2"/></Receive_PDO>)"
            R"(<Transmit_PDO><row COB-ID="0x181" Dimension="1"/></Transmit_PDO></EtherNetIP_to_SDO_CANopen>)");
        // Both rows use index 0x2000 with different sub-indexes, 2 to read and 1 to write, so they
        // belong to one object, and the first test looks for its [2000sub0] section. The two-byte
        // row needs both Address_B1 and Address_B2, the one-byte row just the first.
        home.write("PROJECTS/Plant/SDO_Server.xml",
            R"(<EtherNetIP_to_SDO_CANopen><SDO_Read><row Index="0x2000" SubIndex="2" NByte="2" Address_B1="0" )"
            R"(Address_B2="1"/></SDO_Read><SDO_Write><row Index="0x2000" SubIndex="1" NByte="1" Address_B1="0"/>)"
            R"(</SDO_Write></EtherNetIP_to_SDO_CANopen>)");
    }
    std::filesystem::path folder() const { return home / "PROJECTS/Plant"; }
};

TEST(EdsCli, WritesWhatTheCoreWritesAndPrintsThePath)
{
    Project p;
    const auto out = p.home / "Plant.eds";
    ASSERT_EQ(p.cli.run(p.home.path(), {"eds", "write", out.string()}), 0) << p.cli.err.str();
    EXPECT_EQ(p.cli.out.str(), out.string() + "\n");
    EXPECT_EQ(p.cli.err.str(), "");

    // The core call gets the same clock as the command, so a time written into the file cannot
    // make the two differ. The output names do differ, Plant.eds and core.eds, so the comparison
    // also shows that the content does not depend on where it is written.
    ASSERT_TRUE(
        Write_EDS_File(p.home / "core.eds", p.folder() / "PDO.xml", p.folder() / "SDO_Server.xml", p.cli.wall_clock)
            .written);
    const std::string written = p.home.read("Plant.eds");
    EXPECT_EQ(written, p.home.read("core.eds"));
    EXPECT_NE(written.find("NrOfRXPDO=1\r\nNrOfTXPDO=1\r\n"), std::string::npos);
    EXPECT_NE(written.find("[2000sub0]"), std::string::npos);

    // --project names the project without changing the one remembered.
    ASSERT_EQ(p.cli.run(p.home.path(), {"project", "new", "Other"}), 0);
    // Creating Other has just made it the remembered project, so without --project this command
    // would not reach Plant's tables.
    ASSERT_EQ(p.cli.run(p.home.path(), {"eds", "write", (p.home / "again.eds").string(), "--project", "Plant"}), 0)
        << p.cli.err.str();
    EXPECT_EQ(p.home.read("again.eds"), written);
    ASSERT_EQ(p.cli.run(p.home.path(), {"project", "show"}), 0);
    // The exact match works because the ports hold the output of the latest run alone; the paths
    // printed earlier are gone.
    EXPECT_EQ(p.cli.out.str(), "Other\n");
}

TEST(EdsCli, RefusalsWriteNothing)
{
    Project p;
    const auto out = p.home / "Plant.eds";
    // The old content is a marker: if a refused command opened or replaced the file, the
    // comparison after the bad SDO table would no longer find it.
    p.home.write("Plant.eds", "old");
    const struct
    {
        const char* what;
        std::vector<std::string> args;
        const char* err;
    } cases[] = {
        {"no file", {"eds", "write"}, "usage: trelmar-cli eds write FILE [--project NAME]\n"},
        {"two files", {"eds", "write", out.string(), "x.eds"}, "usage: trelmar-cli eds write FILE [--project NAME]\n"},
        {"an option", {"eds", "write", "--force"}, "usage: trelmar-cli eds write FILE [--project NAME]\n"},
        {"no sub-command", {"eds"}, "usage: trelmar-cli eds write FILE [--project NAME]\n"},
        {"no such project", {"eds", "write", out.string(), "--project", "Nowhere"}, "Error! Project not Valid\n"},
    };
    // All the cases share one project, as a refusal must leave nothing behind that could change
    // the next one. The label in what tells which case failed.
    for (const auto& c : cases) {
        EXPECT_EQ(p.cli.run(p.home.path(), c.args), 1) << c.what;
        EXPECT_EQ(p.cli.err.str(), c.err) << c.what;
        EXPECT_EQ(p.cli.out.str(), "") << c.what;
    }

    // The read section is empty and the fault sits in the first write row, so the expected message
    // has to name the section, the row and the attribute. NByte="one" is present but is no number.
    p.home.write("PROJECTS/Plant/SDO_Server.xml",
        R"(<EtherNetIP_to_SDO_CANopen><SDO_Read/><SDO_Write><row Index="0x2000" SubIndex="1" NByte="one"/>)"
        R"(</SDO_Write></EtherNetIP_to_SDO_CANopen>)");
    EXPECT_EQ(p.cli.run(p.home.path(), {"eds", "write", out.string()}), 1);
    EXPECT_EQ(p.cli.err.str(),
        "Row 1 of SDO_Write in SDO_Server.xml: NByte is missing or not an integer, so the EDS file was not written.\n");
    EXPECT_EQ(p.cli.out.str(), "");
    EXPECT_EQ(p.home.read("Plant.eds"), "old");

    // What the editors would not load or accept is refused in their words.
    const struct
    {
        const char* file;
        const char* xml;
        const char* err;
    } documents[] = {
        {"PDO.xml", R"(<?xml version="1.0"?><EtherNetIP_to_SDO_CANopen/>)",
            "The EDS file was not written, as PDO.xml does not begin with its root element, so nothing in it can be "
            "read.\n"},
        {"SDO_Server.xml",
            R"(<EtherNetIP_to_SDO_CANopen><SDO_Read><row Index="4096" SubIndex="1" NByte="1" Address_B1="0"/>)"
            R"(</SDO_Read></EtherNetIP_to_SDO_CANopen>)",
            "The EDS file was not written, as SDO_Server.xml does not pass its table's check: Error row 1!! [SDO in "
            "Read] Index must be between 0x2000 and 0x5FFF\n"},
    };
    // A fresh project for each document keeps the other table valid, so the message can come from
    // the replaced file alone. In the first document the XML declaration stands before the root
    // element. In the second, Index="4096" is decimal for 0x1000, which lies below the lower limit
    // 0x2000.
    for (const auto& d : documents) {
        Project q;
        q.home.write("PROJECTS/Plant/" + std::string(d.file), d.xml);
        EXPECT_EQ(q.cli.run(q.home.path(), {"eds", "write", out.string()}), 1) << d.file;
        EXPECT_EQ(q.cli.err.str(), d.err);
        EXPECT_EQ(q.cli.out.str(), "");
        EXPECT_FALSE(std::filesystem::exists(q.home / "Plant.eds")) << d.file;
    }

    // The disk's refusal, the old file kept.
    std::filesystem::remove(p.folder() / "SDO_Server.xml");
    // A folder with the requested name makes the write itself fail. The SDO table with the
    // unreadable NByte had to be removed first, or the command would stop at that row and never
    // get as far as the disk.
    std::filesystem::create_directories(p.home / "a folder.eds");
    EXPECT_EQ(p.cli.run(p.home.path(), {"eds", "write", (p.home / "a folder.eds").string()}), 1);
    EXPECT_NE(p.cli.err.str().find("a folder.eds"), std::string::npos) << p.cli.err.str();
    EXPECT_TRUE(std::filesystem::is_directory(p.home / "a folder.eds"));
}

TEST(EdsCli, MorePdosThanTheConverterHasIsAWarning)
{
    Project p;
    std::string rows;
    // 31 rows are one more than the converter's 30, the smallest table that brings the warning.
    // They all carry the same COB-ID, which does not stop the write.
    for (int i = 0; i < 31; ++i)
        rows += R"(<row COB-ID="0x181" Dimension="1"/>)";
    p.home.write("PROJECTS/Plant/PDO.xml", "<R><Transmit_PDO>" + rows + "</Transmit_PDO></R>");
    const auto out = p.home / "Plant.eds";
    // The status stays 0 although text goes to the error stream: the file is written with the
    // first 30 rows, so a script must read the warning to learn that one was left out.
    ASSERT_EQ(p.cli.run(p.home.path(), {"eds", "write", out.string()}), 0);
    EXPECT_EQ(p.cli.err.str(),
        "warning: Transmit_PDO in PDO.xml holds 31 PDOs, but the converter has only 30: the EDS "
        "file describes the first 30 and leaves out the rest.\n");
    EXPECT_NE(p.home.read("Plant.eds").find("NrOfTXPDO=30\r\n"), std::string::npos);
}

// The project gets no PDO or SDO rows from the test, which is why the manufacturer section is
// expected to count 0 objects. The FileName entry is fixed text and does not follow the name
// Plant.eds given on the command line.
TEST(EdsCli, TheProgramWritesTheFileWithItsOwnClock)
{
    TempHome home;
    ASSERT_EQ(testing::run_cli(home.path(), {"project", "new", "Plant"}).status, 0);
    const auto out = home / "Plant.eds";
    const auto r = testing::run_cli(home.path(), {"eds", "write", out.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, out.string() + "\n");
    const std::string text = home.read("Plant.eds");
    EXPECT_TRUE(text.starts_with("[FileInfo]\r\nFileName=EtherNetIP_CANopen.eds\r\n")) << text.substr(0, 80);
    EXPECT_NE(text.find("[ManufacturerObjects]\r\nSupportedObjects=0\r\n"), std::string::npos);
}

} // namespace
} // namespace trelmar

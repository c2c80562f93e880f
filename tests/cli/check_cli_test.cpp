/*
 * Runs the check command in this process and pins its exit status, its tab-separated and JSON
 * output and its refusals. A Project creates a home with the project Plant, forwards commands and
 * returns the captured text, and write_faulty gives it two documents with one problem each.
 * Documents must be written before check runs. The last test sets up its own home, because it
 * starts without a project.
 */
#include "support/cli_ports.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace trelmar {
namespace {

using testing::CliPorts;
using testing::TempHome;

struct Project
{
    TempHome home;
    CliPorts cli;
    // EXPECT is used because the fatal ASSERT macros contain a return statement that a constructor
    // does not allow.
    Project() { EXPECT_EQ(cli.run(home.path(), {"project", "new", "Plant"}), 0); }
    int run(std::vector<std::string> args) { return cli.run(home.path(), std::move(args)); }
    std::string out() const { return cli.out.str(); }
    std::string err() const { return cli.err.str(); }
    void write(const std::string& name, const std::string& data) const { home.write("PROJECTS/Plant/" + name, data); }
};

// IP octet 1 out of range; row 1 of the read table without a valid slave.
void write_faulty(const Project& p)
{
    p.write("ParGen.xml", "<Par_Gen><EtherNetIP_IP1>256</EtherNetIP_IP1></Par_Gen>");
    // Slave_ID 0 lies just below the range of 1 to 247. The other attributes raise no complaint,
    // so the row yields exactly one problem.
    p.write("Set_Access.xml",
        R"(<X><Modbus_Read><row Slave_ID="0" Type="Coil Status" Address="0" NPoint="8" PollTime="100" MaxError="3" )"
        R"(Position="0" Bit="0" Mnemonic="a"/></Modbus_Read></X>)");
}

TEST(CheckCli, ACleanProjectPrintsNothingAndExitsZero)
{
    Project p;
    EXPECT_EQ(p.run({"check"}), 0);
    EXPECT_EQ(p.out(), "");
    EXPECT_EQ(p.err(), "");
    p.write("ParGen.xml", "<Par_Gen><EtherNetIP_IP1>10</EtherNetIP_IP1></Par_Gen>");
    EXPECT_EQ(p.run({"check", "--project", "plant"}), 0);
    EXPECT_EQ(p.out(), "");
}

TEST(CheckCli, PrintsOneProblemALineInFiveFields)
{
    Project p;
    write_faulty(p);
    EXPECT_EQ(p.run({"check"}), 1);
    // The fields are document, section, row, column and message. The ParGen.xml problem has no
    // section and no row, hence three tabs in a row.
    EXPECT_EQ(p.out(),
        "ParGen.xml\t\t\tEtherNetIP_IP1\tError EtherNet/IP!! IP Address 1 must be between 0 and 255\n"
        "Set_Access.xml\tModbus_Read\t1\tSlave_ID\tError row 1!! [Modbus Read] Slave ID must be "
        "between 1 and 247\n");
    EXPECT_EQ(p.err(), "");
}

TEST(CheckCli, JsonHoldsTheProjectItsDocumentsAndItsProblems)
{
    Project p;
    EXPECT_EQ(p.run({"check", "--json"}), 0);
    auto doc = nlohmann::json::parse(p.out());
    EXPECT_EQ(doc["project"], "Plant");
    EXPECT_EQ(doc["clean"], true);
    EXPECT_EQ(doc["problems"], nlohmann::json::array());
    // Documents are listed whether or not the project uses them, so the count does not depend on
    // what was written.
    ASSERT_EQ(doc["documents"].size(), 17u);
    EXPECT_EQ(doc["documents"][0], (nlohmann::json{{"document", "ParGen.xml"}, {"used", false}}));

    write_faulty(p);
    EXPECT_EQ(p.run({"check", "--json"}), 1);
    doc = nlohmann::json::parse(p.out());
    EXPECT_EQ(doc["clean"], false);
    EXPECT_EQ(doc["documents"][0]["used"], true);
    // What the text output leaves empty is null here, and the row is a number.
    EXPECT_EQ(doc["problems"], nlohmann::json::parse(R"([
            {"document": "ParGen.xml", "section": null, "row": null, "column": "EtherNetIP_IP1",
             "message": "Error EtherNet/IP!! IP Address 1 must be between 0 and 255"},
            {"document": "Set_Access.xml", "section": "Modbus_Read", "row": 1, "column": "Slave_ID",
             "message": "Error row 1!! [Modbus Read] Slave ID must be between 1 and 247"}])"));
}

TEST(CheckCli, RefusesWithoutAProjectOrWithWordsItDoesNotTake)
{
    TempHome home;
    CliPorts cli;
    EXPECT_EQ(cli.run(home.path(), {"check"}), 1);
    EXPECT_EQ(cli.err.str(), "Error! Project not Valid\n");
    EXPECT_EQ(cli.run(home.path(), {"project", "new", "Plant"}), 0);
    // A project exists by now, so the refusal is due to the words alone.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"check", "Plant"}, {"check", "--csv", "x"}}) {
        EXPECT_EQ(cli.run(home.path(), args), 1);
        EXPECT_EQ(cli.err.str(), "usage: trelmar-cli check [--project NAME] [--json]\n");
        EXPECT_EQ(cli.out.str(), "");
    }
}

} // namespace
} // namespace trelmar

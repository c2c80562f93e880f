/*
 * Drives the table commands (kinds, show, check, export, import) in a temporary home and compares
 * exit status, both output streams and the project's XML documents with literal text. Most tests
 * build a Project, put documents or CSV files into its home, run a command through CliPorts and
 * read the captured streams. Those streams hold the latest run alone, so a test copies any output
 * it needs before it runs the next command. Refusals are tested from both sides: the message must
 * match, and the document must be left as it was.
 */
#include "support/cli_ports.h"
#include "support/cli_run.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <thread>

namespace trelmar {
namespace {

namespace fs = std::filesystem;
using testing::CliPorts;
using testing::run_cli;
using testing::TempHome;

// A home directory with one project, Plant, made by the program's own "project new". Commands
// without --project work on it afterwards, so creating it also makes it the current one. The file
// helpers take names relative to PROJECTS/Plant, while p.home addresses files beside the project,
// such as the CSVs to import.
struct Project
{
    TempHome home;
    CliPorts cli;
    // EXPECT and not ASSERT, because the ASSERT macros return from the enclosing function and
    // cannot be used in a constructor. A failure here is recorded and the test still goes on, so
    // later failures may only be its consequence.
    Project() { EXPECT_EQ(cli.run(home.path(), {"project", "new", "Plant"}), 0); }
    int run(std::vector<std::string> args) { return cli.run(home.path(), std::move(args)); }
    // Returns a copy of what the last run wrote. Tests rely on a run not adding to the text of the
    // one before: an export to a file is expected to leave this empty right after an export to
    // standard output.
    std::string out() const { return cli.out.str(); }
    std::string err() const { return cli.err.str(); }
    std::string read(const std::string& name) const { return home.read("PROJECTS/Plant/" + name); }
    void write(const std::string& name, const std::string& data) const { home.write("PROJECTS/Plant/" + name, data); }
    fs::path file(const std::string& name) const { return home / ("PROJECTS/Plant/" + name); }
};

// Row 2 of the read table breaks two rules, Slave_ID 248 (limit 247) and NPoint 126 (limit 125),
// so a test can see which is reported first. Row 1 has no Swap, to show the default, and a tab and
// a backslash in its Mnemonic, to show the escaping. The write row starts at byte 494 and takes
// two 16-bit registers, bytes 494 to 497, so it passes or fails with the project's byte counts.
const char* const kSetAccess =
    R"(<EtherNetIP_to_Modbus><Modbus_Read>)"
    R"(<row Slave_ID="1" Type="Coil Status" Address="0" NPoint="8" PollTime="100" MaxError="3" Position="0" )"
    R"(Bit="0" Mnemonic="tab&#9;and \ back"/>)"
    R"(<row Slave_ID="248" Type="Holding Register" Address="0" NPoint="126" PollTime="100" MaxError="3" )"
    R"(Position="0" Bit="0" Swap="Y" Mnemonic=""/>)"
    R"(</Modbus_Read><Modbus_Write>)"
    R"(<row Slave_ID="2" Type="Holding Register" Address="10" NPoint="2" PollTime="0" OnChange="Y" MaxError="0" )"
    R"(Position="494" Bit="0" Mnemonic="w"/>)"
    R"(</Modbus_Write></EtherNetIP_to_Modbus>)";

TEST(TableCli, KindsNameEachDocumentAndItsSections)
{
    // A bare home without a project: listing the kinds needs none, unlike check, which is refused
    // in such a home.
    TempHome home;
    CliPorts cli;
    EXPECT_EQ(cli.run(home.path(), {"table", "kinds"}), 0);
    // A document whose rows sit directly under its root has no sections: the field is empty.
    EXPECT_EQ(cli.out.str(),
        "modbus\tSet_Access.xml\tModbus_Read Modbus_Write\n"
        "modbus-tcp\tMB_TCP_Master.xml\tModbus_Read Modbus_Write\n"
        "nmea-rx\tReceive_NMEA.xml\t\n"
        "nmea-tx\tTransmit_NMEA.xml\t\n"
        "j1939-rx\tReceive_J1939.xml\t\n"
        "j1939-tx\tTransmit_J1939.xml\t\n"
        "can-rx\tReceive_Frame.xml\tReceive_Frames\n"
        "can-tx\tSend_Frame.xml\tSend_Frames\n"
        "can-rx-info\tReceive_Info.xml\t\n"
        "can-tx-info\tSend_Info.xml\t\n"
        "dmx\tDMX.xml\t\n"
        "sdo-server\tSDO_Server.xml\tSDO_Read SDO_Write\n"
        "sdo-client\tSDO_Client.xml\tSDO_Read SDO_Write\n"
        "pdo\tPDO.xml\tReceive_PDO Transmit_PDO\n"
        "node-guard\tNode_Guard.xml\t\n"
        "restart\tReStart.xml\t\n");
    EXPECT_EQ(cli.err.str(), "");
}

// Every kind as the kinds list gives it, through every command, in a project without its
// documents: keyless tables (every row in use), documents without sections and tables whose
// rows follow another document included. An export imported again changes nothing.
TEST(TableCli, EveryKindThroughEveryCommand)
{
    Project p;
    // ASSERT, since everything below is parsed from this output.
    ASSERT_EQ(p.run({"table", "kinds"}), 0);
    // The stream keeps its own copy of the list, so the commands run inside the loop can replace
    // the captured output without disturbing it.
    std::istringstream kinds(p.out());
    std::string line;
    int seen = 0;
    while (std::getline(kinds, line)) {
        // Splits the three tab-separated fields. For "can-rx", Receive_Frame.xml and
        // Receive_Frames, tab1 is 6 and tab2 is 24, so the file name is the 17 characters from
        // position 7.
        const auto tab1 = line.find('\t');
        const auto tab2 = line.find('\t', tab1 + 1);
        const std::string kind = line.substr(0, tab1);
        const std::string file = line.substr(tab1 + 1, tab2 - tab1 - 1);
        std::vector<std::vector<std::string>> selections;
        std::istringstream sections(line.substr(tab2 + 1));
        // Sections are separated by blanks. An empty third field yields no word, which leaves
        // selections empty and marks a document without sections.
        for (std::string section; sections >> section;)
            selections.push_back({"--section", section});
        if (selections.empty()) {
            // One empty selection makes the loop below run once, without --section. The same kinds
            // must also refuse a section that is given.
            selections.push_back({});
            EXPECT_EQ(p.run({"table", "show", kind, "--section", "Rows"}), 1) << kind;
            EXPECT_EQ(p.err(), kind + " keeps its rows directly under the document's root: it takes no --section\n");
        }
        for (const auto& section : selections) {
            const std::string what = kind + (section.empty() ? "" : " " + section[1]);
            // Appends the current --section pair, if there is one, so the same calls serve
            // documents with and without sections.
            auto with = [&](std::vector<std::string> args) {
                args.insert(args.end(), section.begin(), section.end());
                return p.run(std::move(args));
            };
            EXPECT_EQ(with({"table", "show", kind}), 0) << what;
            EXPECT_EQ(p.err(), "") << what;
            // The header of show separates the column names by tabs and that of export by commas.
            // Turning one into the other checks that both commands give the same columns in the
            // same order.
            std::string header = p.out().substr(0, p.out().find('\n'));
            std::replace(header.begin(), header.end(), '\t', ',');
            EXPECT_EQ(with({"table", "export", kind}), 0) << what;
            const std::string csv = p.out();
            // Only the beginning is compared: a keyless table has rows in use even without a
            // document, so more lines may follow the header.
            EXPECT_TRUE(csv.starts_with(header + "\r\n")) << what << ": " << csv.substr(0, 200);
            p.home.write("round.csv", csv);
            EXPECT_EQ(with({"table", "import", kind, (p.home / "round.csv").string()}), 0) << what << ": " << p.err();
            EXPECT_EQ(p.err(), "") << what;
            // The document did not exist before, so its mere presence would prove that the import
            // wrote something.
            EXPECT_FALSE(fs::exists(p.file(file))) << what << ": nothing changed, nothing written";
        }
        // Outside the section loop, because check covers the whole document and refuses --section.
        EXPECT_EQ(p.run({"table", "check", kind}), 0) << kind;
        EXPECT_EQ(p.out(), "") << kind;
        ++seen;
    }
    // Without this count an empty or shortened list would let the loop pass with little or nothing
    // tested. Sixteen is the number of lines the kinds test expects.
    EXPECT_EQ(seen, 16);
}

// A byte map's rows are the frames of the frame document: show and export carry the frames'
// Cob_Id and Dimension, an import takes only the positions, and a row without a frame is refused.
TEST(TableCli, ByteMapTakesItsRowsFromTheFrames)
{
    Project p;
    p.write("Receive_Frame.xml",
        "<PROFINET_to_Receive_CAN><Receive_Frames>"
        "<row Cob_Id=\"0x181\" Type=\"2.0A (11 bits)\" Dimension=\"2\" TimeOut=\"0\"/>"
        "<row Cob_Id=\"0x281\" Type=\"2.0A (11 bits)\" Dimension=\"1\" TimeOut=\"0\"/>"
        "</Receive_Frames></PROFINET_to_Receive_CAN>");
    // Receive_Info.xml does not exist yet, but the two frames already give two rows, with 65535 in
    // every position.
    EXPECT_EQ(p.run({"table", "export", "can-rx-info"}), 0);
    EXPECT_EQ(p.out(),
        "Cob_Id,Dimension,B1,B2,B3,B4,B5,B6,B7,B8\r\n"
        "0x181,2,65535,65535,65535,65535,65535,65535,65535,65535\r\n"
        "0x281,1,65535,65535,65535,65535,65535,65535,65535,65535\r\n");

    // The first row claims 0x999 and 8, which must not replace the frame's 0x181 and 2. The second
    // leaves both cells empty, which is no fault either, since rows are matched to frames by their
    // order. The word none is stored as 65535, and so are the columns B3 to B8 that the CSV leaves
    // out.
    p.home.write("map.csv", "Cob_Id,Dimension,B1,B2\n0x999,8,0,1\n,,2,none\n");
    EXPECT_EQ(p.run({"table", "import", "can-rx-info", (p.home / "map.csv").string()}), 0) << p.err();
    // The saved rows carry positions only. Cob_Id and Dimension are not stored here, so show takes
    // them from the frame document again.
    const std::string saved = "<Receive_Frames_Info>"
                              "<row B1=\"0\" B2=\"1\" B3=\"65535\" B4=\"65535\" B5=\"65535\" B6=\"65535\" "
                              "B7=\"65535\" B8=\"65535\"/>"
                              "<row B1=\"2\" B2=\"65535\" B3=\"65535\" B4=\"65535\" B5=\"65535\" B6=\"65535\" "
                              "B7=\"65535\" B8=\"65535\"/>"
                              "</Receive_Frames_Info><!--SW_VERSION = 1.100-->";
    EXPECT_EQ(p.read("Receive_Info.xml"), saved);
    EXPECT_EQ(p.run({"table", "show", "can-rx-info"}), 0);
    EXPECT_EQ(p.out(),
        "Cob_Id\tDimension\tB1\tB2\tB3\tB4\tB5\tB6\tB7\tB8\n"
        "0x181\t2\t0\t1\t65535\t65535\t65535\t65535\t65535\t65535\n"
        "0x281\t1\t2\t65535\t65535\t65535\t65535\t65535\t65535\t65535\n");

    p.home.write("map.csv", "B1\n3\n4\n5\n");
    EXPECT_EQ(p.run({"table", "import", "can-rx-info", (p.home / "map.csv").string()}), 1);
    EXPECT_EQ(p.err(),
        "Line 4: Cob_Id is empty; the table ends at the first row without it, so this row and those "
        "after it would be lost.\n");
    // The refusal covers the whole file: the 3 and 4 of the first two rows, which do have frames,
    // are not taken over either.
    EXPECT_EQ(p.read("Receive_Info.xml"), saved);
}

// An import refused for what the project holds names the document at fault: the frame document
// without frames, the transmit J1939 table by its own name though it is stored under the receive
// table's root.
TEST(TableCli, ImportRefusalsNameTheDocumentAtFault)
{
    struct Case
    {
        const char* kind;
        // A null pointer leaves the frame document absent. The case that gives one has an empty
        // Send_Frames, and both situations must lead to the same message.
        const char* document; // written first when given
        const char* csv;
        std::string err;
    } cases[] = {
        {"can-rx-info", nullptr, "B1\n3\n",
            "Receive_Frame.xml holds no frames, so the rows of the CSV file belong to none: nothing was imported.\n"},
        {"can-tx-info", nullptr, "Cob_Id,Dimension,B1\n0x181,8,3\n4,,5\n",
            "Send_Frame.xml holds no frames, so the rows of the CSV file belong to none: nothing was imported.\n"},
        {"can-tx-info", "<PROFINET_to_Send_CAN><Send_Frames/></PROFINET_to_Send_CAN>", "B1\n3\n",
            "Send_Frame.xml holds no frames, so the rows of the CSV file belong to none: nothing was imported.\n"},
        {"j1939-tx", nullptr, "PGN,Speed\n61444,1\n", "Line 1: Speed is not a column of Transmit_J1939.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.csv);
        // A new project for each case, so that a document written for one cannot supply frames to
        // the next.
        Project p;
        if (c.document)
            p.write(std::string(c.kind) == "can-tx-info" ? "Send_Frame.xml" : "Receive_Frame.xml", c.document);
        p.home.write("in.csv", c.csv);
        EXPECT_EQ(p.run({"table", "import", c.kind, (p.home / "in.csv").string()}), 1);
        EXPECT_EQ(p.err(), c.err);
        // The document looked for is the one the import would have created, not the frame document
        // that the message names.
        EXPECT_FALSE(fs::exists(p.file(std::string(c.kind) == "j1939-tx" ? "Transmit_J1939.xml"
                : std::string(c.kind) == "can-rx-info"                   ? "Receive_Info.xml"
                                                                         : "Send_Info.xml")));
    }
    // A header alone imports nothing, frames or not: nothing to refuse, nothing written.
    Project p;
    // The project is fresh and has no frame document, yet this succeeds: the lack of frames
    // matters only once the CSV has a row that would need one.
    p.home.write("in.csv", "B1\n");
    EXPECT_EQ(p.run({"table", "import", "can-rx-info", (p.home / "in.csv").string()}), 0) << p.err();
    EXPECT_FALSE(fs::exists(p.file("Receive_Info.xml")));
}

TEST(TableCli, RefusedArguments)
{
    Project p;
    // Expected whole when the shape of the command is wrong. An option fault puts its own line
    // before it, while an unknown kind, section or project gets a single line without the usage
    // text.
    const std::string usage = "usage: trelmar-cli table kinds | show KIND [--project NAME] [--section NAME] | check "
                              "KIND [--project NAME] | export KIND [--project NAME] [--section NAME] [--csv FILE] | "
                              "import KIND FILE [--project NAME] [--section NAME]\n";
    struct Case
    {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"table"}, usage},
        {{"table", "list"}, usage},
        {{"table", "show"}, usage},
        {{"table", "check", "modbus", "--section", "Modbus_Read"}, usage},
        {{"table", "import", "modbus"}, usage},
        {{"table", "show", "modbus", "--section"}, "--section needs a value\n" + usage},
        {{"table", "show", "modbus", "--verbose"}, "unknown option: --verbose\n" + usage},
        {{"table", "show", "nmea"}, "unknown table kind: nmea (trelmar-cli table kinds lists them)\n"},
        {{"table", "show", "modbus"}, "modbus keeps 2 tables: name one with --section (Modbus_Read Modbus_Write)\n"},
        {{"table", "export", "modbus", "--section", "modbus_read"},
            "modbus has no section modbus_read (its sections: Modbus_Read Modbus_Write)\n"},
        {{"table", "check", "modbus", "--project", "Elsewhere"}, "Error! Project not Valid\n"},
    };
    for (const auto& c : cases) {
        // The last argument only labels a failure in the test's output.
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(p.run(c.args), 1);
        EXPECT_EQ(p.err(), c.err);
        // Standard output stays empty on a refusal, so a script that reads it never takes a
        // message for table rows.
        EXPECT_EQ(p.out(), "");
    }
    // With no project at all and no --project, the message is the same as for a project name that
    // does not exist.
    TempHome nothing_open;
    CliPorts cli;
    EXPECT_EQ(cli.run(nothing_open.path(), {"table", "check", "modbus"}), 1);
    EXPECT_EQ(cli.err.str(), "Error! Project not Valid\n");
}

TEST(TableCli, ShowGivesTheUsedRowsAsTheWindowLoadsThem)
{
    Project p;
    // A project without the document is no error: show prints the header alone and succeeds.
    EXPECT_EQ(p.run({"table", "show", "modbus", "--section", "Modbus_Read"}), 0);
    EXPECT_EQ(p.out(), "Slave_ID\tType\tAddress\tNPoint\tPollTime\tMaxError\tPosition\tBit\tSwap\tMnemonic\n");

    p.write("Set_Access.xml", kSetAccess);
    // The project was created as Plant and is found as plant. Section names are stricter:
    // modbus_read is refused in RefusedArguments.
    EXPECT_EQ(p.run({"table", "show", "modbus", "--section", "Modbus_Read", "--project", "plant"}), 0);
    // The absent Swap is shown as N, and the tab inside the Mnemonic as a backslash and t, so a
    // real tab only separates cells. Show does not judge the rows: the one with Slave_ID 248 is
    // printed although check rejects it.
    EXPECT_EQ(p.out(),
        "Slave_ID\tType\tAddress\tNPoint\tPollTime\tMaxError\tPosition\tBit\tSwap\tMnemonic\n"
        "1\tCoil Status\t0\t8\t100\t3\t0\t0\tN\ttab\\tand \\\\ back\n"
        "248\tHolding Register\t0\t126\t100\t3\t0\t0\tY\t\n");
    EXPECT_EQ(p.err(), "");

    // Loading that stopped: the rows before it, and the reason on standard error.
    p.write("Set_Access.xml",
        R"(<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID="1" Type="Coil Status" Address="0" )"
        R"(NPoint="8" PollTime="100" MaxError="3" Position="0" Bit="0" Mnemonic=""/>)"
        R"(<row Slave_ID="2"/></Modbus_Read></EtherNetIP_to_Modbus>)");
    // Still status 0, since the rows before the fault can be shown. Check returns 1 for a document
    // with the same fault.
    EXPECT_EQ(p.run({"table", "show", "modbus", "--section", "Modbus_Read"}), 0);
    EXPECT_EQ(p.out(),
        "Slave_ID\tType\tAddress\tNPoint\tPollTime\tMaxError\tPosition\tBit\tSwap\tMnemonic\n"
        "1\tCoil Status\t0\t8\t100\t3\t0\t0\tN\t\n");
    EXPECT_EQ(p.err(),
        "Loading stopped at row 2 of Modbus_Read: the attribute Type is missing. The rows from there "
        "on were not loaded and will be dropped at the next save.\n");

    // Not XML at all: nothing to show.
    p.write("Set_Access.xml", "<EtherNetIP_to_Modbus>");
    // Here not even the header is printed. Only the start of the message is compared, which leaves
    // the reason in the parentheses open.
    EXPECT_EQ(p.run({"table", "show", "modbus", "--section", "Modbus_Write"}), 1);
    EXPECT_EQ(p.out(), "");
    EXPECT_TRUE(p.err().starts_with("The document cannot be read (")) << p.err();
}

TEST(TableCli, CheckPrintsEveryFailingRowAsTheWindowsMessage)
{
    Project p;
    EXPECT_EQ(p.run({"table", "check", "modbus"}), 0);
    EXPECT_EQ(p.out(), "");
    p.write("Set_Access.xml", kSetAccess);
    EXPECT_EQ(p.run({"table", "check", "modbus"}), 1);
    // Row 2 also has NPoint 126, but one message is given for a row, that of the first rule it
    // breaks.
    EXPECT_EQ(p.out(), "Error row 2!! [Modbus Read] Slave ID must be between 1 and 247\n");
    EXPECT_EQ(p.err(), "");

    // The bounds come from the project's communication document: the write table's positions
    // lie below its output bytes.
    p.write("Set_Access.xml", std::string(kSetAccess).replace(std::string(kSetAccess).find("248"), 3, "2"));
    EXPECT_EQ(p.run({"table", "check", "modbus"}), 1);
    EXPECT_EQ(p.out(), "Error row 2!! [Modbus Read] NPoint must be between 1 and 125\n");
    // Position 494 itself lies below 495, but the two registers need the bytes up to 497, so the
    // write row fails now. The read table's message still comes first.
    p.write("ParGen.xml",
        "<Par_Gen><EtherNetIP_NB_Input>496</EtherNetIP_NB_Input>"
        "<EtherNetIP_NB_Output>495</EtherNetIP_NB_Output></Par_Gen>");
    EXPECT_EQ(p.run({"table", "check", "modbus"}), 1);
    EXPECT_EQ(p.out(),
        "Error row 2!! [Modbus Read] NPoint must be between 1 and 125\n"
        "Error row 1!! [Modbus Write] Too many bytes to read starting from the Position indicate\n");
    // An unreadable one: the fallbacks, and a word about it.
    p.write("ParGen.xml", "<Par_Gen>");
    // The write row's message is gone again because the default byte counts have room for it. The
    // status stays 1 for the read row alone, and the notice goes to standard error, apart from the
    // findings.
    EXPECT_EQ(p.run({"table", "check", "modbus"}), 1);
    EXPECT_EQ(p.out(), "Error row 2!! [Modbus Read] NPoint must be between 1 and 125\n");
    EXPECT_TRUE(p.err().ends_with("): the positions are limited by the default byte counts.\n")) << p.err();
}

// A document not loaded whole has rows nobody checked: check fails with the load's own message,
// and a malformed one is left as it is by every command.
TEST(TableCli, CheckFailsWhenTheDocumentWasNotLoadedWhole)
{
    // Passes every check, so where it is the only row loaded, a status of 1 can come only from the
    // incomplete load.
    const std::string good_row = R"(<row Slave_ID="1" Type="Coil Status" Address="0" NPoint="8" PollTime="100" )"
                                 R"(MaxError="3" Position="0" Bit="0" Mnemonic=""/>)";
    std::string too_many;
    // One row more than the 512 the table takes.
    for (int i = 0; i < 513; ++i)
        too_many += good_row;
    const struct
    {
        const char* what;
        const char* kind;
        const char* file;
        std::string xml;
        std::string err;
    } cases[] = {
        {"a declaration first", "nmea-rx", "Receive_NMEA.xml", R"(<?xml version="1.0"?><R><row PGN="1"/></R>)",
            "The document does not begin with its root element: nothing was loaded, and the next save will replace it.\n"},
        {"a required attribute missing", "modbus", "Set_Access.xml",
            "<R><Modbus_Read>" + good_row + R"(<row Slave_ID="2"/></Modbus_Read></R>)",
            "Loading stopped at row 2 of Modbus_Read: the attribute Type is missing. The rows from there on were not "
            "loaded and will be dropped at the next save.\n"},
        {"more rows than the table holds", "modbus", "Set_Access.xml",
            "<R><Modbus_Read>" + too_many + "</Modbus_Read></R>",
            "Modbus_Read holds 513 rows, but the table takes only 512: the rows after row 512 were not loaded and will "
            "be dropped at the next save.\n"},
        {"a second top-level element", "modbus", "Set_Access.xml",
            "<R><Modbus_Read>" + good_row + "</Modbus_Read></R>\n<R><Modbus_Write/></R>",
            "Set_Access.xml: line 2, column 1: a second top-level element, <R>, after the root element"},
        {"a reference to NUL", "modbus", "Set_Access.xml",
            R"(<R><Modbus_Read><row Slave_ID="1" Type="Coil Status" Address="0" NPoint="8" PollTime="100" )"
            R"(MaxError="3" Position="0" Bit="0" Mnemonic="a&#0;b"/></Modbus_Read></R>)",
            "Set_Access.xml: line 1, column 137: a character reference to NUL, which no document may hold"},
    };
    for (const auto& c : cases) {
        Project p;
        p.write(c.file, c.xml);
        EXPECT_EQ(p.run({"table", "check", c.kind}), 1) << c.what;
        // A search and not an equality, so text around the message does not matter. Columns count
        // from 1: in the NUL case 136 characters come before the reference, which puts its
        // ampersand at column 137.
        EXPECT_NE(p.err().find(c.err), std::string::npos) << c.what << ": " << p.err();
    }

    // Malformed: no command reads it in part, and none writes it.
    Project p;
    // The second root holds a good row in Modbus_Write, which a reader that tolerated two roots
    // could show or export. The first root takes 21 characters, hence column 22 in the message
    // below.
    const std::string malformed = "<R><Modbus_Read/></R><R><Modbus_Write>" + good_row + "</Modbus_Write></R>";
    p.write("Set_Access.xml", malformed);
    // This CSV has all required columns and a valid row, so the import can be refused only because
    // of the document.
    p.home.write("rows.csv",
        "Slave_ID,Type,Address,NPoint,PollTime,MaxError,Position,Bit,Mnemonic\n"
        "1,Coil Status,0,1,100,0,0,0,\n");
    const std::vector<std::vector<std::string>> commands = {
        {"table", "show", "modbus", "--section", "Modbus_Write"},
        {"table", "export", "modbus", "--section", "Modbus_Write"},
        {"table", "import", "modbus", (p.home / "rows.csv").string(), "--section", "Modbus_Read"},
    };
    for (const auto& args : commands) {
        EXPECT_EQ(p.run(args), 1) << args[1];
        EXPECT_EQ(p.out(), "") << args[1];
        EXPECT_NE(p.err().find("Set_Access.xml: line 1, column 22: a second top-level element"), std::string::npos)
            << args[1] << ": " << p.err();
        EXPECT_EQ(p.read("Set_Access.xml"), malformed) << args[1];
    }
}

// A spreadsheet's round trip: export, edit elsewhere, import; texts of every awkward kind.
TEST(TableCli, CsvRoundTripWithAwkwardTexts)
{
    Project p;
    const std::string csv_file = (p.home / "read.csv").string();
    // Names every column in the table's own order. Together with the CRLF line ends and quotes
    // only where export writes them, this lets the export be compared byte for byte with the
    // input.
    const std::string header = "IP_Address,Port,Slave_ID,Type,Address,NPoint,PollTime,MaxError,Position,Bit,Swap,"
                               "Swap_Word,Mnemonic\r\n";
    // The cells hold a comma with doubled quotes, a line break, characters beyond ASCII and outer
    // blanks. The positions lie end to end: 8 coils fill byte 0, two registers bytes 1 to 4, one
    // register bytes 5 and 6, and the last row starts at 7.
    const std::string rows = "10.0.0.1,502,0,Coil Status,0,8,100,0,0,0,N,N,\"comma, and \"\"quotes\"\"\"\r\n"
                             "10.0.0.2,502,1,Holding Register,0,2,100,0,1,0,Y,N,\"two\nlines\"\r\n"
                             "10.0.0.3,502,2,Input Register,0,1,100,0,5,0,N,Y,Größe °C 温度 😀\r\n"
                             "10.0.0.4,502,3,Input Status,0,1,100,0,7,0,N,N,\"  blanks kept  \"\r\n";
    p.home.write("read.csv", header + rows);
    EXPECT_EQ(p.run({"table", "import", "modbus-tcp", csv_file, "--section", "Modbus_Read"}), 0) << p.err();
    EXPECT_EQ(p.err(), "");
    const std::string saved = p.read("MB_TCP_Master.xml");
    // The doubled quotes of the CSV are single ones in the value, and the XML writes each as an
    // entity.
    EXPECT_NE(saved.find(R"(Mnemonic="comma, and &quot;quotes&quot;")"), std::string::npos) << saved;
    EXPECT_NE(saved.find(R"(Mnemonic="  blanks kept  ")"), std::string::npos) << saved;

    // Exported, the same bytes come back: to standard output and to a file.
    EXPECT_EQ(p.run({"table", "export", "modbus-tcp", "--section", "Modbus_Read"}), 0);
    EXPECT_EQ(p.out(), header + rows);
    const std::string out_file = (p.home / "out.csv").string();
    EXPECT_EQ(p.run({"table", "export", "modbus-tcp", "--section", "Modbus_Read", "--csv", out_file}), 0);
    EXPECT_EQ(p.out(), "");
    EXPECT_EQ(p.home.read("out.csv"), header + rows);

    // Imported again unchanged (also through --csv): the document is not written.
    const auto written_at = fs::last_write_time(p.file("MB_TCP_Master.xml"));
    // Gives the clock time to move on, so that a rewrite would get a different time stamp. Equal
    // content alone could not tell a rewrite from no write.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(p.run({"table", "import", "modbus-tcp", "--csv", out_file, "--section", "Modbus_Read"}), 0);
    EXPECT_EQ(fs::last_write_time(p.file("MB_TCP_Master.xml")), written_at);
    EXPECT_EQ(p.read("MB_TCP_Master.xml"), saved);

    // The real program's standard output carries the same bytes.
    const auto real = run_cli(p.home.path(), {"table", "export", "modbus-tcp", "--section", "Modbus_Read"});
    EXPECT_EQ(real.status, 0);
    EXPECT_EQ(real.out, header + rows);
}

// Cells and names from files reach a terminal, or a script reading line by line, only escaped;
// an export into a file keeps the cell as the document holds it.
TEST(TableCli, TextFromFilesIsEscapedOnTheTerminal)
{
    Project p;
    // The literal is split after \x9b because a hex escape takes in all hex digits that follow,
    // and the 31 would become part of it. The bytes c2 9b are U+009B in UTF-8, and ed a0 80 is the
    // surrogate U+D800, which is not valid UTF-8.
    const std::string cell = "a\x1b[2J b\xc2\x9b"
                             "31m c\xed\xa0\x80 d\\e";
    p.write("Set_Access.xml",
        R"(<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID="1" Type="Coil Status" Address="0" )"
        R"(NPoint="8" PollTime="100" MaxError="3" Position="0" Bit="0" )"
        R"(Mnemonic="a&#27;[2J b&#x9b;31m c&#xD800; d\e"/></Modbus_Read></EtherNetIP_to_Modbus>)");
    const std::string header = "Slave_ID,Type,Address,NPoint,PollTime,MaxError,Position,Bit,Swap,Mnemonic\r\n";
    const std::string row = "1,Coil Status,0,8,100,3,0,0,N,";

    EXPECT_EQ(p.run({"table", "show", "modbus", "--section", "Modbus_Read"}), 0);
    // The valid character U+009B is escaped as a code point, the invalid surrogate byte by byte.
    // Show also doubles the backslash before the e.
    EXPECT_EQ(p.out(),
        "Slave_ID\tType\tAddress\tNPoint\tPollTime\tMaxError\tPosition\tBit\tSwap\tMnemonic\n"
        "1\tCoil Status\t0\t8\t100\t3\t0\t0\tN\ta\\x1b[2J b\\u009b31m c\\xed\\xa0\\x80 d\\\\e\n");
    EXPECT_EQ(p.run({"table", "export", "modbus", "--section", "Modbus_Read"}), 0);
    // On standard output export escapes the same characters as show, but leaves the cell's own
    // backslash single.
    EXPECT_EQ(p.out(), header + row + "a\\x1b[2J b\\u009b31m c\\xed\\xa0\\x80 d\\e\r\n");
    const std::string file = (p.home / "out.csv").string();
    EXPECT_EQ(p.run({"table", "export", "modbus", "--section", "Modbus_Read", "--csv", file}), 0);
    EXPECT_EQ(p.home.read("out.csv"), header + row + cell + "\r\n");

    // In messages: a column name of a CSV, a cell of a document in what loading reports.
    p.home.write("in.csv",
        "Slave_ID,Type,Address,NPoint,PollTime,MaxError,Position,Bit,Mnemonic,Col\x1b]0;owned\x07our\n");
    // The header has all the required columns, so the unknown one is the only fault, and its
    // control characters must arrive escaped in the message.
    EXPECT_EQ(p.run({"table", "import", "modbus", (p.home / "in.csv").string(), "--section", "Modbus_Read"}), 1);
    EXPECT_EQ(p.err(), "Line 1: Col\\x1b]0;owned\\x07our is not a column of Modbus_Read.\n");
    p.write("Receive_Frame.xml",
        "<PROFINET_to_Receive_CAN><Receive_Frames>"
        "<row Cob_Id=\"0x181\" Type=\"2.0A (11 bits)\" Dimension=\"&#27;[5m\" TimeOut=\"0\"/>"
        "</Receive_Frames></PROFINET_to_Receive_CAN>");
    // The fault lies in the frame document, from which the byte map takes its Dimension. It is a
    // warning and not a refusal, so the status is 0.
    EXPECT_EQ(p.run({"table", "show", "can-rx-info"}), 0);
    EXPECT_EQ(p.err(),
        "Frame 1 (COB ID 0x181): the Dimension \\x1b[5m is not a number from 0 to 8; it is taken as "
        "8, so all eight bytes are shown.\n");
}

// However many faults a file holds, fifty are told and the rest counted.
TEST(TableCli, ProblemListsStopAfterFifty)
{
    Project p;
    std::string frames = "<PROFINET_to_Receive_CAN><Receive_Frames>", info = "<Receive_Frames_Info>";
    // Ten frames with eight unreadable positions each make 80 faults: 50 are told, and the last
    // line counts the other 30.
    for (int f = 0; f < 10; ++f) {
        frames += "<row Cob_Id=\"0x1" + std::to_string(f)
            + "\" Type=\"2.0A (11 bits)\" Dimension=\"8\" TimeOut=\"0\"/>";
        info += "<row";
        for (int b = 1; b <= 8; ++b)
            info += " B" + std::to_string(b) + "=\"x\"";
        info += "/>";
    }
    p.write("Receive_Frame.xml", frames + "</Receive_Frames></PROFINET_to_Receive_CAN>");
    p.write("Receive_Info.xml", info + "</Receive_Frames_Info>");
    std::string header = "Slave_ID,Type,Address,NPoint,PollTime,MaxError,Position,Bit,Mnemonic";
    // Each of the 100000 extra columns is one fault, and the required columns are all there, so
    // 99950 remain after the first fifty.
    for (int c = 0; c < 100000; ++c)
        header += ",C" + std::to_string(c);
    p.home.write("wide.csv", header + "\n");

    struct Case
    {
        std::vector<std::string> args;
        int status;
        std::string first, last;
    } cases[] = {
        {{"table", "show", "can-rx-info"}, 0,
            "Frame 1 (COB ID 0x10), byte 1: the position x is not a byte position; it is taken as none.",
            "and 30 more"},
        {{"table", "import", "modbus", (p.home / "wide.csv").string(), "--section", "Modbus_Read"}, 1,
            "Line 1: C0 is not a column of Modbus_Read.", "and 99950 more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1]);
        EXPECT_EQ(p.run(c.args), c.status);
        std::vector<std::string> lines;
        std::istringstream err(p.err());
        for (std::string line; std::getline(err, line);)
            lines.push_back(line);
        // Fifty messages and the closing count. ASSERT, because front and back must not be called
        // on an empty vector.
        ASSERT_EQ(lines.size(), 51u);
        EXPECT_EQ(lines.front(), c.first);
        EXPECT_EQ(lines.back(), c.last);
    }
}

TEST(TableCli, RefusedImportsWriteNothing)
{
    Project p;
    // Written once for all the cases: each refusal has to leave it intact for the next. Its own
    // row with Slave_ID 248 does not get in the way, since the import replaces that section.
    p.write("Set_Access.xml", kSetAccess);
    // Swap is left out: it is an optional column, and the import at the end of this test stores it
    // as N.
    const std::string header = "Slave_ID,Type,Address,NPoint,PollTime,MaxError,Position,Bit,Mnemonic\n";
    std::string too_many = header;
    for (int i = 0; i < 513; ++i)
        too_many += "1,Coil Status,0,1,100,0,0,0,\n";
    struct Case
    {
        const char* what;
        std::string csv;
        std::string err;
    } cases[] = {
        {"a failing row, the other table's too",
            header + "1,Coil Status,0,1,100,0,0,0,ok\n0,Coil Status,0,1,100,0,0,0,bad\n",
            "Error row 2!! [Modbus Read] Slave ID must be between 1 and 247\n"},
        {"a column that is no attribute", "Colour," + header, "Line 1: Colour is not a column of Modbus_Read.\n"},
        {"a required column missing", "Slave_ID,Mnemonic\n1,x\n",
            "Line 1: the column Type is missing; every row needs it.\n"
            "Line 1: the column Address is missing; every row needs it.\n"
            "Line 1: the column NPoint is missing; every row needs it.\n"
            "Line 1: the column PollTime is missing; every row needs it.\n"
            "Line 1: the column MaxError is missing; every row needs it.\n"
            "Line 1: the column Position is missing; every row needs it.\n"
            "Line 1: the column Bit is missing; every row needs it.\n"},
        {"more rows than the grid", too_many, "Line 514: more rows than the table holds (512).\n"},
        {"malformed CSV", header + "1,\"Coil Status,0\n", "Line 2: a quoted field is not closed.\n"},
        {"an empty file", "", "The CSV file is empty: its first line must name the columns.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        p.home.write("in.csv", c.csv);
        EXPECT_EQ(p.run({"table", "import", "modbus", (p.home / "in.csv").string(), "--section", "Modbus_Read"}), 1);
        EXPECT_EQ(p.err(), c.err);
        EXPECT_EQ(p.out(), "");
        EXPECT_EQ(p.read("Set_Access.xml"), kSetAccess);
    }
    // A missing file is reported with the path as it was given, and not as an empty CSV.
    EXPECT_EQ(p.run({"table", "import", "modbus", (p.home / "none.csv").string(), "--section", "Modbus_Write"}), 1);
    EXPECT_EQ(p.err(), (p.home / "none.csv").string() + ": no such file\n");

    // A good CSV replaces its section; the other stays as it was.
    p.home.write("in.csv", header + "7,Holding Register,0,1,100,0,0,0,new\n");
    EXPECT_EQ(p.run({"table", "import", "modbus", (p.home / "in.csv").string(), "--section", "Modbus_Read"}), 0)
        << p.err();
    // Both old read rows are gone, so an import replaces rows and does not append them. The write
    // row keeps its values, but the save spells out the defaults it lacked, Swap and Force_F16, so
    // the document's text changes outside the imported section too.
    EXPECT_EQ(p.read("Set_Access.xml"),
        R"(<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID="7" Type="Holding Register" Address="0" NPoint="1" )"
        R"(PollTime="100" MaxError="0" Position="0" Bit="0" Swap="N" Mnemonic="new"/></Modbus_Read><Modbus_Write>)"
        R"(<row Slave_ID="2" Type="Holding Register" Address="10" NPoint="2" PollTime="0" OnChange="Y" MaxError="0" )"
        R"(Position="494" Bit="0" Swap="N" Force_F16="N" Mnemonic="w"/></Modbus_Write></EtherNetIP_to_Modbus>)");
}

} // namespace
} // namespace trelmar

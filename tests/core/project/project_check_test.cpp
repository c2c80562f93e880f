/*
 * Writes project documents into a temporary home, runs check_project over the folder and compares
 * the problems it returns. The documents are made to depend on one another: byte counts in
 * ParGen.xml bound the positions in Set_Access.xml, Receive_Info.xml is matched to
 * Receive_Frame.xml by row count, and PDO.xml feeds the EDS check. The problems come back as one
 * ordered list, so a new problem or a changed order fails the comparison by index. LangTable()
 * supplies the built-in English texts that the messages are compared with.
 */
#include "core/project/project_check.h"

#include "core/lang/lang_table.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace trelmar {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// ProjectProblem. Inside the unnamed namespace below it would not be found, and a failed
// comparison would not print these fields.
void PrintTo(const ProjectProblem& p, std::ostream* os)
{
    *os << p.document << " | " << p.section << " | " << p.row << " | " << p.column << " | " << p.message << " | "
        << p.window << " | " << p.table << " | " << p.column_index;
}

namespace {

using testing::TempHome;

// Three entries give a problem: IP1 of 300 is past 255, SM2 is no number, and NB_Input has a
// letter after its digits. GAT1 of 999 is out of range as well but stays unreported while EN_GAT
// is 0. NB_Output of 100 is valid and is there to bound the write table.
const char* const kParGen = "<Par_Gen><EtherNetIP_IP1>300</EtherNetIP_IP1><EtherNetIP_IP2>168</EtherNetIP_IP2>"
                            "<EtherNetIP_IP3>0</EtherNetIP_IP3><EtherNetIP_IP4>5</EtherNetIP_IP4>"
                            "<EtherNetIP_SM1>255</EtherNetIP_SM1><EtherNetIP_SM2>abc</EtherNetIP_SM2>"
                            "<EtherNetIP_SM3>255</EtherNetIP_SM3><EtherNetIP_SM4>0</EtherNetIP_SM4>"
                            "<EtherNetIP_EN_GAT>0</EtherNetIP_EN_GAT><EtherNetIP_GAT1>999</EtherNetIP_GAT1>"
                            "<EtherNetIP_NB_Input>12x</EtherNetIP_NB_Input>"
                            "<EtherNetIP_NB_Output>100</EtherNetIP_NB_Output></Par_Gen>";

// Row 2 of the read table fails whatever the byte counts; the write table's row only since the
// output bytes shrank to 100.
const char* const kSetAccess =
    R"(<EtherNetIP_to_Modbus><Modbus_Read>)"
    R"(<row Slave_ID="1" Type="Coil Status" Address="0" NPoint="8" PollTime="100" MaxError="3" Position="0" Bit="0" Mnemonic="a"/>)"
    R"(<row Slave_ID="999" Type="Coil Status" Address="0" NPoint="8" PollTime="100" MaxError="3" Position="0" Bit="0" Mnemonic="b"/>)"
    R"(</Modbus_Read><Modbus_Write>)"
    R"(<row Slave_ID="2" Type="Holding Register" Address="10" NPoint="2" PollTime="0" OnChange="Y" MaxError="0" Position="300" Bit="0" Mnemonic="w"/>)"
    R"(</Modbus_Write></EtherNetIP_to_Modbus>)";

// One frame against the two map rows of the next constant, so the counts of the pair differ.
const char* const kOneFrame = R"x(<PROFINET_to_Receive_CAN><Receive_Frames>)x"
                              R"x(<row Cob_Id="0x181" Type="2.0A (11 bits)" Dimension="2" TimeOut="0" Mnemonic="f"/>)x"
                              R"x(</Receive_Frames></PROFINET_to_Receive_CAN>)x";

const char* const kTwoMapRows = R"(<Receive_Frames_Info><row B1="0" B2="1"/><row B1="2"/></Receive_Frames_Info>)";

// A Dimension of 9 is over the limit of 8 and is reported twice: by the table's own check, and by
// the EDS check, which names PDO.xml but files the problem under the EDS document.
const char* const kPdoTooLong =
    R"(<EtherNetIP_to_PDO_CANopen><Receive_PDO><row COB-ID="0x181" Dimension="9"/></Receive_PDO></EtherNetIP_to_PDO_CANopen>)";

// The list of documents does not depend on which files exist: an empty folder still gives all 17,
// ParGen.xml first, each marked as not used.
TEST(ProjectCheck, AnEmptyProjectIsCleanAndEveryDocumentNotUsed)
{
    TempHome home;
    const ProjectCheck check = check_project(home.path(), LangTable());
    EXPECT_TRUE(check.clean());
    ASSERT_EQ(check.documents.size(), 17u);
    EXPECT_EQ(check.documents.front().document, "ParGen.xml");
    EXPECT_EQ(check.documents.front().window, "TFParGen");
    EXPECT_TRUE(std::none_of(check.documents.begin(), check.documents.end(), [](auto& d) { return d.used; }));
}

// Each document's own check, and what lies between documents: byte counts that are no number,
// rows past byte counts that shrank, a byte map out of step with its frames, a document that
// cannot be read and an EDS file its tables cannot describe.
TEST(ProjectCheck, FindsEveryProblemOfEveryDocument)
{
    TempHome home;
    home.write("ParGen.xml", kParGen);
    home.write("Set_Access.xml", kSetAccess);
    home.write("Receive_NMEA.xml", "<not xml");
    home.write("Receive_Frame.xml", kOneFrame);
    home.write("Receive_Info.xml", kTwoMapRows);
    home.write("PDO.xml", kPdoTooLong);
    const ProjectCheck check = check_project(home.path(), LangTable());

    // The message holds the full path of the file, which differs with each temporary home, so this
    // part of the expected text is put together at run time.
    const std::string nmea = (home / "Receive_NMEA.xml").string();
    // The last three fields say where a user finds the cell: window, table within that window and
    // column index. The index is -1 where the problem belongs to a whole document or to a byte
    // count. Positions count from 0, so 100 output bytes allow 0 to 99, and position 300 fails
    // with the added hint about shrunken byte counts.
    const std::vector<ProjectProblem> expected = {
        {"ParGen.xml", "", 0, "EtherNetIP_IP1", "Error EtherNet/IP!! IP Address 1 must be between 0 and 255",
            "TFParGen", 0, 0},
        // The gateway is disabled, so its octets are not checked.
        {"ParGen.xml", "", 0, "EtherNetIP_SM2", "Error EtherNet/IP!! SUBNET Mask 2 must be between 0 and 255",
            "TFParGen", 0, 5},
        {"ParGen.xml", "", 0, "EtherNetIP_NB_Input",
            "EtherNetIP_NB_Input holds \"12x\", which is not a byte count: every table it bounds takes its default byte "
            "count instead.",
            "TFParGen", 0, -1},
        {"Set_Access.xml", "Modbus_Read", 2, "Slave_ID",
            "Error row 2!! [Modbus Read] Slave ID must be between 1 and 247", "modbus", 0, 0},
        {"Set_Access.xml", "Modbus_Write", 1, "Position",
            "Error row 1!! [Modbus Write] Position must be between 0 and 99 \u2013 The row reaches past the 100 bytes "
            "that EtherNetIP_NB_Output gives now: the communication settings may have held more bytes when the table "
            "was written.",
            "modbus", 1, 7},
        {"Receive_NMEA.xml", "", 0, "",
            "The document cannot be read (" + nmea
                + ": line 1, column 9: Error parsing element attribute): nothing was loaded, and the next save will "
                  "replace it.",
            "nmea-rx", 0, -1},
        {"Receive_Info.xml", "", 0, "",
            "Receive_Info.xml holds 2 rows, but Receive_Frame.xml holds 1 frames. The rows belong to the frames by "
            "position: check every frame's bytes before saving. Frames without a row start with no positions, and "
            "rows after the last frame will be dropped at the next save.",
            "can-rx-info", 0, -1},
        {"PDO.xml", "Receive_PDO", 1, "Dimension", "Error row 1!! [Receive PDO] Dimension must be between 1 and 8",
            "pdo", 0, 1},
        {"EtherNetIP_CANopen.eds", "", 0, "",
            "Row 1 of Receive_PDO in PDO.xml: the Dimension 9 is not between 0 and 8 bytes, so the EDS file was not "
            "written.",
            "pdo", 0, -1},
    };
    // Stops the test on a different count, because the loop below indexes check.problems by the
    // size of the expected list.
    ASSERT_EQ(check.problems.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].message);
        EXPECT_EQ(check.problems[i], expected[i]);
    }
    // The name must be one of the listed documents, since the result of the search is dereferenced
    // without a test for the end.
    const auto used = [&](const std::string& name) {
        return std::find_if(check.documents.begin(), check.documents.end(), [&](auto& d) {
            return d.document == name;
        })->used;
    };
    // Used means that the document is there, not that it could be read: the broken
    // Receive_NMEA.xml counts, while Send_Frame.xml was not written and does not.
    EXPECT_TRUE(used("Receive_NMEA.xml"));
    EXPECT_FALSE(used("Send_Frame.xml"));
}

// A ParGen.xml the window cannot take its entries from is one problem; the tables then take
// the default byte counts.
TEST(ProjectCheck, AParGenNotReadWholeIsOneProblem)
{
    // The expected message is a beginning, not the whole text: the first one stops at the bracket
    // because the parser's own wording follows it. The second document is well-formed XML, but a
    // comment stands before its root, and its IP1 of 300 gives no problem of its own because
    // nothing was loaded.
    const std::pair<const char*, std::string> cases[] = {
        {"<Par_Gen>", "The communication settings cannot be read ("},
        {"<!-- by hand --><Par_Gen><EtherNetIP_IP1>300</EtherNetIP_IP1></Par_Gen>",
            "The document does not begin with its root element: nothing was loaded, and the next save will replace "
            "it."},
    };
    for (const auto& [document, message] : cases) {
        SCOPED_TRACE(document);
        TempHome home;
        home.write("ParGen.xml", document);
        home.write("Set_Access.xml", kSetAccess);
        const ProjectCheck check = check_project(home.path(), LangTable());
        // One problem for ParGen.xml and one for the slave ID of 999. A third would mean that the
        // write row at position 300 was measured against something smaller than the default byte
        // count.
        ASSERT_EQ(check.problems.size(), 2u);
        EXPECT_EQ(check.problems[0].document, "ParGen.xml");
        EXPECT_EQ(check.problems[0].message.substr(0, message.size()), message);
        // Under the default 500 output bytes position 300 is in range: only the slave ID fails.
        EXPECT_EQ(check.problems[1].message, "Error row 2!! [Modbus Read] Slave ID must be between 1 and 247");
    }
}

} // namespace
} // namespace trelmar

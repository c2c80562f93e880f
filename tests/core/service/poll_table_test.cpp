/*
 * Checks how the polls of an EtherNetIP_to_Modbus document become rows and then lines of text. A
 * loading test writes the document into a temporary home, has load_poll_table read it, and looks
 * at what comes back: whether the file was there, the error text and the rows. The rows then go to
 * poll_descriptions with a LangTable that supplies the words. Position matters throughout: read
 * polls come first and write polls after them, wherever their sections stand in the document.
 */
#include "core/service/poll_table.h"

#include "core/lang/lang_table.h"
#include "core/service/service_protocol.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace trelmar::service {
namespace {

using testing::TempHome;

TEST(PollTable, DescribesReadPollsThenWritePollsWithEmptyValuesForMissingAttributes)
{
    TempHome home;
    // Write rows stand before read rows in the file: the numbering still begins with the reads.
    home.write("Set_Access.xml",
        "<EtherNetIP_to_Modbus>"
        "<Modbus_Write><row Slave_ID=\"3\" Type=\"Coil Status\" Address=\"100\" NPoint=\"16\" Mnemonic=\"Valves\"/></Modbus_Write>"
        "<Modbus_Read>"
        "<row Slave_ID=\"1\" Type=\"Holding Register\" Address=\"0\" NPoint=\"2\" PollTime=\"100\" Mnemonic=\"T1\"/>"
        "<row Slave_ID=\"2\" Type=\"Coil Status\" NPoint=\"8\"/>"
        "<anything Slave_ID=\"4\" Type=\"Input Register\" Address=\"7\" NPoint=\"1\" Mnemonic=\"x\"/>"
        "</Modbus_Read>"
        "</EtherNetIP_to_Modbus>");
    // The element name of a row does not count: the one called anything is taken as the third read
    // poll because it stands in Modbus_Read.
    const auto table = load_poll_table(home / "Set_Access.xml");
    EXPECT_TRUE(table.exists);
    EXPECT_EQ(table.error, "");
    LangTable lang;
    // An attribute that a row lacks leaves its label with nothing after the equals sign, as
    // Address and Mnemonic do for the second poll. PollTime has no place in the text.
    const std::vector<std::string> expected = {
        "Read; Slave ID = 1; Type = Holding Register; Address = 0; NPoint = 2; Mnemonic = T1; ",
        "Read; Slave ID = 2; Type = Coil Status; Address = ; NPoint = 8; Mnemonic = ; ",
        "Read; Slave ID = 4; Type = Input Register; Address = 7; NPoint = 1; Mnemonic = x; ",
        "Write; Slave ID = 3; Type = Coil Status; Address = 100; NPoint = 16; Mnemonic = Valves; ",
    };
    EXPECT_EQ(poll_descriptions(table.rows, lang), expected);
    EXPECT_EQ(table.rows[1].slave_id, "2");

    // The words come from the language table: read and write polls have texts of their own.
    lang.set(1235, "Lettura");
    // Reads take the slave label from text 1241 and writes from 1246, so two different words show
    // which one a line used. The write row still begins with Write, since 1235 is the word for
    // reads.
    lang.set(1241, "ID");
    lang.set(1246, "Slave");
    EXPECT_EQ(poll_description(table.rows[0], lang).substr(0, 17), "Lettura; ID = 1; ");
    EXPECT_EQ(poll_description(table.rows[3], lang).substr(0, 18), "Write; Slave = 3; ");
}

// A section longer than the editor's table: the rows the editor holds, so that the polls keep
// the numbers the editor's document gives them.
TEST(PollTable, ReadsNoMoreRowsThanTheEditorsTableHolds)
{
    TempHome home;
    std::string reads;
    for (int i = 1; i <= 513; ++i)
        reads += "<row Slave_ID=\"" + std::to_string(i)
            + R"(" Type="Coil Status" Address="0" NPoint="1" Mnemonic=""/>)";
    home.write("Set_Access.xml",
        "<EtherNetIP_to_Modbus><Modbus_Read>" + reads
            + "</Modbus_Read><Modbus_Write>"
              "<row Slave_ID=\"9\" Type=\"Holding Register\" Address=\"1\" NPoint=\"2\" Mnemonic=\"w\"/>"
              "</Modbus_Write></EtherNetIP_to_Modbus>");
    const auto table = load_poll_table(home / "Set_Access.xml");
    EXPECT_EQ(table.error, "");
    // 512 reads and one write: read 513 is dropped, so index 511 holds read 512 and the write
    // follows at index 512. Were the extra read kept, the write would move on by one number.
    ASSERT_EQ(table.rows.size(), 513u);
    EXPECT_EQ(table.rows[511].slave_id, "512");
    EXPECT_FALSE(table.rows[511].write);
    EXPECT_EQ(table.rows[512].slave_id, "9");
    EXPECT_TRUE(table.rows[512].write);
}

TEST(PollTable, ShowsNoMoreThanTheGridsHold)
{
    // With kPolls at 1024, the last 76 of these 1100 rows get no line.
    std::vector<PollRow> rows(1100, PollRow{false, "1", "Coil Status", "0", "1", ""});
    EXPECT_EQ(poll_descriptions(rows, LangTable()).size(), static_cast<size_t>(kPolls));
}

// The exists flag tells an absent file from one that is there but yields no rows, so it stays true
// for a document that cannot be parsed.
TEST(PollTable, DocumentsThatGiveNoRows)
{
    TempHome home;
    const struct
    {
        const char* what;
        const char* content; // nullptr: no file
        bool exists;
        const char* error_part;
    } cases[] = {
        {"no file", nullptr, false, ""},
        {"no sections", "<EtherNetIP_to_Modbus/>", true, ""},
        {"not well-formed", "<EtherNetIP_to_Modbus><Modbus_Read>", true, "line 1"},
        {"a declaration first",
            "<?xml version=\"1.0\"?><EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID=\"1\"/>"
            "</Modbus_Read></EtherNetIP_to_Modbus>",
            true, "root element"},
    };
    for (const auto& c : cases) {
        const auto file = home / (std::string(c.what) + ".xml");
        if (c.content)
            home.write(file.filename().string(), c.content);
        const auto table = load_poll_table(file);
        EXPECT_EQ(table.exists, c.exists) << c.what;
        EXPECT_TRUE(table.rows.empty()) << c.what;
        EXPECT_NE(table.error.find(c.error_part), std::string::npos) << c.what << ": " << table.error;
        // Where an error text is expected it must also carry the file's path.
        if (*c.error_part) {
            EXPECT_NE(table.error.find(file.string()), std::string::npos) << "names the file: " << table.error;
        }
    }
}

} // namespace
} // namespace trelmar::service

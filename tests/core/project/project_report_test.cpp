/*
 * Builds the HTML report from documents in a temporary home, parses it back with pugixml and
 * compares what a reader would see: facts, headings, paragraphs and grids. Reading the parsed text
 * instead of the raw HTML tests the escaping as well, since names with markup characters must come
 * back unchanged. The helpers of Parsed find each part by its heading, so the tests depend on the
 * order of elements within the page. The input carries a fixed time and a replaceable source of
 * sends, which keeps the report the same on each run.
 */
#include "core/project/project_report.h"

#include "core/lang/lang_file.h"
#include "core/lang/lang_table.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>

namespace trelmar {
namespace {

using testing::TempHome;

// 192.168.0.5, 255.255.255.0, gateway 192.168.0.1 disabled, RS232, 115200, no parity, 8 bits:
// the image of this document sums to 3618.
const char* const kParGen =
    "<Par_Gen><EtherNetIP_IP1>192</EtherNetIP_IP1><EtherNetIP_IP2>168</EtherNetIP_IP2>"
    "<EtherNetIP_IP3>0</EtherNetIP_IP3><EtherNetIP_IP4>5</EtherNetIP_IP4>"
    "<EtherNetIP_SM1>255</EtherNetIP_SM1><EtherNetIP_SM2>255</EtherNetIP_SM2>"
    "<EtherNetIP_SM3>255</EtherNetIP_SM3><EtherNetIP_SM4>0</EtherNetIP_SM4>"
    "<EtherNetIP_GAT1>192</EtherNetIP_GAT1><EtherNetIP_GAT2>168</EtherNetIP_GAT2>"
    "<EtherNetIP_GAT3>0</EtherNetIP_GAT3><EtherNetIP_GAT4>1</EtherNetIP_GAT4>"
    "<EtherNetIP_EN_GAT>0</EtherNetIP_EN_GAT><EtherNetIP_PORT>44818</EtherNetIP_PORT>"
    "<EtherNetIP_NB_Input>496</EtherNetIP_NB_Input><EtherNetIP_NB_Output>496</EtherNetIP_NB_Output>"
    "<Serial_SERIAL>0</Serial_SERIAL><Serial_BAUDRATE>7</Serial_BAUDRATE>"
    "<Serial_PARITY>0</Serial_PARITY><Serial_DATABITS>1</Serial_DATABITS></Par_Gen>";

// The first mnemonic holds angle brackets, an ampersand and quotes. It is unescaped when the
// project is read and has to be escaped again in the report, or the page would not parse back to
// the same text.
const char* const kSetAccess =
    R"(<EtherNetIP_to_Modbus><Modbus_Read>)"
    R"(<row Slave_ID="1" Type="Coil Status" Address="0" NPoint="8" PollTime="100" MaxError="3" Position="0" Bit="0" Mnemonic="pump &lt;A&gt; &amp; &quot;B&quot;"/>)"
    R"(<row Slave_ID="7" Type="Holding Register" Address="40001" NPoint="2" PollTime="250" MaxError="3" Position="4" Bit="0" Mnemonic="flow"/>)"
    R"(</Modbus_Read><Modbus_Write/></EtherNetIP_to_Modbus>)";

// The report read back as a browser's parser would see its elements.
struct Parsed
{
    // Owns the tree. The nodes that the helpers return are handles into it, so a Parsed must
    // outlive them.
    pugi::xml_document doc;
    pugi::xml_parse_result result;
    explicit Parsed(const std::string& html)
    {
        // pugixml parses XML, which is stricter than HTML: a tag left unclosed fails the load. The
        // doctype flag keeps the doctype as a node, which the default options would drop.
        result = doc.load_string(html.c_str(), pugi::parse_default | pugi::parse_doctype);
    }

    pugi::xml_node body() const { return doc.child("html").child("body"); }
    // The value beside each name of the fact tables.
    std::map<std::string, std::string> facts() const
    {
        // The rows of all fact tables go into one map. If a name occurs twice the later value
        // replaces the earlier one, and the rows must be direct children of their table to match
        // the path.
        std::map<std::string, std::string> out;
        for (const auto& x : doc.select_nodes("//table[@class='facts']/tr"))
            out[x.node().child("th").text().get()] = x.node().child("td").text().get();
        return out;
    }
    std::vector<std::string> headings() const
    {
        std::vector<std::string> out;
        for (const auto& x : doc.select_nodes("//h2"))
            out.push_back(x.node().text().get());
        return out;
    }
    pugi::xml_node h2(const std::string& heading) const
    {
        // The heading is placed between single quotes in the XPath, so it must not contain one
        // itself. A heading that is not found gives a null node, from which the helpers below read
        // empty text or an empty grid.
        return doc.select_node(("//h2[text()='" + heading + "']").c_str()).node();
    }
    // The text of the nth paragraph (from 1) under heading.
    std::string paragraph(const std::string& heading, int nth = 1) const
    {
        // Steps over siblings by tag name and does not stop at the next heading. An nth larger
        // than the number of paragraphs in the section would return a paragraph from a later
        // section.
        auto p = h2(heading);
        for (int i = 0; i < nth; ++i)
            p = p.next_sibling("p");
        return p.text().get();
    }
    // The header titles and rows of the grid under heading.
    std::vector<std::vector<std::string>> grid(const std::string& heading) const
    {
        std::vector<std::vector<std::string>> out;
        // Takes the next table after the heading, even past another heading, so it should be asked
        // only for sections that do have a grid.
        const auto table = h2(heading).next_sibling("table");
        // The descendant search also finds rows wrapped in a table head or body. The title row
        // comes first in the result, so a grid with two data rows has size 3.
        for (const auto& tr : table.select_nodes(".//tr")) {
            std::vector<std::string> row;
            for (auto cell = tr.node().first_child(); cell; cell = cell.next_sibling())
                row.push_back(cell.text().get());
            out.push_back(row);
        }
        return out;
    }
};

ReportInput input(const TempHome& home)
{
    // The project name has angle brackets to exercise escaping in the title and the facts. The
    // last member, the source of sends, is left empty, which gives the paragraph saying that no
    // send has been recorded.
    return ReportInput{home.path(), "Plant <1>", LocalDateTime{2027, 1, 4, 9, 5, 0}, {}};
}

TEST(ProjectReport, IsAParsableDocumentOfTheSettingsTheImageAndTheUsedTables)
{
    TempHome home;
    home.write("ParGen.xml", kParGen);
    home.write("Set_Access.xml", kSetAccess);
    const Report report = project_report(input(home), LangTable());
    const Parsed p(report.html);
    ASSERT_TRUE(p.result) << p.result.description() << "\n" << report.html;
    EXPECT_EQ(report.title, "PX4821 \u2013 Commissioning report \u2013 Plant <1>");
    EXPECT_EQ(std::string(p.doc.child("html").child("head").child("title").text().get()), report.title);

    const auto facts = p.facts();
    // Several values are composed from more than one key: Serial joins SERIAL 0, BAUDRATE 7,
    // DATABITS 1 and PARITY 0 into RS232 115200 8N1. The gateway has four octets in the document
    // but reads as not used because EN_GAT is 0.
    const std::map<std::string, std::string> expected = {
        {"Project", "Plant <1>"},
        {"Created", "2027-01-04 09:05"},
        {"Program", "Trelmar PX4821 1.203"},
        {"IP ADDRESS", "192.168.0.5"},
        {"SUBNET Mask", "255.255.255.0"},
        {"GATEWAY", "not used"},
        {"Port", "44818"},
        {"Serial", "RS232 115200 8N1"},
        {"Vendor_Name", "Vantrel"},
        {"Model_Name", "GX48253"},
        {"Input", "496"},
        {"Output", "496"},
    };
    for (const auto& [name, value] : expected) {
        // Checked first because at() throws on a missing name, which would end the test without
        // saying which fact was absent.
        ASSERT_EQ(facts.count(name), 1u) << name;
        EXPECT_EQ(facts.at(name), value) << name;
    }
    // The second paragraph under the heading; the first holds the verdict. It names 15 documents,
    // the 17 of a project less ParGen.xml and Set_Access.xml.
    EXPECT_EQ(p.paragraph("Check Project", 2),
        "not used: MB_TCP_Master.xml, Receive_NMEA.xml, Transmit_NMEA.xml, Receive_J1939.xml, Transmit_J1939.xml, "
        "Receive_Frame.xml, Send_Frame.xml, Receive_Info.xml, Send_Info.xml, DMX.xml, SDO_Server.xml, "
        "SDO_Client.xml, PDO.xml, Node_Guard.xml, ReStart.xml");
    // No PDO or SDO server table: no EDS file to name.
    EXPECT_EQ(facts.count("OrderCode"), 0u);

    const auto headings = p.headings();
    EXPECT_EQ(headings,
        (std::vector<std::string>{"Communication settings", "Configuration image", "Set_Access.xml \u2013 Modbus_Read",
            "Set_Access.xml \u2013 Modbus_Write", "Device description files", "Check Project",
            "Last sends to devices"}));
    EXPECT_EQ(p.paragraph("Configuration image"), "2048 bytes, checksum 3618");

    const auto read = p.grid("Set_Access.xml \u2013 Modbus_Read");
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].front(), "N");
    EXPECT_EQ(read[0][1], "Slave ID");
    // The first cell is the row number and the second the slave ID. The tenth, N, has no attribute
    // in the source row and is filled in by the report.
    EXPECT_EQ(read[1],
        (std::vector<std::string>{"1", "1", "Coil Status", "0", "8", "100", "3", "0", "0", "N", "pump <A> & \"B\""}));
    EXPECT_EQ(read[2][1], "7");
    EXPECT_EQ(p.grid("Set_Access.xml \u2013 Modbus_Write").size(), 1u); // its titles only

    EXPECT_EQ(p.paragraph("Check Project"), "No problems: every document of the project passes its check.");
    EXPECT_EQ(p.paragraph("Last sends to devices"), "No send to a device has been recorded for this project.");
}

// Covers the two sections that switch from a paragraph to a grid once there is something to list.
TEST(ProjectReport, ListsTheProblemsAndTheSendsItIsGiven)
{
    TempHome home;
    home.write("Set_Access.xml",
        R"(<X><Modbus_Read><row Slave_ID="0" Type="Coil Status" Address="0" NPoint="8" PollTime="100" MaxError="3" )"
        R"(Position="0" Bit="0" Mnemonic=""/></Modbus_Read></X>)");
    ReportInput in = input(home);
    // Stands in for the record of sends and ignores the folder and language it is handed, so the
    // grid can be compared with fixed cells: the titles first, then one row.
    in.sends = [](const std::filesystem::path&, const LangTable&) {
        return ReportSends{{"When", "Device"}, {{"2027-01-03 17:00", "10.0.0.9"}}};
    };
    const Parsed p(project_report(in, LangTable()).html);
    ASSERT_TRUE(p.result) << p.result.description();
    EXPECT_EQ(p.grid("Check Project"),
        (std::vector<std::vector<std::string>>{{"Document", "Table", "Row", "Column", "Problem"},
            {"Set_Access.xml", "Modbus_Read", "1", "Slave_ID",
                "Error row 1!! [Modbus Read] Slave ID must be between 1 and 247"}}));
    EXPECT_EQ(p.grid("Last sends to devices"),
        (std::vector<std::vector<std::string>>{{"When", "Device"}, {"2027-01-03 17:00", "10.0.0.9"}}));
    // Without ParGen.xml the device gets the image's defaults, and the report says so.
    EXPECT_EQ(p.paragraph("Communication settings"), "ParGen.xml: not used");
    EXPECT_EQ(p.paragraph("Configuration image"), "2048 bytes, checksum 595");
}

TEST(ProjectReport, SpeaksTheChosenLanguageDownToItsPageNumbers)
{
    TempHome home;
    home.write("ParGen.xml", kParGen);
    LangTable italian;
    // Reads the language file from the source tree, so the build must define TRELMAR_SOURCE_DIR. A
    // failed load stops here, before the Italian texts are compared.
    ASSERT_TRUE(Load_Lang_File(italian, std::filesystem::path(TRELMAR_SOURCE_DIR) / "LANGUAGE/Italiano.lng"));
    italian.set_locale("it"); // as a file's LOCALE line names it
    const Report report = project_report(input(home), italian);
    const Parsed p(report.html);
    ASSERT_TRUE(p.result) << p.result.description();
    EXPECT_EQ(report.page_number, "Pagina %1 di %2");
    // The page number text is cut at its placeholders: %1 becomes the page counter and %2 the page
    // total, with the words between them as CSS strings. Nothing follows %2 in the Italian text,
    // which leaves the empty string at the end.
    EXPECT_NE(report.html.find("content: \"Pagina \" counter(page) \" di \" counter(pages) \"\""), std::string::npos)
        << report.html;
    EXPECT_EQ(std::string(p.doc.child("html").attribute("lang").value()), "it");
    EXPECT_EQ(p.headings().front(), "Impostazioni di comunicazione");
    EXPECT_EQ(p.facts().at("GATEWAY"), "non usato");
}

} // namespace
} // namespace trelmar

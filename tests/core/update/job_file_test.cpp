#include "core/app/workspace.h"
#include "core/update/job_file.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <vector>

namespace trelmar {
namespace {

using testing::TempHome;

class JobFileTest : public ::testing::Test
{
protected:
    // The workspace must know its folder before it can create the subfolders, and the project goes
    // in last. ASSERT_EQ stops a test here if the project cannot be made, as the image path
    // depends on it.
    void SetUp() override
    {
        ws.set_exe_dir(home.path());
        ws.create_folders();
        ASSERT_EQ(Create_New_Project(ws, "Plant"), 0);
    }

    // Writes a job and parses it back from disk, so the tests see the saved file and not some
    // state in memory. The node returned belongs to doc: the next call loads doc anew and makes
    // earlier nodes invalid, so finish with one result before asking for another.
    pugi::xml_node written(const JobOptions& options)
    {
        std::string error;
        // The EXPECT checks do not stop the helper. If writing or parsing fails, the caller gets
        // an empty node and its own checks fail too.
        EXPECT_TRUE(Compile_XML_Parameter(ws, options, &error)) << error;
        EXPECT_TRUE(doc.load_string(home.read("Ethernet_Update.xml").c_str()));
        return doc.child("Ethernet_Update");
    }

    TempHome home;
    Workspace ws;
    pugi::xml_document doc;
};

// Pins the exact text: order of elements, indentation, empty elements in their short form and no
// XML declaration. A change in any of these fails here even if the file still parses to the same
// values.
TEST_F(JobFileTest, BothOperationsWithReadBackVerbatim)
{
    // make_preferred turns the separators into the platform's own, the form in which the job has
    // to name its files.
    const std::string firmware = (home / "MASTER" / "Sim4821.sim").make_preferred().string();
    const std::string image = (home / "PROJECTS" / "Plant" / "bin" / "bank.bin").make_preferred().string();
    // Builds the text of one operation. The parameters are what differs between the firmware and
    // the image operation; everything written out in the lambda is the same for both.
    auto operation = [](const std::string& file, const char* start, const char* bank, const char* css,
                         const char* css_address, const char* app_after) {
        return std::string("    <Operation>\n"
                           "      <Ope_Protection_Enabled />\n"
                           "      <Ope_GoToBoot_Before>0</Ope_GoToBoot_Before>\n"
                           "      <Ope_GoToApp_Before>0</Ope_GoToApp_Before>\n"
                           "      <Ope_IP_Address />\n"
                           "      <Ope_Port>2008</Ope_Port>\n"
                           "      <Ope_Port_Sec>2007</Ope_Port_Sec>\n"
                           "      <Ope_Erase_Memory>0</Ope_Erase_Memory>\n"
                           "      <Ope_FileName>")
            + file + "</Ope_FileName>\n      <Ope_Start_Address>" + start
            + "</Ope_Start_Address>\n"
              "      <Ope_Memory_Type>0</Ope_Memory_Type>\n"
              "      <Ope_Bank_Type>"
            + bank
            + "</Ope_Bank_Type>\n"
              "      <Ope_Read_Back>1</Ope_Read_Back>\n"
              "      <Ope_Write_CSS>"
            + css + "</Ope_Write_CSS>\n      <Ope_Address_CSS>" + css_address
            + "</Ope_Address_CSS>\n"
              "      <Ope_Command_CSS>0x0B</Ope_Command_CSS>\n"
              "      <Ope_Write_Internal_Data>0</Ope_Write_Internal_Data>\n"
              "      <Ope_WID_Address>0x78200</Ope_WID_Address>\n"
              "      <Ope_WID_Command>0x0B</Ope_WID_Command>\n"
              "      <Ope_WID_Data />\n"
              "      <Ope_GoToApp_After>"
            + app_after + "</Ope_GoToApp_After>\n    </Operation>\n";
    };
    // Firmware comes before the image. Ope_GoToApp_After is 0 in the first operation and 1 in the
    // second, so the device goes to its application once, after the last write.
    const std::string expected = "<Ethernet_Update>\n"
                                 "  <Version>1000</Version>\n"
                                 "  <Title>Vantrel - PX4821 Ethernet Update</Title>\n"
                                 "  <IP_Address_Dev>192.168.2.205</IP_Address_Dev>\n"
                                 "  <Application_Port>10000</Application_Port>\n"
                                 "  <Boot_Port>2008</Boot_Port>\n"
                                 "  <Boot_Port_Sec>2007</Boot_Port_Sec>\n"
                                 "  <Address_Protection>0x78000</Address_Protection>\n"
                                 "  <Protections>\n"
                                 "    <Protection>0xE3</Protection>\n"
                                 "  </Protections>\n"
                                 "  <Operations>\n"
        + operation(firmware, "0x8000", "1", "1", "0x78100", "0")
        + operation(image, "0x68000", "2", "0", "0x50100", "1") + "  </Operations>\n</Ethernet_Update>\n";

    std::string error;
    // After the four address parts the flags are firmware, its read-back, configuration and its
    // read-back, in that order. All are plain bools, so swapping two of them would still compile.
    ASSERT_TRUE(Compile_XML_Parameter(ws, {{"192", "168", "2", "205"}, true, true, true, true}, &error)) << error;
    EXPECT_EQ(home.read("Ethernet_Update.xml"), expected);
}

TEST_F(JobFileTest, OperationsFollowTheCheckBoxes)
{
    struct Op
    {
        std::string bank_type;
        std::string read_back;
        std::string go_to_app_after;
    };
    struct Case
    {
        bool firmware, read_firmware, config, read_config;
        std::vector<Op> operations;
    };
    const std::vector<Case> cases = {
        {true, true, true, true, {{"1", "1", "0"}, {"2", "1", "1"}}},
        {true, false, true, false, {{"1", "0", "0"}, {"2", "0", "1"}}},
        {true, false, false, true, {{"1", "0", "1"}}},
        {true, true, false, false, {{"1", "1", "1"}}},
        {false, true, true, false, {{"2", "0", "1"}}},
        {false, false, true, true, {{"2", "1", "1"}}},
        {false, true, false, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.firmware << c.read_firmware << c.config << c.read_config);
        const auto root = written({{"10", "0", "0", "7"}, c.firmware, c.read_firmware, c.config, c.read_config});
        std::vector<std::string> names;
        for (auto child : root.children())
            names.push_back(child.name());
        EXPECT_EQ(names,
            (std::vector<std::string>{"Version", "Title", "IP_Address_Dev", "Application_Port", "Boot_Port",
                "Boot_Port_Sec", "Address_Protection", "Protections", "Operations"}));
        std::vector<Op> ops;
        for (auto op : root.child("Operations").children("Operation")) {
            EXPECT_EQ(std::distance(op.begin(), op.end()), 20);
            ops.push_back({op.child_value("Ope_Bank_Type"), op.child_value("Ope_Read_Back"),
                op.child_value("Ope_GoToApp_After")});
        }
        ASSERT_EQ(ops.size(), c.operations.size());
        for (size_t i = 0; i < ops.size(); ++i) {
            EXPECT_EQ(ops[i].bank_type, c.operations[i].bank_type) << i;
            EXPECT_EQ(ops[i].read_back, c.operations[i].read_back) << i;
            EXPECT_EQ(ops[i].go_to_app_after, c.operations[i].go_to_app_after) << i;
        }
    }
}

// The parts are joined with dots and nothing else: no check, no trimming. An empty second box
// gives "10..0.7", so validating the address is up to the caller. The last case also shows that
// "<" and "&" are escaped on writing, as they come back unchanged after parsing.
TEST_F(JobFileTest, AddressTextsGoInAsTyped)
{
    const std::vector<std::pair<std::array<std::string, 4>, std::string>> cases = {
        {{"10", "0", "0", "7"}, "10.0.0.7"},
        {{"010", "0", "0", "7"}, "010.0.0.7"},
        {{"10", "", "0", "7"}, "10..0.7"},
        {{"10", " ", "0", "7"}, "10. .0.7"},
        {{"a<b", "&", "0", "7.1"}, "a<b.&.0.7.1"},
    };
    for (const auto& [boxes, expected] : cases) {
        const auto root = written({boxes, false, false, false, false});
        EXPECT_EQ(std::string(root.child_value("IP_Address_Dev")), expected);
    }
}

// The first job has two operations and the second none, so anything left over from the longer file
// would show up, be it an operation or the firmware's name.
TEST_F(JobFileTest, EachJobReplacesTheLastWhole)
{
    written({{"1", "2", "3", "4"}, true, true, true, true});
    const auto root = written({{"5", "6", "7", "8"}, false, false, false, false});
    EXPECT_FALSE(root.child("Operations").first_child());
    EXPECT_EQ(home.read("Ethernet_Update.xml").find("Sim4821"), std::string::npos);
    EXPECT_EQ(std::string(root.child_value("IP_Address_Dev")), "5.6.7.8");
}

TEST_F(JobFileTest, SaveFailureIsReported)
{
    // A folder that bears the job's file name makes the save fail without touching permissions,
    // which would not stop a test run as root.
    std::filesystem::create_directory(home / "Ethernet_Update.xml");
    std::string error;
    EXPECT_FALSE(Compile_XML_Parameter(ws, {}, &error));
    EXPECT_NE(error.find("Ethernet_Update.xml"), std::string::npos) << error;
}

} // namespace
} // namespace trelmar

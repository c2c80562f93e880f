#include "core/app/workspace.h"
#include "core/update/bank_image.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace trelmar {
namespace {

using testing::TempHome;

using Bytes = std::vector<std::uint8_t>;

// The document as the Set Communication window writes it, with some keys changed or removed.
std::string pargen(const std::map<std::string, std::optional<std::string>>& changes = {},
    const std::string& before = "")
{
    const std::vector<std::pair<std::string, std::string>> keys = {{"EtherNetIP_IP1", "192"}, {"EtherNetIP_IP2", "168"},
        {"EtherNetIP_IP3", "0"}, {"EtherNetIP_IP4", "5"}, {"EtherNetIP_SM1", "255"}, {"EtherNetIP_SM2", "255"},
        {"EtherNetIP_SM3", "255"}, {"EtherNetIP_SM4", "0"}, {"EtherNetIP_GAT1", "192"}, {"EtherNetIP_GAT2", "168"},
        {"EtherNetIP_GAT3", "0"}, {"EtherNetIP_GAT4", "1"}, {"EtherNetIP_EN_GAT", "0"}, {"EtherNetIP_PORT", "44818"},
        {"EtherNetIP_NB_Input", "496"}, {"EtherNetIP_NB_Output", "496"}, {"Serial_SERIAL", "0"},
        {"Serial_BAUDRATE", "7"}, {"Serial_PARITY", "0"}, {"Serial_DATABITS", "1"}};
    std::string xml = before + "<Par_Gen>";
    for (const auto& [key, value] : keys) {
        const auto it = changes.find(key);
        if (it != changes.end() && !it->second)
            continue;
        xml += "<" + key + ">" + (it != changes.end() ? *it->second : value) + "</" + key + ">";
    }
    return xml + "</Par_Gen><!--SW_VERSION = 1.203-->";
}

// Gives each test its own home folder with a new project, which has no ParGen.xml until a test
// writes one.
class BankImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ws.set_exe_dir(home.path());
        ws.create_folders();
        ASSERT_EQ(Create_New_Project(ws, "Plant"), 0);
    }

    // Without a document nothing is written, but nothing is removed either: a ParGen.xml from an
    // earlier call would still be used. Defaults therefore have to be built before the first
    // document, or after deleting it.
    Bank build(const std::optional<std::string>& document)
    {
        if (document)
            home.write("PROJECTS/Plant/ParGen.xml", *document);
        Bank bank;
        std::string error;
        EXPECT_TRUE(bank.Build_Bank(ws.ParGen_File, &error)) << error;
        return bank;
    }

    // Does no range check; offset plus count must stay within the image.
    static Bytes at(const Bank& bank, size_t offset, size_t count)
    {
        return Bytes(bank.Bank_Image.begin() + offset, bank.Bank_Image.begin() + offset + count);
    }

    TempHome home;
    Workspace ws;
};

TEST_F(BankImageTest, WithoutDocumentOnlyTheDefaultsAreSet)
{
    const Bank bank = build(std::nullopt);
    const std::map<size_t, std::uint8_t> expected = {{16, 0x08}, {20, 0x01}, {52, 0x10}, {53, 0x27}, {54, 0x12},
        {55, 0xAF}, {56, 0x12}, {57, 0xAF}, {64, 0x08}, {68, 0x01}, {96, 0x80}, {97, 0x08}, {2044, 0x53}, {2045, 0x02}};
    for (size_t i = 0; i < kBankSize; ++i) {
        const auto it = expected.find(i);
        EXPECT_EQ(bank.Bank_Image[i], it == expected.end() ? 0 : it->second) << "offset " << i;
    }
    EXPECT_EQ(bank.checksum(), 595u);
}

// One document with the byte runs it must produce, each given by its start offset. The checksum is
// compared only where one is set.
struct ImageCase
{
    const char* name;
    std::string document;
    std::vector<std::pair<size_t, Bytes>> expected;
    std::optional<std::uint32_t> checksum;
};

TEST_F(BankImageTest, DocumentValuesLandAtTheirOffsets)
{
    const Bytes no_gateway = {0xFF, 0xFF, 0xFF, 0xFF};
    const Bytes baud_115200 = {0x00, 0xC2, 0x01, 0x00};
    const Bytes baud_9600 = {0x80, 0x25, 0x00, 0x00};
    const Bytes bits_8 = {0x08, 0x00};
    const Bytes fallback_addresses = {0xC0, 0xA8, 0x00, 0x05, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
    const std::vector<ImageCase> cases = {
        {"typical, gateway disabled", pargen(),
            {{40, fallback_addresses}, {12, baud_115200}, {60, baud_115200}, {16, bits_8}, {64, bits_8}, {97, {0x09}},
                {116, {0xF0, 0x01, 0x00, 0x00}}, {120, {0xF0, 0x01, 0x00, 0x00}}, {2044, {0x22, 0x0E, 0x00, 0x00}}},
            3618},
        {"gateway enabled", pargen({{"EtherNetIP_EN_GAT", "1"}}), {{48, {0xC0, 0xA8, 0x00, 0x01}}}, 2959},
        {"gateway text true", pargen({{"EtherNetIP_EN_GAT", "true"}}), {{48, no_gateway}}, std::nullopt},
        {"gateway text 01", pargen({{"EtherNetIP_EN_GAT", "01"}}), {{48, no_gateway}}, std::nullopt},
        {"gateway key missing", pargen({{"EtherNetIP_EN_GAT", std::nullopt}}), {{48, no_gateway}}, std::nullopt},
        {"RS485", pargen({{"Serial_SERIAL", "1"}}), {{97, {0x08}}}, 3617},
        {"serial zero with a blank", pargen({{"Serial_SERIAL", " 0"}}), {{97, {0x08}}}, std::nullopt},
        {"serial two zeros", pargen({{"Serial_SERIAL", "00"}}), {{97, {0x08}}}, std::nullopt},
        {"serial key missing", pargen({{"Serial_SERIAL", std::nullopt}}), {{97, {0x08}}}, std::nullopt},
        {"baud index 0", pargen({{"Serial_BAUDRATE", "0"}}),
            {{12, {0xB0, 0x04, 0x00, 0x00}}, {60, {0xB0, 0x04, 0x00, 0x00}}}, std::nullopt},
        {"baud index 3", pargen({{"Serial_BAUDRATE", "3"}}), {{12, baud_9600}, {60, baud_9600}}, std::nullopt},
        {"baud index 6", pargen({{"Serial_BAUDRATE", "6"}}), {{12, {0x00, 0xE1, 0x00, 0x00}}}, std::nullopt},
        {"baud index 8", pargen({{"Serial_BAUDRATE", "8"}}), {{12, baud_9600}, {60, baud_9600}}, std::nullopt},
        {"baud index -1", pargen({{"Serial_BAUDRATE", "-1"}}), {{12, baud_9600}, {60, baud_9600}}, std::nullopt},
        {"baud not a number", pargen({{"Serial_BAUDRATE", "fast"}}), {{12, baud_115200}, {60, baud_115200}},
            std::nullopt},
        {"baud key missing", pargen({{"Serial_BAUDRATE", std::nullopt}}), {{12, baud_115200}}, std::nullopt},
        {"7 data bits", pargen({{"Serial_DATABITS", "0"}}), {{16, {0x07, 0x00}}, {64, {0x07, 0x00}}}, std::nullopt},
        {"data bits index 2", pargen({{"Serial_DATABITS", "2"}}), {{16, bits_8}, {64, bits_8}}, std::nullopt},
        {"data bits missing", pargen({{"Serial_DATABITS", std::nullopt}}), {{16, bits_8}, {64, bits_8}}, std::nullopt},
        {"even parity", pargen({{"Serial_PARITY", "2"}}), {{18, {0x02, 0x00}}, {66, {0x02, 0x00}}}, std::nullopt},
        {"parity keeps its low 16 bits", pargen({{"Serial_PARITY", "65543"}}), {{18, {0x07, 0x00}}, {66, {0x07, 0x00}}},
            std::nullopt},
        {"octet 300", pargen({{"EtherNetIP_IP1", "300"}}), {{40, {0x2C, 0xA8, 0x00, 0x05}}}, std::nullopt},
        {"octet -1", pargen({{"EtherNetIP_SM4", "-1"}}), {{44, {0xFF, 0xFF, 0xFF, 0xFF}}}, std::nullopt},
        {"octet not a number", pargen({{"EtherNetIP_IP1", "ten"}}), {{40, {0xC0, 0xA8, 0x00, 0x05}}}, std::nullopt},
        {"octet holding an element", pargen({{"EtherNetIP_IP4", "<b>9</b>"}}), {{40, {0xC0, 0xA8, 0x00, 0x05}}},
            std::nullopt},
        {"only IP1", "<Par_Gen><EtherNetIP_IP1>10</EtherNetIP_IP1></Par_Gen>",
            {{40, {0x0A, 0xA8, 0x00, 0x05, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}}, {97, {0x08}},
                {12, baud_115200}},
            std::nullopt},
        {"comment ahead of the root", pargen({{"EtherNetIP_IP1", "10"}}, "<!-- hand edited -->"),
            {{40, fallback_addresses}, {97, {0x08}}, {12, baud_115200}, {18, {0x00, 0x00}}, {16, bits_8}}, 3617},
        {"declaration ahead of the root", pargen({{"EtherNetIP_IP1", "10"}}, "<?xml version=\"1.0\"?>"),
            {{40, fallback_addresses}}, 3617},
        {"ports and sizes are not read", pargen({{"EtherNetIP_PORT", "502"}, {"EtherNetIP_NB_Input", "8"}}),
            {{54, {0x12, 0xAF}}, {56, {0x12, 0xAF}}, {116, {0xF0, 0x01, 0x00, 0x00}}}, 3618},
    };

    const Bank defaults = build(std::nullopt);
    // Bytes fed by the document (and the checksum); every other byte must keep its default.
    std::set<size_t> fed = {97};
    for (auto [from, to] : {std::pair<size_t, size_t>{12, 20}, {40, 52}, {60, 68}, {116, 124}, {2044, 2048}})
        for (size_t i = from; i < to; ++i)
            fed.insert(i);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bank bank = build(c.document);
        for (const auto& [offset, bytes] : c.expected)
            EXPECT_EQ(at(bank, offset, bytes.size()), bytes) << "offset " << offset;
        if (c.checksum) {
            EXPECT_EQ(bank.checksum(), *c.checksum);
        }
        EXPECT_EQ(bank.checksum(), bank_byte_sum(bank.Bank_Image));
        for (size_t i = 0; i < kBankSize; ++i) {
            if (!fed.count(i)) {
                ASSERT_EQ(bank.Bank_Image[i], defaults.Bank_Image[i]) << "offset " << i;
            }
        }
    }
}

TEST_F(BankImageTest, UnusedFieldsAreSerialisedAtTheirOffsets)
{
    Bank bank;
    auto& p = bank.Bank_Param;
    p.Field_8 = 0x04030201;
    p.Field_24[3] = 0xA1A2A3A4;
    p.Field_58 = 0xBEEF;
    p.Field_80[15] = 0x11;
    p.Field_104[1] = 0x2233;
    p.Field_136[29] = 0x55667788;
    p.Field_304[2][3] = 0x99;
    p.Field_324[6] = 0x0A0B0C0D;
    p.Field_488[19] = 0x42;
    p.Field_556[7] = 0xCAFEF00D;
    p.Field_1912[0] = 0x01;
    p.Field_1912[127] = 0x7F;
    p.Field_2040 = 0x10203040;
    bank.Serialize_Bank();
    const std::vector<std::pair<size_t, Bytes>> expected = {{8, {0x01, 0x02, 0x03, 0x04}},
        {36, {0xA4, 0xA3, 0xA2, 0xA1}}, {58, {0xEF, 0xBE}}, {95, {0x11}}, {106, {0x33, 0x22}},
        {252, {0x88, 0x77, 0x66, 0x55}}, {315, {0x99}}, {348, {0x0D, 0x0C, 0x0B, 0x0A}}, {507, {0x42}},
        {584, {0x0D, 0xF0, 0xFE, 0xCA}}, {587, {0xCA, 0x00}}, {1911, {0x00, 0x01}}, {2039, {0x7F}},
        {2040, {0x40, 0x30, 0x20, 0x10}}};
    for (const auto& [offset, bytes] : expected)
        EXPECT_EQ(at(bank, offset, bytes.size()), bytes) << "offset " << offset;
    for (size_t i = 588; i < 1912; ++i)
        ASSERT_EQ(bank.Bank_Image[i], 0) << "offset " << i;
    EXPECT_EQ(bank.checksum(), bank_byte_sum(bank.Bank_Image));
}

TEST_F(BankImageTest, WrittenFileIsTheImageAndRebuildsAreIdentical)
{
    home.write("PROJECTS/Plant/ParGen.xml", pargen({{"EtherNetIP_EN_GAT", "1"}}));
    std::uint32_t checksum = 0;
    std::string error;
    ASSERT_TRUE(compile_bank_file(ws, &error, &checksum)) << error;
    EXPECT_EQ(checksum, 2959u);
    const std::string first = home.read("PROJECTS/Plant/bin/bank.bin");
    ASSERT_EQ(first.size(), 2048u);
    // The gateway's first octet, 192. The cast is needed because char may be signed, and 0xC0
    // would then compare as a negative number.
    EXPECT_EQ(static_cast<std::uint8_t>(first[48]), 0xC0);
    // The checksum argument may be left out. A second run over the same document must give the
    // same bytes, with nothing like a time or counter in them.
    ASSERT_TRUE(compile_bank_file(ws, &error)) << error;
    EXPECT_EQ(home.read("PROJECTS/Plant/bin/bank.bin"), first);
}

// Uses one Bank object twice: values from the first document must not survive into a build that
// finds none.
TEST_F(BankImageTest, ABuildKeepsNothingFromTheOneBefore)
{
    Bank bank;
    home.write("PROJECTS/Plant/ParGen.xml", pargen({{"EtherNetIP_IP1", "10"}, {"Serial_PARITY", "1"}}));
    ASSERT_TRUE(bank.Build_Bank(ws.ParGen_File));
    std::filesystem::remove(ws.ParGen_File);
    ASSERT_TRUE(bank.Build_Bank(ws.ParGen_File));
    // The comparison image comes from a new Bank; the document is already deleted, so this build
    // sees the defaults.
    EXPECT_EQ(bank.Bank_Image, build(std::nullopt).Bank_Image);
    EXPECT_EQ(bank.checksum(), 595u);
}

// The closing tag does not match, so parsing fails before the output file is opened. The previous
// image must stay, and the error has to name the document and the line.
TEST_F(BankImageTest, MalformedDocumentStopsBeforeAnythingIsWritten)
{
    home.write("PROJECTS/Plant/bin/bank.bin", "old image");
    home.write("PROJECTS/Plant/ParGen.xml", "<Par_Gen><EtherNetIP_IP1>10</Par_Gen>");
    std::string error;
    EXPECT_FALSE(compile_bank_file(ws, &error));
    EXPECT_NE(error.find("ParGen.xml"), std::string::npos) << error;
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    EXPECT_EQ(home.read("PROJECTS/Plant/bin/bank.bin"), "old image");
}

// A missing document is no error, so the build itself succeeds from defaults and the failure comes
// from the write alone. The output folder is not created on the way, and the error names the file
// that could not be written.
TEST_F(BankImageTest, FailedWriteIsReported)
{
    std::filesystem::remove_all(home / "PROJECTS/Plant/bin");
    std::string error;
    EXPECT_FALSE(compile_bank_file(ws, &error));
    EXPECT_NE(error.find("bank.bin"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(home / "PROJECTS/Plant/bin"));
}

} // namespace
} // namespace trelmar

// The device's 2048-byte configuration image: its parameter record, the loader from ParGen.xml,
// the serialiser with its byte-sum checksum, and the writer of bin/bank.bin.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace trelmar {

inline constexpr std::size_t kBankSize = 2048;
using BankImageBytes = std::array<std::uint8_t, kBankSize>;

// Every field of the image in layout order; fields the device defines but this product never
// feeds are named after their offset.
struct BankParamRecord
{
    std::uint32_t Field_0;
    std::uint32_t Field_4;
    std::uint32_t Field_8;
    std::uint32_t Serial_Baud_1;
    std::uint16_t Serial_DataBits_1;
    std::uint16_t Serial_Parity_1;
    std::uint32_t Field_20;
    std::array<std::uint32_t, 4> Field_24;
    std::array<std::uint8_t, 4> Dev_IP_Address;
    std::array<std::uint8_t, 4> Dev_Subnet_Mask;
    std::array<std::uint8_t, 4> Dev_Gateway;
    std::uint16_t App_Port;
    std::uint16_t EIP_Port_1;
    std::uint16_t EIP_Port_2;
    std::uint16_t Field_58;
    std::uint32_t Serial_Baud_2;
    std::uint16_t Serial_DataBits_2;
    std::uint16_t Serial_Parity_2;
    std::uint32_t Field_68;
    std::array<std::uint32_t, 2> Field_72;
    std::array<std::uint8_t, 16> Field_80;
    std::uint8_t Field_96;
    std::uint8_t Serial_Line_Code;
    std::array<std::uint8_t, 2> Field_98;
    std::array<std::uint8_t, 4> Field_100;
    std::array<std::uint16_t, 2> Field_104;
    std::array<std::uint32_t, 2> Field_108;
    std::uint32_t EIP_Size_1;
    std::uint32_t EIP_Size_2;
    std::uint32_t Field_124;
    std::array<std::uint8_t, 4> Field_128;
    std::uint32_t Field_132;
    std::array<std::uint32_t, 30> Field_136;
    std::array<std::uint8_t, 4> Field_256;
    std::array<std::uint32_t, 11> Field_260;
    std::array<std::array<std::uint8_t, 4>, 3> Field_304;
    std::array<std::uint16_t, 2> Field_316;
    std::uint32_t Field_320;
    std::array<std::uint32_t, 7> Field_324;
    std::array<std::uint32_t, 22> Field_352;
    std::array<std::uint8_t, 16> Field_440;
    std::array<std::uint8_t, 16> Field_456;
    std::array<std::uint8_t, 16> Field_472;
    std::array<std::uint8_t, 20> Field_488;
    std::array<std::uint8_t, 16> Field_508;
    std::array<std::uint8_t, 16> Field_524;
    std::array<std::uint8_t, 16> Field_540;
    std::array<std::uint32_t, 8> Field_556;
    // 588 to 1911 is zero fill, not a field.
    std::array<std::uint8_t, 128> Field_1912;
    std::uint32_t Field_2040;
};

class Bank
{
public:
    Bank() { Reset_Bank_Param(); }

    void Reset_Bank_Param();
    // Fills the record from pargen_file; a missing file leaves the defaults. False, with the
    // parser's message, when the file exists but cannot be read as XML.
    bool Load_Bank_Param(const std::filesystem::path& pargen_file, std::string* error = nullptr);
    void Serialize_Bank();
    // Reset, load and serialise; false (image untouched) when the document is unreadable.
    bool Build_Bank(const std::filesystem::path& pargen_file, std::string* error = nullptr);
    // Replaces proj_path/bin/bank.bin with the image; false with a message on failure.
    bool Write_Bank_File(const std::filesystem::path& proj_path, std::string* error = nullptr) const;

    BankParamRecord Bank_Param{};
    BankImageBytes Bank_Image{};

    // The checksum stored in the last four bytes.
    std::uint32_t checksum() const;
};

std::filesystem::path bank_file_path(const std::filesystem::path& proj_path);

// The checksum an image stores in its last four bytes, as image build prints it.
std::uint32_t stored_checksum(std::span<const std::uint8_t, kBankSize> image);

// The byte-sum the device checks: bytes 0..2043 added as unsigned values.
std::uint32_t bank_byte_sum(const BankImageBytes& image);

struct Workspace;

// The Update Device step's first half: builds the open project's image and writes it.
// False with a message the user can act on (unreadable ParGen.xml, file not written).
bool compile_bank_file(const Workspace& ws, std::string* error = nullptr, std::uint32_t* checksum = nullptr);

} // namespace trelmar

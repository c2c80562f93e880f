#include "core/update/bank_image.h"

#include "core/app/atomic_file.h"
#include "core/app/workspace.h"
#include "core/comm/pargen_lists.h"
#include "core/comm/pargen_reader.h"

#include <cassert>

namespace trelmar {

namespace {

// Appends little-endian values at a running offset, so the layout reads top to bottom.
class ImageWriter
{
public:
    explicit ImageWriter(BankImageBytes& image)
        : m_image(image)
    {
    }

    // The index is not range-checked: the writes together must not exceed kBankSize.
    void u8(std::uint8_t v) { m_image[m_pos++] = v; }
    // Low byte first: port 44818 is 0xAF12 and is stored as 12 AF.
    void u16(std::uint16_t v)
    {
        u8(static_cast<std::uint8_t>(v));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v)
    {
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    template <std::size_t N> void u8(const std::array<std::uint8_t, N>& a)
    {
        for (auto v : a)
            u8(v);
    }
    template <std::size_t N> void u16(const std::array<std::uint16_t, N>& a)
    {
        for (auto v : a)
            u16(v);
    }
    template <std::size_t N> void u32(const std::array<std::uint32_t, N>& a)
    {
        for (auto v : a)
            u32(v);
    }
    void zeros(std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i)
            u8(0);
    }
    std::size_t pos() const { return m_pos; }

private:
    BankImageBytes& m_image;
    std::size_t m_pos = 0;
};

// Each octet falls back on its own, so a document lacking one key still supplies the other three.
std::array<std::uint8_t, 4> octets(const ParGenReader& doc, const char* const keys[4], const int fallback[4])
{
    std::array<std::uint8_t, 4> out{};
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(doc.integer(keys[i], fallback[i]));
    return out;
}

} // namespace

std::filesystem::path bank_file_path(const std::filesystem::path& proj_path)
{
    return proj_path / "bin" / "bank.bin";
}

void Bank::Reset_Bank_Param()
{
    // Zeroes the whole record first, so that values of an earlier load cannot survive; the lines
    // below set the defaults that are not zero.
    Bank_Param = BankParamRecord{};
    Bank_Param.Serial_DataBits_1 = 8;
    Bank_Param.Field_20 = 1;
    Bank_Param.App_Port = 10000;
    Bank_Param.EIP_Port_1 = 44818;
    Bank_Param.EIP_Port_2 = 44818;
    Bank_Param.Serial_DataBits_2 = 8;
    Bank_Param.Field_68 = 1;
    Bank_Param.Field_96 = 0x80;
    Bank_Param.Serial_Line_Code = 8;
}

bool Bank::Load_Bank_Param(const std::filesystem::path& pargen_file, std::string* error)
{
    const ParGenReader doc(pargen_file);
    if (!doc.usable()) {
        if (error)
            *error = doc.error();
        return false;
    }
    if (!doc.exists())
        return true;

    auto& p = Bank_Param;
    static const char* const ip_keys[4] = {"EtherNetIP_IP1", "EtherNetIP_IP2", "EtherNetIP_IP3", "EtherNetIP_IP4"};
    static const char* const sm_keys[4] = {"EtherNetIP_SM1", "EtherNetIP_SM2", "EtherNetIP_SM3", "EtherNetIP_SM4"};
    static const char* const gat_keys[4] = {"EtherNetIP_GAT1", "EtherNetIP_GAT2", "EtherNetIP_GAT3", "EtherNetIP_GAT4"};
    static const int ip_fallback[4] = {192, 168, 0, 5};
    static const int sm_fallback[4] = {255, 255, 255, 0};
    static const int gat_fallback[4] = {192, 168, 0, 1};
    p.Dev_IP_Address = octets(doc, ip_keys, ip_fallback);
    p.Dev_Subnet_Mask = octets(doc, sm_keys, sm_fallback);
    p.Dev_Gateway = octets(doc, gat_keys, gat_fallback);
    // The device reads an all-ones gateway as "no gateway".
    if (doc.text("EtherNetIP_EN_GAT", "") != "1")
        p.Dev_Gateway = {255, 255, 255, 255};

    p.EIP_Port_1 = 44818;
    p.EIP_Port_2 = 44818;
    p.EIP_Size_1 = 496;
    p.EIP_Size_2 = 496;

    // Only the exact RS232 index selects the RS232 line code.
    p.Serial_Line_Code = doc.text("Serial_SERIAL", "") == "0" ? 9 : 8;

    p.Serial_Baud_1 = baud_from_index(doc.integer("Serial_BAUDRATE", 7));
    p.Serial_Baud_2 = p.Serial_Baud_1;

    p.Serial_Parity_1 = static_cast<std::uint16_t>(doc.integer("Serial_PARITY", 0));
    p.Serial_Parity_2 = p.Serial_Parity_1;

    p.Serial_DataBits_1 = static_cast<std::uint16_t>(doc.integer("Serial_DATABITS", 1)) == 0 ? 7 : 8;
    p.Serial_DataBits_2 = p.Serial_DataBits_1;
    return true;
}

void Bank::Serialize_Bank()
{
    const auto& p = Bank_Param;
    ImageWriter w(Bank_Image);
    w.u32(p.Field_0);
    w.u32(p.Field_4);
    w.u32(p.Field_8);
    w.u32(p.Serial_Baud_1);
    w.u16(p.Serial_DataBits_1);
    w.u16(p.Serial_Parity_1);
    w.u32(p.Field_20);
    w.u32(p.Field_24);
    w.u8(p.Dev_IP_Address);
    w.u8(p.Dev_Subnet_Mask);
    w.u8(p.Dev_Gateway);
    w.u16(p.App_Port);
    w.u16(p.EIP_Port_1);
    w.u16(p.EIP_Port_2);
    w.u16(p.Field_58);
    w.u32(p.Serial_Baud_2);
    w.u16(p.Serial_DataBits_2);
    w.u16(p.Serial_Parity_2);
    w.u32(p.Field_68);
    w.u32(p.Field_72);
    w.u8(p.Field_80);
    w.u8(p.Field_96);
    w.u8(p.Serial_Line_Code);
    w.u8(p.Field_98);
    w.u8(p.Field_100);
    w.u16(p.Field_104);
    w.u32(p.Field_108);
    // Fields named by offset must land there. A wrong width above stops a build with asserts
    // enabled here, before the named sizes at 116 and 120.
    assert(w.pos() == 116);
    w.u32(p.EIP_Size_1);
    w.u32(p.EIP_Size_2);
    w.u32(p.Field_124);
    w.u8(p.Field_128);
    w.u32(p.Field_132);
    w.u32(p.Field_136);
    w.u8(p.Field_256);
    w.u32(p.Field_260);
    // Three groups of four bytes fill 304 to 315, up to Field_316.
    for (const auto& group : p.Field_304)
        w.u8(group);
    w.u16(p.Field_316);
    w.u32(p.Field_320);
    w.u32(p.Field_324);
    w.u32(p.Field_352);
    w.u8(p.Field_440);
    w.u8(p.Field_456);
    w.u8(p.Field_472);
    w.u8(p.Field_488);
    w.u8(p.Field_508);
    w.u8(p.Field_524);
    w.u8(p.Field_540);
    w.u32(p.Field_556);
    assert(w.pos() == 588);
    // Writes 1324 zeros explicitly, since Bank_Image may still hold an earlier image.
    w.zeros(1912 - 588);
    w.u8(p.Field_1912);
    w.u32(p.Field_2040);
    assert(w.pos() == kBankSize - 4);
    // Must come last, as it sums bytes 0 to 2043 from the image itself. The four checksum bytes
    // are left out of the sum, so serialising the same record again gives the same image.
    w.u32(bank_byte_sum(Bank_Image));
}

bool Bank::Build_Bank(const std::filesystem::path& pargen_file, std::string* error)
{
    Reset_Bank_Param();
    // Leaving before Serialize_Bank keeps the previous image, though the record has already been
    // reset.
    if (!Load_Bank_Param(pargen_file, error))
        return false;
    Serialize_Bank();
    return true;
}

bool Bank::Write_Bank_File(const std::filesystem::path& proj_path, std::string* error) const
{
    // The explicit length matters: the image contains zero bytes, which would end a C string.
    const std::string_view data(reinterpret_cast<const char*>(Bank_Image.data()), Bank_Image.size());
    return write_file_atomic(bank_file_path(proj_path), data, error);
}

std::uint32_t stored_checksum(std::span<const std::uint8_t, kBankSize> image)
{
    return static_cast<std::uint32_t>(image[2044]) | static_cast<std::uint32_t>(image[2045]) << 8
        | static_cast<std::uint32_t>(image[2046]) << 16 | static_cast<std::uint32_t>(image[2047]) << 24;
}

std::uint32_t Bank::checksum() const
{
    return stored_checksum(Bank_Image);
}

bool compile_bank_file(const Workspace& ws, std::string* error, std::uint32_t* checksum)
{
    Bank bank;
    // A failed build short-circuits the write, so an existing bank.bin is not replaced by an
    // unbuilt image.
    if (!bank.Build_Bank(ws.ParGen_File, error) || !bank.Write_Bank_File(ws.Proj_Path, error))
        return false;
    if (checksum)
        *checksum = bank.checksum();
    return true;
}

std::uint32_t bank_byte_sum(const BankImageBytes& image)
{
    // The largest possible sum is 2044 × 255 = 521220, so 32 bits cannot overflow.
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < kBankSize - 4; ++i)
        sum += image[i];
    return sum;
}

} // namespace trelmar

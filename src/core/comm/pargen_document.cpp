#include "core/comm/pargen_document.h"

#include "core/app/atomic_file.h"
#include "core/app/product.h"
#include "core/app/text_convert.h"

#include <pugixml.hpp>

#include <sstream>

namespace trelmar {

namespace {

constexpr int kSerialLineFallback = 0;   // RS232
constexpr int kSerialBaudFallback = 7; // 115200
constexpr int kSerialParityFallback = 0;   // NONE
constexpr int kSerialDataBitsFallback = 1; // 8 bits

const std::array<const char*, 4> kIpFallback = {"192", "168", "0", "5"};
const std::array<const char*, 4> kSmFallback = {"255", "255", "255", "0"};
const std::array<const char*, 4> kGatFallback = {"192", "168", "0", "1"};
constexpr const char* kByteCountFallback = "496";

bool octet_ok(const std::string& text)
{
    const int v = decimal_or(text, -1);
    return v >= 0 && v <= 255;
}

// XML 1.0 has no way to write these, escaped or not.
bool xml_can_hold(const std::string& text)
{
    for (unsigned char c : text)
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return false;
    return true;
}

} // namespace

const std::vector<std::string>& serial_line_items()
{
    static const std::vector<std::string> items = {"RS232", "RS485"};
    return items;
}

const std::vector<std::string>& serial_baud_items()
{
    static const std::vector<std::string> items = {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};
    return items;
}

const std::vector<std::string>& serial_parity_items()
{
    static const std::vector<std::string> items = {"NONE", "ODD", "EVEN"};
    return items;
}

const std::vector<std::string>& serial_data_bits_items()
{
    static const std::vector<std::string> items = {"7 Bits", "8 Bits"};
    return items;
}

ParGen pargen_defaults()
{
    ParGen p;
    for (size_t i = 0; i < 4; ++i) {
        p.IP[i] = kIpFallback[i];
        p.SM[i] = kSmFallback[i];
        p.GAT[i] = kGatFallback[i];
    }
    p.EN_GAT = false;
    p.PORT = kEtherNetIPPort;
    p.NB_Input = kByteCountFallback;
    p.NB_Output = kByteCountFallback;
    p.Serial_SERIAL = kSerialLineFallback;
    p.Serial_BAUDRATE = kSerialBaudFallback;
    p.Serial_PARITY = kSerialParityFallback;
    p.Serial_DATABITS = kSerialDataBitsFallback;
    return p;
}

ParGen load_pargen(const ParGenReader& r)
{
    ParGen p;
    for (size_t i = 0; i < 4; ++i) {
        p.IP[i] = r.text(kParGenKeys[i], kIpFallback[i]);
        p.SM[i] = r.text(kParGenKeys[4 + i], kSmFallback[i]);
        p.GAT[i] = r.text(kParGenKeys[8 + i], kGatFallback[i]);
    }
    p.EN_GAT = r.text("EtherNetIP_EN_GAT", "0") == "1";
    // Whatever the document holds: the device only speaks on the standard port.
    p.PORT = kEtherNetIPPort;
    p.NB_Input = r.text("EtherNetIP_NB_Input", kByteCountFallback);
    p.NB_Output = r.text("EtherNetIP_NB_Output", kByteCountFallback);
    p.Serial_SERIAL = r.integer("Serial_SERIAL", kSerialLineFallback);
    p.Serial_BAUDRATE = r.integer("Serial_BAUDRATE", kSerialBaudFallback);
    p.Serial_PARITY = r.integer("Serial_PARITY", kSerialParityFallback);
    p.Serial_DATABITS = r.integer("Serial_DATABITS", kSerialDataBitsFallback);
    return p;
}

std::vector<std::pair<std::string, std::string>> pargen_values(const ParGen& p)
{
    std::vector<std::string> v;
    v.reserve(kParGenKeys.size());
    for (const auto* group : {&p.IP, &p.SM, &p.GAT})
        v.insert(v.end(), group->begin(), group->end());
    v.push_back(p.EN_GAT ? "1" : "0");
    v.push_back(p.PORT);
    v.push_back(p.NB_Input);
    v.push_back(p.NB_Output);
    for (int index : {p.Serial_SERIAL, p.Serial_BAUDRATE, p.Serial_PARITY, p.Serial_DATABITS})
        v.push_back(std::to_string(index));

    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(v.size());
    for (size_t i = 0; i < kParGenKeys.size(); ++i)
        out.emplace_back(kParGenKeys[i], std::move(v[i]));
    return out;
}

std::string pargen_xml(const ParGen& p)
{
    pugi::xml_document doc;
    auto root = doc.append_child("Par_Gen");
    doc.append_child(pugi::node_comment).set_value((std::string("SW_VERSION = ") + product::SW_Version).c_str());
    for (const auto& [key, value] : pargen_values(p))
        root.append_child(key.c_str()).text().set(value.c_str());
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

bool save_pargen(const std::filesystem::path& file, const ParGen& p, std::string* error)
{
    for (const auto& [key, value] : pargen_values(p)) {
        if (!xml_can_hold(value)) {
            if (error)
                *error = file.string() + ": " + key + " holds a control character that XML cannot store";
            return false;
        }
    }
    return write_file_atomic(file, pargen_xml(p), error);
}

int Controllo_Dati(const ParGen& p)
{
    for (int i = 0; i < 4; ++i)
        if (!octet_ok(p.IP[static_cast<size_t>(i)]))
            return 445 + i;
    for (int i = 0; i < 4; ++i)
        if (!octet_ok(p.SM[static_cast<size_t>(i)]))
            return 449 + i;
    if (p.EN_GAT)
        for (int i = 0; i < 4; ++i)
            if (!octet_ok(p.GAT[static_cast<size_t>(i)]))
                return 453 + i;
    if (decimal_or(p.PORT, -1) != 44818)
        return 457;
    return 0;
}

} // namespace trelmar

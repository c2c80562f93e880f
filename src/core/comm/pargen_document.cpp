#include "core/comm/pargen_document.h"

#include "core/app/atomic_file.h"
#include "core/app/product.h"
#include "core/app/text_convert.h"

#include <pugixml.hpp>

#include <sstream>

namespace trelmar {

namespace {

constexpr int Serial_SERIAL_Fallback = 0;   // RS232
constexpr int Serial_BAUDRATE_Fallback = 7; // 115200
constexpr int Serial_PARITY_Fallback = 0;   // NONE
constexpr int Serial_DATABITS_Fallback = 1; // 8 bits

const std::array<const char*, 4> IP_Fallback = {"192", "168", "0", "5"};
const std::array<const char*, 4> SM_Fallback = {"255", "255", "255", "0"};
const std::array<const char*, 4> GAT_Fallback = {"192", "168", "0", "1"};
constexpr const char* NB_Fallback = "496";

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

const std::vector<std::string>& Serial_Serial_Items()
{
    static const std::vector<std::string> items = {"RS232", "RS485"};
    return items;
}

const std::vector<std::string>& Serial_Baud_Items()
{
    static const std::vector<std::string> items = {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};
    return items;
}

const std::vector<std::string>& Serial_Parity_Items()
{
    static const std::vector<std::string> items = {"NONE", "ODD", "EVEN"};
    return items;
}

const std::vector<std::string>& Serial_DataBits_Items()
{
    static const std::vector<std::string> items = {"7 Bits", "8 Bits"};
    return items;
}

ParGen ParGen_Defaults()
{
    ParGen p;
    for (size_t i = 0; i < 4; ++i) {
        p.IP[i] = IP_Fallback[i];
        p.SM[i] = SM_Fallback[i];
        p.GAT[i] = GAT_Fallback[i];
    }
    p.EN_GAT = false;
    p.PORT = EtherNetIP_Port;
    p.NB_Input = NB_Fallback;
    p.NB_Output = NB_Fallback;
    p.Serial_SERIAL = Serial_SERIAL_Fallback;
    p.Serial_BAUDRATE = Serial_BAUDRATE_Fallback;
    p.Serial_PARITY = Serial_PARITY_Fallback;
    p.Serial_DATABITS = Serial_DATABITS_Fallback;
    return p;
}

ParGen Load_ParGen(const ParGenReader& r)
{
    ParGen p;
    for (size_t i = 0; i < 4; ++i) {
        p.IP[i] = r.text(ParGen_Keys[i], IP_Fallback[i]);
        p.SM[i] = r.text(ParGen_Keys[4 + i], SM_Fallback[i]);
        p.GAT[i] = r.text(ParGen_Keys[8 + i], GAT_Fallback[i]);
    }
    p.EN_GAT = r.text("EtherNetIP_EN_GAT", "0") == "1";
    // Whatever the document holds: the device only speaks on the standard port.
    p.PORT = EtherNetIP_Port;
    p.NB_Input = r.text("EtherNetIP_NB_Input", NB_Fallback);
    p.NB_Output = r.text("EtherNetIP_NB_Output", NB_Fallback);
    p.Serial_SERIAL = r.integer("Serial_SERIAL", Serial_SERIAL_Fallback);
    p.Serial_BAUDRATE = r.integer("Serial_BAUDRATE", Serial_BAUDRATE_Fallback);
    p.Serial_PARITY = r.integer("Serial_PARITY", Serial_PARITY_Fallback);
    p.Serial_DATABITS = r.integer("Serial_DATABITS", Serial_DATABITS_Fallback);
    return p;
}

std::vector<std::pair<std::string, std::string>> ParGen_Values(const ParGen& p)
{
    std::vector<std::string> v;
    v.reserve(ParGen_Keys.size());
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
    for (size_t i = 0; i < ParGen_Keys.size(); ++i)
        out.emplace_back(ParGen_Keys[i], std::move(v[i]));
    return out;
}

std::string ParGen_Xml(const ParGen& p)
{
    pugi::xml_document doc;
    auto root = doc.append_child("Par_Gen");
    doc.append_child(pugi::node_comment).set_value((std::string("SW_VERSION = ") + product::SW_Version).c_str());
    for (const auto& [key, value] : ParGen_Values(p))
        root.append_child(key.c_str()).text().set(value.c_str());
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

bool Save_ParGen(const std::filesystem::path& file, const ParGen& p, std::string* error)
{
    for (const auto& [key, value] : ParGen_Values(p)) {
        if (!xml_can_hold(value)) {
            if (error)
                *error = file.string() + ": " + key + " holds a control character that XML cannot store";
            return false;
        }
    }
    return write_file_atomic(file, ParGen_Xml(p), error);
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

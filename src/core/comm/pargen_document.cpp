/*
 * Carries the communication document between disk and an editable ParGen. Reading goes through
 * ParGenReader with a fallback for each key; writing goes through pargen_values, whose flat list
 * in kParGenKeys order feeds both the XML and the check made before a save. Entries stay texts on
 * the way, so judging them is left to Controllo_Dati, which neither save_pargen nor
 * set_pargen_value calls. The guarded save wraps the plain one and takes the byte counts from the
 * file once more before writing.
 */
#include "core/comm/pargen_document.h"

#include "core/app/atomic_file.h"
#include "core/app/ipv4_address.h"
#include "core/app/product.h"
#include "core/app/text_convert.h"
#include "core/comm/pargen_lists.h"
#include "core/lang/lang_builtin.h"
#include "core/lang/lang_table.h"
#include "core/ports/prompt.h"

#include <pugixml.hpp>

#include <sstream>

namespace trelmar {

namespace {

// These four are positions in the lists of pargen_lists.cpp, not rates or bit counts: 7 picks the
// eighth baud item. Reordering a list changes what they mean.
constexpr int kSerialLineFallback = 0;     // RS232
constexpr int kSerialBaudFallback = 7;     // 115200
constexpr int kSerialParityFallback = 0;   // NONE
constexpr int kSerialDataBitsFallback = 1; // 8 bits

const std::array<const char*, 4> kIpFallback = {"192", "168", "0", "5"};
const std::array<const char*, 4> kSmFallback = {"255", "255", "255", "0"};
const std::array<const char*, 4> kGatFallback = {"192", "168", "0", "1"};
constexpr const char* kByteCountFallback = "496";

// Joins the items with their positions for an error message: the data bits list gives "0 7 Bits, 1
// 8 Bits".
std::string list_of(const std::vector<std::string>& items)
{
    std::string s;
    for (size_t i = 0; i < items.size(); ++i)
        s += (i ? ", " : "") + std::to_string(i) + " " + items[i];
    return s;
}

// Empty when taken. On a refusal field keeps its old value, since it is assigned only after the
// range check.
std::string set_index(int& field, std::string_view key, std::string_view value, const std::vector<std::string>& items)
{
    // Text that is not a number becomes -1 and so fails the same test as a position below the
    // list.
    const int index = decimal_or(value, -1);
    if (index < 0 || index >= static_cast<int>(items.size()))
        return std::string(key) + " must be a list index (" + list_of(items) + "), not \"" + std::string(value) + "\"";
    field = index;
    return {};
}

// XML 1.0 has no way to write these, escaped or not.
bool xml_can_hold(const std::string& text)
{
    // Unsigned, because the bytes of a UTF-8 sequence are 0x80 and up: as signed chars they would
    // be negative and be refused as control characters.
    for (unsigned char c : text)
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return false;
    return true;
}

} // namespace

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
        // Keys 0-3 are the address, 4-7 the mask and 8-11 the gateway, so i = 2 reads
        // EtherNetIP_IP3, EtherNetIP_SM3 and EtherNetIP_GAT3.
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

std::optional<ParGen> load_pargen_for_editing(const std::filesystem::path& file, const LangTable& lang, Prompt& prompt)
{
    const ParGenReader reader(file);
    // A missing file counts as usable. Every key then takes its fallback, which gives the same
    // values as pargen_defaults.
    if (reader.usable())
        return load_pargen(reader);
    // A Yes writes nothing here: the damaged file stays as it is until a later save.
    if (prompt.ask(reader.error() + "\n\n" + lang[kTextDamagedParGen]))
        return pargen_defaults();
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> pargen_values(const ParGen& p)
{
    // Texts and keys are paired by position alone, so the pushes must follow kParGenKeys: twelve
    // octets, the switch, the port, two byte counts, four serial positions.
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
    // Runs over the keys, so a key added to kParGenKeys without a push above would read past the
    // end of v.
    for (size_t i = 0; i < kParGenKeys.size(); ++i)
        out.emplace_back(kParGenKeys[i], std::move(v[i]));
    return out;
}

std::string pargen_xml(const ParGen& p)
{
    pugi::xml_document doc;
    // A handle into doc: the version comment is added after it as a sibling, while the loop still
    // puts the children inside the root.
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
        // The first bad value ends the check, and its key goes into the message.
        if (!xml_can_hold(value)) {
            if (error)
                *error = file.string() + ": " + key + " holds a control character that XML cannot store";
            return false;
        }
    }
    return write_file_atomic(file, pargen_xml(p), error);
}

ParGen with_hidden_keys_from(const ParGen& shown, const std::filesystem::path& file)
{
    ParGen p = shown;
    const ParGenReader reader(file);
    // usable() is also true for a missing file. Without exists() the fallback counts of 496 would
    // replace those in shown.
    if (reader.exists() && reader.usable()) {
        const ParGen now = load_pargen(reader);
        p.NB_Input = now.NB_Input;
        p.NB_Output = now.NB_Output;
    }
    return p;
}

GuardedSave save_pargen_unless_changed(const std::filesystem::path& file, const ParGen& shown,
    const LoadedFiles& loaded, Prompt& prompt, const LangTable& lang, std::string* error)
{
    const auto ask = [&] {
        return ask_changed_on_disk(prompt, lang, fill_in(lang[kTextParGenChangedOnDisk], {file.string()}));
    };
    // The hidden keys are fetched inside the save step, so they are the file's values when that
    // step runs, not when the window loaded.
    return save_unless_changed(
        file, loaded, ask, [&](std::string* why) { return save_pargen(file, with_hidden_keys_from(shown, file), why); },
        error);
}

std::string set_pargen_value(ParGen& p, std::string_view key, std::string_view value)
{
    // The first twelve keys are the octets: IP, mask, gateway, four each.
    const std::array<std::array<std::string, 4>*, 3> octets = {&p.IP, &p.SM, &p.GAT};
    // k / 4 picks the group and k % 4 the octet: key 6, EtherNetIP_SM3, goes to SM[2].
    for (size_t k = 0; k < 12; ++k) {
        if (key == kParGenKeys[k]) {
            (*octets[k / 4])[k % 4] = value;
            return {};
        }
    }
    if (key == "EtherNetIP_EN_GAT") {
        if (value != "1" && value != "0")
            return "EtherNetIP_EN_GAT must be 1 (enabled) or 0 (disabled), not \"" + std::string(value) + "\"";
        p.EN_GAT = value == "1";
        return {};
    }
    // Each pair holds a pointer to the member, so the assignment reaches p. A port other than
    // 44818 is taken here, fails in Controllo_Dati, and reads as 44818 again after a reload.
    for (auto [name, field] : {std::pair{"EtherNetIP_PORT", &p.PORT}, std::pair{"EtherNetIP_NB_Input", &p.NB_Input},
             std::pair{"EtherNetIP_NB_Output", &p.NB_Output}}) {
        if (key == name) {
            *field = value;
            return {};
        }
    }
    if (key == "Serial_SERIAL")
        return set_index(p.Serial_SERIAL, key, value, serial_line_items());
    if (key == "Serial_BAUDRATE")
        return set_index(p.Serial_BAUDRATE, key, value, serial_baud_items());
    if (key == "Serial_PARITY")
        return set_index(p.Serial_PARITY, key, value, serial_parity_items());
    if (key == "Serial_DATABITS")
        return set_index(p.Serial_DATABITS, key, value, serial_data_bits_items());
    return "unknown key \"" + std::string(key) + "\" (the keys are those that trelmar-cli comm show prints)";
}

int Controllo_Dati(const ParGen& p)
{
    // The result is the group's first text number plus the octet's position: a bad third mask
    // octet gives 449 + 2 = 451.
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
    // Compared as a number, so text that is not one becomes -1 and gives 457. The byte counts and
    // serial positions are not checked here.
    if (decimal_or(p.PORT, -1) != 44818)
        return 457;
    return 0;
}

} // namespace trelmar

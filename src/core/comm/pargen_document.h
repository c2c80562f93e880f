// The project's communication document as the Set Communication window edits it.
#pragma once

#include "core/app/guarded_save.h"
#include "core/comm/pargen_reader.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trelmar {

class LangTable;
class Prompt;

struct ParGen
{
    // Octet texts as typed: the check reads them as numbers but they are stored unchanged.
    std::array<std::string, 4> IP, SM, GAT;
    bool EN_GAT = false;
    std::string PORT;
    std::string NB_Input, NB_Output;
    // Positions in the fixed lists below. A loaded position outside its list is kept as it is,
    // so that a save without touching the list does not change what the device gets.
    int Serial_SERIAL = 0;
    int Serial_BAUDRATE = 0;
    int Serial_PARITY = 0;
    int Serial_DATABITS = 0;
};

// Element names in document order.
inline constexpr std::array<const char*, 20> kParGenKeys = {"EtherNetIP_IP1", "EtherNetIP_IP2", "EtherNetIP_IP3",
    "EtherNetIP_IP4", "EtherNetIP_SM1", "EtherNetIP_SM2", "EtherNetIP_SM3", "EtherNetIP_SM4", "EtherNetIP_GAT1",
    "EtherNetIP_GAT2", "EtherNetIP_GAT3", "EtherNetIP_GAT4", "EtherNetIP_EN_GAT", "EtherNetIP_PORT",
    "EtherNetIP_NB_Input", "EtherNetIP_NB_Output", "Serial_SERIAL", "Serial_BAUDRATE", "Serial_PARITY",
    "Serial_DATABITS"};

inline constexpr const char* kEtherNetIPPort = "44818";

// What the window shows for a project never saved.
ParGen pargen_defaults();

// The window's reading: every key with its own fallback; the port is always 44818 whatever the
// document holds; the gateway is enabled only by the exact text "1".
ParGen load_pargen(const ParGenReader& reader);

// Loads file for editing. A damaged file is never written over unasked: prompt asks once, with
// the parser's message, whether to start from the defaults instead (text 550); nullopt when
// the answer is No. A missing file gives the defaults without a word.
std::optional<ParGen> load_pargen_for_editing(const std::filesystem::path& file, const LangTable& lang, Prompt& prompt);

// The 20 key/value texts in document order, exactly as they are written.
std::vector<std::pair<std::string, std::string>> pargen_values(const ParGen& p);

// The whole document: root Par_Gen with its 20 children, then the version comment; no
// declaration, no whitespace.
std::string pargen_xml(const ParGen& p);

// Replaces file whole. Refuses, writing nothing, a value that XML cannot hold (a control
// character), since the file could then never be read again.
bool save_pargen(const std::filesystem::path& file, const ParGen& p, std::string* error = nullptr);

// What the window's OK writes: its entries, with the keys it does not show (the byte counts) as
// file holds them now; the entries' own when file is missing or cannot be read.
ParGen with_hidden_keys_from(const ParGen& shown, const std::filesystem::path& file);

// OK's save of the Set Communication window: under the document's lock, when file is as the
// window loaded it, its entries with the hidden keys from the file; otherwise asks (text 554)
// whether to overwrite, to reload or to go back.
GuardedSave save_pargen_unless_changed(const std::filesystem::path& file, const ParGen& shown,
    const LoadedFiles& loaded, Prompt& prompt, const LangTable& lang, std::string* error = nullptr);

// One key set the way trelmar-cli comm set takes it: octets, port and byte counts as texts
// (Controllo_Dati judges them), the gateway switch as "1" or "0", a serial key as a position in
// its list, as the window offers nothing else. Empty when taken, else what is wrong.
std::string set_pargen_value(ParGen& p, std::string_view key, std::string_view value);

// The window's check, first failure only: 0 when every entry passes, else the language text
// to show (445-448 IP, 449-452 mask, 453-456 gateway when enabled, 457 port).
int Controllo_Dati(const ParGen& p);

} // namespace trelmar

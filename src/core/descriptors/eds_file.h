// The Electronic Data Sheet of the family's EtherNet/IP to CANopen converter: its fixed
// objects, one set of objects per PDO of the project's PDO table and one manufacturer object
// per index of its SDO server table.
#pragma once

#include "core/lang/text_message.h"
#include "core/ports/wall_clock.h"
#include "core/tables/check_failure.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace trelmar {

class LangTable;

struct PDO_Entry
{
    std::uint32_t COB_ID = 0;   // the whole 32-bit field, flag bits included
    std::int32_t Dimension = 8; // mapped bytes, one 8-bit mapping entry each
};

// Build_EDS_File's save dialog: its filter and the extension a name typed without one takes.
inline constexpr const char* kEdsFilter = "Electronic Data Sheet (*.eds)|*.eds";
inline constexpr const char* kEdsExtension = "eds";

// The converter has this many receive and this many transmit PDOs.
inline constexpr int kEdsPdoMax = 30;

struct PdoLists
{
    std::vector<PDO_Entry> receive;  // at most kEdsPdoMax
    std::vector<PDO_Entry> transmit; // at most kEdsPdoMax
};

struct SDO_Sub_Type
{
    std::uint8_t Sub = 0;
    std::uint8_t Quantity = 0; // bytes: 1, 2 or 4 in a valid table
    bool Readonly = false;     // from the read list
    std::string Mnemonic;      // always empty here
};

struct SDO_Index
{
    std::uint16_t Index = 0;
    std::vector<SDO_Sub_Type> Sub_Indexs;
};

// What reading the two documents gives: either a refusal, and nothing may be written, or the
// lists, with notes of what they leave out.
struct EdsSource
{
    PdoLists pdos;
    std::vector<SDO_Index> SDO_Index_List; // first-seen order
    std::optional<TextMessage> refusal;
    std::optional<TextMessage> refusal_detail; // why the SDO table's loading was refused
    std::optional<CheckFailure> refused_row;   // the SDO table's first row its check refuses
    std::vector<TextMessage> notes;
};

// Receive_PDO, then Transmit_PDO, each row a PDO; a missing file or list is no PDO, a document
// that cannot be read or does not begin with its root is refused. A COB-ID that is not an
// integer from 0 to 0xFFFFFFFF counts as 0, a Dimension that is not one as 8; a Dimension
// outside 0 to 8 is refused, rows past the 30th are left out with a note.
void Load_PDO_List(const std::filesystem::path& file, EdsSource& source);

// SDO_Read rows (read only), then SDO_Write rows, by index in first-seen order, the
// sub-entries as they come (a repeated sub-index is not merged). An Index, SubIndex or NByte
// that is missing or not an integer is refused, and so is what the SDO server editor's load or
// check refuses (bounds from the ParGen.xml beside file).
void Load_SDO_Server_List(const std::filesystem::path& file, EdsSource& source);

// Position of index in the list, -1 when absent.
int Find_SDO_Index(const std::vector<SDO_Index>& list, std::uint16_t index);

// Each index's sub-entries by sub-index, stably; the indexes keep their order.
void Sort_SDO_Sub_Indexs(std::vector<SDO_Index>& list);

// 07-03-2024 and 01:07PM: a 12-hour clock, 12 standing for the hour after midnight and noon.
std::string eds_date(const LocalDateTime& t);
std::string eds_time(const LocalDateTime& t);

// The whole file: CR LF line ends, each section followed by an empty line and one more at the end.
std::string eds_text(const PdoLists& pdos, const std::vector<SDO_Index>& sdo, const LocalDateTime& now);

struct EdsRun
{
    bool written = false;
    std::optional<TextMessage> refusal; // a document cannot be described; nothing written
    std::optional<TextMessage> refusal_detail;
    std::optional<CheckFailure> refused_row;
    std::string write_error;        // the disk's refusal; the old file is untouched
    std::vector<TextMessage> notes; // written, but these were left out
};

// Reads both documents (each only if it exists), then replaces path whole in one rename.
EdsRun Write_EDS_File(const std::filesystem::path& path, const std::filesystem::path& pdo_file,
    const std::filesystem::path& sdo_server_file, const WallClock& clock);

// The refusal as both front ends show it, with the load issue or the refused row's own text.
std::string eds_refusal_text(const LangTable& lang, const EdsRun& run);

} // namespace trelmar

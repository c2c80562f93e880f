// TF_Rec_Info and TF_Sen_Info as documents: for each frame of the frame tables, where each of
// its eight data bytes goes in (receive) or comes from (send) the EtherNet/IP data.
#pragma once

#include "core/tables/check_failure.h"
#include "core/tables/document_desc.h"

#include <optional>
#include <string_view>
#include <vector>

namespace trelmar::can_info {

// The position that means none, as the documents store it.
inline constexpr int kNone = 65535;
inline constexpr int kBytes = 8;

// Columns of both maps: the frame's Cob_Id and Dimension (Derived, from the frame document),
// then B1 .. B8.
inline constexpr int kCobIdColumn = 0;
inline constexpr int kDimensionColumn = 1;
inline constexpr int kFirstByteColumn = 2;

// The frame's Dimension, -1 when the text is not a number from 0 to 8.
int frame_dimension(std::string_view text);

// A position cell: kNone for empty, "none" in any letter case or 65535; a number from 0 to
// 65534; nullopt for any other text.
std::optional<int> position_value(std::string_view text);

// The texts of one map window that its checks and load issues use.
struct MapTexts
{
    int byte_error = 0;    // "Error Byte 1!! Value have to be between 0 to ", for bytes 1 .. 8 in turn
    int or_none = 0;       // " or none"
    int duplicate = -1;    // "Error!! The Byte " and its four followers; -1: no uniqueness check
    int bad_dimension = 0; // load issue: frame, Cob-ID, text
    int bad_position = 0;  // load issue: frame, Cob-ID, byte, text
    // A paste refused: the block past the map; a cell that is no position; one on a byte not in use.
    int paste_outside = 0, paste_not_position = 0, paste_not_in_use = 0;
};

// The rows walked in frame order, each frame's bytes 1 .. Dimension: a position must be below
// the bound (and below kNone), and with texts.duplicate no two frame bytes may share one.
// Each failing frame's first failure is reported.
void walk_map(const RuleTable& table, int bound, const MapTexts& texts, const ReportFailure& report);

} // namespace trelmar::can_info

namespace trelmar::rec_info {

// Root Receive_Frames_Info, comment "SW_VERSION = 1.100", one row per frame of
// Receive_Frame.xml; positions below Eth_NumByte_IN (496 when missing), each used once.
const DocumentDesc& document();
const can_info::MapTexts& Texts();

void check_walk(const std::vector<RuleTable>& tables, const std::vector<int>& bounds, const ReportFailure& report);

} // namespace trelmar::rec_info

namespace trelmar::sen_info {

// Root Send_Frames_Info, comment "SW_VERSION = 1.100", one row per frame of Send_Frame.xml;
// positions below Eth_NumByte_OUT (500 when missing), which several bytes may share.
const DocumentDesc& document();
const can_info::MapTexts& Texts();

void check_walk(const std::vector<RuleTable>& tables, const std::vector<int>& bounds, const ReportFailure& report);

} // namespace trelmar::sen_info

// TFCAN_Rec_Frames and TFCAN_Send_Frame: the CAN frames the gateway receives and sends.
#pragma once

#include "core/tables/check_failure.h"
#include "core/tables/document_desc.h"

#include <optional>
#include <vector>

namespace trelmar {

// The Type list, shared by both tables.
const std::vector<std::string>& can_type_items();

} // namespace trelmar

namespace trelmar::can_rec_frames {

// Root PROFINET_to_Receive_CAN, comment "SW_VERSION = 1.100", section Receive_Frames of 500
// rows: Cob_Id, Type, Dimension, TimeOut, Mnemonic; a missing attribute is an empty cell.
const DocumentDesc& document();

void check_walk(const std::vector<RuleTable>& tables, const std::vector<int>& bounds, const ReportFailure& report);

std::optional<CheckFailure> controllo_dati(const std::vector<RuleTable>& tables);

} // namespace trelmar::can_rec_frames

namespace trelmar::can_send_frame {

// Root PROFINET_to_Send_CAN, comment "SW_VERSION = 1.100", section Send_Frames of 500 rows:
// Cob_Id, Type, Dimension, Send_Type, Timer_Send, Mnemonic.
const DocumentDesc& document();

void check_walk(const std::vector<RuleTable>& tables, const std::vector<int>& bounds, const ReportFailure& report);

std::optional<CheckFailure> controllo_dati(const std::vector<RuleTable>& tables);

} // namespace trelmar::can_send_frame

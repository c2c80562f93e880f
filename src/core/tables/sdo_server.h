// TFSet_SDO_Server_Access: the objects the CANopen converter offers as SDO server, read and
// written by a master, each mapped onto bytes of the EtherNet/IP data.
#pragma once

#include "core/tables/check_failure.h"
#include "core/tables/document_desc.h"

#include <optional>
#include <vector>

namespace trelmar::sdo_server {

inline constexpr int Read = 0;
inline constexpr int Write = 1;

// Root EtherNetIP_to_SDO_CANopen, sections SDO_Read and SDO_Write of 500 rows each. Crosswise
// bounds: what the master reads leaves towards EtherNet/IP, so the read table's addresses lie
// below EtherNetIP_NB_Output, the write table's below EtherNetIP_NB_Input, 500 each when missing.
const DocumentDesc& document();

void check_walk(const std::vector<RuleTable>& tables, const std::vector<int>& bounds, const ReportFailure& report);

} // namespace trelmar::sdo_server

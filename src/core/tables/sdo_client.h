// TFSet_SDO_Client_Access: the objects the CANopen converter reads from and writes to other
// devices as SDO client, each mapped onto bytes of the EtherNet/IP data.
#pragma once

#include "core/tables/check_failure.h"
#include "core/tables/document_desc.h"

#include <optional>
#include <vector>

namespace trelmar::sdo_client {

inline constexpr int Read = 0;
inline constexpr int Write = 1;

// Root EtherNetIP_to_SDO_CANopen (as the server's: nothing in a document tells the two apart),
// sections SDO_Read and SDO_Write of 256 rows each. The read table's addresses lie below
// EtherNetIP_NB_Input, the write table's below EtherNetIP_NB_Output, 500 each when missing.
const DocumentDesc& document();

void check_walk(const std::vector<RuleTable>& tables, const std::vector<int>& bounds, const ReportFailure& report);

} // namespace trelmar::sdo_client

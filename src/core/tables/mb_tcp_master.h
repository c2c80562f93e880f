// TFModbus_TCP_Master_Set_Access: the Modbus TCP master's read and write polling tables.
#pragma once

#include "core/tables/check_failure.h"
#include "core/tables/document_desc.h"

#include <optional>
#include <vector>

namespace trelmar::mb_tcp_master {

inline constexpr int Read = 0;
inline constexpr int Write = 1;

// Root EtherNetIP_to_Modbus_TCP_Master, sections Modbus_Read and Modbus_Write of 512 rows each.
// Crosswise bounds: the read table's positions below EtherNetIP_NB_Output, the write table's
// below EtherNetIP_NB_Input, 500 each when missing.
const DocumentDesc& document();

void check_walk(const std::vector<RuleTable>& tables, const std::vector<int>& bounds, const ReportFailure& report);

} // namespace trelmar::mb_tcp_master

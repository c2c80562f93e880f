// TFSetAccess: the Modbus master's read and write polling tables on its serial line.
#pragma once

#include "core/tables/check_failure.h"
#include "core/tables/document_desc.h"

#include <optional>
#include <vector>

namespace trelmar::set_access {

inline constexpr int Read = 0;
inline constexpr int Write = 1;

// Root EtherNetIP_to_Modbus, sections Modbus_Read and Modbus_Write of 512 rows each. The read
// table's positions lie in the input data (EtherNetIP_NB_Input), the write table's in the
// output data (EtherNetIP_NB_Output), 500 each when missing.
const DocumentDesc& document();

void check_walk(const std::vector<RuleTable>& tables, const std::vector<int>& bounds, const ReportFailure& report);

} // namespace trelmar::set_access

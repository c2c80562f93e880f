// TFNodeGuard: the CANopen nodes the gateway guards, with guard time and life time factor.
#pragma once

#include "core/tables/check_failure.h"
#include "core/tables/document_desc.h"

#include <optional>
#include <vector>

namespace trelmar::node_guard {

// Root Node_Guarding holding up to 32 rows directly, the comment "SW_VERSION = 1.303" after
// it; no byte bound.
const DocumentDesc& document();

void check_walk(const std::vector<RuleTable>& tables, const std::vector<int>& bounds, const ReportFailure& report);

} // namespace trelmar::node_guard

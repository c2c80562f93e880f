// TFReStart_Devices: for each CANopen node ID 1 to 127, whether the gateway restarts it.
#pragma once

#include "core/tables/check_failure.h"
#include "core/tables/document_desc.h"

#include <vector>

namespace trelmar::restart {

// Root Enable_ReStart_CANopen holding always 127 rows directly, row k for node ID k (the ID
// itself is not stored), the comment "SW_VERSION = 1.303" after it. A cleared or missing row
// reads "N".
const DocumentDesc& document();

// The window has no data check: whatever the check boxes hold is saved.
void check_walk(const std::vector<RuleTable>& tables, const std::vector<int>& bounds, const ReportFailure& report);

// Btn_SelectAll (select) and Btn_ClearAll: every node's Enable ReStart "Y", or every one "N".
void Select_Clear_All(RuleTable& table, bool select);

} // namespace trelmar::restart

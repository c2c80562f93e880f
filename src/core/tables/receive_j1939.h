// TFReceiveJ1939: the J1939 messages the gateway takes from the bus, and which of their bytes.
#pragma once

#include "core/tables/check_failure.h"
#include "core/tables/document_desc.h"

#include <optional>
#include <vector>

namespace trelmar::receive_j1939 {

// Root Receive_J1939 holding up to 62 rows directly; the table ends at the first empty PGN
// (the second column). Budget: Eth_NumByte_IN, 496 when missing. The header hints are the
// columns' hints.
const DocumentDesc& document();

void check_walk(const std::vector<RuleTable>& tables, const std::vector<int>& bounds, const ReportFailure& report);

} // namespace trelmar::receive_j1939

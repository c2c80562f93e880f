// TFTransmitJ1939: the J1939 messages the gateway sends, with priority, length and the events
// that send them.
#pragma once

#include "core/tables/check_failure.h"
#include "core/tables/document_desc.h"

#include <optional>
#include <vector>

namespace trelmar::transmit_j1939 {

// Root Receive_J1939, the receive table's name, which devices and existing projects expect;
// up to 62 rows directly under it; the table ends at the first empty PGN (the third column).
// A row without Num Byte, or with it empty, loads as 8. Budget: Eth_NumByte_OUT, 496 when
// missing. The header hints are the columns' hints.
const DocumentDesc& document();

void check_walk(const std::vector<RuleTable>& tables, const std::vector<int>& bounds, const ReportFailure& report);

} // namespace trelmar::transmit_j1939

// TFReceiveNMEA: the NMEA 2000 messages the gateway takes from the bus, and which of their
// bytes.
#pragma once

#include "core/tables/check_failure.h"
#include "core/tables/document_desc.h"

#include <optional>
#include <vector>

namespace trelmar::receive_nmea {

// Root Receive_NMEA_2000 holding up to 62 rows directly; the table ends at the first empty
// PGN. Budget: EtherNetIP_NB_Input, 500 when missing.
const DocumentDesc& document();

void check_walk(const std::vector<RuleTable>& tables, const std::vector<int>& bounds, const ReportFailure& report);

} // namespace trelmar::receive_nmea

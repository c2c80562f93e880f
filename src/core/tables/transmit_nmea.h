// TFTransmitNMEA: the NMEA 2000 messages the gateway sends, with priority, length and when.
#pragma once

#include "core/tables/check_failure.h"
#include "core/tables/document_desc.h"

#include <optional>
#include <vector>

namespace trelmar::transmit_nmea {

// Root Transmit_NMEA_2000 holding up to 62 rows directly; the table ends at the first empty
// PGN (the second column). Budget: EtherNetIP_NB_Output, 500 when missing.
const DocumentDesc& document();

void check_walk(const std::vector<RuleTable>& tables, const std::vector<int>& bounds, const ReportFailure& report);

} // namespace trelmar::transmit_nmea

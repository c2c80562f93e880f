// TFSet_PDO_Access: the CANopen converter's receive and transmit PDOs, each byte mapped onto
// the EtherNet/IP data.
#pragma once

#include "core/tables/check_failure.h"
#include "core/tables/document_desc.h"

#include <optional>
#include <vector>

namespace trelmar::pdo {

inline constexpr int Receive = 0;
inline constexpr int Transmit = 1;

// Root EtherNetIP_to_SDO_CANopen (as the SDO documents'), sections Receive_PDO and
// Transmit_PDO of 30 rows each, the row's place being the PDO's number. Receive addresses lie
// below EtherNetIP_NB_Input, transmit addresses below EtherNetIP_NB_Output, 500 each when missing.
const DocumentDesc& document();

void check_walk(const std::vector<RuleTable>& tables, const std::vector<int>& bounds, const ReportFailure& report);

} // namespace trelmar::pdo

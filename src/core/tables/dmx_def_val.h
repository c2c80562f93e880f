// TFDMXDefVal: the default value and a description of each of the 512 channels of a DMX universe.
#pragma once

#include "core/tables/check_failure.h"
#include "core/tables/document_desc.h"

#include <optional>
#include <vector>

namespace trelmar::dmx_def_val {

inline constexpr int kChannels = 512;

// Root DMX_Default_Values, comment "SW_VERSION = 1.101", its child elements the channels in
// order, written as Row elements with Default_Value ("0" when missing) and Mnemonic; all 512
// rows are always in use and saved.
const DocumentDesc& document();

void check_walk(const std::vector<RuleTable>& tables, const std::vector<int>& bounds, const ReportFailure& report);

} // namespace trelmar::dmx_def_val

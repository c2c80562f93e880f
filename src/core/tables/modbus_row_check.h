// The row check the two Modbus master editors share: the serial one and the TCP one differ
// only in their columns, limits and texts.
#pragma once

#include "core/tables/check_failure.h"
#include "core/tables/column_desc.h"
#include "core/tables/rule_table.h"

#include <optional>
#include <string>
#include <vector>

namespace trelmar {

// Cell tints that group the fields of a row.
namespace modbus_tint {
inline constexpr Rgb Slave{0xE0, 0xFA, 0xFE}; // slave and register
inline constexpr Rgb Timing{0xA8, 0xFF, 0xA8};
inline constexpr Rgb Place{0xFC, 0xD6, 0xF4}; // position and start bit
inline constexpr Rgb Swap{0xFF, 0xFF, 0xA8};
inline constexpr Rgb Force{0xD5, 0xD5, 0xFF};
} // namespace modbus_tint

// The Start Bit list.
const std::vector<std::string>& modbus_bit_items();

struct ModbusRowRules
{
    // Columns; ip and port are -1 in the serial tables.
    int ip = -1, port = -1, slave = 0, type = 0, address = 0, npoint = 0, poll = 0, max_error = 0, position = 0,
        bit = 0;
    int slave_min = 0, slave_max = 0, poll_min = 0;
    int npoint_register_max = 0, npoint_bit_max = 0;
    int bit_types = 0; // the Type list's first items address bits, the others registers
    // Texts, in the order the checks run.
    int prefix = 0, m_ip = -1, m_port = -1, m_slave = 0, m_type = 0, m_address = 0, m_npoint = 0, m_poll = 0,
        m_max_error = 0, m_position = 0, m_bit = 0, m_bytes = 0;
};

// The columns of rules, found by their attributes (IP_Address and Port only where present).
void find_modbus_columns(const TableDesc& desc, ModbusRowRules& rules);

// The first failing check of row (from 0) of table number t whose positions lie below bound.
std::optional<CheckFailure> check_modbus_row(const RuleTable& table, int t, int row, const ModbusRowRules& rules,
    int bound);

// Every table in turn, each with its rules and bound, each up to its first empty key.
void walk_modbus_tables(const std::vector<RuleTable>& tables, const std::vector<int>& bounds,
    const std::vector<ModbusRowRules>& rules, const ReportFailure& report);

} // namespace trelmar

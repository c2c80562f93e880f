/*
 * Checks one row of a Modbus polling table against a set of limits, columns and message numbers,
 * and walks whole tables with that check. An editor fills a ModbusRowRules, taking its column
 * indexes from find_modbus_columns, and passes one per table to walk_modbus_tables. The walk calls
 * check_modbus_row for the used rows and passes failures on to the report.
 */
#include "core/tables/modbus_row_check.h"

#include "core/app/ipv4_address.h"
#include "core/app/text_convert.h"

namespace trelmar {

namespace {

constexpr int kMaxTime = 100000000;

bool in(int v, int lo, int hi)
{
    return v >= lo && v <= hi;
}

} // namespace

const std::vector<std::string>& modbus_bit_items()
{
    static const std::vector<std::string> items = {"0", "1", "2", "3", "4", "5", "6", "7"};
    return items;
}

// check_modbus_row skips a negative ip or port but uses the other indexes as they are, so desc
// must have those columns.
void find_modbus_columns(const TableDesc& desc, ModbusRowRules& r)
{
    r.ip = desc.column_of("IP_Address");
    r.port = desc.column_of("Port");
    r.slave = desc.column_of("Slave_ID");
    r.type = desc.column_of("Type");
    r.address = desc.column_of("Address");
    r.npoint = desc.column_of("NPoint");
    r.poll = desc.column_of("PollTime");
    r.max_error = desc.column_of("MaxError");
    r.position = desc.column_of("Position");
    r.bit = desc.column_of("Bit");
}

// The first failure returns, so the order decides which message a row with several errors shows.
// Type comes before NPoint and the byte check because it decides between bit and register limits.
std::optional<CheckFailure> check_modbus_row(const RuleTable& table, int t, int row, const ModbusRowRules& rules,
    int bound)
{
    const auto fail = [&](int column, int message, std::optional<long long> shown = std::nullopt) {
        return CheckFailure{t, row + 1, rules.prefix, message, shown, {}, column};
    };
    // A cell that is no number becomes -1, which any range starting at 0 or above rejects.
    const auto number = [&](int column) { return decimal_or(table.cell(row, column), -1); };

    if (rules.ip >= 0 && Check_IP_Address(table.cell(row, rules.ip)))
        return fail(rules.ip, rules.m_ip);
    if (rules.port >= 0 && !in(number(rules.port), 0, 65535))
        return fail(rules.port, rules.m_port);
    if (!in(number(rules.slave), rules.slave_min, rules.slave_max))
        return fail(rules.slave, rules.m_slave);

    // The message names the list's items, so only they pass.
    const int item = list_item_index(table.desc().columns[static_cast<size_t>(rules.type)],
        table.cell(row, rules.type));
    if (item < 0)
        return fail(rules.type, rules.m_type);
    const bool bits = item < rules.bit_types;

    if (!in(number(rules.address), 0, 65535))
        return fail(rules.address, rules.m_address);
    const int npoint = number(rules.npoint);
    const int npoint_max = bits ? rules.npoint_bit_max : rules.npoint_register_max;
    if (!in(npoint, 1, npoint_max))
        return fail(rules.npoint, rules.m_npoint, npoint_max);
    if (!in(number(rules.poll), rules.poll_min, kMaxTime))
        return fail(rules.poll, rules.m_poll);
    if (!in(number(rules.max_error), 0, kMaxTime))
        return fail(rules.max_error, rules.m_max_error);
    const int position = number(rules.position);
    // Shows the highest position allowed: 499 for a bound of 500.
    if (position < 0 || position >= bound)
        return fail(rules.position, rules.m_position, static_cast<long long>(bound) - 1);

    // The list offers 0 to 7 and the message says so; a start bit outside would shift the
    // data into the next byte unseen.
    const int start_bit = number(rules.bit);
    // Register rows do not use the start bit, so their Bit cell is not checked.
    if (bits && !in(start_bit, 0, 7))
        return fail(rules.bit, rules.m_bit);
    // Wide arithmetic: the bound comes from a document and may be near the int limit.
    const long long last = bits ? position + (static_cast<long long>(npoint) + start_bit - 1) / 8
                                : position + 2LL * npoint - 1;
    // last is the final byte the row fills. 12 bits from position 10, start bit 5, reach byte 10 +
    // (12 + 5 - 1) / 8 = 12; 3 registers from 10 reach byte 15. With a bound of 500, one register
    // at 498 just fits and two do not.
    if (last >= bound)
        return fail(rules.position, rules.m_bytes);
    return std::nullopt;
}

void walk_modbus_tables(const std::vector<RuleTable>& tables, const std::vector<int>& bounds,
    const std::vector<ModbusRowRules>& rules, const ReportFailure& report)
{
    for (size_t t = 0; t < rules.size(); ++t) {
        // at() throws when there are fewer tables or bounds than rules; tables beyond the rules
        // are not visited.
        const auto& table = tables.at(t);
        const int bound = bounds.at(t);
        const auto row_check = [&](int row) {
            return check_modbus_row(table, static_cast<int>(t), row, rules[t], bound);
        };
        // A false result ends the whole walk, so the tables after this one are not checked.
        if (!walk_used_rows(table, row_check, report))
            return;
    }
}

} // namespace trelmar

// The row check of the editors whose checked cells are all numbers within limits, in the
// family's decimal-or-hex form: the CANopen SDO, PDO and node guarding tables.
#pragma once

#include "core/tables/check_failure.h"
#include "core/tables/rule_table.h"

#include <optional>
#include <string_view>
#include <vector>

namespace trelmar {

struct RangeRule
{
    int column = -1;
    int lo = 0, hi = 0;       // inclusive
    std::vector<int> only;    // when not empty: these values pass, and no other
    bool below_bound = false; // 0 .. the table's bound - 1; the message is followed by bound - 1
    int byte = 0;             // an address of byte k (from 1): looked at only when the row uses k bytes
    int message = 0;
};

// The rules of one column, found by its attribute (a name the table lacks stops the program:
// it is a fault of the description, found by any test that runs the check).
RangeRule in_range(const TableDesc& desc, std::string_view attribute, int lo, int hi, int message);
RangeRule one_of(const TableDesc& desc, std::string_view attribute, std::vector<int> values, int message);
RangeRule address_of_byte(const TableDesc& desc, std::string_view attribute, int byte, int message);

struct RangeRowRules
{
    int prefix = 0;               // "Error row "
    int size_column = -1;         // how many bytes the row holds, so how many address cells it uses
    std::vector<RangeRule> rules; // in the order they run; the size is checked before the addresses
};

// The first failing rule of row (from 0) of table number t; cells that are not such a number
// count as -1.
std::optional<CheckFailure> check_range_row(const RuleTable& table, int t, int row, const RangeRowRules& rules,
    int bound);

// Every table in turn with its rules and bound, each up to its first empty key.
void walk_range_tables(const std::vector<RuleTable>& tables, const std::vector<int>& bounds,
    const std::vector<RangeRowRules>& rules, const ReportFailure& report);

} // namespace trelmar

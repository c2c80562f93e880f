/*
 * Checks rows of numeric cells against lists of rules that are built beforehand, one list per
 * table. The builders turn attribute names into column indexes, check_range_row runs a row's rules
 * in list order and returns the first failure, and walk_range_tables pairs table, bound and rules
 * by position and passes the row check to walk_used_rows.
 */
#include "core/tables/range_row_check.h"

#include "core/app/text_convert.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace trelmar {

namespace {

// A -1 let through would make cell() give empty text for that column, so rows would fail on their
// data instead of the wrong name being reported.
int column_or_stop(const TableDesc& desc, std::string_view attribute)
{
    const int c = desc.column_of(attribute);
    if (c < 0)
        throw std::logic_error("no column " + std::string(attribute));
    return c;
}

} // namespace

RangeRule in_range(const TableDesc& desc, std::string_view attribute, int lo, int hi, int message)
{
    RangeRule r;
    r.column = column_or_stop(desc, attribute);
    r.lo = lo, r.hi = hi, r.message = message;
    return r;
}

RangeRule one_of(const TableDesc& desc, std::string_view attribute, std::vector<int> values, int message)
{
    RangeRule r;
    r.column = column_or_stop(desc, attribute);
    r.only = std::move(values);
    r.message = message;
    return r;
}

RangeRule address_of_byte(const TableDesc& desc, std::string_view attribute, int byte, int message)
{
    RangeRule r;
    r.column = column_or_stop(desc, attribute);
    r.below_bound = true;
    r.byte = byte;
    r.message = message;
    return r;
}

std::optional<CheckFailure> check_range_row(const RuleTable& table, int t, int row, const RangeRowRules& rules,
    int bound)
{
    const auto number = [&](int column) { return decimal_or_hex_or(table.cell(row, column), -1); };
    // Read when first needed: the size rule has run by then, so it is one the row may hold.
    std::optional<int> size;
    for (const auto& rule : rules.rules) {
        // With a size of 2 the rules for bytes 1 and 2 run, and those for 3 and 4 are skipped
        // whatever their cells hold. Without a size column the size is 0, which skips every rule
        // that has a byte.
        if (rule.byte > 0) {
            if (!size)
                size = rules.size_column >= 0 ? number(rules.size_column) : 0;
            if (rule.byte > *size)
                continue;
        }
        const int v = number(rule.column);
        bool ok = false;
        if (rule.below_bound)
            ok = v >= 0 && v < bound;
        else if (!rule.only.empty())
            ok = std::find(rule.only.begin(), rule.only.end(), v) != rule.only.end();
        else
            ok = v >= rule.lo && v <= rule.hi;
        if (!ok) {
            // A bound of 500 accepts 0 to 499, and the message shows 499.
            std::optional<long long> shown;
            if (rule.below_bound)
                shown = static_cast<long long>(bound) - 1;
            return CheckFailure{t, row + 1, rules.prefix, rule.message, shown, {}, rule.column};
        }
    }
    return std::nullopt;
}

void walk_range_tables(const std::vector<RuleTable>& tables, const std::vector<int>& bounds,
    const std::vector<RangeRowRules>& rules, const ReportFailure& report)
{
    for (size_t t = 0; t < rules.size(); ++t) {
        const auto& table = tables.at(t);
        const int bound = bounds.at(t);
        const auto row_check = [&](int row) {
            return check_range_row(table, static_cast<int>(t), row, rules[t], bound);
        };
        // A false here ends the whole check, so the tables after this one are not looked at.
        if (!walk_used_rows(table, row_check, report))
            return;
    }
}

} // namespace trelmar

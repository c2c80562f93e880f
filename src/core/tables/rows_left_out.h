// Rows a save would leave out: a table ends at its first row without a key, so rows holding
// entries from there on are not written. OK asks before they are lost.
#pragma once

#include "core/lang/text_message.h"
#include "core/tables/rule_table.h"

#include <optional>
#include <vector>

namespace trelmar {

struct RowsLeftOut
{
    int table = 0;
    int end = 0;   // the first row without a key, from 1 as the grid numbers it
    int first = 0; // the first and last row from there on that hold entries, from 1
    int last = 0;
    friend bool operator==(const RowsLeftOut&, const RowsLeftOut&) = default;
};

// The first table, in document order, with such rows; nullopt when a save keeps every entry.
std::optional<RowsLeftOut> rows_left_out(const std::vector<RuleTable>& tables);

// The question OK asks: the row without a key, its key's attribute, the rows left out.
TextMessage rows_left_out_question(const RuleTable& table, const RowsLeftOut& rows);

} // namespace trelmar

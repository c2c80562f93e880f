// Which rows of a table a find line leaves in view.
#pragma once

#include "core/tables/rule_table.h"

#include <string>
#include <string_view>
#include <vector>

namespace trelmar {

struct RowFilter
{
    std::string text;       // found in any cell's text, letters of either case alike; empty: any row
    bool used_only = false; // only the rows the table is checked and saved with
    bool active() const { return !text.empty() || used_only; }
};

// A check box's "Y" or "N" is not text a user looks for, so its cells are not searched.
bool row_matches(const RuleTable& table, int row, const RowFilter& filter);

// Whether one of cells holds text, letters of either case alike; an empty text is in any row.
bool cells_match(const std::vector<std::string_view>& cells, std::string_view text);

} // namespace trelmar

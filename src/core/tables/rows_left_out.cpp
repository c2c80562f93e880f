/*
 * Finds entries below the row where a table ends and builds the question about them.
 */
#include "core/tables/rows_left_out.h"

#include "core/lang/lang_builtin.h"

#include <string>

namespace trelmar {

std::optional<RowsLeftOut> rows_left_out(const std::vector<RuleTable>& tables)
{
    for (size_t t = 0; t < tables.size(); ++t) {
        const RuleTable& table = tables[t];
        const int end = table.used_rows();
        int first = -1, last = -1;
        // A table without a key has used_rows equal to rows, so this loop does not run and the
        // table is never returned. rows_left_out_question relies on that, as a key_column of -1
        // would make its at() throw.
        for (int r = end; r < table.rows(); ++r) {
            if (!table.row_holds_entries(r))
                continue;
            if (first < 0)
                first = r;
            last = r;
        }
        // With row 4 the first without a key and entries in rows 6 and 9, the result is end 4,
        // first 6, last 9.
        if (first >= 0)
            return RowsLeftOut{static_cast<int>(t), end + 1, first + 1, last + 1};
    }
    return std::nullopt;
}

TextMessage rows_left_out_question(const RuleTable& table, const RowsLeftOut& rows)
{
    const auto& key = table.desc().columns.at(static_cast<size_t>(table.desc().key_column));
    return {kTextRowsLeftOut,
        {std::to_string(rows.end), key.attribute, std::to_string(rows.first), std::to_string(rows.last)}};
}

} // namespace trelmar

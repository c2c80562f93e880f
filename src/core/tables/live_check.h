// The check of an editor's tables run again after every change, kept so that the grid can show
// each failing cell and move between them while the user edits; OK still shows the first.
#pragma once

#include "core/tables/check_failure.h"
#include "core/tables/table_kind.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace trelmar {

class LiveCheck
{
public:
    // Runs kind's whole check over the tables (rows count from 0 here, as in RuleTable).
    void recheck(const TableKind& kind, const std::vector<RuleTable>& tables, const std::vector<int>& bounds);
    void clear();

    // In the check's order: the first is what OK shows.
    const std::vector<CheckFailure>& failures() const { return m_failures; }
    std::size_t count() const { return m_failures.size(); }
    // The core column failure i is about (its table's key when the check names no cell).
    int column(std::size_t i) const { return m_columns.at(i); }

    // Row's failure in table t, nullptr when the row passes.
    const CheckFailure* row_failure(int t, int row) const;
    // The failure about this very cell, nullptr when the cell is not the one found wrong.
    const CheckFailure* cell_failure(int t, int row, int column) const;

    // The failure after (forward) or before the row of table t, in the check's order and going
    // round at the end; none when nothing fails.
    std::optional<std::size_t> next(int t, int row, bool forward) const;

private:
    int index_at(int t, int row) const;

    std::vector<CheckFailure> m_failures;
    std::vector<int> m_columns;
    std::vector<std::vector<int>> m_by_row; // per table and row: the failure's index, -1 none
};

} // namespace trelmar

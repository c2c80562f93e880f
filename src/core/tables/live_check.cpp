/*
 * Holds the result of the latest data check so that it can be asked by row or cell. recheck stores
 * the failures, with m_columns running parallel to them and m_by_row giving each row the index of
 * its failure, or -1. The pointers handed out lead into m_failures, so they last only until the
 * next recheck or clear.
 */
#include "core/tables/live_check.h"

#include "core/tables/table_session.h"

namespace trelmar {

void LiveCheck::recheck(const TableKind& kind, const std::vector<RuleTable>& tables, const std::vector<int>& bounds)
{
    m_failures = table_failures(kind, tables, bounds);
    m_columns.clear();
    m_columns.reserve(m_failures.size());
    m_by_row.resize(tables.size());
    // assign overwrites each entry, so no index from an earlier check survives.
    for (size_t t = 0; t < tables.size(); ++t)
        m_by_row[t].assign(static_cast<size_t>(tables[t].rows()), -1);
    for (size_t i = 0; i < m_failures.size(); ++i) {
        const CheckFailure& f = m_failures[i];
        m_columns.push_back(failure_column(f, tables));
        const auto t = static_cast<size_t>(f.table);
        // Row 0 would wrap to a huge index here; the f.row >= 1 test below keeps it out.
        const auto row = static_cast<size_t>(f.row - 1);
        // A row keeps the first failure said of it, the one OK would show.
        if (t < m_by_row.size() && f.row >= 1 && row < m_by_row[t].size() && m_by_row[t][row] < 0)
            m_by_row[t][row] = static_cast<int>(i);
    }
}

void LiveCheck::clear()
{
    m_failures.clear();
    m_columns.clear();
    m_by_row.clear();
}

int LiveCheck::index_at(int t, int row) const
{
    // Negative values are tested before the casts, which would turn them into large indexes.
    if (t < 0 || static_cast<size_t>(t) >= m_by_row.size())
        return -1;
    const auto& rows = m_by_row[static_cast<size_t>(t)];
    return row >= 0 && static_cast<size_t>(row) < rows.size() ? rows[static_cast<size_t>(row)] : -1;
}

const CheckFailure* LiveCheck::row_failure(int t, int row) const
{
    const int i = index_at(t, row);
    return i >= 0 ? &m_failures[static_cast<size_t>(i)] : nullptr;
}

const CheckFailure* LiveCheck::cell_failure(int t, int row, int column) const
{
    const int i = index_at(t, row);
    return i >= 0 && m_columns[static_cast<size_t>(i)] == column ? &m_failures[static_cast<size_t>(i)] : nullptr;
}

std::optional<std::size_t> LiveCheck::next(int t, int row, bool forward) const
{
    if (m_failures.empty())
        return std::nullopt;
    // Orders by table first, then by row within the same table.
    const auto before = [](int ta, int ra, int tb, int rb) { return ta < tb || (ta == tb && ra < rb); };
    const int here = row + 1; // failures number rows from 1
    std::optional<std::size_t> found;
    // Scans all failures for the nearest, so their order does not matter. The comparison is
    // strict: with failures in rows 3, 7 and 12 of one table and the cursor at row index 6 (here
    // is 7), forward finds 12 and back finds 3.
    for (size_t i = 0; i < m_failures.size(); ++i) {
        const CheckFailure& f = m_failures[i];
        if (forward && before(t, here, f.table, f.row)) {
            if (!found || before(f.table, f.row, m_failures[*found].table, m_failures[*found].row))
                found = i;
        } else if (!forward && before(f.table, f.row, t, here)) {
            if (!found || before(m_failures[*found].table, m_failures[*found].row, f.table, f.row))
                found = i;
        }
    }
    if (found)
        return found;
    // Round the end: the first failure going forward, the last going back.
    std::size_t end = 0;
    // From row 12 in that example, forward comes round to 3. A single failure in the current row
    // leads back to itself.
    for (size_t i = 1; i < m_failures.size(); ++i) {
        const CheckFailure& f = m_failures[i];
        const CheckFailure& e = m_failures[end];
        if (forward ? before(f.table, f.row, e.table, e.row) : before(e.table, e.row, f.table, f.row))
            end = i;
    }
    return end;
}

} // namespace trelmar

/*
 * Keeps undo and redo in one deque of steps, split by m_done: the steps before it are applied,
 * those from it on can be redone. apply compares the rows before and after a change, stores those
 * that differ, drops the undone steps and trims the oldest. undo and redo move m_done by one and
 * let put write the stored cells back.
 */
#include "core/tables/edit_history.h"

#include <algorithm>

namespace trelmar {

namespace {

// Cell (r, c) lands at (r - first) * columns + c, the layout that apply and put count on.
std::vector<std::string> rows_of(const RuleTable& table, int first, int last)
{
    std::vector<std::string> cells;
    cells.reserve(static_cast<std::size_t>((last - first + 1) * table.columns()));
    for (int r = first; r <= last; ++r)
        for (int c = 0; c < table.columns(); ++c)
            cells.push_back(table.cell(r, c));
    return cells;
}

} // namespace

std::optional<EditSpan> EditHistory::apply(RuleTable& table, int t, const std::function<void(RuleTable&)>& change,
    int first_row, int last_row)
{
    const int columns = table.columns();
    first_row = std::clamp(first_row, 0, std::max(table.rows() - 1, 0));
    last_row = last_row < 0 ? table.rows() - 1 : std::min(last_row, table.rows() - 1);
    // With no rows to compare, the change still runs but leaves no step.
    if (table.rows() == 0 || last_row < first_row) {
        change(table);
        return std::nullopt;
    }
    std::vector<std::string> before = rows_of(table, first_row, last_row);
    change(table);

    // Only the rows that differ are kept: a cell edit stays one row, however wide the range.
    const auto row_differs = [&](int r) {
        for (int c = 0; c < columns; ++c)
            if (before[static_cast<std::size_t>((r - first_row) * columns + c)] != table.cell(r, c))
                return true;
        return false;
    };
    int first = first_row;
    while (first <= last_row && !row_differs(first))
        ++first;
    if (first > last_row)
        return std::nullopt;
    int last = last_row;
    // Needs no lower bound: row first is known to differ and stops it.
    while (!row_differs(last))
        --last;

    Step step;
    step.columns = columns;
    // With first_row 10, 3 columns and rows 12 to 13 changed, this takes cells 6 up to but not
    // including 12. They are moved out, so before must not be read after this.
    step.before.assign(std::make_move_iterator(before.begin() + (first - first_row) * columns),
        std::make_move_iterator(before.begin() + (last - first_row + 1) * columns));
    step.after = rows_of(table, first, last);
    int column = 0;
    while (column < columns && step.before[static_cast<std::size_t>(column)] == table.cell(first, column))
        ++column;
    step.span = {t, first, last, column};

    // Reached only when some cell changed, so an edit without effect keeps the steps that can be
    // redone.
    while (m_steps.size() > m_done) {
        m_cells -= m_steps.back().before.size() * 2;
        m_steps.pop_back();
    }
    // Counted twice, for before and after, which are equally long. Every removal must subtract the
    // same amount.
    m_cells += step.before.size() * 2;
    m_steps.push_back(std::move(step));
    m_done = m_steps.size();
    trim();
    return m_steps.back().span;
}

void EditHistory::trim()
{
    // The newest step stays, however large: an undo of the last thing done always works.
    while (m_steps.size() > 1 && (m_steps.size() > kMaxSteps || m_cells > kMaxCells)) {
        m_cells -= m_steps.front().before.size() * 2;
        m_steps.pop_front();
        // apply sets m_done to the number of steps just before trimming, so it stays at least 1
        // here.
        --m_done;
    }
}

std::optional<EditSpan> EditHistory::put(std::vector<RuleTable>& tables, const Step& step, bool forward)
{
    const auto t = static_cast<std::size_t>(step.span.table);
    if (t >= tables.size() || tables[t].columns() != step.columns)
        return std::nullopt;
    RuleTable& table = tables[t];
    const auto& cells = forward ? step.after : step.before;
    std::size_t i = 0;
    for (int r = step.span.first_row; r <= step.span.last_row; ++r)
        for (int c = 0; c < step.columns; ++c)
            table.set_cell(r, c, cells[i++]);
    return step.span;
}

std::optional<EditSpan> EditHistory::undo(std::vector<RuleTable>& tables)
{
    if (!can_undo())
        return std::nullopt;
    --m_done;
    // After the decrement m_done is the index of the last applied step: with three applied, undo
    // puts back step 2.
    return put(tables, m_steps[m_done], false);
}

std::optional<EditSpan> EditHistory::redo(std::vector<RuleTable>& tables)
{
    if (!can_redo())
        return std::nullopt;
    return put(tables, m_steps[m_done++], true);
}

void EditHistory::clear()
{
    m_steps.clear();
    m_done = 0;
    m_cells = 0;
}

} // namespace trelmar

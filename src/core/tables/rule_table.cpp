/*
 * Keeps a table's cells in one vector, row after row, whose size is set at construction. Inserting
 * and deleting shift whole rows inside it and blank the row that is freed, so the number of rows
 * stays the same.
 */
#include "core/tables/rule_table.h"

#include "core/app/text_convert.h"

#include <algorithm>

namespace trelmar {

RuleTable::RuleTable(const TableDesc& desc)
    : m_desc(&desc)
    , m_cells(static_cast<size_t>(desc.capacity * desc.column_count()))
{
    clear();
}

const std::string& RuleTable::empty_text()
{
    static const std::string empty;
    return empty;
}

std::vector<std::string> RuleTable::row_texts(int row) const
{
    if (row < 0 || row >= rows())
        return {};
    const auto first = m_cells.begin() + row * columns();
    return {first, first + columns()};
}

void RuleTable::fill_column(int column, const std::string& text)
{
    if (column < 0 || column >= columns())
        return;
    for (int r = 0; r < rows(); ++r)
        at(r, column) = text;
}

void RuleTable::blank_row(int row)
{
    for (int c = 0; c < columns(); ++c)
        at(row, c) = m_desc->columns[static_cast<size_t>(c)].blank;
}

void RuleTable::clear()
{
    for (int r = 0; r < rows(); ++r)
        blank_row(r);
}

int RuleTable::used_rows() const
{
    const int key = m_desc->key_column;
    if (key < 0)
        return rows();
    for (int r = 0; r < rows(); ++r) {
        const auto& text = cell(r, key);
        // A key of blanks ends the table only when key_trimmed is set; otherwise the row counts as
        // used.
        if (m_desc->key_trimmed ? trim(text).empty() : text.empty())
            return r;
    }
    return rows();
}

bool RuleTable::Insert_Row(int row)
{
    if (row < 0 || row >= rows())
        return false;
    const auto first = m_cells.begin() + row * columns();
    // Moves from the back because source and target overlap. The moved-from strings hold
    // unspecified text, so the opened row has to be blanked afterwards.
    std::move_backward(first, m_cells.end() - columns(), m_cells.end());
    blank_row(row);
    return true;
}

bool RuleTable::Delete_Row(int row)
{
    if (row < 0 || row >= rows())
        return false;
    const auto first = m_cells.begin() + row * columns();
    std::move(first + columns(), m_cells.end(), first);
    blank_row(rows() - 1);
    return true;
}

bool RuleTable::row_holds_entries(int row) const
{
    // A check-box cell can hold text even in a blank row, as in the restart table, and would make
    // such a row look filled.
    for (int c = 0; c < columns(); ++c)
        if (m_desc->columns[static_cast<size_t>(c)].editor != CellEditor::check_box && !trim(cell(row, c)).empty())
            return true;
    return false;
}

} // namespace trelmar

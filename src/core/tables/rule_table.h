// The cells of one rule table: a fixed number of rows of texts, edited by whole rows.
#pragma once

#include "core/tables/table_desc.h"

#include <string>
#include <utility>
#include <vector>

namespace trelmar {

// Rows and columns count from 0 here; messages show rows from 1, as the grid numbers them.
class RuleTable
{
public:
    // A cleared table: every cell holds its column's blank text. desc must outlive the table.
    explicit RuleTable(const TableDesc& desc);

    const TableDesc& desc() const { return *m_desc; }
    int rows() const { return m_desc->capacity; }
    int columns() const { return m_desc->column_count(); }

    // Out-of-range reads give an empty text; out-of-range writes do nothing.
    const std::string& cell(int row, int column) const
    {
        return in_range(row, column) ? m_cells[static_cast<size_t>(row * columns() + column)] : empty_text();
    }
    void set_cell(int row, int column, std::string text)
    {
        if (in_range(row, column))
            at(row, column) = std::move(text);
    }
    // Into the cell's own storage: loading a document fills thousands of cells.
    void set_cell(int row, int column, const char* text)
    {
        if (in_range(row, column))
            at(row, column).assign(text);
    }
    std::vector<std::string> row_texts(int row) const;
    // The same text in column of every row (a check-box column's "select all").
    void fill_column(int column, const std::string& text);

    void clear();

    // Rows up to the first whose key cell is empty (all rows when the table has no key): what
    // is checked and saved.
    int used_rows() const;

    // Opens a blank row at row; the last row's content is pushed out. False when out of range.
    bool Insert_Row(int row);
    // Removes row, closing the gap; the last row becomes blank. False when out of range.
    bool Delete_Row(int row);

    // Whether a paste into row needs the overwrite question: any cell outside the check-box
    // columns holds more than blanks.
    bool row_holds_entries(int row) const;

    friend bool operator==(const RuleTable& a, const RuleTable& b) { return a.m_cells == b.m_cells; }

private:
    bool in_range(int row, int column) const { return row >= 0 && row < rows() && column >= 0 && column < columns(); }
    static const std::string& empty_text();
    std::string& at(int row, int column) { return m_cells[static_cast<size_t>(row * columns() + column)]; }
    void blank_row(int row);

    const TableDesc* m_desc;
    std::vector<std::string> m_cells; // row by row
};

} // namespace trelmar

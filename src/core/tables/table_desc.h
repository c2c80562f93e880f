// One table of an editor: its columns, its size, where its rows end and what bounds it.
#pragma once

#include "core/tables/column_desc.h"

#include <string>
#include <string_view>
#include <vector>

namespace trelmar {

class RuleTable;
struct TextMessage;

// A key of the communication document that bounds the table's byte positions or budget.
struct BoundSource
{
    std::string key; // empty: the table has no bound
    int fallback = 0;
};

// A table whose rows belong, by position, to the used rows of a table of another document in
// the same folder: it has as many rows as that one, and its derived columns show that one's
// cells of the same attributes.
struct FollowedRows
{
    std::string kind; // the table kind of that document (followed_kind); empty: it follows nothing
    int table = 0;
    // Load issues, in the block of the window that shows them: the two documents disagree in
    // rows (this file, its rows, that file, that one's rows); that one cannot be read, so no
    // row is known (that file, this file).
    int mismatch_text = -1;
    int unreadable_text = -1;
    // A CSV import refused because that one has no used row (that file).
    int import_empty_text = -1;
};

// Brings used row into the form an editor works on and its document stores, the same after a
// load and before a save; reports what it had to change to issues, when given.
using SettleRow = void (*)(RuleTable& table, int row, std::vector<TextMessage>* issues);

struct TableDesc
{
    std::string section; // element holding the rows; empty: the rows sit directly under the root
    int capacity = 0;    // data rows of the grid
    // The table ends at the first row whose key cell is empty; -1: every row is in use.
    int key_column = 0;
    bool key_trimmed = true; // the key counts as empty when it holds only blanks
    int tab_text = -1;       // language text of the tab, -1 when the editor has one grid
    int number_title = -1;   // header of the row-number column
    int number_width = 40;
    BoundSource bound;
    std::vector<ColumnDesc> columns;
    FollowedRows follows;
    SettleRow settle = nullptr;

    int column_count() const { return static_cast<int>(columns.size()); }
    // Index of the column stored under attribute, -1 when none.
    int column_of(std::string_view attribute) const;
};

} // namespace trelmar

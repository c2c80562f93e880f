// A block of cells as spreadsheets put it on the clipboard: fields separated by tabs, rows by
// line breaks, a field holding either of them or a quote in quotes with its quotes doubled.
#pragma once

#include "core/lang/text_message.h"
#include "core/tables/rule_table.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trelmar {

class LangTable;

struct CellBlock
{
    std::vector<std::vector<std::string>> rows; // may differ in width, as a text editor's lines do
    int height() const { return static_cast<int>(rows.size()); }
    int width() const;
};

// Rows first_row to last_row, columns first_column to last_column (inclusive, from 0) of table,
// each row ending with CR LF. A cell a spreadsheet would run as a formula is guarded
// (guard_formula): what is copied out is data, never a command.
std::string format_block(const RuleTable& table, int first_row, int last_row, int first_column, int last_column);
// The same for cells that are no table's, such as a grid's shown texts.
std::string format_block(const CellBlock& block);

// The reverse of format_block, also for what a spreadsheet copies: the line break after the
// last row ends it and adds no empty row; a field that opens a quote it does not close as
// format_block would is taken as it stands; a formula guard is taken off (unguard_formula).
CellBlock parse_block(std::string_view text);

// What a paste would put into a table: cells taken as their columns' editors take them, or
// the reasons it cannot.
struct BlockPaste : ProblemList
{
    int first_row = 0, last_row = -1; // the rows it changes, from 0
    struct Cell
    {
        int row, column;
        std::string text;
    };
    std::vector<Cell> cells;
};

// block pasted with its first cell at row, column of table (bound: the table's byte bound, for
// its lists of positions). A text cell takes any text the document can store, a list cell one
// of its items in any letter case and with blanks around, a check box Y or N (or TRUE, FALSE, 1,
// 0, as spreadsheets write a truth value), an empty field clears the cell. A field short of the
// block's width leaves the cells after it. A block of one cell, or of which the selection of
// select_rows by select_columns is a whole multiple, is repeated over the selection, as
// spreadsheets do. names are the column titles the messages use (the attribute where a name
// is missing). Every refused cell, and a block that reaches past the table, is a problem;
// then nothing is to be pasted.
BlockPaste take_block(const RuleTable& table, int bound, const CellBlock& block, int row, int column,
    const std::vector<std::string>& names, int select_rows = 1, int select_columns = 1);

// The message of a refused paste: that nothing was pasted, then its problems (listed_problems).
std::string render_paste_refusal(const LangTable& lang, const std::vector<TextMessage>& problems, std::size_t unlisted);

// Sets the cells of a paste that had no problem.
void put_block(RuleTable& table, const BlockPaste& paste);

} // namespace trelmar

/*
 * Turns cells into clipboard text and back, and decides what a pasted block may change in a table.
 * format_block guards formulas and then quotes; parse_block undoes the two in reverse order.
 * take_block does not touch the table: it fits the block to the target cells, converts each field
 * as the column's editor would, and returns either the cells to set or the problems found.
 * put_block then writes those cells, while render_paste_refusal words the problems.
 */
#include "core/tables/cell_block.h"

#include "core/lang/lang_builtin.h"
#include "core/app/text_convert.h"
#include "core/app/text_util.h"
#include "core/tables/csv.h"
#include "core/tables/table_bounds.h"
#include "core/tables/table_document.h"

#include <algorithm>

namespace trelmar {

namespace {

bool needs_quotes(std::string_view cell)
{
    return cell.find_first_of("\t\r\n\"") != std::string_view::npos;
}

bool ends_field(std::string_view text, std::size_t at)
{
    return at >= text.size() || text[at] == '\t' || text[at] == '\r' || text[at] == '\n';
}

// A quoted field from at (its opening quote); the position after its closing quote, none when
// the quote is not closed as a field's end.
std::optional<std::size_t> quoted_field(std::string_view text, std::size_t at, std::string& field)
{
    std::string value;
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] != '"') {
            value += text[i];
            continue;
        }
        // A doubled quote stands for one quote of the value: "a""b" reads as a"b.
        if (i + 1 < text.size() && text[i + 1] == '"') {
            value += '"';
            ++i;
            continue;
        }
        // A closing quote must be followed by a tab, a line break or the end of the text. So "a"b
        // is no quoted field, and parse_block takes it as it stands, quotes included.
        if (!ends_field(text, i + 1))
            return std::nullopt;
        field = std::move(value);
        return i + 1;
    }
    return std::nullopt;
}

std::optional<std::string> as_tick(std::string_view text)
{
    const std::string word = ascii_upper(trim(text));
    if (word == kTicked || word == "TRUE" || word == "1")
        return std::string(kTicked);
    if (word == kUnticked || word == "FALSE" || word == "0")
        return std::string(kUnticked);
    return std::nullopt;
}

// A list cell's item for text, as the cell's list would show it.
std::optional<std::string> as_item(const ColumnDesc& col, int bound, std::string_view text)
{
    // Such a list holds the positions from 0 up to the bound, cut at kListItemsLimit, so the
    // number is tested against that range and not against items. It is returned as plain decimal
    // text, without the blanks that were around it.
    if (col.fill_from_bound) {
        const auto n = parse_decimal(trim(text));
        if (!n || *n < 0 || *n >= std::min(bound, kListItemsLimit))
            return std::nullopt;
        return std::to_string(*n);
    }
    const int item = list_item_index(col, text);
    if (item < 0)
        return std::nullopt;
    return col.items[static_cast<std::size_t>(item)];
}

} // namespace

int CellBlock::width() const
{
    std::size_t width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.size());
    return static_cast<int>(width);
}

std::string format_block(const RuleTable& table, int first_row, int last_row, int first_column, int last_column)
{
    CellBlock block;
    for (int r = first_row; r <= last_row; ++r) {
        auto& row = block.rows.emplace_back();
        for (int c = first_column; c <= last_column; ++c)
            row.push_back(table.cell(r, c));
    }
    return format_block(block);
}

std::string format_block(const CellBlock& block)
{
    std::string out;
    for (const auto& row : block.rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                out += '\t';
            // Guarding comes first, because the test for quotes must see the text that is really
            // written out.
            const std::string cell = guard_formula(row[c]);
            if (!needs_quotes(cell)) {
                out += cell;
                continue;
            }
            out += '"';
            for (const char ch : cell)
                out.append(ch == '"' ? 2 : 1, ch);
            out += '"';
        }
        out += "\r\n";
    }
    return out;
}

CellBlock parse_block(std::string_view text)
{
    CellBlock block;
    // Without this, empty text would come out as one row with one empty field.
    if (text.empty())
        return block;
    std::vector<std::string> row;
    std::size_t i = 0;
    while (true) {
        std::string field;
        std::optional<std::size_t> after;
        if (i < text.size() && text[i] == '"')
            after = quoted_field(text, i, field);
        if (after) {
            i = *after;
        } else {
            const std::size_t end = std::min(text.find_first_of("\t\r\n", i), text.size());
            field.assign(text.substr(i, end - i));
            i = end;
        }
        row.push_back(unguard_formula(field));
        // A tab means another field follows, even at the end of the text: "a" and a tab give two
        // fields, the second empty.
        if (i < text.size() && text[i] == '\t') {
            ++i;
            continue;
        }
        block.rows.push_back(std::move(row));
        row.clear();
        // CR LF, CR alone and LF alone each count as one line break.
        if (i < text.size() && text[i] == '\r') {
            if (++i < text.size() && text[i] == '\n')
                ++i;
        } else if (i < text.size() && text[i] == '\n') {
            ++i;
        }
        // A line break that ends the text stops here and adds no row. Two breaks at the end do
        // leave an extra row, holding one empty field.
        if (i >= text.size())
            break;
    }
    return block;
}

BlockPaste take_block(const RuleTable& table, int bound, const CellBlock& block, int row, int column,
    const std::vector<std::string>& names, int select_rows, int select_columns)
{
    BlockPaste out;
    const int height = block.height();
    const int width = block.width();
    if (height == 0 || width == 0)
        return out;
    // A selection the block tiles exactly takes it as often as it fits, as spreadsheets do.
    const bool tiles = select_rows % height == 0 && select_columns % width == 0
        && (select_rows > height || select_columns > width);
    // A block of 2 rows by 1 column fills a selection of 4 by 3 with six copies. In a selection of
    // 3 by 3 it goes in once, as 2 by 1, because 3 rows are no multiple of 2.
    const int rows = tiles ? select_rows : height;
    const int columns = tiles ? select_columns : width;
    const auto name = [&](int c) {
        const auto at = static_cast<std::size_t>(c);
        return at < names.size() && !names[at].empty() ? names[at] : table.desc().columns[at].attribute;
    };
    // The whole area is tested before any cell is judged, because the loops below index the
    // table's rows and columns without checking them again.
    if (row < 0 || column < 0 || row + rows > table.rows() || column + columns > table.columns()) {
        out.add({kTextPasteOutside,
            {std::to_string(rows), std::to_string(columns), std::to_string(row + 1), name(std::max(column, 0)),
                std::to_string(table.rows()), name(table.columns() - 1)}});
        return out;
    }
    out.first_row = row;
    out.last_row = row + rows - 1;
    for (int r = 0; r < rows; ++r) {
        const auto& fields = block.rows[static_cast<std::size_t>(r % height)];
        for (int c = 0; c < columns; ++c) {
            const auto k = static_cast<std::size_t>(c % width);
            if (k >= fields.size())
                continue;
            const std::string& field = fields[k];
            const int at_row = row + r;
            const int at_column = column + c;
            const ColumnDesc& col = table.desc().columns[static_cast<std::size_t>(at_column)];
            const std::vector<std::string> where{std::to_string(at_row + 1), name(at_column)};
            const auto refuse = [&](int text, bool with_value) {
                auto args = where;
                if (with_value)
                    args.push_back(field);
                out.add({text, std::move(args)});
            };
            // A cell that is not stored cannot be set, but a field equal to what the cell holds is
            // passed over without a problem. A copied row can thus be pasted back over itself.
            if (!col.stored) {
                if (field != table.cell(at_row, at_column))
                    refuse(kTextPasteDerived, false);
                continue;
            }
            if (!xml_can_store(field)) {
                refuse(kTextPasteControl, false);
                continue;
            }
            std::optional<std::string> text;
            // Emptiness is tested before the editor, so an empty field clears a check box or list
            // cell instead of being refused. A field of blanks alone still goes to the editor.
            if (field.empty())
                text = col.blank;
            else if (col.editor == CellEditor::check_box)
                text = as_tick(field);
            else if (col.editor == CellEditor::list)
                text = as_item(col, bound, field);
            else
                text = field;
            if (!text) {
                refuse(col.editor == CellEditor::check_box ? kTextPasteNotTick : kTextPasteNotListed, true);
                continue;
            }
            out.cells.push_back({at_row, at_column, std::move(*text)});
        }
    }
    // One refused cell voids the whole paste, so the table is not left half changed.
    if (!out.ok())
        out.cells.clear();
    return out;
}

std::string render_paste_refusal(const LangTable& lang, const std::vector<TextMessage>& problems, std::size_t unlisted)
{
    std::vector<std::string> reasons;
    for (const auto& problem : problems)
        reasons.push_back(render_message(lang, problem));
    std::string message = render_message(lang, {kTextPasteRefused, {}});
    for (const auto& reason : listed_problems(lang, std::move(reasons), unlisted))
        message += "\n" + reason;
    return message;
}

void put_block(RuleTable& table, const BlockPaste& paste)
{
    if (!paste.ok())
        return;
    // The cells are not tested again here, so the paste must come from take_block for this same
    // table, with its rows and columns as they were then.
    for (const auto& cell : paste.cells)
        table.set_cell(cell.row, cell.column, cell.text);
}

} // namespace trelmar

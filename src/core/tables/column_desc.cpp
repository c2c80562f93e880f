/*
 * Builds column descriptions in layers: text_column fills the common fields, the list and
 * check-box builders start from it and change the editor, and Optional, derived and with_hint take
 * a finished column by value and return it altered, so calls can nest inside a table's
 * initializer. list_item_index goes the other way, from a cell's text to a position in the
 * column's items.
 */
#include "core/tables/column_desc.h"

#include "core/app/text_convert.h"

namespace trelmar {

namespace {

// ASCII only: the items are English words and digits.
bool same_ignoring_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

ColumnDesc text_column(int title, int width, std::string attribute, Rgb tint)
{
    ColumnDesc c;
    c.title = title;
    c.width = width;
    c.attribute = std::move(attribute);
    c.tint = tint;
    return c;
}

ColumnDesc list_column(int title, int width, std::string attribute, std::vector<std::string> items, Rgb tint)
{
    auto c = text_column(title, width, std::move(attribute), tint);
    c.editor = CellEditor::list;
    c.items = std::move(items);
    return c;
}

ColumnDesc bound_list_column(int title, int width, std::string attribute, Rgb tint)
{
    auto c = list_column(title, width, std::move(attribute), {}, tint);
    c.fill_from_bound = true;
    return c;
}

ColumnDesc check_column(int title, int width, std::string attribute, Rgb tint)
{
    auto c = text_column(title, width, std::move(attribute), tint);
    c.editor = CellEditor::check_box;
    return c;
}

ColumnDesc Optional(ColumnDesc column, std::string load_default)
{
    column.presence = Presence::optional;
    column.load_default = std::move(load_default);
    return column;
}

ColumnDesc derived(ColumnDesc column)
{
    // Nesting with Optional works in either order: both set the same presence, and neither undoes
    // the other's load_default or stored.
    column.stored = false;
    column.presence = Presence::optional;
    return column;
}

ColumnDesc with_hint(ColumnDesc column, int hint)
{
    column.hint = hint;
    return column;
}

int list_item_index(const ColumnDesc& column, std::string_view text)
{
    text = trim(text);
    // Only text was trimmed, so an item declared with outer blanks would never match. Of equal
    // items the first wins.
    for (size_t i = 0; i < column.items.size(); ++i)
        if (same_ignoring_case(text, column.items[i]))
            return static_cast<int>(i);
    return -1;
}

} // namespace trelmar

#include "core/tables/column_desc.h"

namespace trelmar {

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

ColumnDesc Derived(ColumnDesc column)
{
    column.stored = false;
    column.presence = Presence::optional;
    return column;
}

} // namespace trelmar

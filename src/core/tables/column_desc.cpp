#include "core/tables/column_desc.h"

namespace trelmar {

ColumnDesc Text_Column(int title, int width, std::string attribute, Rgb tint)
{
    ColumnDesc c;
    c.title = title;
    c.width = width;
    c.attribute = std::move(attribute);
    c.tint = tint;
    return c;
}

ColumnDesc List_Column(int title, int width, std::string attribute, std::vector<std::string> items, Rgb tint)
{
    auto c = Text_Column(title, width, std::move(attribute), tint);
    c.editor = Cell_Editor::list;
    c.items = std::move(items);
    return c;
}

ColumnDesc Bound_List_Column(int title, int width, std::string attribute, Rgb tint)
{
    auto c = List_Column(title, width, std::move(attribute), {}, tint);
    c.fill_from_bound = true;
    return c;
}

ColumnDesc Check_Column(int title, int width, std::string attribute, Rgb tint)
{
    auto c = Text_Column(title, width, std::move(attribute), tint);
    c.editor = Cell_Editor::check_box;
    return c;
}

ColumnDesc Optional(ColumnDesc column, std::string load_default)
{
    column.presence = Presence::optional;
    column.load_default = std::move(load_default);
    return column;
}

} // namespace trelmar

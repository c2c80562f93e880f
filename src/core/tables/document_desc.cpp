/*
 * Finds a table by its section, the first match winning, and picks the text messages use for a
 * table: section, else name, else root.
 */
#include "core/tables/document_desc.h"

namespace trelmar {

int DocumentDesc::table_of(std::string_view section) const
{
    for (int t = 0; t < table_count(); ++t)
        if (tables[static_cast<size_t>(t)].section == section)
            return t;
    return -1;
}

const std::string& DocumentDesc::label(int table) const
{
    const auto& s = tables[static_cast<size_t>(table)].section;
    if (!s.empty())
        return s;
    return name.empty() ? root : name;
}

} // namespace trelmar

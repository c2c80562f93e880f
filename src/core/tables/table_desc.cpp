/*
 * Looks a column up by exact, case-sensitive attribute name; the first match wins.
 */
#include "core/tables/table_desc.h"

namespace trelmar {

int TableDesc::column_of(std::string_view attribute) const
{
    for (int c = 0; c < column_count(); ++c)
        if (columns[static_cast<size_t>(c)].attribute == attribute)
            return c;
    return -1;
}

} // namespace trelmar

/*
 * Finds a column's index by exact attribute name, or -1 if none matches.
 */
#include "core/tables/table_spec.h"

namespace trelmar {

int TableSpec::column_of(std::string_view attribute) const
{
    for (int c = 0; c < column_count(); ++c)
        if (columns[static_cast<size_t>(c)].attribute == attribute)
            return c;
    return -1;
}

} // namespace trelmar

/*
 * Turns a document description into one numeric bound per table, in table order, and turns such a
 * bound into drop-down entries.
 */
#include "core/tables/table_bounds.h"

#include "core/comm/pargen_reader.h"

#include <algorithm>

namespace trelmar {

std::vector<int> read_bounds(const DocumentDesc& desc, const ParGenReader& pargen)
{
    std::vector<int> bounds;
    bounds.reserve(desc.tables.size());
    for (const auto& ts : desc.tables)
        bounds.push_back(ts.bound.key.empty() ? 0 : pargen.integer(ts.bound.key.c_str(), ts.bound.fallback));
    return bounds;
}

std::vector<std::string> list_items(const ColumnDesc& column, int bound)
{
    if (!column.fill_from_bound)
        return column.items;
    std::vector<std::string> items;
    // A bound of 500 gives "0" to "499". Clamping first keeps a negative bound from becoming a
    // huge size_t in the cast below.
    const int n = std::clamp(bound, 0, kListItemsLimit);
    items.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        items.push_back(std::to_string(i));
    return items;
}

} // namespace trelmar

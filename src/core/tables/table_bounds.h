// The byte bounds of an editor's tables, read from the project's communication document.
#pragma once

#include "core/tables/column_desc.h"
#include "core/tables/document_desc.h"

#include <string>
#include <vector>

namespace trelmar {

class ParGenReader;

// One bound per table, each from its own key with its own fallback (0 for a table without a
// bound). An unreadable document counts as missing: the caller says so if it wants.
std::vector<int> read_bounds(const DocumentDesc& desc, const ParGenReader& pargen);

// A drop-down of more entries than this is of no use to anyone and takes long to fill; the
// check still holds the cell to the whole bound.
inline constexpr int kListItemsLimit = 65536;

// The items a list column offers: its fixed items, or "0" .. bound - 1 (none when the bound is
// 0 or less, at most kListItemsLimit).
std::vector<std::string> list_items(const ColumnDesc& column, int bound);

} // namespace trelmar

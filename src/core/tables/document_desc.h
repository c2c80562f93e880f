// The shape of one editor's document: root, optional version comment, its tables in order.
#pragma once

#include "core/tables/table_desc.h"

#include <string>
#include <string_view>
#include <vector>

namespace trelmar {

struct DocumentDesc
{
    std::string root;
    std::string comment;             // written after the root at document level; empty: none
    std::string row_element = "row"; // written; on reading every child element counts as a row
    std::vector<TableDesc> tables;   // in document order

    int table_count() const { return static_cast<int>(tables.size()); }
    // Index of the table stored under section, -1 when none.
    int table_of(std::string_view section) const;
    // How messages name a table: its section, or the root for a document without sections.
    const std::string& label(int table) const;
};

} // namespace trelmar

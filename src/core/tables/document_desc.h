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
    // How messages name a document without sections when its root does not (a root it shares
    // with another editor's document); empty: the root.
    std::string name;

    int table_count() const { return static_cast<int>(tables.size()); }
    // Index of the table stored under section, -1 when none.
    int table_of(std::string_view section) const;
    // How messages name a table: its section, or for a document without sections its name.
    const std::string& label(int table) const;
};

} // namespace trelmar

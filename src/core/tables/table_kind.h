// The rule-table editors by the name scripts use for them: what each keeps where, and how it
// is checked. The windows, the command line and the workspace's paths all start from here.
#pragma once

#include "core/app/workspace.h"
#include "core/tables/check_failure.h"
#include "core/tables/document_desc.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace trelmar {

struct TableKind
{
    std::string name;      // as typed on the command line: "modbus", "modbus-tcp", ...
    std::string file_name; // the document, in the project folder
    // The workspace's global that Set_Files points at the document.
    std::filesystem::path Workspace::*global = nullptr;
    const DocumentDesc* document = nullptr;
    CheckWalk check = nullptr; // with the bounds read_bounds gives for the document
};

// In the order they are listed.
const std::vector<TableKind>& table_kinds();

// nullptr when no kind has that name.
const TableKind* find_table_kind(std::string_view name);

// The kind whose document a table's rows follow; nullptr when they follow none.
const TableKind* followed_kind(const TableDesc& table);
// The kind whose rows the rows of kind follow (a byte map's frame table); nullptr for none.
const TableKind* followed_kind(const TableKind& kind);

} // namespace trelmar

// Reading and writing the documents of the rule-table editors, whatever their tables.
#pragma once

#include "core/lang/text_message.h"
#include "core/tables/document_desc.h"
#include "core/tables/rule_table.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trelmar {

// How a section's child elements become rows. The defaults are the editors' rules.
struct RowRules
{
    // Editors: a row lacking a required attribute ends the load there. false: the missing
    // attribute is an empty cell and the row is read like any other (the service functions' polls).
    bool stop_at_missing = true;
};

struct TableLoad
{
    std::vector<RuleTable> tables; // cleared tables, filled with what was read
    // Per table: the child elements its section holds, and how many of them were read into it
    // (fewer when the table is full or loading stopped), whatever their keys.
    std::vector<int> held, read;
    bool exists = false;
    std::string error; // the parser's message when the file exists but cannot be read as XML
    // What was read only in part: a row without a required attribute (loading stopped there),
    // more rows than a table holds, a document that does not begin with its root; and rows
    // read after one whose key is empty, which a save would drop.
    std::vector<TextMessage> issues;
    // Per table: the other document's table whose rows it follows, as read for it (none when it
    // follows none, or that document could not be read).
    std::vector<std::optional<RuleTable>> followed;

    // Everything in the file is in the tables: a save would lose nothing.
    bool complete() const { return error.empty() && issues.empty(); }
};

std::vector<RuleTable> blank_tables(const DocumentDesc& desc);

// The first node is the root, whatever its name; each table's section is the root's first
// child element of that name (the root itself for a document without sections); its child
// elements, whatever their name, fill rows 1, 2, ... one attribute per column, verbatim.
// A missing file leaves the tables cleared and is no issue. A table that follows another
// document takes its derived cells from that file beside this one, whether or not this one
// exists, and a disagreement in rows is an issue; a table with a settle rule has its used rows
// settled, and what that changed is among the issues.
TableLoad load_table_document(const std::filesystem::path& file, const DocumentDesc& desc, RowRules rules = {});

// The whole document: root, the comment after it, each table's used rows (settled, without
// derived cells); no declaration, no whitespace.
std::string table_document_xml(const DocumentDesc& desc, const std::vector<RuleTable>& tables);

// Whether XML can hold text as an attribute value: UTF-8, no control character but tab, line
// feed and carriage return.
bool xml_can_store(std::string_view text);

// Replaces file whole, or leaves it untouched and says why: a cell that XML cannot hold
// (named by table, row and attribute) or the disk's refusal.
bool save_table_document(const std::filesystem::path& file, const DocumentDesc& desc,
    const std::vector<RuleTable>& tables, std::string* error = nullptr);

} // namespace trelmar

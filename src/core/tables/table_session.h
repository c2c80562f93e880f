// One opening of a rule-table document, as the editors, the byte maps and trelmar-cli table
// all make it: the bounds from the communication document, the files stamped, the document
// loaded, and what the user must be told about it.
#pragma once

#include "core/app/guarded_save.h"
#include "core/tables/check_failure.h"
#include "core/tables/table_document.h"
#include "core/tables/table_kind.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace trelmar {

class LangTable;
struct Workspace;

struct OpenTable
{
    const TableKind* kind = nullptr;
    std::filesystem::path file; // empty when no project is open: blank tables, nothing read
    TableLoad load;             // the tables and what reading them found
    std::vector<int> bounds;    // one per table
    // The files as they stood before the reading, which OK's save compares with the disk.
    LoadedFiles loaded;
    // The communication document exists but cannot be read, so the bounds are the fallbacks.
    std::optional<std::string> bounds_message;
    // What loading had to report: the parser's refusal, then each issue (listed_problems).
    std::vector<std::string> load_messages;

    std::vector<RuleTable>& tables() { return load.tables; }
    const std::vector<RuleTable>& tables() const { return load.tables; }
    // The file held XML: what it held is in the tables, as far as load.issues say.
    bool readable() const { return load.error.empty(); }
    // What a window says once it is up: the bounds' message, then the load's.
    std::vector<std::string> messages() const;
};

// Opens kind's document in the open project with the bounds of its ParGen.xml.
OpenTable open_table(const Workspace& ws, const TableKind& kind, const LangTable& lang);

// Every failing row of the tables as the check walks them, each with its row and the cell found
// wrong (failure_column); first the one OK shows.
std::vector<CheckFailure> table_failures(const TableKind& kind, const std::vector<RuleTable>& tables,
    const std::vector<int>& bounds);

// The core column a failure is about: its own, or else its table's key (0 for a table without
// one).
int failure_column(const CheckFailure& failure, const std::vector<RuleTable>& tables);

} // namespace trelmar

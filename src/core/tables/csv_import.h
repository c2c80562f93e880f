// One table of a document to and from CSV, its attributes as the column names.
#pragma once

#include "core/lang/text_message.h"
#include "core/tables/document_desc.h"
#include "core/tables/rule_table.h"

#include <string>
#include <string_view>
#include <vector>

namespace trelmar {

enum class CsvCells {
    as_stored,   // for a file: each cell as the document holds it
    for_terminal // for standard output: control characters and bytes that are not UTF-8 escaped
};

// A header line of every attribute in column order, then the table's used rows; either way,
// a cell a spreadsheet would run as a formula is guarded (guard_formula).
std::string export_csv(const RuleTable& table, CsvCells cells = CsvCells::as_stored);

struct CsvImport : ProblemList
{
    std::vector<RuleTable> tables; // the document's tables with the one imported replaced
};

// Replaces table t of current with the CSV's rows. The first line names the columns, in any
// order; a column the line leaves out takes its load default, which a required one has not.
// Refused, each with the line it concerns: malformed CSV, an unknown or repeated column, a
// required column missing, a record of another width, more rows than the table holds, a value
// the document cannot store, an empty key (it would end the table and lose the rows after it).
// derived columns keep current's cells; the CSV may name them, and their fields are read past.
// A field's formula guard is taken off (unguard_formula), so that an export comes back as it was.
// On refusal tables is current unchanged. The data check is the caller's next step.
CsvImport import_csv(const DocumentDesc& desc, std::vector<RuleTable> current, int t, std::string_view csv);

} // namespace trelmar

/*
 * Compares two project folders and collects the differences as lines ready to show. The
 * communication settings come first, then each table document in the order of table_kinds, and all
 * of them append to one ProjectDiff. A heading is written only when a change stands below it, so
 * an empty list means that no difference was found. Nothing is written to either folder.
 */
#include "core/history/project_diff.h"

#include "core/app/product.h"
#include "core/comm/pargen_document.h"
#include "core/lang/lang_builtin.h"
#include "core/lang/lang_table.h"
#include "core/tables/table_document.h"
#include "core/tables/table_kind.h"

#include <algorithm>
#include <set>

namespace trelmar {

namespace fs = std::filesystem;

namespace {

// Pairs the values by position and takes the key from the new side, which relies on pargen_values
// listing the keys in the same order for both documents.
void diff_pargen(const fs::path& old_dir, const fs::path& new_dir, ProjectDiff& diff)
{
    const auto old_values = pargen_values(load_pargen(ParGenReader(old_dir / product::kParGenFile)));
    const auto new_values = pargen_values(load_pargen(ParGenReader(new_dir / product::kParGenFile)));
    bool header = false;
    for (size_t i = 0; i < old_values.size() && i < new_values.size(); ++i) {
        if (old_values[i].second == new_values[i].second)
            continue;
        if (!header)
            diff.lines.push_back(product::kParGenFile);
        header = true;
        diff.lines.push_back("  " + new_values[i].first + ": " + old_values[i].second + " -> " + new_values[i].second);
    }
}

// Columns without an attribute name are left out, here and in the comparison, so a difference in
// such a column is not reported. Empty cells are still listed, as "NAME=".
std::string row_cells(const RuleTable& table, int row)
{
    std::string text;
    for (int c = 0; c < table.columns(); ++c) {
        const auto& attribute = table.desc().columns[static_cast<size_t>(c)].attribute;
        if (attribute.empty())
            continue;
        text += (text.empty() ? "" : ", ") + attribute + "=" + table.cell(row, c);
    }
    return text;
}

// Rows are matched by index, not by content. If X is inserted before A and B, rows 1 and 2 are
// reported as changed and row 3 as added, with B's cells.
void diff_table(const std::string& header, const RuleTable& old_table, const RuleTable& new_table,
    const LangTable& lang, ProjectDiff& diff)
{
    const int old_rows = old_table.used_rows();
    const int new_rows = new_table.used_rows();
    std::vector<std::string> lines;
    for (int row = 0; row < std::max(old_rows, new_rows); ++row) {
        // Rows count from 0 in the table and from 1 in the text.
        const std::string number = std::to_string(row + 1);
        if (row >= old_rows) {
            lines.push_back(fill_in(lang[kTextDiffRowAdded], {number, row_cells(new_table, row)}));
            continue;
        }
        if (row >= new_rows) {
            lines.push_back(fill_in(lang[kTextDiffRowRemoved], {number, row_cells(old_table, row)}));
            continue;
        }
        std::string changed;
        for (int c = 0; c < new_table.columns(); ++c) {
            const auto& attribute = new_table.desc().columns[static_cast<size_t>(c)].attribute;
            if (attribute.empty() || old_table.cell(row, c) == new_table.cell(row, c))
                continue;
            changed += (changed.empty() ? "" : ", ") + attribute + ": " + old_table.cell(row, c) + " -> "
                + new_table.cell(row, c);
        }
        if (!changed.empty())
            lines.push_back(fill_in(lang[kTextDiffRowChanged], {number, changed}));
    }
    // The lines are gathered first because only now is it known whether the heading is needed.
    if (lines.empty())
        return;
    diff.lines.push_back(header);
    for (auto& line : lines)
        diff.lines.push_back("  " + line);
}

} // namespace

ProjectDiff diff_projects(const fs::path& old_dir, const fs::path& new_dir, const LangTable& lang)
{
    ProjectDiff diff;
    diff_pargen(old_dir, new_dir, diff);
    std::set<std::string> seen;
    for (const auto& kind : table_kinds()) {
        // Several kinds may name the same file; the first one covers all of its tables, and
        // without this check the changes would be listed again.
        if (!seen.insert(kind.file_name).second)
            continue;
        const auto& desc = *kind.document;
        const TableLoad old_load = load_table_document(old_dir / kind.file_name, desc);
        const TableLoad new_load = load_table_document(new_dir / kind.file_name, desc);
        // If just one side has the file, the comparison goes on, and the rows of the existing one
        // show as added or removed.
        if (!old_load.exists && !new_load.exists)
            continue;
        for (int t = 0; t < desc.table_count(); ++t) {
            const std::string header = desc.table_count() > 1 ? kind.file_name + " [" + desc.label(t) + "]"
                                                              : kind.file_name;
            diff_table(header, old_load.tables[static_cast<size_t>(t)], new_load.tables[static_cast<size_t>(t)], lang,
                diff);
        }
    }
    return diff;
}

} // namespace trelmar

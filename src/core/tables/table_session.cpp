#include "core/tables/table_session.h"

#include "core/app/workspace.h"
#include "core/tables/table_project.h"

#include <algorithm>

namespace trelmar {

std::vector<std::string> OpenTable::messages() const
{
    std::vector<std::string> all;
    if (bounds_message)
        all.push_back(*bounds_message);
    all.insert(all.end(), load_messages.begin(), load_messages.end());
    return all;
}

OpenTable open_table(const Workspace& ws, const TableKind& kind, const LangTable& lang)
{
    const DocumentDesc& desc = *kind.document;
    OpenTable out;
    out.kind = &kind;
    ProjectBounds bounds = project_bounds(ws, desc);
    out.bounds = std::move(bounds.bounds);
    if (bounds.issue)
        out.bounds_message = render_message(lang, *bounds.issue);
    out.file = table_document_file(ws, kind);
    if (out.file.empty()) {
        out.load.tables = blank_tables(desc);
        return out;
    }
    out.loaded = loaded_table_files(out.file, desc);
    out.load = load_table_document(out.file, desc);
    out.load_messages = load_issue_texts(lang, out.load);
    return out;
}

std::vector<CheckFailure> table_failures(const TableKind& kind, const std::vector<RuleTable>& tables,
    const std::vector<int>& bounds)
{
    return all_failures(kind.check, tables, bounds);
}

int failure_column(const CheckFailure& failure, const std::vector<RuleTable>& tables)
{
    if (failure.column >= 0)
        return failure.column;
    const auto t = static_cast<size_t>(failure.table);
    return t < tables.size() ? std::max(tables[t].desc().key_column, 0) : 0;
}

} // namespace trelmar

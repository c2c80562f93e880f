#include "core/tables/table_project.h"

#include "core/app/locked_edit.h"
#include "core/app/workspace.h"
#include "core/comm/pargen_reader.h"
#include "core/lang/lang_table.h"
#include "core/tables/csv_import.h"
#include "core/tables/table_bounds.h"

#include <algorithm>

namespace trelmar {

std::filesystem::path table_document_file(const Workspace& ws, const TableKind& kind)
{
    // Joining a file name to an empty path would give a bare relative name, so the empty case is
    // answered separately.
    return ws.Proj_Path.empty() ? std::filesystem::path() : ws.Proj_Path / kind.file_name;
}

ProjectBounds project_bounds(const Workspace& ws, const DocumentDesc& desc)
{
    const ParGenReader pargen(ws.ParGen_File);
    ProjectBounds out;
    out.bounds = read_bounds(desc, pargen);
    // An unreadable ParGen.xml matters only if some table names a bound key; otherwise no issue is
    // raised.
    const bool bounded = std::any_of(desc.tables.begin(), desc.tables.end(),
        [](const TableDesc& t) { return !t.bound.key.empty(); });
    if (bounded && !pargen.usable())
        out.issue = TextMessage{kTextTableBoundsDefault, {pargen.error()}};
    return out;
}

std::vector<std::string> load_issue_texts(const LangTable& lang, const TableLoad& load)
{
    std::vector<std::string> texts;
    if (!load.error.empty())
        texts.push_back(render_message(lang, {kTextTableUnreadable, {load.error}}));
    for (const auto& issue : load.issues)
        texts.push_back(render_message(lang, issue));
    return listed_problems(lang, std::move(texts));
}

std::vector<std::string> check_failure_texts(const LangTable& lang, const TableKind& kind,
    const std::vector<RuleTable>& tables, const std::vector<int>& bounds)
{
    std::vector<std::string> texts;
    for (const auto& f : all_failures(kind.check, tables, bounds))
        texts.push_back(render_failure(lang, f));
    return texts;
}

bool save_table_file(const std::filesystem::path& file, const DocumentDesc& desc, const std::vector<RuleTable>& tables,
    std::string* error)
{
    const auto saved = edit_locked(
        file, [&] { return save_table_document(file, desc, tables, error) ? 1 : 0; }, error);
    return saved && *saved;
}

namespace {

// The document and the documents its tables follow, beside it.
std::vector<std::filesystem::path> table_files(const std::filesystem::path& file, const DocumentDesc& desc)
{
    std::vector<std::filesystem::path> files{file};
    for (const auto& ts : desc.tables)
        if (const TableKind* followed = followed_kind(ts))
            files.push_back(file.parent_path() / followed->file_name);
    return files;
}

} // namespace

LoadedFiles loaded_table_files(const std::filesystem::path& file, const DocumentDesc& desc)
{
    return LoadedFiles(table_files(file, desc));
}

GuardedSave save_table_unless_changed(const std::filesystem::path& file, const DocumentDesc& desc,
    const std::vector<RuleTable>& tables, const LoadedFiles& loaded, Prompt& prompt, const LangTable& lang,
    int question, std::string* error)
{
    std::vector<std::string> args;
    for (const auto& f : table_files(file, desc))
        args.push_back(f.string());
    const auto ask = [&] { return ask_changed_on_disk(prompt, lang, render_message(lang, {question, args})); };
    return save_unless_changed(
        file, loaded, ask, [&](std::string* why) { return save_table_document(file, desc, tables, why); }, error);
}

TableFileImport import_table_file(const std::filesystem::path& file, const TableKind& kind, int t, std::string_view csv,
    const std::vector<int>& bounds, const LangTable& lang)
{
    using Result = TableFileImport::Result;
    TableFileImport out;
    std::string error;
    const auto done = edit_locked(
        file,
        [&] {
            const DocumentDesc& desc = *kind.document;
            TableLoad current = load_table_document(file, desc);
            if (!current.complete() && desc.table_count() > 1) {
                out.messages = load_issue_texts(lang, current);
                out.messages.push_back(lang[kTextImportIncomplete]);
                return 0;
            }
            const std::vector<RuleTable> before = current.tables;
            CsvImport imported = import_csv(desc, std::move(current.tables), t, csv);
            for (const auto& problem : imported.problems)
                out.messages.push_back(render_message(lang, problem));
            out.messages = listed_problems(lang, std::move(out.messages), imported.unlisted);
            if (!imported.ok())
                return 0;
            out.messages = check_failure_texts(lang, kind, imported.tables, bounds);
            if (!out.messages.empty())
                return 0;
            // A document read whole (or missing) that would hold the same rows needs no write; one
            // that was not read whole is replaced, as the user asked.
            if (current.complete() && imported.tables == before) {
                out.result = Result::unchanged;
                return 0;
            }
            if (!save_table_document(file, desc, imported.tables, &error)) {
                out.result = Result::failed;
                out.messages.push_back(error);
                return 0;
            }
            out.result = Result::written;
            return 0;
        },
        &error);
    if (!done) {
        out.result = Result::failed;
        out.messages.push_back(error);
    }
    return out;
}

} // namespace trelmar

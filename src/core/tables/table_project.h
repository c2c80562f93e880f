// A rule-table document of the open project as both front ends use it: where it is, the byte
// bounds its tables take from the communication document, what loading it had to report, the
// whole check rendered, and the saves and CSV import under the document's lock.
#pragma once

#include "core/app/guarded_save.h"
#include "core/tables/check_failure.h"
#include "core/tables/table_document.h"
#include "core/tables/table_kind.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trelmar {

class LangTable;
class Prompt;
struct Workspace;

// The kind's document in the open project; empty when no project is open.
std::filesystem::path table_document_file(const Workspace& ws, const TableKind& kind);

struct ProjectBounds
{
    std::vector<int> bounds; // one per table
    // Set when the communication document exists but cannot be read: the fallbacks are in use.
    std::optional<TextMessage> issue;
};

// The bounds the editor's lists and check use, from the project's ParGen.xml.
ProjectBounds project_bounds(const Workspace& ws, const DocumentDesc& desc);

// What a user must be told about a load: the parser's refusal, then each issue, as texts (the
// first kProblemsListed, then how many more).
std::vector<std::string> load_issue_texts(const LangTable& lang, const TableLoad& load);

// Every failing row of the tables, each as the window's error box shows it.
std::vector<std::string> check_failure_texts(const LangTable& lang, const TableKind& kind,
    const std::vector<RuleTable>& tables, const std::vector<int>& bounds);

// Saves the whole document under its lock, so that it never lands in the middle of another
// program's read-modify-write of it. False with error set when nothing was written.
bool save_table_file(const std::filesystem::path& file, const DocumentDesc& desc, const std::vector<RuleTable>& tables,
    std::string* error = nullptr);

// The files an editor's contents come from: its document and those its tables follow, stamped
// now, before they are read.
LoadedFiles loaded_table_files(const std::filesystem::path& file, const DocumentDesc& desc);

// OK's save of an editor window: the whole document under its lock when the files are as the
// window loaded them; otherwise question (its %1 the document's path, %2 the first followed
// file's) offers to overwrite, to reload or to go back.
GuardedSave save_table_unless_changed(const std::filesystem::path& file, const DocumentDesc& desc,
    const std::vector<RuleTable>& tables, const LoadedFiles& loaded, Prompt& prompt, const LangTable& lang,
    int question, std::string* error = nullptr);

struct TableFileImport
{
    enum class Result {
        written,   // the section replaced and the document saved
        unchanged, // the CSV holds what the section holds: nothing written
        refused,   // messages say why: the CSV, the resulting check, or a document not read whole
        failed,    // messages say why the lock or the save failed
    };
    Result result = Result::refused;
    std::vector<std::string> messages;
};

// Replaces table t of the document with the CSV's rows: under the document's lock, the document
// is read afresh, the CSV imported, the editor's whole check run on the result and the result
// saved only when every row passes. A document that could not be read whole is replaced only
// when it has one table, for replacing one section would drop what was not read of the others.
TableFileImport import_table_file(const std::filesystem::path& file, const TableKind& kind, int t, std::string_view csv,
    const std::vector<int>& bounds, const LangTable& lang);

} // namespace trelmar

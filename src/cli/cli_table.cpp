// table kinds | show | check | export | import: the rule-table editors' documents.
//
// show and export print the used rows as the window loads them; check prints every failing row
// as the window's error box words it and exits 1 when there is one or the document was not
// loaded whole; import replaces a section
// with a CSV file's rows only when the whole document then passes the window's check.
#include "cli/cli.h"

#include "core/app/atomic_file.h"
#include "core/app/plain_file.h"
#include "core/app/utf8_text.h"
#include "core/tables/csv_import.h"
#include "core/tables/table_project.h"
#include "core/tables/table_session.h"

#include <ostream>

namespace trelmar::cli {

namespace {

// The options are optionals so that one not given differs from one given with an empty value.
struct TableArgs
{
    std::string sub;
    std::vector<std::string> positional;
    std::optional<std::string> section;
    std::optional<std::string> csv;
};

// The arguments after "table"; --project stays for require_project. False after saying why.
bool parse(Env& env, TableArgs& out)
{
    auto& a = env.args;
    // Needs no message of its own, as cmd_table prints the usage after every false.
    if (a.empty())
        return false;
    out.sub = a[0];
    std::vector<std::string> rest;
    for (size_t i = 1; i < a.size(); ++i) {
        const bool valued = a[i] == "--section" || a[i] == "--csv" || a[i] == "--project";
        // Tested once for all three options, so the ++i steps below cannot run past the end. The
        // next word is taken as the value whatever it looks like, even another option.
        if (valued && i + 1 >= a.size()) {
            env.fail(a[i] + " needs a value");
            return false;
        }
        if (a[i] == "--section")
            out.section = a[++i];
        else if (a[i] == "--csv")
            out.csv = a[++i];
        else if (a[i] == "--project") {
            // Passed on as a pair, in the form require_project looks for.
            rest.push_back(a[i]);
            rest.push_back(a[++i]);
        } else if (a[i].rfind("--", 0) == 0) {
            env.fail("unknown option: " + a[i]);
            return false;
        } else
            out.positional.push_back(a[i]);
    }
    // From here on args holds --project pairs and nothing else: "show K --project P --section S"
    // leaves {--project, P}. This is how "table kinds" can refuse a project by testing that args
    // is empty.
    a = rest;
    return true;
}

std::string sections_of(const DocumentDesc& desc)
{
    // Stays empty when no table has a section name; table_of uses that to tell such a document
    // from one whose sections can be named.
    std::string all;
    for (const auto& t : desc.tables)
        all += (all.empty() ? "" : " ") + t.section;
    return all;
}

// The table --section names; the only one when the document has one. -1 after saying why.
int table_of(Env& env, const TableKind& kind, const std::optional<std::string>& section)
{
    const DocumentDesc& desc = *kind.document;
    if (!section) {
        if (desc.table_count() == 1)
            return 0;
        env.fail(kind.name + " keeps " + std::to_string(desc.table_count()) + " tables: name one with --section ("
            + sections_of(desc) + ")");
        return -1;
    }
    const int t = desc.table_of(*section);
    if (t >= 0)
        return t;
    if (sections_of(desc).empty())
        env.fail(kind.name + " keeps its rows directly under the document's root: it takes no --section");
    else
        env.fail(kind.name + " has no section " + *section + " (its sections: " + sections_of(desc) + ")");
    return -1;
}

void print_all(std::ostream& to, const std::vector<std::string>& texts)
{
    for (const auto& t : texts)
        to << escape_for_terminal(t) << '\n';
}

// The document as the window opens it, its load messages on standard error (first the bounds'
// when the command uses them); false when it could not be read at all.
bool open(Env& env, const TableKind& kind, OpenTable& out, bool with_bounds = false)
{
    out = open_table(env.app.ws, kind, env.app.lang);
    if (with_bounds && out.bounds_message)
        env.err << *out.bounds_message << '\n';
    print_all(env.err, out.load_messages);
    return out.readable();
}

std::vector<int> bounds(Env& env, const TableKind& kind)
{
    ProjectBounds b = project_bounds(env.app.ws, *kind.document);
    // An issue is reported but does not stop the caller, which goes on with the bounds it is
    // given.
    if (b.issue)
        env.err << render_message(env.app.lang, *b.issue) << '\n';
    // Returning a member of a local object would copy it; the move hands the vector over, as b
    // ends here anyway.
    return std::move(b.bounds);
}

int show(Env& env, const TableKind& kind, int t)
{
    OpenTable doc;
    if (!open(env, kind, doc))
        return 1;
    const RuleTable& table = doc.tables()[static_cast<size_t>(t)];
    std::string line;
    for (const auto& col : table.desc().columns)
        line += (line.empty() ? "" : "\t") + col.attribute;
    env.out << line << '\n';
    const int used = table.used_rows();
    for (int r = 0; r < used; ++r) {
        line.clear();
        for (int c = 0; c < table.columns(); ++c)
            line += (c ? "\t" : "") + escape_for_listing(table.cell(r, c));
        env.out << line << '\n';
    }
    return 0;
}

int check(Env& env, const TableKind& kind)
{
    OpenTable doc;
    if (!open(env, kind, doc, true))
        return 1;
    const auto failures = check_failure_texts(env.app.lang, kind, doc.tables(), doc.bounds);
    print_all(env.out, failures);
    // Rows that were not loaded were not checked either: a partial load is no pass.
    return failures.empty() && doc.load.complete() ? 0 : 1;
}

int export_csv(Env& env, const TableKind& kind, int t, const std::optional<std::string>& file)
{
    OpenTable doc;
    if (!open(env, kind, doc))
        return 1;
    const RuleTable& table = doc.tables()[static_cast<size_t>(t)];
    if (!file) {
        env.out << trelmar::export_csv(table, CsvCells::for_terminal);
        return 0;
    }
    std::string error;
    if (!write_file_if_changed(*file, trelmar::export_csv(table), &error))
        return env.fail(error);
    return 0;
}

int import_csv(Env& env, const TableKind& kind, int t, const std::string& file)
{
    std::string csv, error;
    // A missing file gets its message here, while a refused one brings its reason in error. Both
    // end before the project's document is touched.
    switch (read_plain_file(file, kDocumentSizeMax, csv, error)) {
    case PlainFileRead::Read:
        break;
    case PlainFileRead::Missing:
        return env.fail(file + ": no such file");
    case PlainFileRead::Refused:
        return env.fail(error);
    }
    const std::vector<int> b = bounds(env, kind);
    const auto result = import_table_file(table_document_file(env.app.ws, kind), kind, t, csv, b, env.app.lang);
    // Printed for every outcome, so a successful import can have remarks as well.
    print_all(env.err, result.messages);
    using Result = TableFileImport::Result;
    // Rows that equal those already in the document count as success, so the same import can be
    // repeated.
    return result.result == Result::written || result.result == Result::unchanged ? 0 : 1;
}

} // namespace

int cmd_table(Env& env)
{
    TableArgs a;
    if (!parse(env, a))
        return env.fail_usage();
    if (a.sub == "kinds") {
        if (!a.positional.empty() || a.section || a.csv || !env.args.empty())
            return env.fail_usage();
        for (const auto& kind : table_kinds())
            env.out << kind.name << '\t' << kind.file_name << '\t' << sections_of(*kind.document) << '\n';
        return 0;
    }
    const bool is_import = a.sub == "import";
    const size_t want = is_import && !a.csv ? 2 : 1;
    const bool known = a.sub == "show" || a.sub == "check" || a.sub == "export" || is_import;
    if (!known || a.positional.size() != want || (a.csv && a.sub != "export" && !is_import)
        || (a.section && a.sub == "check"))
        return env.fail_usage();
    const TableKind* kind = find_table_kind(a.positional[0]);
    if (!kind)
        return env.fail("unknown table kind: " + a.positional[0] + " (trelmar-cli table kinds lists them)");
    if (!env.require_project())
        return 1;
    if (a.sub == "check")
        return check(env, *kind);
    const int t = table_of(env, *kind, a.section);
    if (t < 0)
        return 1;
    if (a.sub == "show")
        return show(env, *kind, t);
    if (a.sub == "export")
        return export_csv(env, *kind, t, a.csv);
    return import_csv(env, *kind, t, a.csv ? *a.csv : a.positional[1]);
}

} // namespace trelmar::cli

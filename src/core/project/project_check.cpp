/*
 * Gathers the problems of a whole project into one flat list instead of stopping at the first.
 * check_project opens ParGen.xml once and hands that reader on, because its byte counts bound the
 * tables. It then loads and checks the table documents that are present, and last runs the EDS
 * loaders to learn whether they refuse the PDO or the SDO server list. The helpers append to a
 * vector their caller owns, so the order of the calls is the order in which the problems are
 * listed.
 */
#include "core/project/project_check.h"

#include "core/app/product.h"
#include "core/app/text_convert.h"
#include "core/app/xml_read.h"
#include "core/comm/pargen_document.h"
#include "core/descriptors/eds_file.h"
#include "core/lang/lang_builtin.h"
#include "core/lang/lang_table.h"
#include "core/tables/table_bounds.h"
#include "core/tables/table_document.h"
#include "core/tables/table_kind.h"

#include <algorithm>
#include <set>

namespace trelmar {

namespace {

namespace fs = std::filesystem;

bool present(const fs::path& file)
{
    // With the error_code overload a failed lookup does not throw out of the check.
    std::error_code ec;
    return fs::exists(file, ec);
}

// The keys Controllo_Dati's texts are about, in its order.
std::string pargen_key_of(int text)
{
    // Texts 445 to 456 run parallel to kParGenKeys: 445 gives index 0, 450 index 5, 456 index 11.
    // Any other failure is taken to be the port's.
    if (text >= 445 && text < 457)
        return kParGenKeys[static_cast<size_t>(text - 445)];
    return "EtherNetIP_PORT";
}

int pargen_column_of(int text)
{
    // The same mapping as pargen_key_of, so both ranges must change together; 450 gives column 5,
    // and the port's column is 13.
    return text >= 445 && text < 457 ? text - 445 : 13;
}

// Controllo_Dati stops at the first failure; each failing entry is reported by setting it right
// and asking again.
void check_pargen_entries(ParGen p, const LangTable& lang, std::vector<ProjectProblem>& out)
{
    // p is a copy, so the replacements below never reach the caller's settings. The loop ends only
    // when Controllo_Dati accepts what was put in; a replacement it refuses would be reported
    // without end.
    for (int text = Controllo_Dati(p); text != 0; text = Controllo_Dati(p)) {
        out.push_back(
            {product::kParGenFile, "", 0, pargen_key_of(text), lang[text], kParGenWindow, 0, pargen_column_of(text)});
        // Four texts for each group: 445-448 are the parts of IP, 449-452 of SM, 453-456 of GAT.
        // Text 450 thus sets SM[1] to "0", and the next call goes on to whatever fails after it.
        if (text >= 445 && text < 449)
            p.IP[static_cast<size_t>(text - 445)] = "0";
        else if (text >= 449 && text < 453)
            p.SM[static_cast<size_t>(text - 449)] = "0";
        else if (text >= 453 && text < 457)
            p.GAT[static_cast<size_t>(text - 453)] = "0";
        else
            p.PORT = kEtherNetIPPort;
    }
}

// A byte count a table is bounded by that is there but no number: the tables quietly take their
// defaults, which the editors never say.
void check_byte_counts(const ParGenReader& pargen, const std::set<std::string>& keys, const LangTable& lang,
    std::vector<ProjectProblem>& out)
{
    // The keys are a set, so a byte count that bounds several tables is reported once.
    for (const auto& key : keys) {
        const auto text = pargen.find(key.c_str());
        // A missing key is no problem here; only text that is there and does not parse as a
        // decimal number is reported.
        if (!text || parse_decimal(*text))
            continue;
        out.push_back({product::kParGenFile, "", 0, key, fill_in(lang[kTextByteCountNotNumber], {key, *text}),
            kParGenWindow, 0, -1});
    }
}

bool begins_with_root(const fs::path& file)
{
    // The parsed document is looked at for its first node alone: anything but an element there
    // means no root to find keys under.
    XmlLoad load;
    load_xml_file(file, load);
    return first_node(load.doc).type() == pugi::node_element;
}

// Large enough for any position a table can hold, so that what fails only under the project's
// bounds shows itself as written for larger byte counts.
constexpr int kUnbounded = 1 << 20;

std::string column_attribute(const TableDesc& t, int column)
{
    // A failure without a column of its own (-1) is shown at the row's key column. If that is out
    // of range too, the name stays empty rather than indexing past the columns.
    const int c = column >= 0 ? column : t.key_column;
    return c >= 0 && c < t.column_count() ? t.columns[static_cast<size_t>(c)].attribute : std::string();
}

void check_table(const fs::path& file, const TableKind& kind, const ParGenReader& pargen, const LangTable& lang,
    std::vector<ProjectProblem>& out)
{
    const DocumentDesc& desc = *kind.document;
    const TableLoad load = load_table_document(file, desc);
    const auto whole = [&](std::string message) {
        out.push_back({kind.file_name, "", 0, "", std::move(message), kind.name, 0, -1});
    };
    // Without a loaded document there are no rows to check, so this one problem stands for the
    // whole file. The issues below are milder: they are reported and the checks still run.
    if (!load.error.empty()) {
        whole(render_message(lang, {kTextTableUnreadable, {load.error}}));
        return;
    }
    for (const auto& issue : load.issues)
        whole(render_message(lang, issue));

    // One bound for each table, in the order of desc.tables; the loops below index both with the
    // same number.
    const std::vector<int> bounds = read_bounds(desc, pargen);
    std::vector<int> wide = bounds;
    // Tables whose bound comes from no key keep it, since no byte count could change it. The
    // others get at least 1048576, and a bound already larger stays.
    for (size_t t = 0; t < wide.size(); ++t)
        if (!desc.tables[t].bound.key.empty())
            wide[t] = std::max(wide[t], kUnbounded);
    // The same check runs twice, under wide and under real bounds. Rows failing in both are wrong
    // in themselves; rows failing under the real bounds alone are blamed on the byte count.
    const auto unbounded = all_failures(kind.check, load.tables, wide);
    for (const auto& f : all_failures(kind.check, load.tables, bounds)) {
        const TableDesc& t = desc.tables[static_cast<size_t>(f.table)];
        std::string message = render_failure(lang, f);
        // Compared by table and row, not by column: a row that fails in any way under the wide
        // bounds gets no remark about the byte count.
        const bool by_bound = std::none_of(unbounded.begin(), unbounded.end(),
            [&](const CheckFailure& u) { return u.table == f.table && u.row == f.row; });
        // The remark names the bound in force and the ParGen.xml key it comes from, so that the
        // user sees which value to raise.
        if (by_bound)
            message += " \u2013 "
                + fill_in(lang[kTextBoundShrunk], {std::to_string(bounds[static_cast<size_t>(f.table)]), t.bound.key});
        out.push_back({kind.file_name, desc.label(f.table), f.row, column_attribute(t, f.column), std::move(message),
            kind.name, f.table, f.column});
    }
}

void check_eds(const fs::path& dir, const LangTable& lang, std::vector<ProjectProblem>& out)
{
    const TableKind* pdo = find_table_kind("pdo");
    const TableKind* sdo = find_table_kind("sdo-server");
    const fs::path pdo_file = dir / pdo->file_name;
    const fs::path sdo_file = dir / sdo->file_name;
    // With neither list present the project has no EDS file to be refused. One of them is enough
    // to go on, and the missing one is still passed to its loader.
    if (!present(pdo_file) && !present(sdo_file))
        return;
    EdsSource source;
    Load_PDO_List(pdo_file, source);
    const TableKind* refused = pdo;
    // Both loaders fill the same source, the PDO list first. Its refusal ends the run, so refused
    // must still name the PDO table then; it moves to the SDO server list only once that has been
    // loaded.
    if (!source.refusal) {
        Load_SDO_Server_List(sdo_file, source);
        refused = sdo;
    }
    if (!source.refusal)
        return;
    // eds_refusal_text takes a run, so the refusal is carried over into one; no EDS file is
    // written here.
    EdsRun run;
    run.refusal = source.refusal;
    run.refusal_detail = source.refusal_detail;
    run.refused_row = source.refused_row;
    // The editor to open is that of the table the file could not be written from.
    const int table = source.refused_row ? source.refused_row->table : 0;
    const int column = source.refused_row ? source.refused_row->column : -1;
    out.push_back({product::kEdsFileName, "", 0, "", eds_refusal_text(lang, run), refused->name, table, column});
}

} // namespace

ProjectCheck check_project(const fs::path& project_dir, const LangTable& lang)
{
    ProjectCheck check;
    const fs::path pargen_file = project_dir / product::kParGenFile;
    const ParGenReader pargen(pargen_file);
    check.documents.push_back({product::kParGenFile, kParGenWindow, pargen.exists()});
    // At most one of the three cases is reported on: a file that cannot be used, one without a
    // root element, or its single entries. Checking entries in the first two would only judge
    // fallback values.
    if (!pargen.usable())
        check.problems.push_back({product::kParGenFile, "", 0, "",
            render_message(lang, {kTextTableBoundsDefault, {pargen.error()}}), kParGenWindow, 0, -1});
    else if (pargen.exists() && !begins_with_root(pargen_file))
        // Every key then takes its fallback without a word from the window.
        check.problems.push_back({product::kParGenFile, "", 0, "", lang[kTextTableNoRoot], kParGenWindow, 0, -1});
    else if (pargen.exists())
        check_pargen_entries(load_pargen(pargen), lang, check.problems);

    // Table problems wait in a vector of their own: the keys for check_byte_counts are known only
    // after the loop, yet its problems belong to ParGen.xml and must be listed before those of the
    // tables.
    std::set<std::string> bound_keys;
    std::vector<ProjectProblem> table_problems;
    for (const auto& kind : table_kinds()) {
        const fs::path file = project_dir / kind.file_name;
        const bool used = present(file);
        check.documents.push_back({kind.file_name, kind.name, used});
        if (!used)
            continue;
        // Keys are gathered from documents in use only, so a bad byte count for a table the
        // project lacks is not reported.
        for (const auto& t : kind.document->tables)
            if (!t.bound.key.empty())
                bound_keys.insert(t.bound.key);
        check_table(file, kind, pargen, lang, table_problems);
    }
    if (pargen.usable())
        check_byte_counts(pargen, bound_keys, lang, check.problems);
    check.problems.insert(check.problems.end(), table_problems.begin(), table_problems.end());
    check_eds(project_dir, lang, check.problems);
    return check;
}

} // namespace trelmar

// Rule-table documents: any bytes give tables the window can show and check; what it saves
// reads back as saved, and travels through CSV unchanged.
#include "core/lang/lang_table.h"
#include "core/tables/csv_import.h"
#include "core/tables/table_document.h"
#include "core/tables/table_kind.h"
#include "fuzz_file.h"

#include <algorithm>

namespace {

using namespace trelmar;

// The table as a save keeps it: the used rows, nothing after them.
RuleTable as_saved(const RuleTable& t)
{
    RuleTable kept(t.desc());
    for (int r = 0; r < t.used_rows(); ++r)
        for (int c = 0; c < t.columns(); ++c)
            kept.set_cell(r, c, t.cell(r, c));
    return kept;
}

// Frames beside the input, so that a map that follows them pairs its rows, settles them and
// checks them; their own numbers are sound, so that a saved map reads back whole.
void write_followed(const TableDesc& table)
{
    const TableKind* followed = followed_kind(table);
    if (!followed)
        return;
    const DocumentDesc& frames = *followed->document;
    auto tables = blank_tables(frames);
    RuleTable& t = tables.at(static_cast<size_t>(table.follows.table));
    const char* const dimensions[] = {"2", "8", "0", "8"};
    for (int r = 0; r < 4; ++r) {
        t.set_cell(r, t.desc().column_of("Cob_Id"), "0x" + std::to_string(100 + r));
        t.set_cell(r, t.desc().column_of("Dimension"), dimensions[r]);
    }
    fuzz::require(save_table_document(fuzz::scratch_dir() / followed->file_name, frames, tables),
        "the frames are written");
}

void one_kind(const TableKind& kind, const std::filesystem::path& file, const LangTable& lang)
{
    const DocumentDesc& doc = *kind.document;
    for (const auto& table : doc.tables)
        write_followed(table);
    const TableLoad loaded = load_table_document(file, doc);
    fuzz::require(loaded.exists, "the input file is there");
    fuzz::require(static_cast<int>(loaded.tables.size()) == doc.table_count(), "one table per section");
    for (const auto& issue : loaded.issues)
        fuzz::require(std::any_of(added_texts().begin(), added_texts().end(),
                          [&issue](const BuiltinText& t) { return t.index == issue.text; }),
            "a load issue names one of the texts added for it");
    if (!loaded.error.empty())
        fuzz::require(loaded.issues.empty(), "an unreadable document has no partial issues");

    const std::vector<int> bounds(static_cast<size_t>(doc.table_count()), 496);
    const auto first = first_failure(kind.check, loaded.tables, bounds);
    const auto all = all_failures(kind.check, loaded.tables, bounds);
    fuzz::require(first.has_value() == !all.empty() && (!first || *first == all.front()),
        "the first failure heads the list of all");
    for (const auto& f : all)
        fuzz::require(render_failure(lang, f).size() > 1, "a failure has a message");

    const auto saved_file = fuzz::scratch_dir() / "Saved.xml";
    std::string error;
    if (!save_table_document(saved_file, doc, loaded.tables, &error)) {
        fuzz::require(!error.empty(), "a refused save says why");
        return;
    }
    const TableLoad again = load_table_document(saved_file, doc);
    fuzz::require(again.complete(), "a saved document loads whole");
    for (int t = 0; t < doc.table_count(); ++t) {
        const auto& expected = as_saved(loaded.tables[static_cast<size_t>(t)]);
        fuzz::require(again.tables[static_cast<size_t>(t)] == expected, "a saved document reads back as saved");
        const auto csv = import_csv(doc, again.tables, t, export_csv(expected));
        fuzz::require(csv.ok() && csv.tables == again.tables, "a table travels through CSV unchanged");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const LangTable lang;
    const auto file = fuzz::write_input("Table.xml", data, size);
    // The root's name is not compared, so any kind reads any input its own way; one per input
    // keeps the runs quick.
    const auto& kinds = table_kinds();
    one_kind(kinds[size % kinds.size()], file, lang);
    return 0;
}

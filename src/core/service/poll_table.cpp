/*
 * Turns the access table document into one numbered list of polls and words each as a line of
 * text. load_poll_table keeps the attributes as raw texts, and poll_descriptions later puts them
 * into the language's words for the grids. A poll's number is its position in the list plus one,
 * so the order of rows must not change in between.
 */
#include "core/service/poll_table.h"

#include "core/lang/lang_table.h"
#include "core/service/service_protocol.h"
#include "core/tables/set_access.h"
#include "core/tables/table_document.h"

#include <algorithm>

namespace trelmar::service {

PollTable load_poll_table(const std::filesystem::path& file)
{
    PollTable out;
    const auto& doc = set_access::document();
    // Stopping at a row that lacks an attribute would lose the polls after it.
    const TableLoad load = load_table_document(file, doc, {.stop_at_missing = false});
    out.exists = load.exists;
    if (!load.error.empty()) {
        out.error = load.error;
        return out;
    }
    // The loader reports a missing root element among its issues, not as an error, so it is looked
    // for here and made one.
    if (std::find(load.issues.begin(), load.issues.end(), TextMessage{kTextTableNoRoot, {}}) != load.issues.end()) {
        out.error = file.string() + ": the document does not begin with its root element";
        return out;
    }
    // This order sets the numbering: with 3 read rows, the first write row is poll 4.
    for (const int t : {set_access::Read, set_access::Write}) {
        const RuleTable& table = load.tables[static_cast<size_t>(t)];
        const auto cell = [&](int row, const char* attribute) {
            return table.cell(row, table.desc().column_of(attribute));
        };
        for (int r = 0; r < load.read[static_cast<size_t>(t)]; ++r)
            out.rows.push_back({t == set_access::Write, cell(r, "Slave_ID"), cell(r, "Type"), cell(r, "Address"),
                cell(r, "NPoint"), cell(r, "Mnemonic")});
    }
    return out;
}

std::string poll_description(const PollRow& row, const LangTable& lang)
{
    const int kind = row.write ? 1236 : 1235;
    const int first = row.write ? 1246 : 1241;
    // Must follow the order of the five consecutive texts from first on: for a write row, i = 4
    // pairs text 1250 with the mnemonic.
    const std::string* values[] = {&row.slave_id, &row.type, &row.address, &row.npoint, &row.mnemonic};
    std::string text = lang[kind] + "; ";
    for (int i = 0; i < 5; ++i)
        text += lang[first + i] + " = " + *values[i] + "; ";
    return text;
}

std::vector<std::string> poll_descriptions(const std::vector<PollRow>& rows, const LangTable& lang)
{
    std::vector<std::string> texts;
    // Rows past kPolls stay in the table but get no description.
    const size_t shown = std::min(rows.size(), static_cast<size_t>(kPolls));
    texts.reserve(shown);
    for (size_t i = 0; i < shown; ++i)
        texts.push_back(poll_description(rows[i], lang));
    return texts;
}

} // namespace trelmar::service

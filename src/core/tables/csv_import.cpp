/*
 * Turns one rule table into CSV text and CSV text back into a rule table. Export writes the
 * attribute names as a header, then the used rows, each cell guarded against running as a formula.
 * Import parses the text, matches the header to columns, fills a fresh table row by row and takes
 * the guards off again. Problems gather in the result as the rows are read, and the fresh table
 * replaces the current one only at the very end, when there are none.
 */
#include "core/tables/csv_import.h"

#include "core/app/text_convert.h"
#include "core/app/utf8_text.h"
#include "core/tables/csv.h"
#include "core/tables/table_kind.h"
#include "core/tables/table_document.h"

#include <algorithm>

namespace trelmar {

namespace {

bool has_control(std::string_view text)
{
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and text beyond
    // ASCII would pass for control characters.
    return std::any_of(text.begin(), text.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
    });
}

// Columns of the table in the header's order; problems for names that do not fit.
std::vector<int> header_columns(const DocumentDesc& desc, int t, const CsvRecord& header, CsvImport& problems)
{
    const TableDesc& ts = desc.tables[static_cast<size_t>(t)];
    const std::string line = std::to_string(header.line);
    std::vector<int> columns;
    for (const auto& name : header.fields) {
        const int c = ts.column_of(name);
        if (c < 0)
            problems.add({kTextCsvUnknown, {line, name, desc.label(t)}});
        else if (std::find(columns.begin(), columns.end(), c) != columns.end())
            problems.add({kTextCsvTwice, {line, name}});
        // An unknown name is pushed too, as -1, so that position k here keeps matching field k of
        // each record. The caller must stop on any problem before it uses these as indexes.
        columns.push_back(c);
    }
    for (int c = 0; c < ts.column_count(); ++c) {
        const auto& col = ts.columns[static_cast<size_t>(c)];
        // Only a stored, required column has to be named: a derived one is filled from the current
        // table, an optional one from its load default.
        if (col.stored && col.presence == Presence::required
            && std::find(columns.begin(), columns.end(), c) == columns.end())
            problems.add({kTextCsvMissing, {line, col.attribute}});
    }
    return columns;
}

} // namespace

std::string export_csv(const RuleTable& table, CsvCells cells)
{
    std::vector<std::string> names;
    for (const auto& col : table.desc().columns)
        names.push_back(col.attribute);
    std::string out = csv_line(names);
    const int used = table.used_rows();
    for (int r = 0; r < used; ++r) {
        std::vector<std::string> row = table.row_texts(r);
        for (auto& cell : row) {
            // The guard goes on before the escaping, while the cell still shows its own first
            // character: "=A1" goes out as "'=A1", while "-5" is a plain number and stays.
            cell = guard_formula(cell);
            if (cells == CsvCells::for_terminal)
                cell = escape_for_terminal(cell);
        }
        out += csv_line(row);
    }
    return out;
}

CsvImport import_csv(const DocumentDesc& desc, std::vector<RuleTable> current, int t, std::string_view csv)
{
    CsvImport out;
    // Moved in first, so that each early return hands the current tables back unchanged.
    out.tables = std::move(current);
    const CsvText parsed = parse_csv(csv);
    if (parsed.error) {
        out.add(*parsed.error);
        return out;
    }
    if (parsed.records.empty()) {
        out.add({kTextCsvEmpty, {}});
        return out;
    }
    const TableDesc& ts = desc.tables.at(static_cast<size_t>(t));
    const auto& header = parsed.records.front();
    const std::vector<int> columns = header_columns(desc, t, header, out);
    if (!out.problems.empty())
        return out;

    // derived cells belong to the rows the table follows, not to the CSV: an exported file
    // carries them, and they are read past.
    RuleTable table(ts);
    // Refers into out.tables, so it shows the old rows only until the move at the end.
    const RuleTable& before = out.tables.at(static_cast<size_t>(t));
    // Rows that follow another document's rows have none to belong to when it has none; each
    // one's key would then look empty, though the CSV does not hold it.
    const bool derived_key = ts.key_column >= 0 && !ts.columns[static_cast<size_t>(ts.key_column)].stored;
    if (derived_key && ts.follows.import_empty_text >= 0 && before.used_rows() == 0 && parsed.records.size() > 1) {
        out.problems.push_back({ts.follows.import_empty_text, {followed_kind(ts)->file_name}});
        return out;
    }
    // Copied for the whole capacity, not just the used rows, since the CSV may bring more rows
    // than are in use now.
    for (int c = 0; c < table.columns(); ++c)
        if (!ts.columns[static_cast<size_t>(c)].stored)
            for (int r = 0; r < table.rows(); ++r)
                table.set_cell(r, c, before.cell(r, c));
    // Record 0 is the header, so record 1 fills row 0. Messages use the record's own line, which
    // runs ahead of the row number after empty lines or line breaks inside fields.
    for (size_t i = 1; i < parsed.records.size(); ++i) {
        const auto& record = parsed.records[i];
        const int row = static_cast<int>(i) - 1;
        const std::string line = std::to_string(record.line);
        // Every later record would be past the end as well, so this is said once.
        if (row == table.rows()) {
            out.add({kTextCsvTooMany, {line, std::to_string(table.rows())}});
            break;
        }
        if (record.fields.size() != columns.size()) {
            out.add({kTextCsvFieldCount, {line, std::to_string(record.fields.size()), std::to_string(columns.size())}});
            // Reading goes on to collect further problems; the skipped row does no harm, as the
            // table is now not going to be used.
            continue;
        }
        for (int c = 0; c < table.columns(); ++c) {
            const auto& col = ts.columns[static_cast<size_t>(c)];
            // Starting values, which the fields then overwrite. They remain in columns the header
            // leaves out.
            if (col.stored)
                table.set_cell(row, c, col.presence == Presence::required ? col.blank : col.load_default);
        }
        bool stored = true;
        for (size_t k = 0; k < columns.size(); ++k) {
            // Unguarded first, so that the check below judges the value that would be stored.
            const std::string value = unguard_formula(record.fields[k]);
            const auto& col = ts.columns[static_cast<size_t>(columns[k])];
            if (!col.stored)
                continue;
            if (!xml_can_store(value)) {
                out.add({has_control(value) ? kTextCsvControl : kTextCsvNotUtf8, {line, col.attribute}});
                stored = false;
                break;
            }
            // With load default "0", an empty field leaves "0" in an optional_nonempty column but
            // empties the cell of an optional one.
            if (!(value.empty() && col.presence == Presence::optional_nonempty))
                table.set_cell(row, columns[k], value);
        }
        // A row given up halfway may not have received its key yet, and a message about an empty
        // key would then mislead.
        if (!stored || ts.key_column < 0)
            continue;
        const auto& key = table.cell(row, ts.key_column);
        if (ts.key_trimmed ? trim(key).empty() : key.empty())
            out.add({kTextCsvEmptyKey, {line, ts.columns[static_cast<size_t>(ts.key_column)].attribute}});
    }
    if (out.problems.empty())
        out.tables[static_cast<size_t>(t)] = std::move(table);
    return out;
}

} // namespace trelmar

#include "core/tables/table_document.h"

#include "core/app/atomic_file.h"
#include "core/app/xml_read.h"
#include "core/tables/table_kind.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <optional>
#include <sstream>

namespace trelmar {

namespace {

// Skips comments and processing instructions just as load_rows does, so the count agrees with the
// rows a load would fill.
int count_elements(pugi::xml_node parent)
{
    int n = 0;
    for (auto c = parent.first_child(); c; c = c.next_sibling())
        n += c.type() == pugi::node_element;
    return n;
}

// A row with an empty key ends the table, so a save keeps nothing from there on; rows
// read after it would go unnoticed.
void report_rows_after_end(const DocumentDesc& desc, int t, const RuleTable& table, int loaded, TableLoad& out)
{
    // With 5 rows loaded and the third key empty, used is 2: rows 3 to 5 are searched for entries,
    // and the issue names row 3, where the table ends. One issue is enough however many rows
    // follow.
    const TableDesc& ts = desc.tables[static_cast<size_t>(t)];
    // A key taken from another document: that document decides the rows, and disagreeing with
    // it is reported by itself.
    if (ts.key_column < 0 || !ts.columns[static_cast<size_t>(ts.key_column)].stored)
        return;
    const int used = table.used_rows();
    for (int r = used; r < loaded; ++r)
        if (table.row_holds_entries(r)) {
            out.issues.push_back({kTextTableRowsAfterEnd,
                {std::to_string(used + 1), desc.label(t), ts.columns[static_cast<size_t>(ts.key_column)].attribute}});
            return;
        }
}

// Fills table from the elements under parent; false when a required attribute is missing and
// the rules stop there, which ends the whole load.
bool load_rows(pugi::xml_node parent, const DocumentDesc& desc, int t, RuleTable& table, const RowRules& rules,
    TableLoad& out)
{
    const TableDesc& ts = desc.tables[static_cast<size_t>(t)];
    const int columns = table.columns();
    // Each row's attributes found in one pass, for a lookup by name per column would compare
    // every name with every other; rows keep the column order, so the next column is tried first.
    std::vector<const char*> found(static_cast<size_t>(columns)); // a value; nullptr: no such attribute
    int row = 0;
    for (auto el = parent.first_child(); el; el = el.next_sibling()) {
        if (el.type() != pugi::node_element)
            continue;
        if (row == table.rows()) {
            report_rows_after_end(desc, t, table, row, out);
            out.issues.push_back({kTextTableTooManyRows,
                {desc.label(t), std::to_string(count_elements(parent)), std::to_string(table.rows())}});
            out.read[static_cast<size_t>(t)] = row;
            return true;
        }
        std::fill(found.begin(), found.end(), nullptr);
        int expected = 0;
        for (auto a = el.first_attribute(); a; a = a.next_attribute()) {
            const char* name = a.name();
            for (int k = 0, c = expected; k < columns; ++k, c = c + 1 < columns ? c + 1 : 0) {
                const ColumnDesc& col = ts.columns[static_cast<size_t>(c)];
                if (!col.stored || std::strcmp(col.attribute.c_str(), name) != 0)
                    continue;
                // The first of a name counts, as a lookup by name would find it.
                if (!found[static_cast<size_t>(c)])
                    found[static_cast<size_t>(c)] = a.value();
                expected = c + 1 < columns ? c + 1 : 0;
                break;
            }
        }
        for (int c = 0; c < columns; ++c) {
            const ColumnDesc& col = ts.columns[static_cast<size_t>(c)];
            if (!col.stored)
                continue;
            const char* attr = found[static_cast<size_t>(c)];
            if (!attr && col.presence == Presence::required && rules.stop_at_missing) {
                // Rows read so far stay; this one is not half-filled.
                for (int k = 0; k < c; ++k)
                    if (ts.columns[static_cast<size_t>(k)].stored)
                        table.set_cell(row, k, ts.columns[static_cast<size_t>(k)].blank);
                report_rows_after_end(desc, t, table, row, out);
                out.issues.push_back({kTextTableLoadStopped, {std::to_string(row + 1), desc.label(t), col.attribute}});
                out.read[static_cast<size_t>(t)] = row;
                return false;
            }
            if (attr && (*attr || col.presence != Presence::optional_nonempty))
                table.set_cell(row, c, attr);
            else if (!attr && col.presence == Presence::required)
                table.set_cell(row, c, "");
            else
                table.set_cell(row, c, col.load_default);
        }
        ++row;
    }
    report_rows_after_end(desc, t, table, row, out);
    out.read[static_cast<size_t>(t)] = row;
    return true;
}

bool is_control(unsigned char c)
{
    // Takes an unsigned char because a plain char may be signed, and bytes from 0x80 up would then
    // compare as below 0x20.
    return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

// The derived cells of a table that follows another document's table, from that document as
// it stands beside file; its used rows are this table's rows. -1 when it follows nothing or
// that document cannot be read (which is an issue).
int fill_followed(const std::filesystem::path& file, const TableDesc& ts, RuleTable& table,
    std::vector<TextMessage>& issues, std::optional<RuleTable>& kept)
{
    const FollowedRows& f = ts.follows;
    const TableKind* followed = followed_kind(ts);
    if (!followed)
        return -1;
    const auto other_file = file.parent_path() / followed->file_name;
    TableLoad other = load_table_document(other_file, *followed->document);
    const bool unreadable = !other.error.empty()
        || std::find(other.issues.begin(), other.issues.end(), TextMessage{kTextTableNoRoot, {}}) != other.issues.end();
    if (unreadable) {
        issues.push_back({f.unreadable_text, {followed->file_name, file.filename().string()}});
        return -1;
    }
    const RuleTable& source = other.tables.at(static_cast<size_t>(f.table));
    const int rows = std::min(source.used_rows(), table.rows());
    for (int c = 0; c < table.columns(); ++c) {
        const ColumnDesc& col = ts.columns[static_cast<size_t>(c)];
        const int from = col.stored ? -1 : source.desc().column_of(col.attribute);
        if (from < 0)
            continue;
        for (int r = 0; r < rows; ++r)
            table.set_cell(r, c, source.cell(r, from));
    }
    kept = std::move(other.tables.at(static_cast<size_t>(f.table)));
    return rows;
}

void settle_rows(const TableDesc& ts, RuleTable& table, std::vector<TextMessage>* issues)
{
    if (!ts.settle)
        return;
    // Counted once up front, so a settle function that alters a key cell does not change how many
    // rows are visited.
    const int used = table.used_rows();
    for (int r = 0; r < used; ++r)
        ts.settle(table, r, issues);
}

} // namespace

std::vector<RuleTable> blank_tables(const DocumentDesc& desc)
{
    std::vector<RuleTable> tables;
    tables.reserve(desc.tables.size());
    for (const auto& ts : desc.tables)
        tables.emplace_back(ts);
    return tables;
}

TableLoad load_table_document(const std::filesystem::path& file, const DocumentDesc& desc, RowRules rules)
{
    TableLoad out;
    out.tables = blank_tables(desc);
    out.held.assign(desc.tables.size(), 0);
    out.read.assign(desc.tables.size(), 0);
    out.followed.resize(desc.tables.size());
    // Rows that follow another document exist as its rows do, whether or not this file does.
    std::vector<int> followed(desc.tables.size(), -1);
    std::vector<TextMessage> follow_issues;
    for (int t = 0; t < desc.table_count(); ++t)
        followed[static_cast<size_t>(t)] = fill_followed(file, desc.tables[static_cast<size_t>(t)],
            out.tables[static_cast<size_t>(t)], follow_issues, out.followed[static_cast<size_t>(t)]);
    const auto finish = [&] {
        out.issues.insert(out.issues.end(), follow_issues.begin(), follow_issues.end());
        for (int t = 0; t < desc.table_count(); ++t)
            settle_rows(desc.tables[static_cast<size_t>(t)], out.tables[static_cast<size_t>(t)], &out.issues);
        return std::move(out);
    };

    XmlLoad xml;
    load_xml_file(file, xml);
    out.exists = xml.exists;
    if (!xml.exists)
        return finish();
    if (!xml.ok) {
        out.error = xml.error;
        return finish();
    }
    const auto root = first_node(xml.doc);
    if (root.type() != pugi::node_element) {
        // A declaration or comment first: the reading rule finds nothing, and saying so keeps
        // the next save from replacing the file unnoticed.
        out.issues.push_back({kTextTableNoRoot, {}});
        return finish();
    }
    bool stopped = false;
    for (int t = 0; t < desc.table_count(); ++t) {
        const auto& ts = desc.tables[static_cast<size_t>(t)];
        const auto parent = ts.section.empty() ? root : child_element(root, ts.section);
        const int rows = parent ? count_elements(parent) : 0;
        out.held[static_cast<size_t>(t)] = rows;
        if (stopped)
            continue;
        // Paired by position only: a disagreement means the pairs may be wrong, so it is said.
        const int expected = followed[static_cast<size_t>(t)];
        if (expected >= 0 && rows != expected)
            follow_issues.push_back({ts.follows.mismatch_text,
                {file.filename().string(), std::to_string(rows), followed_kind(ts)->file_name,
                    std::to_string(expected)}});
        stopped = parent && !load_rows(parent, desc, t, out.tables[static_cast<size_t>(t)], rules, out);
    }
    return finish();
}

std::string table_document_xml(const DocumentDesc& desc, const std::vector<RuleTable>& tables)
{
    pugi::xml_document doc;
    auto root = doc.append_child(desc.root.c_str());
    if (!desc.comment.empty())
        doc.append_child(pugi::node_comment).set_value(desc.comment.c_str());
    for (int t = 0; t < desc.table_count() && t < static_cast<int>(tables.size()); ++t) {
        const auto& ts = desc.tables[static_cast<size_t>(t)];
        std::optional<RuleTable> settled;
        if (ts.settle) {
            settled = tables[static_cast<size_t>(t)];
            settle_rows(ts, *settled, nullptr);
        }
        const auto& table = settled ? *settled : tables[static_cast<size_t>(t)];
        auto parent = ts.section.empty() ? root : root.append_child(ts.section.c_str());
        const int used = table.used_rows();
        for (int r = 0; r < used; ++r) {
            auto el = parent.append_child(desc.row_element.c_str());
            for (int c = 0; c < table.columns(); ++c) {
                if (!ts.columns[static_cast<size_t>(c)].stored)
                    continue;
                const auto& text = table.cell(r, c);
                el.append_attribute(ts.columns[static_cast<size_t>(c)].attribute.c_str())
                    .set_value(text.data(), text.size());
            }
        }
    }
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

bool xml_can_store(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (is_control(c))
                return false;
            ++i;
            continue;
        }
        // Shortest forms only, no surrogates, nothing above U+10FFFF.
        int len = 0;
        char32_t cp = 0;
        // C0 and C1 could only start overlong forms, and F5 and above would exceed U+10FFFF. The
        // bytes C3 A9 give 3, then 3 * 64 + 0x29 = 0xE9.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + static_cast<size_t>(len) > text.size())
            return false;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The lead byte alone does not rule these out: E0 80 80 decodes to 0, an overlong form,
        // and ED A0 80 to the surrogate D800. XML also excludes FFFE and FFFF.
        if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)
            || cp == 0xFFFE || cp == 0xFFFF)
            return false;
        i += static_cast<size_t>(len);
    }
    return true;
}

bool save_table_document(const std::filesystem::path& file, const DocumentDesc& desc,
    const std::vector<RuleTable>& tables, std::string* error)
{
    // All tables are checked before anything is written, so a refused cell leaves the file on disk
    // as it was. Rows past the used ones and derived cells are not saved and so not checked.
    for (int t = 0; t < desc.table_count() && t < static_cast<int>(tables.size()); ++t) {
        const auto& table = tables[static_cast<size_t>(t)];
        const int used = table.used_rows();
        for (int r = 0; r < used; ++r)
            for (int c = 0; c < table.columns(); ++c)
                if (table.desc().columns[static_cast<size_t>(c)].stored && !xml_can_store(table.cell(r, c))) {
                    if (error)
                        *error = file.string() + ": " + desc.label(t) + " row " + std::to_string(r + 1) + ", "
                            + table.desc().columns[static_cast<size_t>(c)].attribute
                            + ", holds a control character or text that is not UTF-8, which XML cannot store";
                    return false;
                }
    }
    return write_file_atomic(file, table_document_xml(desc, tables), error);
}

} // namespace trelmar

// Filling rule-table rows by attribute name, for the table tests.
#pragma once

#include "core/lang/text_message.h"
#include "core/tables/check_failure.h"
#include "core/tables/document_desc.h"
#include "core/tables/rule_table.h"
#include "core/tables/table_document.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace trelmar {

// Readable test output.
inline void PrintTo(const TextMessage& m, std::ostream* os)
{
    *os << "text " << m.text;
    for (const auto& a : m.args)
        *os << " \"" << a << '"';
}

inline void PrintTo(const CheckFailure& f, std::ostream* os)
{
    *os << "table " << f.table << " row " << f.row << " prefix " << f.prefix << " message " << f.message;
    if (f.bound)
        *os << " bound " << *f.bound;
}

} // namespace trelmar

namespace trelmar::testing {

using Cells = std::vector<std::pair<std::string, std::string>>;

// Sets the named cells of row (from 0); a name the table lacks fails the test.
inline void set_row(RuleTable& table, int row, const Cells& cells)
{
    for (const auto& [attribute, value] : cells) {
        const int c = table.desc().column_of(attribute);
        ASSERT_GE(c, 0) << attribute;
        table.set_cell(row, c, value);
    }
}

// base with the overrides applied on top (an override of a name not in base is appended).
inline Cells with(Cells base, const Cells& overrides)
{
    for (const auto& [attribute, value] : overrides) {
        bool found = false;
        for (auto& cell : base)
            if (cell.first == attribute) {
                cell.second = value;
                found = true;
            }
        if (!found)
            base.emplace_back(attribute, value);
    }
    return base;
}

// n rows, each with the same overrides.
inline std::vector<Cells> repeat(size_t n, const Cells& overrides = {})
{
    return std::vector<Cells>(n, overrides);
}

// a's rows, then b's.
inline std::vector<Cells> then(std::vector<Cells> a, const std::vector<Cells>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Row i (from 0) of table becomes base with rows[i] over it.
inline void fill_rows(RuleTable& table, const Cells& base, const std::vector<Cells>& rows)
{
    for (size_t r = 0; r < rows.size(); ++r)
        set_row(table, static_cast<int>(r), with(base, rows[r]));
}

// One row put into an otherwise empty document and checked: what the check should report.
struct CheckCase
{
    const char* what;
    int table;
    Cells overrides;         // on the table's valid row
    std::vector<int> bounds; // one per table
    int message;             // 0: the row passes
    std::optional<long long> bound = std::nullopt;
};

// Runs each case on row 1 of its table, the row being valid[table] with the case's overrides.
inline void run_check_cases(const DocumentDesc& doc, CheckWalk walk, const std::vector<Cells>& valid, int prefix,
    const std::vector<CheckCase>& cases)
{
    for (const auto& c : cases) {
        auto tables = blank_tables(doc);
        set_row(tables[static_cast<size_t>(c.table)], 0, with(valid[static_cast<size_t>(c.table)], c.overrides));
        const auto failure = first_failure(walk, tables, c.bounds);
        if (c.message == 0) {
            EXPECT_EQ(failure, std::nullopt) << c.what;
        } else {
            EXPECT_EQ(failure, (CheckFailure{c.table, 1, prefix, c.message, c.bound})) << c.what;
        }
    }
}

// Rows put into an otherwise empty one-table document and checked against a byte budget.
struct RowsCase
{
    const char* what;
    std::vector<Cells> rows; // each over the valid row
    int budget;
    std::optional<CheckFailure> first;
};

inline void run_rows_cases(const DocumentDesc& doc, CheckWalk walk, const Cells& base,
    const std::vector<RowsCase>& cases)
{
    for (const auto& c : cases) {
        auto tables = blank_tables(doc);
        fill_rows(tables[0], base, c.rows);
        EXPECT_EQ(first_failure(walk, tables, {c.budget}), c.first) << c.what;
    }
}

} // namespace trelmar::testing

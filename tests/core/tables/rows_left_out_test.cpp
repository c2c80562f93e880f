/*
 * Checks how entries that a save would drop are found and put into words. Cells are set in the two
 * tables of one document, and the result names a single table, the keyless row that ends it, and
 * the first and last row with entries from there on. When nothing would be lost the result is
 * empty, and no question is needed.
 */
#include "core/lang/lang_table.h"
#include "core/tables/rows_left_out.h"
#include "core/tables/set_access.h"
#include "core/tables/table_document.h"

#include "support/table_rows.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace trelmar {
namespace {

using testing::Cells;
using testing::set_row;

struct Filled
{
    int table;
    int row; // from 0
    Cells cells;
};

TEST(RowsLeftOut, NamesTheFirstTableWhoseEntriesASaveWouldDrop)
{
    const Cells key{{"Slave_ID", "1"}};
    struct Case
    {
        const char* what;
        std::vector<Filled> filled;
        // The table index counts from 0, the three row numbers from 1. With keys in rows 0 and 2,
        // row 2 is the keyless one and row 3 both the first and last left out, hence {0, 2, 3, 3}.
        std::optional<RowsLeftOut> expected;
    } cases[] = {
        {"empty tables", {}, std::nullopt},
        {"rows without a gap", {{0, 0, key}, {0, 1, key}, {1, 0, key}}, std::nullopt},
        {"a row after a gap", {{0, 0, key}, {0, 2, key}}, RowsLeftOut{0, 2, 3, 3}},
        {"the keyless row itself holds an entry", {{0, 0, key}, {0, 1, {{"Address", "7"}}}}, RowsLeftOut{0, 2, 2, 2}},
        {"blanks and ticks hold nothing", {{0, 0, key}, {0, 3, {{"Mnemonic", "  "}, {"Swap", "Y"}}}}, std::nullopt},
        {"first to last, blank rows between", {{0, 4, {{"Mnemonic", "a"}}}, {0, 511, {{"Address", "1"}}}},
            RowsLeftOut{0, 1, 5, 512}},
        {"the write table when the read table keeps all", {{0, 0, key}, {1, 1, key}}, RowsLeftOut{1, 1, 2, 2}},
        {"the read table first", {{1, 1, key}, {0, 1, key}}, RowsLeftOut{0, 1, 2, 2}},
    };
    for (const auto& c : cases) {
        auto tables = blank_tables(set_access::document());
        for (const auto& f : c.filled)
            set_row(tables[static_cast<size_t>(f.table)], f.row, f.cells);
        EXPECT_EQ(rows_left_out(tables), c.expected) << c.what;
    }
}

TEST(RowsLeftOut, TheQuestionNamesTheRowsAndTheMissingKey)
{
    // Row index 1 stays blank and ends the table. Index 2 has a key and index 6 just a Mnemonic,
    // yet both are lost, so the range runs from row 3 to row 7.
    auto tables = blank_tables(set_access::document());
    set_row(tables[set_access::Read], 0, {{"Slave_ID", "1"}});
    set_row(tables[set_access::Read], 2, {{"Slave_ID", "2"}});
    set_row(tables[set_access::Read], 6, {{"Mnemonic", "x"}});
    const auto left_out = rows_left_out(tables);
    ASSERT_TRUE(left_out);
    EXPECT_EQ(render_message(LangTable(), rows_left_out_question(tables[set_access::Read], *left_out)),
        "Row 2 has no Slave_ID, so the table ends there: rows 3 to 7 will not be saved. Save anyway?");
}

} // namespace
} // namespace trelmar

#include "core/tables/live_check.h"

#include "support/table_rows.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

const TableKind& modbus()
{
    return *find_table_kind("modbus");
}

const testing::Cells kGood{{"Slave_ID", "1"}, {"Type", "Holding Register"}, {"Address", "0"}, {"NPoint", "1"},
    {"PollTime", "100"}, {"MaxError", "0"}, {"Position", "0"}, {"Bit", "0"}};

// Read rows 1 to 6 used, rows 2 and 5 failing; write row 1 failing.
std::vector<RuleTable> faulty_tables()
{
    auto tables = blank_tables(*modbus().document);
    for (int r = 0; r < 6; ++r)
        testing::set_row(tables[0], r, kGood);
    testing::set_row(tables[0], 1, {{"Address", "65536"}});
    testing::set_row(tables[0], 4, {{"MaxError", "x"}});
    testing::set_row(tables[1], 0, testing::with(kGood, {{"Type", ""}}));
    return tables;
}

int column(const char* attribute)
{
    return modbus().document->tables[0].column_of(attribute);
}

TEST(LiveCheck, EachFailingCellIsFoundByItsRowAndColumn)
{
    auto tables = faulty_tables();
    const std::vector<int> bounds{500, 500};
    LiveCheck live;
    live.recheck(modbus(), tables, bounds);
    ASSERT_EQ(live.count(), 3u);

    struct Cell
    {
        int table, row;
        const char* attribute;
        bool fails;
    } cells[] = {
        {0, 1, "Address", true},
        {0, 1, "Slave_ID", false}, // the row fails, not this cell
        {0, 4, "MaxError", true},
        {0, 0, "Address", false},
        {0, 5, "MaxError", false},
        {1, 0, "Type", true},
        {1, 1, "Type", false}, // past the used rows
        {2, 0, "Type", false}, // no such table
        {0, 600, "Address", false},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(std::to_string(c.table) + "/" + std::to_string(c.row) + " " + c.attribute);
        const CheckFailure* f = live.cell_failure(c.table, c.row, column(c.attribute));
        EXPECT_EQ(f != nullptr, c.fails);
        if (f) {
            EXPECT_EQ(f->table, c.table);
            EXPECT_EQ(f->row, c.row + 1);
        }
    }
    EXPECT_NE(live.row_failure(0, 1), nullptr);
    EXPECT_EQ(live.row_failure(0, 2), nullptr);

    // Put right, the cell no longer fails; the others still do.
    testing::set_row(tables[0], 1, {{"Address", "65535"}});
    live.recheck(modbus(), tables, bounds);
    EXPECT_EQ(live.count(), 2u);
    EXPECT_EQ(live.cell_failure(0, 1, column("Address")), nullptr);
    EXPECT_NE(live.cell_failure(0, 4, column("MaxError")), nullptr);

    // A row inserted above moves its failure down with it.
    tables[0].Insert_Row(0);
    live.recheck(modbus(), tables, bounds);
    EXPECT_EQ(live.count(), 1u) << "the table now ends at the blank first row";
    EXPECT_NE(live.cell_failure(1, 0, column("Type")), nullptr);

    live.clear();
    EXPECT_EQ(live.count(), 0u);
    EXPECT_EQ(live.cell_failure(1, 0, column("Type")), nullptr);
    EXPECT_EQ(live.next(0, 0, true), std::nullopt);
}

TEST(LiveCheck, NextAndPreviousGoInTheChecksOrderAndRoundTheEnds)
{
    LiveCheck live;
    live.recheck(modbus(), faulty_tables(), {500, 500});
    // Failures 0, 1, 2: read row 2, read row 5, write row 1 (rows from 1).
    ASSERT_EQ(live.count(), 3u);
    struct Case
    {
        int table, row; // the cursor, row from 0
        bool forward;
        std::size_t expected;
    } cases[] = {
        {0, 0, true, 0},
        {0, 1, true, 1}, // on a failing row: the next one
        {0, 3, true, 1},
        {0, 4, true, 2}, // on to the other table
        {0, 300, true, 2},
        {1, 0, true, 0}, // round the end
        {1, 200, true, 0},
        {1, 0, false, 1},
        {0, 4, false, 0},
        {0, 1, false, 2}, // round the beginning
        {0, 0, false, 2},
        {1, 5, false, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(live.next(c.table, c.row, c.forward), c.expected)
            << c.table << "/" << c.row << (c.forward ? " forward" : " back");
    EXPECT_EQ(live.column(0), column("Address"));
    EXPECT_EQ(live.column(2), column("Type"));
}

} // namespace
} // namespace trelmar

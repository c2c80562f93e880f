/*
 * Records edits to rule tables in an EditHistory and checks what undo and redo hand back. An edit
 * goes through apply(), which runs a change function on one table and returns the span it touched,
 * or nothing when the table ends up equal. Undo and redo take the whole vector of tables, because
 * a step remembers which table it belongs to. The tests compare complete copies of the tables as
 * well as spans, so a stray change in another row or table shows up too.
 */
#include "core/tables/cell_block.h"
#include "core/tables/edit_history.h"
#include "core/tables/restart.h"
#include "core/tables/row_clipboard.h"
#include "core/tables/set_access.h"

#include "support/table_rows.h"

#include <gtest/gtest.h>

#include <functional>

namespace trelmar {
namespace {

// Fills the first ten rows with "row:column", the row counted from 1 and the column from 0, so
// cell (5, 0) reads "6:0". As neighbouring rows differ, a shifted row can't pass for an unmoved
// one.
std::vector<RuleTable> modbus_tables()
{
    std::vector<RuleTable> tables = blank_tables(set_access::document());
    for (int r = 0; r < 10; ++r)
        for (auto& t : tables)
            for (int c = 0; c < t.columns(); ++c)
                t.set_cell(r, c, std::to_string(r + 1) + ":" + std::to_string(c));
    return tables;
}

// Each edit a user makes, as the editor window records it: undo gives back the tables as they
// were, redo as they became, and each is one step.
TEST(EditHistory, EveryEditIsOneStepThatUndoAndRedoReverse)
{
    RowClipboard clipboard;
    // The row is copied before the cases run. Pasting it on row 20, which is blank in fresh
    // tables, is therefore a real change.
    Copy_Row(modbus_tables()[0], 2, clipboard);
    const struct
    {
        const char* name;
        int table;
        std::function<void(RuleTable&)> change;
        // With last_row at -1 the expected span runs to the last row that changed. Inserting at
        // row 3 pushes the ten filled rows down to end at row 10, while filling a column reaches
        // row 511.
        int first_row, last_row; // the range the editor names
        // In order: table, first row, last row, column. Setting cell (4, 3) of table 0 gives {0,
        // 4, 4, 3}.
        EditSpan span;
    } cases[] = {
        {"cell", 0, [](RuleTable& t) { t.set_cell(4, 3, "x"); }, 4, 4, {0, 4, 4, 3}},
        {"insert", 1, [](RuleTable& t) { t.Insert_Row(3); }, 3, -1, {1, 3, 10, 0}},
        {"delete", 0, [](RuleTable& t) { t.Delete_Row(0); }, 0, -1, {0, 0, 9, 0}},
        {"paste row", 0, [&](RuleTable& t) { Paste_Row(t, 20, clipboard); }, 20, 20, {0, 20, 20, 0}},
        {"block", 1, [](RuleTable& t) { put_block(t, take_block(t, 496, parse_block("7\t8\r\n9\t10\r\n"), 8, 2, {})); },
            8, 9, {1, 8, 9, 2}},
        {"fill column", 0, [](RuleTable& t) { t.fill_column(8, "Y"); }, 0, -1, {0, 0, 511, 8}},
        {"replace rows", 1, [](RuleTable& t) { t.clear(); }, 0, -1, {1, 0, 9, 0}},
    };
    for (const auto& c : cases) {
        std::vector<RuleTable> tables = modbus_tables();
        const std::vector<RuleTable> before = tables;
        EditHistory history;
        const auto span = history.apply(tables[static_cast<size_t>(c.table)], c.table, c.change, c.first_row,
            c.last_row);
        ASSERT_TRUE(span) << c.name;
        EXPECT_EQ(*span, c.span) << c.name;
        const std::vector<RuleTable> after = tables;
        // If the change did nothing, the comparisons after undo and redo would pass without
        // proving anything.
        ASSERT_NE(after, before) << c.name;
        EXPECT_EQ(history.steps(), 1u);

        EXPECT_EQ(history.undo(tables), c.span) << c.name;
        EXPECT_EQ(tables, before) << c.name;
        // The single step is already used up, so a second undo returns nothing.
        EXPECT_FALSE(history.undo(tables));
        EXPECT_EQ(history.redo(tables), c.span) << c.name;
        EXPECT_EQ(tables, after) << c.name;
        EXPECT_FALSE(history.redo(tables));
    }
}

TEST(EditHistory, StepsUndoInTurnAndANewEditDropsWhatWasUndone)
{
    std::vector<RuleTable> tables = modbus_tables();
    EditHistory history;
    const auto set = [&](int t, int row, const char* text) {
        return history.apply(
            tables[static_cast<size_t>(t)], t, [&](RuleTable& tb) { tb.set_cell(row, 0, text); }, row, row);
    };
    set(0, 0, "a");
    set(1, 5, "b");
    set(0, 1, "c");
    ASSERT_EQ(history.steps(), 3u);

    // The latest edit, row 1 of table 0, comes back first, then the one in table 1: there is one
    // order of steps across the tables.
    EXPECT_EQ(history.undo(tables)->first_row, 1);
    EXPECT_EQ(history.undo(tables)->table, 1);
    EXPECT_EQ(tables[1].cell(5, 0), "6:0");
    EXPECT_EQ(tables[0].cell(0, 0), "a");
    set(0, 2, "d");
    // "b" and "c" were undone when "d" was recorded, so they can't be redone. The steps left are
    // "a" and "d", hence 2.
    EXPECT_FALSE(history.can_redo());
    EXPECT_EQ(history.steps(), 2u);
    history.undo(tables);
    history.undo(tables);
    EXPECT_EQ(tables, modbus_tables());
}

TEST(EditHistory, AChangeThatChangesNothingIsNoStep)
{
    std::vector<RuleTable> tables = modbus_tables();
    EditHistory history;
    // The cell already holds "1:0", so the table is equal before and after.
    EXPECT_FALSE(history.apply(tables[0], 0, [](RuleTable& t) { t.set_cell(0, 0, "1:0"); }));
    // Deleting the last, blank row of a table only blanks it again.
    EXPECT_FALSE(history.apply(
        tables[0], 0, [](RuleTable& t) { t.Delete_Row(511); }, 511));
    EXPECT_FALSE(history.can_undo());
}

TEST(EditHistory, SelectAllOfTheRestartTableIsOneStep)
{
    std::vector<RuleTable> tables = blank_tables(restart::document());
    const std::vector<RuleTable> before = tables;
    EditHistory history;
    ASSERT_TRUE(history.apply(tables[0], 0, [](RuleTable& t) { restart::Select_Clear_All(t, true); }));
    ASSERT_TRUE(history.undo(tables));
    EXPECT_EQ(tables, before);
}

TEST(EditHistory, TheOldestStepsGoFirstAndClearForgetsAll)
{
    std::vector<RuleTable> tables = modbus_tables();
    EditHistory history;
    // Each pass writes a new number, so each is a real step. After all the kept steps are undone,
    // the cell shows what pass 4 wrote.
    for (std::size_t i = 0; i < EditHistory::kMaxSteps + 5; ++i)
        history.apply(
            tables[0], 0, [&](RuleTable& t) { t.set_cell(0, 0, std::to_string(i)); }, 0, 0);
    EXPECT_EQ(history.steps(), EditHistory::kMaxSteps);
    std::size_t undone = 0;
    while (history.undo(tables))
        ++undone;
    EXPECT_EQ(undone, EditHistory::kMaxSteps);
    EXPECT_EQ(tables[0].cell(0, 0), "4"); // the first five are out of reach

    // Whole-table steps reach the cell limit long before the step limit.
    for (int i = 0; i < 120; ++i)
        history.apply(tables[0], 0, [&](RuleTable& t) { t.fill_column(9, std::to_string(i)); });
    // The exact count depends on the size of the steps, so the test only asks that some were
    // dropped and that at least the newest survives.
    EXPECT_LT(history.steps(), 120u);
    EXPECT_GE(history.steps(), 1u);
    history.clear();
    EXPECT_FALSE(history.can_undo());
    EXPECT_FALSE(history.can_redo());
}

} // namespace
} // namespace trelmar

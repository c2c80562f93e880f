#include "core/tables/copy_flags.h"
#include "core/tables/mb_tcp_master.h"
#include "core/tables/row_clipboard.h"
#include "core/tables/rule_table.h"
#include "core/tables/set_access.h"

#include "support/table_rows.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

using testing::set_row;

const TableDesc& read_desc()
{
    return set_access::document().tables[set_access::Read];
}

// Every row r holds "r+1" in every cell, so a moved row is recognisable anywhere.
RuleTable full_table()
{
    RuleTable t(read_desc());
    for (int r = 0; r < t.rows(); ++r)
        for (int c = 0; c < t.columns(); ++c)
            t.set_cell(r, c, std::to_string(r + 1));
    return t;
}

TEST(RuleTable, InsertIntoAFullTablePushesTheLastRowOut)
{
    RuleTable t = full_table();
    ASSERT_EQ(t.rows(), 512);
    ASSERT_TRUE(t.Insert_Row(2)); // grid row 3

    EXPECT_EQ(t.row_texts(0)[0], "1");
    EXPECT_EQ(t.row_texts(1)[0], "2");
    for (int c = 0; c < t.columns(); ++c)
        EXPECT_EQ(t.cell(2, c), "") << c;
    for (int r = 3; r < 512; ++r)
        ASSERT_EQ(t.cell(r, 9), std::to_string(r)) << r; // old row r now one lower
    EXPECT_EQ(t.used_rows(), 2);
}

TEST(RuleTable, DeleteClosesTheGap)
{
    RuleTable t(read_desc());
    for (int r = 0; r < 10; ++r)
        t.set_cell(r, 0, std::to_string(r + 1));
    ASSERT_TRUE(t.Delete_Row(0));
    EXPECT_EQ(t.used_rows(), 9);
    for (int r = 0; r < 9; ++r)
        EXPECT_EQ(t.cell(r, 0), std::to_string(r + 2));
    EXPECT_EQ(t.cell(9, 0), "");
}

TEST(RuleTable, AtTheLastRowInsertAndDeleteOnlyBlankIt)
{
    for (bool insert : {true, false}) {
        RuleTable t = full_table();
        ASSERT_TRUE(insert ? t.Insert_Row(511) : t.Delete_Row(511));
        EXPECT_EQ(t.cell(510, 0), "511");
        EXPECT_EQ(t.cell(511, 0), "");
        EXPECT_EQ(t.used_rows(), 511);
    }
    RuleTable t = full_table();
    EXPECT_FALSE(t.Insert_Row(512));
    EXPECT_FALSE(t.Delete_Row(-1));
    EXPECT_EQ(t, full_table());
}

TEST(RuleTable, TheTableEndsAtTheFirstKeyOfBlanksOnly)
{
    RuleTable t(read_desc());
    EXPECT_EQ(t.used_rows(), 0);
    set_row(t, 0, {{"Slave_ID", "1"}});
    set_row(t, 1, {{"Slave_ID", " \t"}, {"Type", "Coil Status"}});
    set_row(t, 2, {{"Slave_ID", "3"}});
    EXPECT_EQ(t.used_rows(), 1);

    // Without trimming a blank key is a key.
    TableDesc untrimmed = read_desc();
    untrimmed.key_trimmed = false;
    RuleTable u(untrimmed);
    set_row(u, 0, {{"Slave_ID", " "}});
    EXPECT_EQ(u.used_rows(), 1);

    // No key: every row counts.
    TableDesc keyless = read_desc();
    keyless.key_column = -1;
    EXPECT_EQ(RuleTable(keyless).used_rows(), 512);
}

TEST(RuleTable, ClearedCellsTakeTheirColumnsBlankText)
{
    TableDesc desc;
    desc.capacity = 3;
    desc.key_column = -1;
    desc.columns = {text_column(0, 10, "Default_Value"), text_column(0, 10, "Mnemonic")};
    desc.columns[0].blank = "0";
    RuleTable t(desc);
    EXPECT_EQ(t.row_texts(2), (std::vector<std::string>{"0", ""}));
    t.set_cell(0, 0, "7");
    t.Delete_Row(0);
    EXPECT_EQ(t.row_texts(2), (std::vector<std::string>{"0", ""}));
}

TEST(PasteRow, OutcomesDecidedBeforeAnythingChanges)
{
    RuleTable t(read_desc());
    set_row(t, 1, {{"Slave_ID", "2"}, {"Type", "Coil Status"}, {"Mnemonic", "pump"}});
    set_row(t, 2, {{"Swap", "Y"}});            // only a ticked box
    set_row(t, 3, {{"Mnemonic", "  note  "}}); // text outside the key counts too
    set_row(t, 4, {{"Address", "   "}});       // blanks only do not

    RowClipboard clip;
    Copy_Row(t, 1, clip);
    RowClipboard other;
    Copy_Row(RuleTable(set_access::document().tables[set_access::Write]), 0, other);

    struct Case
    {
        int row;
        bool copied;
        const RowClipboard* clipboard;
        PasteOutcome expected;
    };
    const Case cases[] = {
        {6, true, &clip, PasteOutcome::ready},
        {2, true, &clip, PasteOutcome::ready},
        {4, true, &clip, PasteOutcome::ready},
        {0, true, &clip, PasteOutcome::ready},
        {1, true, &clip, PasteOutcome::ask_overwrite},
        {3, true, &clip, PasteOutcome::ask_overwrite},
        // Not copied in this grid since the editor was shown: refused even with a row at hand.
        {6, false, &clip, PasteOutcome::refused_no_copy},
        {6, true, &other, PasteOutcome::refused_shape},
        {1, false, &other, PasteOutcome::refused_no_copy},
    };
    const RuleTable before = t;
    for (const auto& c : cases)
        EXPECT_EQ(paste_row_outcome(t, c.row, c.copied, *c.clipboard), c.expected) << "row " << c.row;
    EXPECT_EQ(t, before);

    EXPECT_FALSE(Paste_Row(t, 6, other));
    EXPECT_EQ(t, before);
    ASSERT_TRUE(Paste_Row(t, 2, clip));
    EXPECT_EQ(t.row_texts(2), t.row_texts(1)); // the ticked box is overwritten as well
}

TEST(PasteRow, TheClipboardIsSharedAcrossEditorsOfTheSameWidth)
{
    // The TCP read table has 13 columns, the serial write table 12: a row copied in one editor
    // only fits an editor of the same width.
    RuleTable tcp_read(mb_tcp_master::document().tables[mb_tcp_master::Read]);
    RuleTable serial_write(set_access::document().tables[set_access::Write]);
    set_row(tcp_read, 0, {{"IP_Address", "10.0.0.1"}});
    RowClipboard Copy_Row_List;
    Copy_Row(tcp_read, 0, Copy_Row_List);
    EXPECT_EQ(Copy_Row_List.texts().size(), 13u);
    EXPECT_EQ(paste_row_outcome(serial_write, 0, true, Copy_Row_List), PasteOutcome::refused_shape);
    EXPECT_EQ(paste_row_outcome(tcp_read, 1, true, Copy_Row_List), PasteOutcome::ready);
}

TEST(CopyFlags, ACopyInOneGridAllowsAPasteThereOnly)
{
    CopyFlags flags(2);
    EXPECT_FALSE(flags.copied(0));
    flags.copied_in(0);
    EXPECT_TRUE(flags.copied(0));
    EXPECT_FALSE(flags.copied(1));
    flags.copied_in(1); // the write tab's copy ends the read tab's
    EXPECT_FALSE(flags.copied(0));
    EXPECT_TRUE(flags.copied(1));
    flags.clear(); // the editor shown again
    EXPECT_FALSE(flags.copied(1));
    EXPECT_FALSE(flags.copied(2));
}

} // namespace
} // namespace trelmar

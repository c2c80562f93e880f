/*
 * Checks how blocks of cells travel between a table and clipboard text. format_block turns cells
 * into lines of tab-separated fields and parse_block reads such text back; take_block then fits
 * the block onto a table at a given row and column, and put_block writes what it accepted. Between
 * those two a BlockPaste carries either the cells to set or the problems found, so one refused
 * cell keeps the whole block out. Most tests use a small table with one column of each kind, the
 * rest the Modbus read table for its size and its neighbouring text columns.
 */
#include "core/tables/cell_block.h"
#include "core/tables/set_access.h"

#include "support/table_rows.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace trelmar {
namespace {

// Text, list, bound list, check box and a column filled from another document, four rows.
const TableDesc& small_desc()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid
    // for every table made from it.
    static const TableDesc desc = [] {
        TableDesc d;
        d.capacity = 4;
        // The tests address these columns by index, 0 for Name to 4 for Id, so a new one has to go
        // at the end.
        d.columns = {text_column(1, 40, "Name"), list_column(2, 40, "Type", {"Coil Status", "Holding Register"}),
            bound_list_column(3, 40, "Position"), check_column(4, 40, "Swap"), derived(text_column(5, 40, "Id"))};
        return d;
    }();
    return desc;
}

// Column names as the problem texts show them, in the column order of small_desc. Tests that pass
// an empty list get the attribute names instead, such as "Type".
const std::vector<std::string> kNames{"Name", "Type", "Position", "Swap", "Id"};

TEST(CellBlock, ParsesWhatSpreadsheetsAndTextEditorsCopy)
{
    using Rows = std::vector<std::vector<std::string>>;
    // A final line end closes the last row and opens no new one: "a\rb\r" is two rows, and "\r\n"
    // is one row with one empty cell. Rows keep their own widths. A leading apostrophe is dropped
    // where it guards a formula, as in '=SUM(A1).
    const struct
    {
        const char* text;
        Rows rows;
    } cases[] = {
        {"", {}},
        {"a", {{"a"}}},
        {"a\tb\r\nc\td\r\n", {{"a", "b"}, {"c", "d"}}},
        {"a\tb\nc\td", {{"a", "b"}, {"c", "d"}}},
        {"a\rb\r", {{"a"}, {"b"}}},
        {"\r\n", {{""}}},
        {"a\t\t\r\n\t\tb\r\n", {{"a", "", ""}, {"", "", "b"}}},
        {"a\r\n\r\nb", {{"a"}, {""}, {"b"}}},
        {"\"x\ty\"\t\"say \"\"hi\"\"\"\r\n", {{"x\ty", "say \"hi\""}}},
        {"\"two\r\nlines\"\tz", {{"two\r\nlines", "z"}}},
        // A quote that does not end its field, or is never closed, is text like any other.
        {"\"6\" pipe\tb", {{"\"6\" pipe", "b"}}},
        {"\"open\tb", {{"\"open", "b"}}},
        {"a\tb\r\nc", {{"a", "b"}, {"c"}}},
        {"'=SUM(A1)\t'-x\t-5", {{"=SUM(A1)", "-x", "-5"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_block(c.text).rows, c.rows) << c.text;
}

TEST(CellBlock, FormatsSelectedCellsAndReadsThemBackUnchanged)
{
    RuleTable t(small_desc());
    // Each row brings another hazard: an empty cell between filled ones, a tab with quotes, a
    // formula, and a line break inside a cell.
    testing::set_row(t, 0, {{"Name", "plain"}, {"Type", "Coil Status"}, {"Swap", "Y"}});
    testing::set_row(t, 1, {{"Name", "tab\there \"q\""}, {"Position", "7"}});
    testing::set_row(t, 2, {{"Name", "=cmd|' /C calc'!A0"}, {"Type", "Holding Register"}});
    testing::set_row(t, 3, {{"Name", "line\r\nbreak"}});

    // First and last row, then first and last column, both ends included; the derived Id column
    // stays out.
    const std::string text = format_block(t, 0, 3, 0, 3);
    // Position is empty in the first row, hence the two tabs before Y.
    EXPECT_EQ(text.substr(0, text.find("\r\n") + 2), "plain\tCoil Status\t\tY\r\n");
    // A formula goes out as text: a spreadsheet never runs it.
    EXPECT_NE(text.find("\r\n'=cmd"), std::string::npos);
    EXPECT_EQ(format_block(t, 1, 1, 2, 2), "7\r\n");

    const CellBlock back = parse_block(text);
    // Height and width are asserted because the loop below indexes the rows without a check of its
    // own.
    ASSERT_EQ(back.height(), 4);
    ASSERT_EQ(back.width(), 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(back.rows[static_cast<size_t>(r)][static_cast<size_t>(c)], t.cell(r, c)) << r << " " << c;
}

// Texts that are no table's cells go out as a table's would, rows of any width included.
TEST(CellBlock, AGridsTextsAreFormattedAsATablesCells)
{
    RuleTable t(small_desc());
    testing::set_row(t, 0, {{"Name", "tab\there \"q\""}, {"Type", "Coil Status"}});
    testing::set_row(t, 1, {{"Name", "+sum"}, {"Position", "7"}});
    CellBlock block;
    for (int r = 0; r < 2; ++r) {
        auto& row = block.rows.emplace_back();
        for (int c = 0; c < 3; ++c)
            row.push_back(t.cell(r, c));
    }
    // Rows 0 to 1 and columns 0 to 2 are the very cells copied above, so the two overloads have to
    // agree on quoting and on the formula guard.
    EXPECT_EQ(format_block(block), format_block(t, 0, 1, 0, 2));

    // No rows give no text, while one empty cell gives a bare line end; that keeps the two apart
    // when read back. -1 is a number and goes out as it is, -cmd gets the apostrophe.
    const struct
    {
        std::vector<std::vector<std::string>> rows;
        std::string text;
    } cases[] = {
        {{}, ""},
        {{{""}}, "\r\n"},
        {{{"12", "Disable"}, {"13"}}, "12\tDisable\r\n13\r\n"},
        {{{"a\nb", "-cmd", "-1"}}, "\"a\nb\"\t'-cmd\t-1\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_block(CellBlock{c.rows}), c.text) << c.text;
}

// Cells made of the characters a block's syntax gives a meaning to, in every order a fixed
// sequence of choices reaches: each comes back exactly as it went out.
TEST(CellBlock, EveryCellComesBackFromItsBlock)
{
    const std::string alphabet = "\t\r\n\"'=-+@ a5";
    RuleTable t(set_access::document().tables[set_access::Read]);
    // A fixed seed makes a failing cell come up again on every run.
    std::uint32_t state = 12345;
    const auto next = [&state] {
        // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on every
        // platform. The upper half is returned because the low bits of such a generator repeat
        // after a few steps.
        state = state * 1103515245u + 12345u;
        return state >> 16;
    };
    for (int r = 0; r < 64; ++r)
        for (const int c : {0, 2, 9}) {
            std::string cell;
            // The length, 0 to 5, is drawn once at the start of the loop; each further draw picks
            // a character.
            for (auto n = next() % 6; n > 0; --n)
                cell += alphabet[next() % alphabet.size()];
            t.set_cell(r, c, cell);
        }
    const CellBlock back = parse_block(format_block(t, 0, 63, 0, 9));
    ASSERT_EQ(back.height(), 64);
    for (int r = 0; r < 64; ++r) {
        // A tab or line break that escaped its quotes would change the number of fields, so the
        // width is checked before the cells.
        ASSERT_EQ(back.rows[static_cast<size_t>(r)].size(), 10u) << r;
        for (const int c : {0, 2, 9})
            EXPECT_EQ(back.rows[static_cast<size_t>(r)][static_cast<size_t>(c)], t.cell(r, c)) << r << " " << c;
    }
}

TEST(CellBlock, TakesEachCellAsItsColumnsEditorWould)
{
    RuleTable t(small_desc());
    // Gives the derived Id cell a value, so that pasting the same text and pasting another one can
    // be told apart below.
    t.set_cell(0, 4, "17");
    const struct
    {
        int column;
        const char* field;
        std::string taken; // empty: refused with text
        // 0 where no problem is expected, otherwise the text number of the refusal.
        int text;
    } cases[] = {
        {0, "  any text  ", "  any text  ", 0},
        {1, " holding REGISTER ", "Holding Register", 0},
        {1, "Input Status", "", kTextPasteNotListed},
        {2, "9", "9", 0},
        {2, " 07 ", "7", 0},
        {2, "10", "", kTextPasteNotListed}, // the bound is 10: 0 to 9
        {2, "x", "", kTextPasteNotListed},
        {3, "y", "Y", 0},
        {3, "TRUE", "Y", 0},
        {3, "0", "N", 0},
        {3, "yes", "", kTextPasteNotTick},
        {0, "bell\a", "", kTextPasteControl},
        {0, "\xC3", "", kTextPasteControl},
        {4, "17", "", 0}, // the same as shown: nothing to change
        {4, "18", "", kTextPasteDerived},
    };
    for (const auto& c : cases) {
        // The second argument is the bound for the Position column: with 10, "9" is taken and "10"
        // refused.
        const BlockPaste p = take_block(t, 10, CellBlock{{{c.field}}}, 0, c.column, kNames);
        if (c.text) {
            ASSERT_EQ(p.problems.size(), 1u) << c.field;
            EXPECT_EQ(p.problems[0].text, c.text) << c.field;
            // Problems count rows from 1, so table row 0 is named "1".
            EXPECT_EQ(p.problems[0].args[0], "1");
            EXPECT_EQ(p.problems[0].args[1], kNames[static_cast<size_t>(c.column)]);
            EXPECT_TRUE(p.cells.empty());
        } else if (c.taken.empty()) {
            // An accepted field may still yield no cell: 17 pasted over a derived 17 passes, and
            // there is nothing to write.
            EXPECT_TRUE(p.ok());
            EXPECT_TRUE(p.cells.empty()) << c.field;
        } else {
            ASSERT_TRUE(p.ok()) << c.field;
            ASSERT_EQ(p.cells.size(), 1u);
            EXPECT_EQ(p.cells[0].text, c.taken) << c.field;
        }
    }
}

TEST(CellBlock, AnEmptyFieldClearsTheCellToItsBlank)
{
    RuleTable t(set_access::document().tables[set_access::Read]);
    testing::set_row(t, 0, {{"Slave_ID", "1"}, {"Type", "Coil Status"}, {"Swap", "Y"}});
    // The text holds one row of two empty fields, so only columns 0 and 1 are cleared.
    const BlockPaste p = take_block(t, 496, parse_block("\t\r\n"), 0, 0, {});
    ASSERT_TRUE(p.ok());
    put_block(t, p);
    EXPECT_EQ(t.cell(0, 0), "");
    EXPECT_EQ(t.cell(0, 1), "");
    EXPECT_EQ(t.cell(0, 8), "Y"); // past the block
}

TEST(CellBlock, OneRefusedCellKeepsTheWholeBlockOutAndEveryReasonIsNamed)
{
    RuleTable t(set_access::document().tables[set_access::Read]);
    const RuleTable before = t;
    // The block starts at row index 5, so its second and fourth lines land on rows 7 and 9 as the
    // user counts them. Checking goes on after the first refusal, which is why both are listed.
    const BlockPaste p = take_block(t, 496,
        parse_block("1\tCoil Status\t0\r\n2\tCoils\t0\r\n3\tHolding Register\t0\r\n4\tnone\t0\r\n"), 5, 0, {});
    ASSERT_EQ(p.problems.size(), 2u);
    EXPECT_EQ(p.problems[0], (TextMessage{kTextPasteNotListed, {"7", "Type", "Coils"}}));
    EXPECT_EQ(p.problems[1], (TextMessage{kTextPasteNotListed, {"9", "Type", "none"}}));
    // Putting a refused block has to leave the table equal to its copy, including the two rows
    // that were good by themselves.
    put_block(t, p);
    EXPECT_EQ(t, before);
}

TEST(CellBlock, ABlockReachingPastTheTableIsRefusedWhole)
{
    RuleTable t(small_desc());
    const struct
    {
        const char* text;
        int row, column;
        // The block's height and width, the row and column it starts at, then the table's last row
        // and column. Two rows from row 4 of 4 reach past the end, and so do three columns from
        // Swap, with only Id after it.
        std::vector<std::string> args;
    } cases[] = {
        {"a\r\nb\r\n", 3, 0, {"2", "1", "4", "Name", "4", "Id"}},
        {"a\tb\tc", 0, 3, {"1", "3", "1", "Swap", "4", "Id"}},
    };
    for (const auto& c : cases) {
        const BlockPaste p = take_block(t, 10, parse_block(c.text), c.row, c.column, kNames);
        ASSERT_EQ(p.problems.size(), 1u) << c.text;
        EXPECT_EQ(p.problems[0], (TextMessage{kTextPasteOutside, c.args})) << c.text;
        EXPECT_TRUE(p.cells.empty());
    }
    // One row higher the same block ends exactly on the last row and is accepted.
    EXPECT_TRUE(take_block(t, 10, parse_block("a\r\nb\r\n"), 2, 0, kNames).ok());
}

TEST(CellBlock, ABlockIsRepeatedOverASelectionItTilesExactly)
{
    // Address, NPoint, PollTime and MaxError: four text columns side by side.
    RuleTable t(set_access::document().tables[set_access::Read]);
    // Both selection sizes have to be multiples of the block's. Two rows of four columns hold a 1
    // by 2 block four times, which makes 8 cells; with three columns it is pasted once, though the
    // rows would fit.
    const struct
    {
        const char* text;
        int select_rows, select_columns;
        int cells, last_row;
    } cases[] = {
        {"x", 4, 1, 4, 3},    // one cell fills the selection
        {"x\ty", 2, 4, 8, 1}, // a row of two over two rows of four
        {"x\ty", 3, 3, 2, 0}, // three columns are no multiple of two: pasted once
        {"x\ty", 1, 2, 2, 0}, // the selection is the block
    };
    for (const auto& c : cases) {
        const BlockPaste p = take_block(t, 496, parse_block(c.text), 0, 2, {}, c.select_rows, c.select_columns);
        ASSERT_TRUE(p.ok()) << c.text << c.select_rows << c.select_columns;
        EXPECT_EQ(static_cast<int>(p.cells.size()), c.cells) << c.text << c.select_rows << c.select_columns;
        EXPECT_EQ(p.last_row, c.last_row);
        // Cells come row by row, so the last one holds the block's last field even when the block
        // was repeated.
        EXPECT_EQ(p.cells.back().text, std::string(1, c.text[std::char_traits<char>::length(c.text) - 1]));
    }
}

TEST(CellBlock, ProblemsPastTheListedOnesAreCounted)
{
    RuleTable t(set_access::document().tables[set_access::Read]);
    std::string text;
    for (int r = 0; r < 60; ++r)
        text += "no tick\r\n";
    const BlockPaste p = take_block(t, 496, parse_block(text), 0, 8, {});
    // All 60 rows are refused in the check box column. Listed and unlisted problems together have
    // to make 60, so none is lost from the count.
    EXPECT_EQ(p.problems.size(), kProblemsListed);
    EXPECT_EQ(p.unlisted, 60 - kProblemsListed);
}

} // namespace
} // namespace trelmar

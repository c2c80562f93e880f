/*
 * Checks the search that decides which grid rows are shown and the cell matcher with the same text
 * rule. Rows are put into a rule table, a filter is applied to each in turn, and the indexes that
 * pass are compared with a list. The filter joins two conditions: a text to find and a limit to
 * the used rows.
 */
#include "core/tables/restart.h"
#include "core/tables/row_filter.h"
#include "core/tables/set_access.h"

#include "support/table_rows.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

using testing::set_row;

TEST(RowFilter, FindsTextInAnyCellOfEitherCaseAndLimitsToUsedRows)
{
    RuleTable t(set_access::document().tables[set_access::Read]);
    set_row(t, 0, {{"Slave_ID", "1"}, {"Mnemonic", "Boiler Pressure"}});
    set_row(t, 1, {{"Slave_ID", "12"}, {"Mnemonic", "pump"}});
    // After the first row without a key: shown, but not saved.
    set_row(t, 3, {{"Mnemonic", "boiler spare"}});

    // The used rows end at row 2, which has no key, so "boiler" finds rows 0 and 3 but with the
    // limit just row 0. The text is taken as one piece: "pressure pump" finds nothing, although
    // each word occurs in some row.
    const struct
    {
        RowFilter filter;
        std::vector<int> rows; // among rows 0-4
    } cases[] = {
        {{"", false}, {0, 1, 2, 3, 4}},
        {{"BOILER", false}, {0, 3}},
        {{"boiler", true}, {0}},
        {{"", true}, {0, 1}},
        {{"12", false}, {1}},
        {{"pressure pump", false}, {}},
        {{"Pump", false}, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter.text + (c.filter.used_only ? " used" : ""));
        std::vector<int> rows;
        for (int r = 0; r < 5; ++r)
            if (row_matches(t, r, c.filter))
                rows.push_back(r);
        EXPECT_EQ(rows, c.rows);
    }
}

TEST(RowFilter, ACheckBoxsLetterIsNotSearched)
{
    RuleTable t(restart::document().tables[0]);
    set_row(t, 0, {{"Enable_ReStart", "Y"}, {"Mnemonic", "Drive"}});
    // The "y" found here comes from "Yard", as this row's box holds N.
    set_row(t, 1, {{"Enable_ReStart", "N"}, {"Mnemonic", "Yard"}});
    EXPECT_FALSE(row_matches(t, 0, {"y", false}));
    EXPECT_TRUE(row_matches(t, 1, {"y", false}));
    EXPECT_FALSE(row_matches(t, 0, {"n", false}));
    // Without a key column every row counts as used.
    EXPECT_TRUE(row_matches(t, 126, {"", true}));
}

TEST(RowFilter, AnyOfTheCellsGiven)
{
    // A match must lie within one cell: "Disable" and "Read" stand in different cells, so "Disable
    // Read" fails.
    const std::vector<std::string_view> cells{"17", "Disable", "", "Read; Slave ID = 3; Mnemonic = Tank; "};
    const struct
    {
        std::string_view text;
        bool found;
    } cases[] = {
        {"", true},
        {"17", true},
        {"7", true},
        {"18", false},
        {"disABLE", true},
        {"tank;", true},
        {"Disable Read", false},
        {"Mnemonic = Tank; x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cells_match(cells, c.text), c.found) << c.text;
    EXPECT_TRUE(cells_match({}, ""));
    EXPECT_FALSE(cells_match({}, "a"));
}

} // namespace
} // namespace trelmar

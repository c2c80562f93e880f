/*
 * Runs a one-table document of 127 node rows through its select-all call, its XML output and its
 * loader. One test changes blank tables in memory and compares the whole XML text; the other
 * writes small documents to a temporary home, loads them and reads the grid cells back.
 */
#include "core/tables/restart.h"
#include "core/tables/table_document.h"

#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

using testing::TempHome;

std::string rows_of(const std::string& enable, int count)
{
    std::string rows;
    for (int k = 0; k < count; ++k)
        rows += R"(<row Enable_ReStart=")" + enable + R"(" Mnemonic=""/>)";
    return rows;
}

TEST(ReStart, SelectAllThenOkSavesAllNodesTicked)
{
    const auto& doc = restart::document();
    auto tables = blank_tables(doc);
    EXPECT_EQ(table_document_xml(doc, tables),
        "<Enable_ReStart_CANopen>" + rows_of("N", 127) + "</Enable_ReStart_CANopen><!--SW_VERSION = 1.303-->");

    // Row 4 counts from 0, so the text sits in the fifth row: 4 rows before it, the row itself and
    // 122 after it make the 127 expected below.
    tables[0].set_cell(4, 1, "pump");
    restart::Select_Clear_All(tables[0], true);
    const std::string selected = table_document_xml(doc, tables);
    EXPECT_EQ(selected,
        "<Enable_ReStart_CANopen>" + rows_of("Y", 4) + R"(<row Enable_ReStart="Y" Mnemonic="pump"/>)"
            + rows_of("Y", 122) + "</Enable_ReStart_CANopen><!--SW_VERSION = 1.303-->");

    // No data check: the window saves whatever it holds.
    EXPECT_EQ(all_failures(&restart::check_walk, tables, {0}).size(), 0u);

    // Clearing resets the flag column alone: the text typed before the first call has to outlive
    // both calls.
    restart::Select_Clear_All(tables[0], false);
    for (int k = 0; k < 127; ++k)
        EXPECT_EQ(tables[0].row_texts(k), (std::vector<std::string>{"N", k == 4 ? "pump" : ""})) << k + 1;
}

TEST(ReStart, LoadingFillsNodesInOrderAndTheRestReadNo)
{
    TempHome home;
    const auto& doc = restart::document();
    struct Case
    {
        const char* what;
        std::string xml;
        std::vector<std::vector<std::string>> first_rows; // nodes 1, 2, 3
        // False just for the surplus row. A missing flag falls back to N and leaves the load
        // complete.
        bool complete;
    };
    const Case cases[] = {
        {"two rows: the others read N", R"(<R><row Enable_ReStart="Y" Mnemonic="a"/><row Enable_ReStart="Y"/></R>)",
            {{"Y", "a"}, {"Y", ""}, {"N", ""}}, true},
        {"an unreadable flag reads N", R"(<R><row Mnemonic="b"/></R><!--SW_VERSION = 1.303-->)",
            {{"N", "b"}, {"N", ""}, {"N", ""}}, true},
        {"128 rows: the last is said to be dropped", "<R>" + rows_of("Y", 128) + "</R>",
            {{"Y", ""}, {"Y", ""}, {"Y", ""}}, false},
    };
    for (const auto& c : cases) {
        home.write("ReStart.xml", c.xml);
        const auto loaded = load_table_document(home / "ReStart.xml", doc);
        EXPECT_EQ(loaded.complete(), c.complete) << c.what;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(loaded.tables[0].row_texts(k), c.first_rows[static_cast<size_t>(k)])
                << c.what << ", node " << k + 1;
        // Two rows in the document still give 127 used rows, because the rows not filled count
        // too.
        EXPECT_EQ(loaded.tables[0].used_rows(), 127) << c.what;
    }
}

} // namespace
} // namespace trelmar

/*
 * Checks the node guarding table: the limits of its cells, the text of a failure, and saving and
 * loading. The check cases change one valid row and name the message expected, with 0 for a row
 * that passes. Both the check walk and saving end at the first row without a NodeID, while loading
 * accepts incomplete rows.
 */
#include "core/lang/lang_table.h"
#include "core/tables/node_guard.h"
#include "core/tables/table_document.h"

#include "support/table_rows.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

using testing::CheckCase;
using testing::Cells;
using testing::with;

const Cells kValid = {{"NodeID", "1"}, {"GuardTime", "1000"}, {"LifeTimeFactor", "3"}, {"Mnemonic", "drive"}};

TEST(NodeGuardCheck, EachStep)
{
    // The limits of this table are fixed, so the bound handed to the walk is just 0 and no case
    // expects one back.
    const std::vector<int> none = {0};
    // Numbers may be written in hexadecimal with 0x or $, so 0x7F is 127 and $FFFF is 65535, the
    // largest values allowed. Text after a number, as in "1 s", is refused.
    const std::vector<CheckCase> cases = {
        {"a valid row", 0, {}, none, 0},
        {"the largest values", 0, {{"NodeID", "0x7F"}, {"GuardTime", "$FFFF"}, {"LifeTimeFactor", "255"}}, none, 0},
        {"Device ID 0", 0, {{"NodeID", "0"}}, none, 2312},
        {"Device ID 128", 0, {{"NodeID", "128"}}, none, 2312},
        {"Guard Time 0", 0, {{"GuardTime", "0"}}, none, 2313},
        {"Guard Time 65536", 0, {{"GuardTime", "65536"}}, none, 2313},
        {"Guard Time in words", 0, {{"GuardTime", "1 s"}}, none, 2313},
        {"Life Time Factor 256", 0, {{"LifeTimeFactor", "256"}}, none, 2314},
        {"no Life Time Factor", 0, {{"LifeTimeFactor", ""}}, none, 2314},
    };
    run_check_cases(node_guard::document(), &node_guard::check_walk, {kValid}, 2311, cases);

    const LangTable lang;
    EXPECT_EQ(render_failure(lang, {0, 4, 2311, 2314, std::nullopt}),
        "Error row 4!! Life Time Factor must be between 1 and 255 ms");
}

TEST(NodeGuardDocument, RowsUpToTheFirstEmptyDeviceIdWithTheVersionComment)
{
    const auto& doc = node_guard::document();
    auto tables = blank_tables(doc);
    testing::set_row(tables[0], 0, kValid);
    testing::set_row(tables[0], 1, with(kValid, {{"NodeID", "2"}, {"Mnemonic", ""}}));
    // Row index 2 stays blank and ends the table. NodeID 200 behind it would fail the check, but
    // it is neither checked nor saved.
    testing::set_row(tables[0], 3, with(kValid, {{"NodeID", "200"}}));
    EXPECT_EQ(first_failure(&node_guard::check_walk, tables, {0}), std::nullopt);
    const std::string xml = table_document_xml(doc, tables);
    EXPECT_EQ(xml,
        R"(<Node_Guarding><row NodeID="1" GuardTime="1000" LifeTimeFactor="3" Mnemonic="drive"/>)"
        R"(<row NodeID="2" GuardTime="1000" LifeTimeFactor="3" Mnemonic=""/></Node_Guarding><!--SW_VERSION = 1.303-->)");

    // An attribute that is missing leaves its cell empty and the loading goes on.
    testing::TempHome home;
    // The first row has no LifeTimeFactor, which the check refuses with 2314; loading still
    // completes and keeps both rows.
    home.write("Node_Guard.xml",
        R"(<Node_Guarding><row NodeID="9" Mnemonic="m"/><row NodeID="10" GuardTime="5" LifeTimeFactor="2"/></Node_Guarding>)");
    const auto loaded = load_table_document(home / "Node_Guard.xml", doc);
    EXPECT_TRUE(loaded.complete());
    EXPECT_EQ(loaded.tables[0].row_texts(0), (std::vector<std::string>{"9", "", "", "m"}));
    EXPECT_EQ(loaded.tables[0].row_texts(1), (std::vector<std::string>{"10", "5", "2", ""}));
}

} // namespace
} // namespace trelmar

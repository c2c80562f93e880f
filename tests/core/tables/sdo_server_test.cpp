/*
 * Checks the row rules of a second document with a read and a write table, then how it reports,
 * saves and loads. The check cases vary one valid row; later tests fill whole tables to see which
 * failure comes first and where checking stops. The last test also passes 600 rows through a load
 * and a save of the same file, so the grid's limit shows in the message, in the cells and in the
 * bytes written.
 */
#include "core/lang/lang_table.h"
#include "core/tables/sdo_server.h"
#include "core/tables/table_document.h"

#include "support/table_rows.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

using testing::CheckCase;
using testing::set_row;
using testing::TempHome;

constexpr int R = sdo_server::Read;
constexpr int W = sdo_server::Write;

// Add Byte3 and Add Byte4 hold what no check accepts: a two-byte row never looks at them.
const testing::Cells kValid = {{"Index", "0x2000"}, {"SubIndex", "1"}, {"NByte", "2"}, {"Address_B1", "0"},
    {"Address_B2", "1"}, {"Address_B3", "x"}, {"Address_B4", ""}, {"Mnemonic", "speed"}};

TEST(SdoServerCheck, EachStepOfBothTables)
{
    const std::vector<int> b500 = {500, 500};
    // An expected 0 means that the row passes. Where both tables fail the same step, the write
    // table's number is 7 above the read table's: 1127 and 1134 for Index, 1130 and 1137 for
    // Address_B1. The highest address allowed is the bound less one, so 0x1F4, which is 500, fails
    // against 500 with 499 in the message. A bound of 0 refuses even address 0 and gives 0 - 1 =
    // -1.
    const std::vector<CheckCase> cases = {
        {"a valid read row", R, {}, b500, 0},
        {"a valid write row", W, {}, b500, 0},
        // The family's integer form: decimal, or hexadecimal after 0x, 0X, x, X or $, leading blanks, a sign.
        {"Index $2000", R, {{"Index", "$2000"}}, b500, 0},
        {"Index x2000", R, {{"Index", "x2000"}}, b500, 0},
        {"Index X5fff", R, {{"Index", "X5fff"}}, b500, 0},
        {"Index 0X2000 after blanks", R, {{"Index", "  0X2000"}}, b500, 0},
        {"Index 8192 in decimal", R, {{"Index", "8192"}}, b500, 0},
        {"Index +0x2000", R, {{"Index", "+0x2000"}}, b500, 0},
        {"Index 0x1FFF", R, {{"Index", "0x1FFF"}}, b500, 1127},
        {"Index 0x6000", W, {{"Index", "0x6000"}}, b500, 1134},
        {"Index followed by a blank", R, {{"Index", "0x2000 "}}, b500, 1127},
        {"Index 0x with no digits", R, {{"Index", "0x"}}, b500, 1127},
        {"Index -0x2000", R, {{"Index", "-0x2000"}}, b500, 1127},
        {"Index in words", R, {{"Index", "two thousand"}}, b500, 1127},
        {"SubIndex 0", R, {{"SubIndex", "0"}}, b500, 0},
        {"SubIndex 0xFF", W, {{"SubIndex", "0xFF"}}, b500, 0},
        {"SubIndex 256", R, {{"SubIndex", "256"}}, b500, 1128},
        {"SubIndex -1", W, {{"SubIndex", " -1"}}, b500, 1135},
        {"no SubIndex", W, {{"SubIndex", ""}}, b500, 1135},
        {"N Byte 3", R, {{"NByte", "3"}}, b500, 1129},
        {"N Byte 0", W, {{"NByte", "0"}}, b500, 1136},
        {"N Byte $4", R, {{"NByte", "$4"}, {"Address_B3", "2"}, {"Address_B4", "3"}}, b500, 0},
        // Only the addresses the row's N Byte uses; each ends its message with the last position.
        {"Add Byte1 at the bound", R, {{"Address_B1", "500"}}, b500, 1130, 499},
        {"Add Byte1 -1", W, {{"Address_B1", "-1"}}, b500, 1137, 499},
        {"Add Byte1 the last position", R, {{"Address_B1", "499"}}, b500, 0},
        {"Add Byte2 at the bound", R, {{"Address_B2", "0x1F4"}}, b500, 1131, 499},
        {"Add Byte2 unused by one byte", W, {{"NByte", "1"}, {"Address_B2", "nonsense"}}, b500, 0},
        {"Add Byte3 of four bytes", R, {{"NByte", "4"}, {"Address_B4", "3"}}, b500, 1132, 499},
        {"Add Byte4 of four bytes", W, {{"NByte", "4"}, {"Address_B3", "2"}, {"Address_B4", ""}}, b500, 1140, 499},
        {"Mnemonic is free", R, {{"Mnemonic", "<&\">"}}, b500, 0},
        // Crosswise: the read table's bound is the first (the output size), the write table's the second.
        {"read table within its bound", R, {{"Address_B1", "98"}, {"Address_B2", "99"}}, {100, 496}, 0},
        {"read table past its bound", R, {{"Address_B2", "100"}}, {100, 496}, 1131, 99},
        {"write table bound by the second", W, {{"Address_B1", "100"}, {"Address_B2", "495"}}, {100, 496}, 0},
        {"a bound of 0 takes no address", W, {}, {500, 0}, 1137, -1},
    };
    // The same valid row serves both tables, as their columns have the same names here.
    run_check_cases(sdo_server::document(), &sdo_server::check_walk, {kValid, kValid}, 1126, cases);
}

TEST(SdoServerCheck, FirstFailureAsTheWindowShowsIt)
{
    const auto& doc = sdo_server::document();
    auto tables = blank_tables(doc);
    set_row(tables[R], 0, kValid);
    set_row(tables[R], 1, kValid);
    // Two good rows come first, so the failure has to be reported as row 3, counted from 1.
    set_row(tables[R], 2, testing::with(kValid, {{"Index", "0x1FFF"}}));
    set_row(tables[W], 0, testing::with(kValid, {{"Address_B1", "500"}}));
    const LangTable lang;
    // The read table is walked before the write table, so its third row is reported ahead of the
    // write table's first.
    const auto first = first_failure(&sdo_server::check_walk, tables, {500, 500});
    ASSERT_TRUE(first);
    EXPECT_EQ(render_failure(lang, *first), "Error row 3!! [SDO in Read] Index must be between 0x2000 and 0x5FFF");
    // The walk goes on after a failure in the read table, and row numbers start again at 1 in the
    // write table.
    const auto all = all_failures(&sdo_server::check_walk, tables, {500, 500});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(render_failure(lang, all[1]), "Error row 1!! [SDO in Write] Address Byte1 must be between 0 and 499");
}

TEST(SdoServerDocument, AGapEndsTheTableAndSurplusRowsAreSaid)
{
    const auto& doc = sdo_server::document();
    auto tables = blank_tables(doc);
    set_row(tables[R], 0, kValid);
    // Row index 1 is left blank, so this row lies behind the end of the table: its bad Index is
    // neither checked nor saved. The x in Address_B3 of the first row is saved as it stands, since
    // a save does not depend on the checks.
    set_row(tables[R], 2, testing::with(kValid, {{"Index", "bad"}}));
    EXPECT_EQ(first_failure(&sdo_server::check_walk, tables, {500, 500}), std::nullopt);
    EXPECT_EQ(table_document_xml(doc, tables),
        R"(<EtherNetIP_to_SDO_CANopen><SDO_Read><row Index="0x2000" SubIndex="1" NByte="2" Address_B1="0" )"
        R"(Address_B2="1" Address_B3="x" Address_B4="" Mnemonic="speed"/></SDO_Read><SDO_Write/></EtherNetIP_to_SDO_CANopen>)");

    // 600 read rows: the grid takes 500 and says so, and a save writes those 500.
    TempHome home;
    // The Index values are written in decimal and rise by one, from 8192 for the first row, so a
    // cell tells which row it came from.
    std::string xml = "<EtherNetIP_to_SDO_CANopen><SDO_Read>";
    for (int i = 0; i < 600; ++i)
        xml += R"(<row Index=")" + std::to_string(0x2000 + i) + R"(" SubIndex="0" NByte="1" Address_B1="0"/>)";
    xml += "</SDO_Read></EtherNetIP_to_SDO_CANopen>";
    home.write("SDO_Server.xml", xml);
    const auto loaded = load_table_document(home / "SDO_Server.xml", doc);
    ASSERT_EQ(loaded.issues.size(), 1u);
    EXPECT_EQ(loaded.issues[0], (TextMessage{kTextTableTooManyRows, {"SDO_Read", "600", "500"}}));
    EXPECT_EQ(loaded.tables[R].used_rows(), 500);
    // Missing attributes load as empty cells.
    EXPECT_EQ(loaded.tables[R].cell(499, doc.tables[R].column_of("Address_B2")), "");
    // The last row kept is number 500, index 499: 8192 + 499 = 8691. It shows that the first 500
    // rows were taken, and not the last.
    EXPECT_EQ(loaded.tables[R].cell(499, 0), std::to_string(0x2000 + 499));
    ASSERT_TRUE(save_table_document(home / "SDO_Server.xml", doc, loaded.tables));
    // The save replaced the file the rows were loaded from, so the 100 surplus rows are now gone
    // from it as well.
    const std::string saved = home.read("SDO_Server.xml");
    size_t rows = 0;
    // The blank after "<row" belongs to the search text. Going on from at + 1 moves past the match
    // just counted; from at itself the loop would find it again without end.
    for (size_t at = saved.find("<row "); at != std::string::npos; at = saved.find("<row ", at + 1))
        ++rows;
    EXPECT_EQ(rows, 500u);
}

} // namespace
} // namespace trelmar

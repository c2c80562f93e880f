/*
 * Runs the row checks of the J1939 receive and transmit tables and takes both documents through
 * loading and saving. Each check case lays a few overrides over a valid row, walks the table with
 * a byte budget and names the one failure it expects, or none. The budget is a running sum over
 * the rows, so a row that is fine alone can fail because of those above it. The document tests
 * write XML into a temporary home and compare cell texts, defaults and the exact text written.
 */
#include "core/lang/lang_table.h"
#include "core/tables/receive_j1939.h"
#include "core/tables/table_document.h"
#include "core/tables/transmit_j1939.h"

#include "support/table_rows.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

using testing::Cells;
using testing::fill_rows;
using testing::repeat;
using testing::run_rows_cases;
using testing::TempHome;
using Case = testing::RowsCase;
using testing::then;
using testing::with;

// This row passes as it stands, so a case fails only through its overrides. TP_Start and TP_NByte
// are both blank, which stands for the whole frame and costs 8 bytes of the budget.
const Cells kReceive = {{"DataPage", "0"}, {"PGN", "61444"}, {"SA", "0"}, {"TP", "N"}, {"TP_Start", ""},
    {"TP_NByte", ""}, {"Delete", "N"}, {"Mnemonic", ""}};
// On_Timer is "N", so the empty Send_Timer is accepted. A case that turns the timer on has to give
// a time as well.
const Cells kTransmit = {{"Priority", "3"}, {"DataPage", "0"}, {"PGN", "65280"}, {"SA", "0"}, {"TP_NumByte", "8"},
    {"On_Request", "N"}, {"On_Data_Change", "Y"}, {"On_Timer", "N"}, {"Send_Timer", ""}, {"Mnemonic", ""}};

// Failure fields are table, row from 1, prefix text, message text and the number to append. The
// receive document has its rows in table 0.
CheckFailure rx(int row, int message)
{
    return {0, row, 1515, message, std::nullopt};
}

// The bound is filled in only for the Num Byte message, whose upper limit is the budget itself.
CheckFailure tx(int row, int message, std::optional<long long> bound = std::nullopt)
{
    return {0, row, 1616, message, bound};
}

// Prefix -1 means the rendered text names no row. The failure still carries the row where the sum
// went past the budget.
CheckFailure over(int row, int message, int budget)
{
    return {0, row, -1, message, budget};
}

// Gives both byte attributes together, since filling in just one of them is a failure of its own
// (1523).
Cells single(const char* start, const char* count)
{
    return {{"TP_Start", start}, {"TP_NByte", count}};
}

// With the transport protocol, Start Byte plus N° Byte may reach 1785: 1780 + 5 passes and 1780 +
// 6 fails. Without it the sum must stay below 9, so 3 + 5 passes and 3 + 6 fails. A plain row
// costs 8 bytes: 62 rows make exactly 496, while a budget of 400 is passed at row 51 with 408.
TEST(ReceiveJ1939Check, TheRowsInOrderAndTheRunningBudget)
{
    // Each case gives a name, the overrides for each row, the budget and the expected failure. In
    // the last one SA 999 would be refused, but the empty PGN above it has already ended the walk.
    const std::vector<Case> cases = {
        {"a plain row", repeat(1), 496, std::nullopt},
        {"no Data Page", {{{"DataPage", ""}}}, 496, rx(1, 1516)},
        {"Data Page 2, which the message refuses", {{{"DataPage", "2"}}}, 496, rx(1, 1516)},
        {"Data Page 1 with blanks", {{{"DataPage", " 1 "}}}, 496, std::nullopt},
        {"Data Page before PGN", {{{"DataPage", ""}, {"PGN", "x"}}}, 496, rx(1, 1516)},
        {"PGN 65535", {{{"PGN", "65535"}}}, 496, std::nullopt},
        {"PGN 65536, which the transmit table takes", {{{"PGN", "65536"}}}, 496, rx(1, 1517)},
        {"Source Address 239", {{{"SA", "239"}}}, 496, std::nullopt},
        {"Source Address 240", {{{"SA", "240"}}}, 496, rx(1, 1518)},
        {"transport protocol up to byte 1785", {with({{"TP", "Y"}}, single("1780", "5"))}, 496, std::nullopt},
        {"transport protocol past byte 1785", {with({{"TP", "Y"}}, single("1780", "6"))}, 496, rx(1, 1520)},
        {"transport protocol Start Byte -1", {with({{"TP", "Y"}}, single("-1", "5"))}, 496, rx(1, 1519)},
        {"transport protocol from byte 0", {with({{"TP", "Y"}}, single("0", "496"))}, 496, std::nullopt},
        // Without the transport protocol: one frame of 8 bytes, Start Byte from 1.
        {"bytes 3 to 7 of the frame", {single("3", "5")}, 496, std::nullopt},
        {"3 + 6 bytes", {single("3", "6")}, 496, rx(1, 1526)},
        {"Start Byte 0", {single("0", "5")}, 496, rx(1, 1524)},
        {"Start Byte 9", {single("9", "1")}, 496, rx(1, 1524)},
        {"N° Byte 0", {single("1", "0")}, 496, rx(1, 1525)},
        {"N° Byte 9", {single("1", "9")}, 496, rx(1, 1525)},
        {"only Start Byte", {single("3", "")}, 496, rx(1, 1523)},
        {"only N° Byte", {single("", "5")}, 496, rx(1, 1523)},
        {"both of blanks: the whole frame", {single(" ", "  ")}, 8, std::nullopt},
        {"a Start Byte that is no number", {single("x", "1")}, 496, rx(1, 1524)},
        // A single-frame row counts its N° Byte: 2 + 8 fit 10 (adding 8 more would not).
        {"a single-frame row counts its N° Byte", then({single("1", "2")}, repeat(1)), 10, std::nullopt},
        {"a single-frame row counts its N° Byte, refused", then({single("1", "3")}, repeat(1)), 10, over(2, 1521, 10)},
        {"62 plain rows within 496", repeat(62), 496, std::nullopt},
        {"62 plain rows past 400", repeat(62), 400, over(51, 1521, 400)},
        {"a transport-protocol row counts its N° Byte", then({with({{"TP", "Y"}}, single("0", "489"))}, repeat(1)), 496,
            over(2, 1521, 496)},
        {"an empty PGN ends the table", {{}, {{"PGN", ""}}, {{"SA", "999"}}}, 496, std::nullopt},
    };
    run_rows_cases(receive_j1939::document(), &receive_j1939::check_walk, kReceive, cases);
}

// Num Byte is first held against the whole budget and then added to the running sum, with a
// message for each. In a first row, 401 of 400 gives 1621; 496 followed by 1 makes 497 and gives
// 1622 at row 2.
TEST(TransmitJ1939Check, TheRowsInOrderAndTheRunningBudget)
{
    // Where a row has two faults, the expected message fixes the order of the checks. Swapping two
    // checks in the walk changes what the user is told, and the budget case before the Send Timer
    // would catch it.
    const std::vector<Case> cases = {
        {"a plain row", repeat(1), 496, std::nullopt},
        {"Priority 8", {{{"Priority", "8"}}}, 496, tx(1, 1617)},
        {"no Data Page", {{{"DataPage", ""}}}, 496, tx(1, 1618)},
        {"Data Page 1", {{{"DataPage", "1"}}}, 496, std::nullopt},
        {"PGN 0x1FFFF, which the receive table refuses", {{{"PGN", "131071"}}}, 496, std::nullopt},
        {"PGN 0x20000", {{{"PGN", "131072"}}}, 496, tx(1, 1619)},
        {"Source Address 255, which the receive table refuses", {{{"SA", "255"}}}, 496, std::nullopt},
        {"Source Address 256", {{{"SA", "256"}}}, 496, tx(1, 1620)},
        {"Num Byte 0", {{{"TP_NumByte", "0"}}}, 496, tx(1, 1621, 496)},
        {"Num Byte 1", {{{"TP_NumByte", "1"}}}, 496, std::nullopt},
        {"Num Byte at the budget", {{{"TP_NumByte", "496"}}}, 496, std::nullopt},
        {"Num Byte past the budget", {{{"TP_NumByte", "401"}}}, 400, tx(1, 1621, 400)},
        {"no Num Byte", {{{"TP_NumByte", ""}}}, 496, tx(1, 1621, 496)},
        {"496 and then 1", {{{"TP_NumByte", "496"}}, {{"TP_NumByte", "1"}}}, 496, over(2, 1622, 496)},
        {"62 rows of 8 past 400", repeat(62), 400, over(51, 1622, 400)},
        {"On Timer with Send Timer 0", {{{"On_Timer", "Y"}, {"Send_Timer", "0"}}}, 496, tx(1, 1623)},
        {"On Timer with Send Timer 65535", {{{"On_Timer", "Y"}, {"Send_Timer", "65535"}}}, 496, std::nullopt},
        {"without On Timer the Send Timer is not looked at", {{{"Send_Timer", "0"}}}, 496, std::nullopt},
        {"the budget comes before the Send Timer", {{{"TP_NumByte", "496"}}, {{"On_Timer", "Y"}, {"Send_Timer", "0"}}},
            496, over(2, 1622, 496)},
        {"an empty PGN ends the table", {{}, {{"PGN", ""}, {"Priority", "9"}}}, 496, std::nullopt},
    };
    run_rows_cases(transmit_j1939::document(), &transmit_j1939::check_walk, kTransmit, cases);
}

TEST(J1939Check, TheTextsOfTheErrorBoxes)
{
    // A LangTable built without arguments already yields the texts compared here, so no language
    // file is needed.
    const LangTable lang;
    EXPECT_EQ(render_failure(lang, rx(4, 1526)),
        "Error in row 4!! The Number Bytes plus Start Byte must be minor of 9");
    // This text has no blank before the budget.
    EXPECT_EQ(render_failure(lang, tx(1, 1621, 496)), "Error in row 1!! Num Byte must be between 1 and496");
    // The failure belongs to row 2, yet the text doesn't say so, because its prefix is -1.
    EXPECT_EQ(render_failure(lang, over(2, 1622, 496)), "Error!! Too many bytes of data, the max number is 496");
}

TEST(J1939Documents, MissingAttributesTakeTheirDefaults)
{
    TempHome home;
    // The three rows differ in TP_NumByte: missing, empty, and a single blank. The transmit
    // document also has Receive_J1939 as its root element.
    home.write("Transmit_J1939.xml",
        R"(<Receive_J1939><row Priority="3" DataPage="0" PGN="65280" SA="0" On_Request="Y" Mnemonic="a"/>)"
        R"(<row PGN="65281" TP_NumByte=""/><row PGN="65282" TP_NumByte=" " On_Timer="Y"/></Receive_J1939>)");
    const auto tx_load = load_table_document(home / "Transmit_J1939.xml", transmit_j1939::document());
    ASSERT_TRUE(tx_load.complete()) << tx_load.error;
    const auto& t = tx_load.tables[0];
    // The texts follow the column order. A missing or empty Num Byte turns into "8" and missing
    // check boxes into "N", while other missing attributes stay empty.
    EXPECT_EQ(t.row_texts(0), (std::vector<std::string>{"3", "0", "65280", "0", "8", "Y", "N", "N", "", "a"}));
    EXPECT_EQ(t.row_texts(1), (std::vector<std::string>{"", "", "65281", "", "8", "N", "N", "N", "", ""}));
    EXPECT_EQ(t.row_texts(2), (std::vector<std::string>{"", "", "65282", "", " ", "N", "N", "Y", "", ""}))
        << "only an empty Num Byte becomes 8";
    // Column 4 is TP_NumByte. A default of "8" here would make unused rows look filled in.
    EXPECT_EQ(t.cell(3, 4), "") << "rows after the document's stay blank";

    home.write("Receive_J1939.xml", R"(<Receive_J1939><row PGN="61444"/></Receive_J1939>)");
    const auto rx_load = load_table_document(home / "Receive_J1939.xml", receive_j1939::document());
    ASSERT_TRUE(rx_load.complete()) << rx_load.error;
    // Only TP and Delete get a default, "N". DataPage and SA stay empty, and the row check would
    // then refuse the row until they are filled in.
    EXPECT_EQ(rx_load.tables[0].row_texts(0), (std::vector<std::string>{"", "61444", "", "N", "", "", "N", ""}));
}

TEST(J1939Documents, BothDocumentsAreWrittenUnderTheReceiveRoot)
{
    TempHome home;
    auto tx_tables = blank_tables(transmit_j1939::document());
    // The second, empty set of overrides produces a plain row, whose expected text is row2.
    fill_rows(tx_tables[0], kTransmit, {{{"On_Timer", "Y"}, {"Send_Timer", "100"}, {"Mnemonic", "EEC1"}}, {}});
    ASSERT_TRUE(save_table_document(home / "Transmit_J1939.xml", transmit_j1939::document(), tx_tables));
    // Attributes with empty values are written too, and in column order. The comparison is of
    // exact text, so a reordered column breaks it.
    const std::string row2 = R"(<row Priority="3" DataPage="0" PGN="65280" SA="0" TP_NumByte="8" On_Request="N" )"
                             R"(On_Data_Change="Y" On_Timer="N" Send_Timer="" Mnemonic=""/>)";
    EXPECT_EQ(home.read("Transmit_J1939.xml"),
        R"(<Receive_J1939><row Priority="3" DataPage="0" PGN="65280" SA="0" TP_NumByte="8" On_Request="N" )"
        R"(On_Data_Change="Y" On_Timer="Y" Send_Timer="100" Mnemonic="EEC1"/>)"
            + row2 + "</Receive_J1939>");
    const auto again = load_table_document(home / "Transmit_J1939.xml", transmit_j1939::document());
    ASSERT_TRUE(again.complete());
    // Comparing all the tables shows that the rows left out of the file load again as blank rows.
    EXPECT_EQ(again.tables, tx_tables);

    auto rx_tables = blank_tables(receive_j1939::document());
    fill_rows(rx_tables[0], kReceive, {single("2", "4")});
    // One row was filled, so one row element is expected: the blank rows below it are not written.
    EXPECT_EQ(table_document_xml(receive_j1939::document(), rx_tables),
        R"(<Receive_J1939><row DataPage="0" PGN="61444" SA="0" TP="N" TP_Start="2" TP_NByte="4" Delete="N" )"
        R"(Mnemonic=""/></Receive_J1939>)");
}

} // namespace
} // namespace trelmar

/*
 * Checks the receive and transmit NMEA 2000 tables: which rows their checks accept, how failures
 * read, and what loading and saving do to the cells. The case lists lay a few changed cells over a
 * valid base row and run a check walk with a byte budget, expecting either no failure or one built
 * by rx, tx or over. The walk adds up bytes row by row and stops at the first row with an empty
 * PGN. Saving stops at such a row too, while loading takes rows in without running the check.
 */
#include "core/lang/lang_table.h"
#include "core/tables/receive_nmea.h"
#include "core/tables/table_document.h"
#include "core/tables/transmit_nmea.h"

#include "support/table_rows.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <climits>

namespace trelmar {
namespace {

using testing::Cells;
using testing::fill_rows;
using testing::repeat;
using testing::run_rows_cases;
using testing::TempHome;
using Case = testing::RowsCase;
using testing::then;

// A valid row with neither protocol ticked, which counts 8 bytes towards the budget. Cases list
// only the cells that differ from it.
const Cells kReceive = {{"PGN", "126208"}, {"SA", "0"}, {"TP", "N"}, {"FP", "N"}, {"TP_Start", ""}, {"TP_NByte", ""},
    {"Delete", "N"}, {"Mnemonic", ""}};
// Like the receive row it counts 8 bytes. Its type is On Data Change, so the empty SendTimer is
// accepted.
const Cells kTransmit = {{"Priority", "6"}, {"PGN", "129025"}, {"SA", "0"}, {"TP", "N"}, {"FP", "N"}, {"TP_NByte", ""},
    {"T_Type", "On Data Change"}, {"SendTimer", ""}, {"Mnemonic", ""}};

// A row's own failure, after "Error in row " and the row number.
CheckFailure rx(int row, int message)
{
    // The fields are table, row counted from 1, the message that opens the text, the message of
    // the failure itself and an optional bound.
    return {0, row, 715, message, std::nullopt};
}

CheckFailure tx(int row, int message, std::optional<long long> bound = std::nullopt)
{
    // The bound is the number printed into the message. Only the Num Byte limit of a
    // transport-protocol row needs it here, because that limit is the budget.
    return {0, row, 816, message, bound};
}

// The budget's message stands alone; the row is where the total crossed it.
CheckFailure over(int row, int message, int budget)
{
    // With -1 in place of the opening message the text starts with a plain "Error!!" and names no
    // row. The budget is carried as the bound so that the message can print it.
    return {0, row, -1, message, budget};
}

TEST(ReceiveNmeaCheck, TheRowsInOrderAndTheRunningBudget)
{
    // Each case gives a name, the rows, the budget and the expected failure. With transport
    // protocol, Start Byte plus N° Byte may reach 1785, so 1780 + 5 passes and 1780 + 6 fails;
    // with fast packet the sum may reach 223. A Start Byte beyond the limit fails under its own
    // message even with 0 bytes. The case near the int limit needs a check that does not overflow
    // when adding 1 and 2147483647. For the budget, 50 plain rows make exactly 400 bytes, so row
    // 51 crosses it, and 493 + 8 = 501 crosses 500 at row 2.
    const std::vector<Case> cases = {
        {"a plain row", repeat(1), 500, std::nullopt},
        {"PGN 0x1FFFF", {{{"PGN", "131071"}}}, 500, std::nullopt},
        {"PGN 0x20000", {{{"PGN", "131072"}}}, 500, rx(1, 716)},
        {"PGN -1", {{{"PGN", "-1"}}}, 500, rx(1, 716)},
        {"a PGN in hexadecimal is not an integer here", {{{"PGN", "0x1F805"}}}, 500, rx(1, 716)},
        {"a PGN of blanks is not an empty one", {{}, {{"PGN", " "}}}, 500, rx(2, 716)},
        {"Source Address 255", {{{"SA", "255"}}}, 500, std::nullopt},
        {"Source Address 256", {{{"SA", "256"}}}, 500, rx(1, 717)},
        {"Source Address before the bytes", {{{"SA", "x"}, {"TP", "Y"}, {"TP_Start", "x"}}}, 500, rx(1, 717)},
        {"transport protocol up to byte 1785", {{{"TP", "Y"}, {"TP_Start", "1780"}, {"TP_NByte", "5"}}}, 500,
            std::nullopt},
        {"transport protocol past byte 1785", {{{"TP", "Y"}, {"TP_Start", "1780"}, {"TP_NByte", "6"}}}, 500,
            rx(1, 719)},
        {"transport protocol Start Byte 1786", {{{"TP", "Y"}, {"TP_Start", "1786"}, {"TP_NByte", "0"}}}, 500,
            rx(1, 718)},
        {"transport protocol without Start Byte", {{{"TP", "Y"}, {"TP_NByte", "5"}}}, 500, rx(1, 718)},
        {"transport protocol N° Byte -1", {{{"TP", "Y"}, {"TP_Start", "0"}, {"TP_NByte", "-1"}}}, 500, rx(1, 719)},
        {"transport protocol N° Byte near the int limit",
            {{{"TP", "Y"}, {"TP_Start", "1"}, {"TP_NByte", "2147483647"}}}, 500, rx(1, 719)},
        {"fast packet up to byte 223", {{{"FP", "Y"}, {"TP_Start", "200"}, {"TP_NByte", "23"}}}, 500, std::nullopt},
        {"fast packet past byte 223", {{{"FP", "Y"}, {"TP_Start", "200"}, {"TP_NByte", "24"}}}, 500, rx(1, 721)},
        {"fast packet Start Byte 224", {{{"FP", "Y"}, {"TP_Start", "224"}, {"TP_NByte", "0"}}}, 500, rx(1, 720)},
        {"both ticked: the transport protocol's limits",
            {{{"TP", "Y"}, {"FP", "Y"}, {"TP_Start", "1000"}, {"TP_NByte", "300"}}}, 500, std::nullopt},
        {"both ticked: the transport protocol's messages", {{{"TP", "Y"}, {"FP", "Y"}, {"TP_Start", "1786"}}}, 500,
            rx(1, 718)},
        {"neither ticked: Start Byte and N° Byte are not looked at", {{{"TP_Start", "x"}, {"TP_NByte", "-3"}}}, 500,
            std::nullopt},
        {"only Y ticks a box", {{{"TP", "y"}, {"FP", "Yes"}, {"TP_Start", "x"}}}, 500, std::nullopt},
        // 62 plain rows move 496 bytes.
        {"62 plain rows within 500", repeat(62), 500, std::nullopt},
        {"62 plain rows within 496", repeat(62), 496, std::nullopt},
        {"62 plain rows past 400", repeat(62), 400, over(51, 722, 400)},
        {"a transport-protocol row counts its N° Byte",
            then({{{"TP", "Y"}, {"TP_Start", "0"}, {"TP_NByte", "492"}}}, repeat(1)), 500, std::nullopt},
        {"a transport-protocol row counts its N° Byte, refused",
            then({{{"TP", "Y"}, {"TP_Start", "0"}, {"TP_NByte", "493"}}}, repeat(1)), 500, over(2, 722, 500)},
        {"a fast-packet row of no bytes", then({{{"FP", "Y"}, {"TP_Start", "5"}, {"TP_NByte", "0"}}}, repeat(1)), 8,
            std::nullopt},
        {"a budget of 0 refuses a plain row", repeat(1), 0, over(1, 722, 0)},
        {"the budget before a later row's own failure", then(repeat(3), {{{"SA", "999"}}}), 16, over(3, 722, 16)},
        {"an empty PGN ends the table", {{}, {{"PGN", ""}}, {{"SA", "999"}}}, 500, std::nullopt},
        {"62 rows, the last one failing", then(repeat(61), {{{"PGN", "x"}}}), 500, rx(62, 716)},
    };
    // The base row is passed once for all cases; an empty row in a case stands for the base row
    // unchanged.
    run_rows_cases(receive_nmea::document(), &receive_nmea::check_walk, kReceive, cases);
}

TEST(TransmitNmeaCheck, TheRowsInOrderAndTheRunningBudget)
{
    // The limits differ from the receive table: Source Address ends at 239, and a
    // transport-protocol row may carry as many bytes as the budget allows, so 401 against 400
    // fails as the row's own error. The running total is tested before the type: two plain rows
    // make 16 bytes, past a budget of 15, and row 2 reports that instead of its unknown type. The
    // type is compared without regard to case or surrounding blanks, and SendTimer must lie in 1
    // to 65535 only for On Timer.
    const std::vector<Case> cases = {
        {"a plain row", repeat(1), 500, std::nullopt},
        {"Priority 7", {{{"Priority", "7"}}}, 500, std::nullopt},
        {"Priority 8", {{{"Priority", "8"}}}, 500, tx(1, 817)},
        {"no Priority", {{{"Priority", ""}}}, 500, tx(1, 817)},
        {"PGN 0x20000", {{{"PGN", "131072"}}}, 500, tx(1, 818)},
        {"Source Address 239", {{{"SA", "239"}}}, 500, std::nullopt},
        {"Source Address 240, which the receive table takes", {{{"SA", "240"}}}, 500, tx(1, 819)},
        {"transport protocol up to the budget", {{{"TP", "Y"}, {"TP_NByte", "500"}}}, 500, std::nullopt},
        {"transport protocol past the budget", {{{"TP", "Y"}, {"TP_NByte", "401"}}}, 400, tx(1, 820, 400)},
        {"transport protocol without Num Byte", {{{"TP", "Y"}}}, 500, tx(1, 820, 500)},
        {"transport protocol of no bytes", {{{"TP", "Y"}, {"TP_NByte", "0"}}}, 500, std::nullopt},
        {"fast packet of 223", {{{"FP", "Y"}, {"TP_NByte", "223"}}}, 500, std::nullopt},
        {"fast packet of 224", {{{"FP", "Y"}, {"TP_NByte", "224"}}}, 500, tx(1, 821)},
        {"both ticked: the transport protocol's limit", {{{"TP", "Y"}, {"FP", "Y"}, {"TP_NByte", "300"}}}, 500,
            std::nullopt},
        {"neither ticked: Num Byte is not looked at", {{{"TP_NByte", "x"}}}, 500, std::nullopt},
        {"on timer in lower case with a blank", {{{"T_Type", "on timer "}, {"SendTimer", "1000"}}}, 500, std::nullopt},
        {"on data change in capitals", {{{"T_Type", " ON DATA CHANGE"}}}, 500, std::nullopt},
        {"On Timer with Send Timer 0", {{{"T_Type", "On Timer"}, {"SendTimer", "0"}}}, 500, tx(1, 824)},
        {"On Timer with Send Timer 65536", {{{"T_Type", "On Timer"}, {"SendTimer", "65536"}}}, 500, tx(1, 824)},
        {"On Timer with Send Timer 65535", {{{"T_Type", "On Timer"}, {"SendTimer", "65535"}}}, 500, std::nullopt},
        {"On Data Change does not look at Send Timer", {{{"SendTimer", "0"}}}, 500, std::nullopt},
        {"no type", {{{"T_Type", ""}}}, 500, tx(1, 823)},
        {"a type of no list", {{{"T_Type", "Timer"}}}, 500, tx(1, 823)},
        {"62 plain rows past 400", repeat(62), 400, over(51, 822, 400)},
        {"62 plain rows within 496", repeat(62), 496, std::nullopt},
        {"a transport-protocol row counts its Num Byte", then({{{"TP", "Y"}, {"TP_NByte", "496"}}}, repeat(1)), 500,
            over(2, 822, 500)},
        {"the budget comes before the type", then(repeat(1), {{{"T_Type", "x"}}}), 15, over(2, 822, 15)},
        {"an empty PGN ends the table", {{}, {{"PGN", ""}, {"Priority", "9"}}, {{"Priority", "9"}}}, 500, std::nullopt},
    };
    run_rows_cases(transmit_nmea::document(), &transmit_nmea::check_walk, kTransmit, cases);
}

TEST(NmeaCheck, TheTextsOfTheErrorBoxes)
{
    const LangTable lang;
    EXPECT_EQ(render_failure(lang, rx(3, 716)), "Error in row 3!! PGN must be between 0x00000 and 0x1FFFF");
    // The failure carries row 51, yet the text leaves it out, because the total and not that row
    // alone is too large.
    EXPECT_EQ(render_failure(lang, over(51, 722, 400)), "Error!! Too many bytes of data, the max number is 400");
    // The 500 in this text comes from the failure's bound, not from the message itself.
    EXPECT_EQ(render_failure(lang, tx(12, 820, 500)), "Error in row 12!! Num Byte must be between 0 and 500");
    EXPECT_EQ(render_failure(lang, tx(1, 823)),
        "Error in row 1!! Transmition Type must be \"On Data Change\" or \"On Timer\"");
}

// A report of the whole table names the budget once, where it is crossed, and every row's own
// failure besides.
TEST(NmeaCheck, AllFailuresNameTheBudgetOnce)
{
    // There are 62 rows: 55 plain ones, one with Source Address 300, and six more plain ones. The
    // total reaches 408 at row 51 and stays above 400 from there on, but only the crossing is
    // listed. Row 56 still reports its own failure, which a walk that ended at the budget would
    // miss.
    auto tables = blank_tables(receive_nmea::document());
    fill_rows(tables[0], kReceive, then(then(repeat(55), {{{"SA", "300"}}}), repeat(6)));
    EXPECT_EQ(all_failures(&receive_nmea::check_walk, tables, {400}),
        (std::vector<CheckFailure>{over(51, 722, 400), rx(56, 717)}));
}

TEST(NmeaDocuments, MissingAttributesLoadEmptyOrUnticked)
{
    TempHome home;
    // The first row lacks most attributes, and the second gives SA as an empty string, which loads
    // the same as a missing one.
    home.write("Receive_NMEA.xml",
        R"(<Receive_NMEA_2000><row PGN="59904" TP="Y"/><row PGN="60928" SA="" Mnemonic="m"/></Receive_NMEA_2000>)");
    const auto rx_load = load_table_document(home / "Receive_NMEA.xml", receive_nmea::document());
    ASSERT_TRUE(rx_load.complete()) << rx_load.error;
    // Cells come in the order PGN, SA, TP, FP, TP_Start, TP_NByte, Delete, Mnemonic. The tick
    // boxes TP, FP and Delete fall back to N, the other cells to empty.
    EXPECT_EQ(rx_load.tables[0].row_texts(0), (std::vector<std::string>{"59904", "", "Y", "N", "", "", "N", ""}));
    EXPECT_EQ(rx_load.tables[0].row_texts(1), (std::vector<std::string>{"60928", "", "N", "N", "", "", "N", "m"}));

    // The root element has another name than the one saving writes, and the rows load all the
    // same.
    home.write("Transmit_NMEA.xml", R"(<Other><row PGN="129025"/></Other>)");
    const auto tx_load = load_table_document(home / "Transmit_NMEA.xml", transmit_nmea::document());
    ASSERT_TRUE(tx_load.complete()) << tx_load.error;
    // The type stays empty rather than taking a default, so this row loads although the check
    // would refuse it for its missing Priority.
    EXPECT_EQ(tx_load.tables[0].row_texts(0), (std::vector<std::string>{"", "129025", "", "N", "N", "", "", "", ""}));
}

TEST(NmeaDocuments, TheBytesOfSavedDocuments)
{
    TempHome home;
    auto rx_tables = blank_tables(receive_nmea::document());
    // The first row has characters that XML must escape. The third has an empty PGN and ends the
    // table, so the valid fourth row is not written.
    fill_rows(rx_tables[0], kReceive,
        {{{"TP", "Y"}, {"TP_Start", "0"}, {"TP_NByte", "12"}, {"Mnemonic", "Rudder & \"trim\""}}, {{"SA", "5"}},
            {{"PGN", ""}}, {{"PGN", "1"}}});
    ASSERT_TRUE(save_table_document(home / "Receive_NMEA.xml", receive_nmea::document(), rx_tables));
    // Compared byte for byte, so attribute order, the lack of line breaks and the writing of empty
    // cells as empty attributes are all part of the format.
    EXPECT_EQ(home.read("Receive_NMEA.xml"),
        R"(<Receive_NMEA_2000>)"
        R"(<row PGN="126208" SA="0" TP="Y" FP="N" TP_Start="0" TP_NByte="12" Delete="N" Mnemonic="Rudder &amp; &quot;trim&quot;"/>)"
        R"(<row PGN="126208" SA="5" TP="N" FP="N" TP_Start="" TP_NByte="" Delete="N" Mnemonic=""/>)"
        R"(</Receive_NMEA_2000>)");

    auto tx_tables = blank_tables(transmit_nmea::document());
    // The check accepts this spelling of the type, but saving does not tidy it: lower case and the
    // trailing blank reach the file as typed.
    fill_rows(tx_tables[0], kTransmit, {{{"T_Type", "on timer "}, {"SendTimer", "250"}}});
    ASSERT_TRUE(save_table_document(home / "Transmit_NMEA.xml", transmit_nmea::document(), tx_tables));
    EXPECT_EQ(home.read("Transmit_NMEA.xml"),
        R"(<Transmit_NMEA_2000><row Priority="6" PGN="129025" SA="0" TP="N" FP="N" TP_NByte="" T_Type="on timer " )"
        R"(SendTimer="250" Mnemonic=""/></Transmit_NMEA_2000>)");

    // Nothing to save is a root alone.
    EXPECT_EQ(table_document_xml(transmit_nmea::document(), blank_tables(transmit_nmea::document())),
        "<Transmit_NMEA_2000/>");
}

} // namespace
} // namespace trelmar

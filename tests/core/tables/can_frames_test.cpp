/*
 * Checks which rows the receive and send tables of CAN frames accept, which message a refused row
 * gives, and how the tables are written to XML and read back. The check tests fill blank tables
 * from a valid base row with a few cells replaced, so a failure comes from the replaced cells
 * alone. A flag chooses the table, and with it the base row, the document description, the check
 * and the message numbers. Both tables end at the first row with an empty Cob-ID, which limits
 * what is checked.
 */
#include "core/lang/lang_table.h"
#include "core/tables/can_frames.h"
#include "core/tables/table_document.h"

#include "support/table_rows.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

using testing::Cells;
using testing::set_row;
using testing::TempHome;
using testing::with;

// Passes the check as it stands, and so does kSend below. Were one of them to become invalid, the
// cases that expect no failure would break and others could fail for the wrong reason.
const Cells kReceive = {{"Cob_Id", "0x100"}, {"Type", "2.0A (11 bits)"}, {"Dimension", "8"}, {"TimeOut", "1000"},
    {"Mnemonic", "speed"}};
const Cells kSend = {{"Cob_Id", "0x100"}, {"Type", "2.0A (11 bits)"}, {"Dimension", "8"}, {"Send_Type", "On Timer"},
    {"Timer_Send", "100"}, {"Mnemonic", "speed"}};

constexpr bool Rx = true;
constexpr bool Tx = false;

// Fills only the first row of a blank table, so the other rows have no Cob-ID and cannot add
// failures. Cells that are not overridden keep the values of the valid base row.
std::optional<CheckFailure> check_one_row(bool receive, const Cells& overrides)
{
    const DocumentDesc& doc = receive ? can_rec_frames::document() : can_send_frame::document();
    auto tables = blank_tables(doc);
    set_row(tables[0], 0, with(receive ? kReceive : kSend, overrides));
    return receive ? can_rec_frames::controllo_dati(tables) : can_send_frame::controllo_dati(tables);
}

TEST(CanFrameCheck, EachStepOfBothTables)
{
    // 2047 is 0x7FF, the highest 11-bit Cob-ID, and 536870911 is 0x1FFFFFFF, the highest of 29
    // bits; each limit is tried on both sides. The Type is compared without regard to letter case
    // or blanks around it, but in full, so "2.0B" alone is refused. It is checked first because
    // the range of the Cob-ID depends on it, and the Dimension comes after the Cob-ID: with 4096
    // and Dimension 0 in one row, only the Cob-ID is reported.
    const struct
    {
        const char* what;
        bool receive;
        Cells overrides;
        int message; // 0: the row passes
    } cases[] = {
        {"a valid receive row", Rx, {}, 0},
        {"a valid send row", Tx, {}, 0},
        // Cob-ID against its type's range, in each of the number forms.
        {"2.0A, 2047", Rx, {{"Cob_Id", "2047"}}, 0},
        {"2.0A, 2048", Rx, {{"Cob_Id", "2048"}}, 1914},
        {"2.0A, 0x7FF", Rx, {{"Cob_Id", "0x7FF"}}, 0},
        {"2.0A, $800", Rx, {{"Cob_Id", "$800"}}, 1914},
        {"2.0A, 0", Tx, {{"Cob_Id", "0"}}, 0},
        {"2.0A, -1", Tx, {{"Cob_Id", "-1"}}, 2115},
        {"2.0B, 536870911", Rx, {{"Type", "2.0B (29 bits)"}, {"Cob_Id", "536870911"}}, 0},
        {"2.0B, 536870912", Rx, {{"Type", "2.0B (29 bits)"}, {"Cob_Id", "536870912"}}, 1915},
        {"2.0B, 0x1FFFFFFF", Tx, {{"Type", "2.0B (29 bits)"}, {"Cob_Id", "0x1FFFFFFF"}}, 0},
        {"2.0B, $20000000", Tx, {{"Type", "2.0B (29 bits)"}, {"Cob_Id", "$20000000"}}, 2116},
        {"2.0B, 2048", Rx, {{"Type", "2.0B (29 bits)"}, {"Cob_Id", "2048"}}, 0},
        {"a Cob-ID that is not a number", Rx, {{"Cob_Id", "speed"}}, 1914},
        {"a Cob-ID of blanks is used and checked", Rx, {{"Cob_Id", "  "}}, 1914},
        // Type: empty, letter case, anything else.
        {"no type", Rx, {{"Type", ""}}, 1913},
        {"a type of blanks", Tx, {{"Type", "   "}}, 2114},
        {"the type checked before the Cob-ID", Rx, {{"Type", ""}, {"Cob_Id", "x"}}, 1913},
        {"2.0a in small letters is 11 bits", Rx, {{"Type", " 2.0a (11 BITS) "}, {"Cob_Id", "2048"}}, 1914},
        {"a type that is not in the list", Rx, {{"Type", "2.0B"}, {"Cob_Id", "100"}}, 1913},
        // Dimension: zero only in the send table.
        {"receive Dimension 0", Rx, {{"Dimension", "0"}}, 1916},
        {"send Dimension 0", Tx, {{"Dimension", "0"}}, 0},
        {"receive Dimension 1", Rx, {{"Dimension", "1"}}, 0},
        {"receive Dimension 9", Rx, {{"Dimension", "9"}}, 1916},
        {"send Dimension 9", Tx, {{"Dimension", "9"}}, 2117},
        {"no Dimension", Tx, {{"Dimension", ""}}, 2117},
        {"the Cob-ID checked before the Dimension", Rx, {{"Cob_Id", "4096"}, {"Dimension", "0"}}, 1914},
        // TimeOut and Timer Send.
        {"TimeOut 10000000", Rx, {{"TimeOut", "10000000"}}, 0},
        {"TimeOut 10000001", Rx, {{"TimeOut", "10000001"}}, 1917},
        {"TimeOut 0", Rx, {{"TimeOut", "0"}}, 0},
        {"no TimeOut", Rx, {{"TimeOut", ""}}, 1917},
        {"Timer Send -1", Tx, {{"Timer_Send", "-1"}}, 2118},
        {"Timer Send 10000000", Tx, {{"Timer_Send", "10000000"}}, 0},
        // Not validated.
        {"any Send Frame Type", Tx, {{"Send_Type", "whenever"}}, 0},
        {"an empty Mnemonic", Rx, {{"Mnemonic", ""}}, 0},
    };
    for (const auto& c : cases) {
        const auto failure = check_one_row(c.receive, c.overrides);
        if (c.message == 0) {
            EXPECT_EQ(failure, std::nullopt) << c.what;
        } else {
            // The failure holds the table from 0, the row from 1, the number of the "Error row"
            // text and that of the reason. Each send number is 201 above its receive twin: 1914
            // and 2115 are both the 11-bit range.
            EXPECT_EQ(failure, (CheckFailure{0, 1, c.receive ? 1912 : 2113, c.message, std::nullopt})) << c.what;
        }
    }
}

TEST(CanFrameCheck, MessagesAsTheErrorBoxShowsThem)
{
    const LangTable lang;
    EXPECT_EQ(render_failure(lang, *check_one_row(Rx, {{"Cob_Id", "2048"}})),
        "Error row 1!! CAN Cob-Id must be between 0x000 and 0x7FF");
    EXPECT_EQ(render_failure(lang, *check_one_row(Rx, {{"Dimension", "0"}})),
        "Error row 1!! CAN Dimension must be between 1 and 8");
    // The lower limit in the text follows the table: a send frame may have Dimension 0, a receive
    // frame needs at least 1.
    EXPECT_EQ(render_failure(lang, *check_one_row(Tx, {{"Dimension", "-1"}})),
        "Error row 1!! CAN Dimension must be between 0 and 8");
    EXPECT_EQ(render_failure(lang, *check_one_row(Tx, {{"Type", ""}})),
        "Error row 1!! Cob-Id Type must be 2.0A (11 bits) or 2.0B (29 bits)");
}

TEST(CanFrameCheck, EveryUsedRowUpToRow500)
{
    for (const bool receive : {Rx, Tx}) {
        const DocumentDesc& doc = receive ? can_rec_frames::document() : can_send_frame::document();
        // Both tables are checked through the same kind of walk, which first_failure() stops at
        // the first bad row and all_failures() follows to the end of the table.
        const CheckWalk walk = receive ? &can_rec_frames::check_walk : &can_send_frame::check_walk;
        auto tables = blank_tables(doc);
        ASSERT_EQ(tables[0].rows(), 500);
        // Cob-IDs 0 to 499 all fit in 11 bits, so the full table passes. A Cob-ID of "0" is a used
        // row; only an empty cell ends the table.
        for (int r = 0; r < 500; ++r)
            set_row(tables[0], r, with(receive ? kReceive : kSend, {{"Cob_Id", std::to_string(r)}}));
        EXPECT_EQ(tables[0].used_rows(), 500);
        EXPECT_EQ(first_failure(walk, tables, {0}), std::nullopt);
        const int prefix = receive ? 1912 : 2113;
        // set_row() with a single cell leaves the rest of the row as it was. The last row keeps
        // its Cob-ID and is still checked, so the failure names row 500.
        set_row(tables[0], 499, {{"Dimension", "12"}});
        EXPECT_EQ(first_failure(walk, tables, {0}),
            (CheckFailure{0, 500, prefix, receive ? 1916 : 2117, std::nullopt}));
        set_row(tables[0], 3, {{receive ? "TimeOut" : "Timer_Send", "-5"}});
        // Failures come in row order, not in the order the cells were spoiled: index 3 is row 4
        // and stands before row 500.
        EXPECT_EQ(all_failures(walk, tables, {0}),
            (std::vector<CheckFailure>{{0, 4, prefix, receive ? 1917 : 2118, std::nullopt},
                {0, 500, prefix, receive ? 1916 : 2117, std::nullopt}}));

        // The table ends at the first empty Cob-ID: what follows is neither checked nor saved.
        set_row(tables[0], 3, {{receive ? "TimeOut" : "Timer_Send", "5"}});
        // Row 500 still has Dimension 12, but the table now ends after 250 rows, so the walk does
        // not reach it. Row 4 had to be mended first, since it lies before the new end.
        set_row(tables[0], 250, {{"Cob_Id", ""}});
        EXPECT_EQ(tables[0].used_rows(), 250);
        EXPECT_EQ(first_failure(walk, tables, {0}), std::nullopt);
    }
}

TEST(CanFrameDocument, SavedAndLoadedAsTheEditorsKeepThem)
{
    TempHome home;
    auto tables = blank_tables(can_send_frame::document());
    set_row(tables[0], 0, kSend);
    set_row(tables[0], 1,
        with(kSend,
            {{"Cob_Id", "$1ABCDEF"}, {"Type", "2.0B (29 bits)"}, {"Dimension", "0"}, {"Send_Type", "On Data Change"},
                {"Mnemonic", "a \"quoted\" <name>"}}));
    ASSERT_TRUE(save_table_document(home / "Send_Frame.xml", can_send_frame::document(), tables));
    // The Cob-ID is written as it was typed, $ included. Quotes and < are escaped because they
    // would break the attribute, while > may stand as it is in XML.
    EXPECT_EQ(home.read("Send_Frame.xml"),
        "<PROFINET_to_Send_CAN><Send_Frames>"
        "<row Cob_Id=\"0x100\" Type=\"2.0A (11 bits)\" Dimension=\"8\" Send_Type=\"On Timer\" Timer_Send=\"100\" "
        "Mnemonic=\"speed\"/>"
        "<row Cob_Id=\"$1ABCDEF\" Type=\"2.0B (29 bits)\" Dimension=\"0\" Send_Type=\"On Data Change\" "
        "Timer_Send=\"100\" Mnemonic=\"a &quot;quoted&quot; &lt;name>\"/>"
        "</Send_Frames></PROFINET_to_Send_CAN><!--SW_VERSION = 1.100-->");
    const auto back = load_table_document(home / "Send_Frame.xml", can_send_frame::document());
    EXPECT_TRUE(back.complete());
    EXPECT_EQ(back.tables, tables);

    // A missing attribute is an empty cell, never the end of the load; rows past 500 are said.
    std::string rows = R"x(<row Cob_Id="1" Type="2.0A (11 bits)" TimeOut="10"/>)x";
    // Together with the first row this makes 600 rows with Cob-IDs 1 to 600, which is 100 more
    // than the table holds.
    for (int i = 2; i <= 600; ++i)
        rows += "<row Cob_Id=\"" + std::to_string(i) + "\"/>";
    home.write("Receive_Frame.xml",
        "<PROFINET_to_Receive_CAN><Receive_Frames>" + rows
            + "</Receive_Frames></PROFINET_to_Receive_CAN><!--SW_VERSION = 1.100-->");
    const auto rx = load_table_document(home / "Receive_Frame.xml", can_rec_frames::document());
    // Message 1804 names the element, the rows found and the rows there is room for.
    EXPECT_EQ(rx.issues, (std::vector<TextMessage>{{1804, {"Receive_Frames", "600", "500"}}}));
    // The cells come in column order, so the missing Dimension has to leave an empty text between
    // Type and TimeOut; if it were skipped, 10 would land in the wrong column.
    EXPECT_EQ(rx.tables[0].row_texts(0), (std::vector<std::string>{"1", "2.0A (11 bits)", "", "10", ""}));
    EXPECT_EQ(rx.tables[0].used_rows(), 500);
    // The first 500 rows are the ones kept: index 499 holds Cob-ID 500, and 501 to 600 are left
    // out.
    EXPECT_EQ(rx.tables[0].cell(499, 0), "500");
}

} // namespace
} // namespace trelmar

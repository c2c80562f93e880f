/*
 * Checks the receive and transmit PDO tables, which are walked by one check and saved in one
 * document. Cases override a valid row of either table and name the expected message, with 0 for a
 * pass, and the bound it should report. Each table has its own address bound and ends at its first
 * row with an empty COB-ID, without affecting the other table.
 */
#include "core/lang/lang_table.h"
#include "core/tables/pdo.h"
#include "core/tables/table_document.h"

#include "support/table_rows.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

using testing::CheckCase;
using testing::Cells;
using testing::with;

// Ints, so they can index the tables and fill the table field of cases and failures.
constexpr int Rx = pdo::Receive;
constexpr int Tx = pdo::Transmit;

// Two bytes; Add B3 to Add B8 hold what no check accepts and are never looked at.
const Cells kReceive = {{"COB-ID", "0x201"}, {"Dimension", "2"}, {"Address_B1", "0"}, {"Address_B2", "1"},
    {"Address_B3", "x"}, {"Address_B4", "x"}, {"Address_B5", "x"}, {"Address_B6", "x"}, {"Address_B7", "x"},
    {"Address_B8", "x"}, {"TimeOut", "1000"}, {"Mnemonic", ""}};
// Add B3 to Add B8 are left out here, so those cells stay blank and are saved as empty attributes.
const Cells kTransmit = {{"COB-ID", "0x181"}, {"Dimension", "2"}, {"Address_B1", "0"}, {"Address_B2", "1"},
    {"Send_Time", "100"}, {"On_Change", "N"}, {"Mnemonic", ""}};

TEST(PdoCheck, EachStepOfBothTables)
{
    const std::vector<int> b500 = {500, 500};
    // Overrides that place eight bytes at addresses 0 to 7, usable with either table's base row.
    Cells eight;
    for (int k = 1; k <= 8; ++k)
        eight.emplace_back("Address_B" + std::to_string(k), std::to_string(k - 1));
    eight.emplace_back("Dimension", "8");
    // An address must lie below its table's bound, so with 500 the largest is 499, the value the
    // failure reports. Dimension decides how many addresses are looked at: Add B2 at 500 fails
    // with two bytes and passes with one. In the receive table each address has its own message,
    // 938 for the first byte, 939 for the second and 942 for the fifth.
    const std::vector<CheckCase> cases = {
        {"COB-ID 0x201, two bytes", Rx, {}, b500, 0},
        {"a valid transmit row", Tx, {}, b500, 0},
        {"COB-ID 0", Rx, {{"COB-ID", "0"}}, b500, 0},
        {"COB-ID 0x7FF", Tx, {{"COB-ID", "0x7FF"}}, b500, 0},
        {"COB-ID 0x800", Rx, {{"COB-ID", "0x800"}}, b500, 936},
        {"COB-ID -1", Tx, {{"COB-ID", "-1"}}, b500, 947},
        {"Dimension 9", Rx, {{"Dimension", "9"}}, b500, 937},
        {"Dimension 9 transmitted", Tx, {{"Dimension", "9"}}, b500, 948},
        {"Dimension 0", Rx, {{"Dimension", "0"}}, b500, 937},
        {"eight bytes, all placed", Rx, eight, b500, 0},
        {"eight bytes, the eighth at the bound", Tx, with(eight, {{"Address_B8", "500"}}), b500, 956, 499},
        {"eight bytes, the fifth missing", Rx, with(eight, {{"Address_B5", ""}}), b500, 942, 499},
        {"Add B2 at the bound of two bytes", Rx, {{"Address_B2", "500"}}, b500, 939, 499},
        {"Add B2 at the bound of one byte", Rx, {{"Dimension", "1"}, {"Address_B2", "500"}}, b500, 0},
        {"TimeOut 100000000", Rx, {{"TimeOut", "100000000"}}, b500, 0},
        {"TimeOut 100000001", Rx, {{"TimeOut", "100000001"}}, b500, 946},
        {"no Send Time", Tx, {{"Send_Time", ""}}, b500, 957},
        // Receive addresses by the first bound (the input size), transmit by the second.
        {"receive by the first bound", Rx, {{"Address_B2", "99"}}, {100, 496}, 0},
        {"receive past the first bound", Rx, {{"Address_B1", "100"}}, {100, 496}, 938, 99},
        {"transmit by the second bound", Tx, {{"Address_B1", "495"}}, {100, 496}, 0},
    };
    // The base rows are given receive first and transmit second.
    run_check_cases(pdo::document(), &pdo::check_walk, {kReceive, kTransmit}, 935, cases);

    const LangTable lang;
    EXPECT_EQ(render_failure(lang, {Rx, 30, 935, 939, 499}),
        "Error row 30!! [Receive PDO] Address Byte2 must be between 0 and 499");
    EXPECT_EQ(render_failure(lang, {Tx, 1, 935, 948, std::nullopt}),
        "Error row 1!! [Transmit PDO] Dimension must be between 1 and 8");
}

TEST(PdoDocument, OnChangeSavedAndAnEmptyFirstCobIdSavesAnEmptyList)
{
    const auto& doc = pdo::document();
    auto tables = blank_tables(doc);
    // Row 1 without COB-ID ends the receive table, whatever follows.
    testing::set_row(tables[Rx], 0, with(kReceive, {{"COB-ID", " "}}));
    // Dimension 99 would fail the check if this row were reached. The blank COB-ID above counts as
    // empty, so neither the check nor saving gets here.
    testing::set_row(tables[Rx], 1, with(kReceive, {{"Dimension", "99"}}));
    testing::set_row(tables[Tx], 0, with(kTransmit, {{"On_Change", "Y"}}));
    EXPECT_EQ(first_failure(&pdo::check_walk, tables, {500, 500}), std::nullopt);
    // The ended receive table still writes its element, only without rows, and the transmit row is
    // saved in full.
    EXPECT_EQ(table_document_xml(doc, tables),
        R"(<EtherNetIP_to_SDO_CANopen><Receive_PDO/><Transmit_PDO><row COB-ID="0x181" Dimension="2" )"
        R"(Address_B1="0" Address_B2="1" Address_B3="" Address_B4="" Address_B5="" Address_B6="" Address_B7="" )"
        R"(Address_B8="" Send_Time="100" On_Change="Y" Mnemonic=""/></Transmit_PDO></EtherNetIP_to_SDO_CANopen>)");
}

} // namespace
} // namespace trelmar

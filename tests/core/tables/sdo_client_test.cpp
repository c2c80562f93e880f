/*
 * Checks the row rules of a document with a read and a write table, the wording of its failures
 * and the order of its saved attributes. Each check case starts from a valid row, replaces the
 * cells it names and states the message number expected, 0 meaning that the row passes. Two
 * address bounds go with every case, one for each table.
 */
#include "core/lang/lang_table.h"
#include "core/tables/sdo_client.h"
#include "core/tables/table_document.h"

#include "support/table_rows.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

using testing::CheckCase;
using testing::Cells;
using testing::with;

constexpr int R = sdo_client::Read;
constexpr int W = sdo_client::Write;

// NByte is 4 so that all four addresses are in use; a case that breaks Address_B4 would otherwise
// go unnoticed.
const Cells kRead = {{"Device_ID", "5"}, {"Index", "0x1018"}, {"SubIndex", "1"}, {"NByte", "4"}, {"Poll_Time", "100"},
    {"Address_B1", "0"}, {"Address_B2", "1"}, {"Address_B3", "2"}, {"Address_B4", "3"}, {"Mnemonic", ""}};
const Cells kWrite = with(kRead, {{"On_Change", "N"}});

TEST(SdoClientCheck, EachStepOfBothTables)
{
    const std::vector<int> b500 = {500, 500};
    // Where both tables are tried on the same step, the write table's number is 9 above the read
    // table's: 1032 and 1041 for Device_ID, 1033 and 1042 for Index. The last figure is the
    // highest address allowed, the bound less one: 500 gives 499, and 100 gives 99.
    const std::vector<CheckCase> cases = {
        {"a valid read row", R, {}, b500, 0},
        {"a valid write row", W, {}, b500, 0},
        {"ID Device 0", R, {{"Device_ID", "0"}}, b500, 1032},
        {"ID Device 128", R, {{"Device_ID", "128"}}, b500, 1032},
        {"ID Device 0x7F", W, {{"Device_ID", "0x7F"}}, b500, 0},
        {"ID Device in words", W, {{"Device_ID", "five"}}, b500, 1041},
        {"Index 0x1000", R, {{"Index", "0x1000"}}, b500, 0},
        {"Index $FFFF", W, {{"Index", "$FFFF"}}, b500, 0},
        {"Index 0xFFF", R, {{"Index", "0xFFF"}}, b500, 1033},
        {"Index 0x10000", W, {{"Index", "0x10000"}}, b500, 1042},
        {"SubIndex 256", R, {{"SubIndex", "256"}}, b500, 1034},
        {"N Byte 8", W, {{"NByte", "8"}}, b500, 1044},
        {"Poll Time 0", R, {{"Poll_Time", "0"}}, b500, 0},
        {"Poll Time 100000001", R, {{"Poll_Time", "100000001"}}, b500, 1036},
        {"Poll Time -1", W, {{"Poll_Time", "-1"}}, b500, 1045},
        {"Add Byte1 at the bound", R, {{"Address_B1", "500"}}, b500, 1037, 499},
        {"Add Byte4 at the bound", W, {{"Address_B4", "500"}}, b500, 1049, 499},
        {"Add Byte3 unused by two bytes", R, {{"NByte", "2"}, {"Address_B3", "?"}, {"Address_B4", "?"}}, b500, 0},
        {"Add Byte2 of two bytes", W, {{"NByte", "2"}, {"Address_B2", ""}}, b500, 1047, 499},
        {"On Change and Mnemonic are free", W, {{"On_Change", "maybe"}, {"Mnemonic", "x"}}, b500, 0},
        // Straight: the read table by the first bound (the input size), the write table by the second.
        {"read table by the first bound", R, {{"Address_B4", "99"}}, {100, 496}, 0},
        {"read table past the first bound", R, {{"Address_B4", "100"}}, {100, 496}, 1040, 99},
        {"write table by the second bound", W, {{"Address_B4", "495"}}, {100, 496}, 0},
    };
    run_check_cases(sdo_client::document(), &sdo_client::check_walk, {kRead, kWrite}, 1031, cases);

    const LangTable lang;
    // The number after the table is the row as shown, from 1. A failure without a limit passes
    // nullopt; an address failure passes 499, which ends the sentence.
    EXPECT_EQ(render_failure(lang, {R, 7, 1031, 1032, std::nullopt}),
        "Error row 7!! [SDO Read] Device ID must be between 1 and 127");
    EXPECT_EQ(render_failure(lang, {W, 2, 1031, 1049, 499}),
        "Error row 2!! [SDO Write] Address Byte4 must be between 0 and 499");
}

TEST(SdoClientDocument, TheWriteRowKeepsItsOnChangeBetweenPollTimeAndTheAddresses)
{
    const auto& doc = sdo_client::document();
    auto tables = blank_tables(doc);
    // The cells are given by name, with On_Change after Mnemonic in kWrite, so the order in the
    // XML can come from the document's columns alone. The read table has no rows, yet its section
    // is still written, as an empty element.
    testing::set_row(tables[W], 0, with(kWrite, {{"On_Change", "Y"}, {"Index", "0x2000"}}));
    EXPECT_EQ(table_document_xml(doc, tables),
        R"(<EtherNetIP_to_SDO_CANopen><SDO_Read/><SDO_Write><row Device_ID="5" Index="0x2000" SubIndex="1" )"
        R"(NByte="4" Poll_Time="100" On_Change="Y" Address_B1="0" Address_B2="1" Address_B3="2" Address_B4="3" )"
        R"(Mnemonic=""/></SDO_Write></EtherNetIP_to_SDO_CANopen>)");
}

} // namespace
} // namespace trelmar

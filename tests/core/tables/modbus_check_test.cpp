/*
 * Checks the Modbus tables of two documents, set_access and mb_tcp_master, each with a read table
 * and a write table. Most cases put one altered row into otherwise blank tables, run the
 * document's check walk with one byte bound per table and compare the complete failure. Further
 * tests cover the order of the walk, the text shown for a failure, how the bounds are read from
 * ParGen.xml, and the lists offered for columns. The two documents take the same input and output
 * sizes in opposite order.
 */
#include "core/comm/pargen_reader.h"
#include "core/lang/lang_table.h"
#include "core/tables/mb_tcp_master.h"
#include "core/tables/set_access.h"
#include "core/tables/table_bounds.h"
#include "core/tables/table_document.h"

#include "support/table_rows.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <climits>

namespace trelmar {
namespace {

using testing::Cells;
using testing::set_row;
using testing::TempHome;
using testing::with;

// The same index picks the table, its entry in the bounds and the table number in a CheckFailure,
// so the two constants must match the order of the tables in both documents.
constexpr int R = 0;
constexpr int W = 1;

// Valid in either table under a bound of 496. One holding register at Position 0 takes bytes 0 and
// 1.
const Cells kSerial = {{"Slave_ID", "1"}, {"Type", "Holding Register"}, {"Address", "0"}, {"NPoint", "1"},
    {"PollTime", "1000"}, {"OnChange", "N"}, {"MaxError", "3"}, {"Position", "0"}, {"Bit", "0"}, {"Swap", "N"},
    {"Force_F16", "N"}, {"Mnemonic", ""}};
// The serial row plus the attributes that only the TCP document needs, so a change to the serial
// row reaches the TCP cases as well.
const Cells kTcp = with(kSerial, {{"IP_Address", "192.168.1.125"}, {"Port", "502"}, {"Swap_Word", "N"}});

// A valid row of the table with overrides; the write-only attributes are left out of a read row.
Cells row_of(const DocumentDesc& doc, int t, const Cells& base, const Cells& overrides)
{
    // column_of() is negative for an attribute the table doesn't have, and such a cell is dropped.
    // An override for a missing column therefore vanishes silently: a case using one would test
    // the plain row.
    Cells cells;
    for (const auto& cell : with(base, overrides))
        if (doc.tables[static_cast<size_t>(t)].column_of(cell.first) >= 0)
            cells.push_back(cell);
    return cells;
}

struct Case
{
    const char* what;
    int table;
    Cells overrides;
    // One size in bytes per table, the read table first. Positions count from 0, so 496 allows 0
    // to 495.
    std::vector<int> bounds;
    int message; // 0: the row passes
    // The number the message ends with, for messages that quote a limit. It is part of the
    // comparison, so a right message with a wrong limit still fails the case.
    std::optional<long long> bound = std::nullopt;
};

// Puts each case into row 0 of blank tables and compares the first failure. The other table stays
// blank and passes, so a failure can only come from the altered row.
void run_cases(const DocumentDesc& doc, CheckWalk walk, const Cells& base, int prefix, const std::vector<Case>& cases)
{
    const LangTable lang;
    // Confirms that the prefix number leads to the row text before the cases rely on it.
    EXPECT_EQ(lang[prefix], "Error row ");
    for (const auto& c : cases) {
        // Guards the case list itself: a message number from the wrong table would show in its
        // text, which names Modbus Read or Modbus Write.
        if (c.message) {
            EXPECT_TRUE(lang[c.message].starts_with(c.table == R ? "!! [Modbus Read] " : "!! [Modbus Write] "))
                << c.what;
        }
        auto tables = blank_tables(doc);
        set_row(tables[static_cast<size_t>(c.table)], 0, row_of(doc, c.table, base, c.overrides));
        const auto failure = first_failure(walk, tables, c.bounds);
        if (c.message == 0) {
            EXPECT_EQ(failure, std::nullopt) << c.what;
        } else {
            // The row was set at index 0, while failures count rows from 1.
            EXPECT_EQ(failure, (CheckFailure{c.table, 1, prefix, c.message, c.bound})) << c.what;
        }
    }
}

// Nearly every limit is tried on both sides, such as 125 and 126 registers. The NPoint limit
// depends on table and kind: 125 registers or 2000 bits for reading, 123 registers or 1968 bits
// for writing.
TEST(SetAccessCheck, EachStepOfBothTables)
{
    const std::vector<int> b496 = {496, 496};
    // Worked examples for the last byte: 8 bits at 495 from bit 1 end at 495 + (8 + 1 - 1) div 8 =
    // 496, one too far, while from bit 0 they end at 495. Two registers at 494 end at 497. Near
    // the int limit, 2147483600 + 250 - 1 is more than an int holds; a wrapped, negative sum would
    // look as if it fitted, so the case expects 640.
    const std::vector<Case> cases = {
        {"a valid read row", R, {}, b496, 0},
        {"a valid write row", W, {}, b496, 0},
        {"Slave ID 0", R, {{"Slave_ID", "0"}}, b496, 632},
        {"Slave ID 248", R, {{"Slave_ID", "248"}}, b496, 632},
        {"Slave ID 247", R, {{"Slave_ID", "247"}}, b496, 0},
        {"a letter in the Slave ID", W, {{"Slave_ID", "1a"}}, b496, 641},
        {"no Type", R, {{"Type", ""}}, b496, 633},
        {"a Type of no list", R, {{"Type", "Holding"}}, b496, 633},
        {"a read Type in the write table", W, {{"Type", "Input Register"}}, b496, 642},
        {"Address 65536", R, {{"Address", "65536"}}, b496, 634},
        {"Address -1", W, {{"Address", "-1"}}, b496, 643},
        {"register NPoint 125", R, {{"NPoint", "125"}}, b496, 0},
        {"register NPoint 126", R, {{"NPoint", "126"}}, b496, 635, 125},
        {"bit NPoint 2000", R, {{"Type", "Input Status"}, {"NPoint", "2000"}}, b496, 0},
        {"bit NPoint 2001", R, {{"Type", "Input Status"}, {"NPoint", "2001"}}, b496, 635, 2000},
        {"NPoint 0", R, {{"NPoint", "0"}}, b496, 635, 125},
        {"a lower-case coil is a bit kind", R, {{"Type", " coil status "}, {"NPoint", "2000"}}, b496, 0},
        {"write register NPoint 124", W, {{"NPoint", "124"}}, b496, 644, 123},
        {"write bit NPoint 1968", W, {{"Type", "Coil Status"}, {"NPoint", "1968"}}, b496, 0},
        {"write bit NPoint 1969", W, {{"Type", "COIL STATUS"}, {"NPoint", "1969"}}, b496, 644, 1968},
        {"read Poll Time 0", R, {{"PollTime", "0"}}, b496, 636},
        {"write Poll Time 0", W, {{"PollTime", "0"}}, b496, 0},
        {"Poll Time 100000001", W, {{"PollTime", "100000001"}}, b496, 645},
        {"Max Error -1", R, {{"MaxError", "-1"}}, b496, 637},
        {"Max Error 100000000", W, {{"MaxError", "100000000"}}, b496, 0},
        {"Position at the bound", R, {{"Position", "496"}}, b496, 638, 495},
        {"no Position", W, {{"Position", ""}}, b496, 647, 495},
        {"a bound of 0 refuses every position", R, {}, {0, 0}, 638, -1},
        {"no Start Bit for bits", R, {{"Type", "Coil Status"}, {"Bit", ""}}, b496, 639},
        {"Start Bit 8", W, {{"Type", "Coil Status"}, {"Bit", "8"}}, b496, 648},
        {"registers ignore the Start Bit", R, {{"Bit", ""}}, b496, 0},
        // Last byte: Position + (NPoint + Start Bit - 1) div 8 for bits, Position + 2 NPoint - 1 for registers.
        {"bits at 495 from bit 1", R, {{"Type", "Coil Status"}, {"Position", "495"}, {"NPoint", "8"}, {"Bit", "1"}},
            b496, 640},
        {"bits at 495 from bit 0", R, {{"Type", "Coil Status"}, {"Position", "495"}, {"NPoint", "8"}, {"Bit", "0"}},
            b496, 0},
        {"one register at 494", W, {{"Position", "494"}, {"NPoint", "1"}}, b496, 0},
        {"two registers at 494", W, {{"Position", "494"}, {"NPoint", "2"}}, b496, 649},
        {"16 coils at 100 from bit 7", W,
            {{"Type", "Coil Status"}, {"Position", "100"}, {"NPoint", "16"}, {"Bit", "7"}}, b496, 0},
        {"a bound near the int limit does not wrap", R, {{"Position", "2147483600"}, {"NPoint", "125"}},
            {INT_MAX, INT_MAX}, 640},
        // Read by the input size, write by the output size.
        {"read bound is the first", R, {{"Type", "Coil Status"}, {"Position", "99"}}, {100, 496}, 0},
        {"read bound is the first, refused", R, {{"Position", "100"}}, {100, 496}, 638, 99},
        {"write bound is the second", W, {{"Position", "100"}}, {100, 496}, 0},
        {"check boxes and Mnemonic are free", W, {{"Swap", "x"}, {"OnChange", ""}, {"Mnemonic", "\"!\""}}, b496, 0},
    };
    run_cases(set_access::document(), &set_access::check_walk, kSerial, 631, cases);
}

// The ranges aren't those of the serial document: Slave ID 0 passes here and is refused there.
// Address parts and the Port are checked as well, and the messages have their own numbers from
// 1334 on.
TEST(MbTcpMasterCheck, EachStepOfBothTables)
{
    const std::vector<int> b496 = {496, 496};
    // With bound 100, six registers at 90 end at 90 + 12 - 1 = 101 and fail, while five end at 99
    // and pass. Eight coils at 495 fill one byte and fit 496, but a single register there needs
    // byte 496 and fails.
    const std::vector<Case> cases = {
        {"a valid read row", R, {}, b496, 0},
        {"a valid write row", W, {}, b496, 0},
        {"three parts", R, {{"IP_Address", "192.168.1"}}, b496, 1334},
        {"five parts", R, {{"IP_Address", "192.168.1.1.5"}}, b496, 1334},
        {"a part of 256", W, {{"IP_Address", "192.168.1.256"}}, b496, 1345},
        {"Port 65536", R, {{"Port", "65536"}}, b496, 1335},
        {"Port 0", W, {{"Port", "0"}}, b496, 0},
        {"no Port", W, {{"Port", ""}}, b496, 1346},
        {"Slave ID 0 passes here", R, {{"Slave_ID", "0"}}, b496, 0},
        {"Slave ID 256", W, {{"Slave_ID", "256"}}, b496, 1347},
        {"no Type", R, {{"Type", ""}}, b496, 1337},
        {"Input Status in the write table", W, {{"Type", "Input Status"}}, b496, 1348},
        {"Address 65536", W, {{"Address", "65536"}}, b496, 1349},
        {"register NPoint 126", R, {{"NPoint", "126"}}, b496, 1339, 125},
        {"bit NPoint 1969", W, {{"Type", "Coil Status"}, {"NPoint", "1969"}}, b496, 1350, 1968},
        {"read Poll Time 0", R, {{"PollTime", "0"}}, b496, 1340},
        {"write Poll Time 0", W, {{"PollTime", "0"}}, b496, 0},
        {"Max Error 100000001", R, {{"MaxError", "100000001"}}, b496, 1341},
        {"Position at the bound", W, {{"Position", "496"}}, b496, 1353, 495},
        {"no Start Bit for bits", R, {{"Type", "Input Status"}, {"Bit", ""}}, b496, 1343},
        {"Start Bit for write bits", W, {{"Type", "Coil Status"}, {"Bit", "x"}}, b496, 1354},
        // With output 100 and input 496: the read table holds 0..99, the write table 0..495.
        {"read registers past output 100", R, {{"Position", "90"}, {"NPoint", "6"}}, {100, 496}, 1344},
        {"read registers within output 100", R, {{"Position", "90"}, {"NPoint", "5"}}, {100, 496}, 0},
        {"write at 495 with input 496", W, {{"Position", "495"}, {"Type", "Coil Status"}, {"NPoint", "8"}}, {100, 496},
            0},
        {"write bytes past input", W, {{"Position", "495"}, {"NPoint", "1"}}, {100, 496}, 1355},
    };
    run_cases(mb_tcp_master::document(), &mb_tcp_master::check_walk, kTcp, 1333, cases);
}

// Rows 2 and 3 of the read table fail. Row 5 has a Slave ID of blanks and ends that table, so the
// bad Slave ID in row 6 is not reported. The walk still goes on to the write table.
TEST(ModbusCheck, TheWalkOrderAndWhereTheTablesEnd)
{
    const auto& doc = set_access::document();
    auto tables = blank_tables(doc);
    set_row(tables[R], 0, row_of(doc, R, kSerial, {}));
    set_row(tables[R], 1, row_of(doc, R, kSerial, {{"Address", "x"}}));
    // Two faults in one row: the Slave ID is checked before the Address, so 632 is reported and
    // 634 is not.
    set_row(tables[R], 2, row_of(doc, R, kSerial, {{"Slave_ID", "0"}, {"Address", "x"}}));
    set_row(tables[R], 3, row_of(doc, R, kSerial, {}));
    set_row(tables[R], 4, row_of(doc, R, kSerial, {{"Slave_ID", "  "}})); // the read table ends here
    set_row(tables[R], 5, row_of(doc, R, kSerial, {{"Slave_ID", "0"}}));
    set_row(tables[W], 0, row_of(doc, W, kSerial, {{"NPoint", "200"}}));
    const std::vector<int> bounds = {496, 496};

    // Row 2 is the first in walk order, although rows below it and the write table fail too.
    EXPECT_EQ(first_failure(&set_access::check_walk, tables, bounds), (CheckFailure{R, 2, 631, 634, std::nullopt}));
    // Every failing row once, with its first failure; the read table first.
    EXPECT_EQ(all_failures(&set_access::check_walk, tables, bounds),
        (std::vector<CheckFailure>{{R, 2, 631, 634, std::nullopt}, {R, 3, 631, 632, std::nullopt},
            {W, 1, 631, 644, 123}}));

    // An empty read table and an empty write table pass.
    EXPECT_EQ(first_failure(&set_access::check_walk, blank_tables(doc), bounds), std::nullopt);
    // The very first row is blank here, so each table ends before a check can refuse anything.
    EXPECT_EQ(first_failure(&mb_tcp_master::check_walk, blank_tables(mb_tcp_master::document()), bounds), std::nullopt);
}

TEST(ModbusCheck, TheMessageAsTheWindowShowsIt)
{
    const LangTable lang;
    // Each failure is built by hand, so this tests the rendering apart from the walks. The text is
    // the prefix, the row, the message and, where there is one, the bound. A bound of -1 is
    // printed like any other number.
    const std::pair<CheckFailure, const char*> cases[] = {
        {{R, 1, 631, 635, 125}, "Error row 1!! [Modbus Read] NPoint must be between 1 and 125"},
        {{W, 12, 631, 647, 495}, "Error row 12!! [Modbus Write] Position must be between 0 and 495"},
        {{R, 3, 631, 640, {}},
            "Error row 3!! [Modbus Read] Too many bytes to save starting from the Position indicate"},
        {{R, 2, 1333, 1334, {}},
            "Error row 2!! [Modbus Read] Slave IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        {{W, 512, 1333, 1350, 1968}, "Error row 512!! [Modbus Write] NPoint must be between 1 and 1968"},
        {{R, 1, 631, 638, -1}, "Error row 1!! [Modbus Read] Position must be between 0 and -1"},
        // A message without prefix leaves the row number out too.
        {{R, 7, -1, 722, 500}, "Error!! Too many bytes of data, the max number is 500"},
    };
    for (const auto& [failure, text] : cases)
        EXPECT_EQ(render_failure(lang, failure), text);
}

// The sizes come from EtherNetIP_NB_Input and EtherNetIP_NB_Output in ParGen.xml.
TEST(ModbusCheck, BoundsComeFromTheCommunicationDocument)
{
    TempHome home;
    const auto pargen = home / "ParGen.xml";
    struct Case
    {
        const char* xml; // nullptr: no document
        // The read table's bound comes first in both vectors. Serial reading is limited by the
        // input size and TCP reading by the output size, so 100 and 496 swap places between them.
        std::vector<int> serial, tcp;
    };
    // No document, a size that is no number and XML that breaks off all end in 500 for both
    // tables, so the checks still have a bound to work with.
    const Case cases[] = {
        {nullptr, {500, 500}, {500, 500}},
        {"<Par_Gen><EtherNetIP_NB_Input>100</EtherNetIP_NB_Input><EtherNetIP_NB_Output>496</EtherNetIP_NB_Output>"
         "</Par_Gen>",
            {100, 496}, {496, 100}},
        {"<Par_Gen><EtherNetIP_NB_Input>x</EtherNetIP_NB_Input></Par_Gen>", {500, 500}, {500, 500}},
        {"<Par_Gen><EtherNetIP_NB_Input>", {500, 500}, {500, 500}},
    };
    for (const auto& c : cases) {
        // Removes what the previous case wrote, so no case can read an older document.
        std::filesystem::remove(pargen);
        if (c.xml)
            home.write("ParGen.xml", c.xml);
        // The reader is made anew after the document is in place, so its sizes belong to this
        // case.
        const ParGenReader reader(pargen);
        EXPECT_EQ(read_bounds(set_access::document(), reader), c.serial) << (c.xml ? c.xml : "none");
        EXPECT_EQ(read_bounds(mb_tcp_master::document(), reader), c.tcp) << (c.xml ? c.xml : "none");
    }
}

TEST(ModbusCheck, ListsOfTheColumns)
{
    const auto& read = mb_tcp_master::document().tables[mb_tcp_master::Read];
    const auto& position = read.columns[static_cast<size_t>(read.column_of("Position"))];
    // A size of 100 offers "0" to "99", the same positions the check accepts. A size of zero or
    // less gives an empty list.
    EXPECT_EQ(list_items(position, 100).size(), 100u);
    EXPECT_EQ(list_items(position, 100).back(), "99");
    EXPECT_TRUE(list_items(position, 0).empty());
    EXPECT_TRUE(list_items(position, -5).empty());
    // The list is cut at kListItemsLimit. Without that, a huge size from the document would build
    // a list of some two billion strings.
    EXPECT_EQ(list_items(position, INT_MAX).size(), static_cast<size_t>(kListItemsLimit));
    const auto& type = read.columns[static_cast<size_t>(read.column_of("Type"))];
    // The Type list is fixed and the size passed in has no effect on it. The order of the entries
    // is part of the comparison.
    EXPECT_EQ(list_items(type, 100),
        (std::vector<std::string>{"Coil Status", "Input Status", "Holding Register", "Input Register"}));
}

} // namespace
} // namespace trelmar

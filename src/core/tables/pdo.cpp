/*
 * Describes the receive and transmit PDO tables and checks their rows by range rules. Both tables
 * share their first ten columns through make_table, and each then adds its own time and text
 * columns. The rules look their columns up in the finished description, and both are built once,
 * on first use.
 */
#include "core/tables/pdo.h"

#include "core/tables/range_row_check.h"

#include <string>

namespace trelmar::pdo {

namespace {

constexpr int kMaxTime = 100000000;
// A classic CAN frame carries at most 8 data bytes, hence eight address columns and a largest
// Dimension of 8.
constexpr int kBytes = 8;

// Missing attributes load as empty cells.
ColumnDesc text(int title, int width, const std::string& attribute)
{
    return Optional(text_column(title, width, attribute), "");
}

// title: the number column's header; COB-ID, Dimension and the eight addresses follow it.
TableDesc make_table(const char* section, int tab, int title, const char* bound_key)
{
    TableDesc t;
    t.section = section;
    t.capacity = 30;
    t.key_column = 0;
    t.tab_text = tab;
    t.number_title = title;
    t.bound = {bound_key, 500};
    t.columns = {text(title + 1, 55, "COB-ID"), text(title + 2, 62, "Dimension")};
    // Titles run on without a gap: from 908, COB-ID has 909, Dimension 910 and the addresses 911
    // to 918, so the caller's own columns start at 919.
    for (int k = 1; k <= kBytes; ++k)
        t.columns.push_back(text(title + 2 + k, 48, "Address_B" + std::to_string(k)));
    return t;
}

DocumentDesc make_document()
{
    DocumentDesc d;
    d.root = "EtherNetIP_to_SDO_CANopen";
    TableDesc receive = make_table("Receive_PDO", 906, 908, "EtherNetIP_NB_Input");
    receive.columns.push_back(text(919, 60, "TimeOut"));
    receive.columns.push_back(text(920, 175, "Mnemonic"));
    TableDesc transmit = make_table("Transmit_PDO", 907, 921, "EtherNetIP_NB_Output");
    transmit.columns.push_back(text(932, 64, "Send_Time"));
    transmit.columns.push_back(Optional(check_column(933, 66, "On_Change"), ""));
    transmit.columns.push_back(text(934, 105, "Mnemonic"));
    d.tables = {std::move(receive), std::move(transmit)};
    return d;
}

// first: the table's first message (COB-ID); the others follow in the order of the checks.
RangeRowRules rules_of(const TableDesc& t, int first, const char* time)
{
    RangeRowRules r;
    r.prefix = 935;
    r.size_column = t.column_of("Dimension");
    // 0x7FF is the largest 11-bit CAN identifier.
    r.rules = {in_range(t, "COB-ID", 0, 0x7FF, first), in_range(t, "Dimension", 1, kBytes, first + 1)};
    for (int k = 1; k <= kBytes; ++k)
        r.rules.push_back(address_of_byte(t, "Address_B" + std::to_string(k), k, first + 1 + k));
    // Comes after the eight address messages: with first 936 they take 938 to 945 and the time
    // 946, which is why the transmit table starts at 947.
    r.rules.push_back(in_range(t, time, 0, kMaxTime, first + 2 + kBytes));
    return r;
}

} // namespace

const DocumentDesc& document()
{
    static const DocumentDesc d = make_document();
    return d;
}

void check_walk(const std::vector<RuleTable>& tables, const std::vector<int>& bounds, const ReportFailure& report)
{
    // The time column is the one rule whose name differs between the tables, so it is passed in.
    static const std::vector<RangeRowRules> rules = {rules_of(document().tables[Receive], 936, "TimeOut"),
        rules_of(document().tables[Transmit], 947, "Send_Time")};
    walk_range_tables(tables, bounds, rules, report);
}

} // namespace trelmar::pdo

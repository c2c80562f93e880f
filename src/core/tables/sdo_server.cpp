/*
 * Describes the SDO_Read and SDO_Write tables of the server, which share one column layout, and
 * checks their rows by range rules. make_table and rules_of each run once per table with a
 * different first text number, and check_walk hands the rules to walk_range_tables, which matches
 * them to tables and bounds by position.
 */
#include "core/tables/sdo_server.h"

#include "core/tables/range_row_check.h"

namespace trelmar::sdo_server {

namespace {

// Missing attributes load as empty cells.
ColumnDesc text(int title, int width, const char* attribute)
{
    return Optional(text_column(title, width, attribute), "");
}

// title: the number column's header; the others follow it.
TableDesc make_table(const char* section, int capacity, int tab, int title, const char* bound_key)
{
    TableDesc t;
    t.section = section;
    t.capacity = capacity;
    t.key_column = 0;
    t.tab_text = tab;
    t.number_title = title;
    t.bound = {bound_key, 500};
    t.columns = {
        text(title + 1, 60, "Index"),
        text(title + 2, 60, "SubIndex"),
        text(title + 3, 50, "NByte"),
        text(title + 4, 65, "Address_B1"),
        text(title + 5, 65, "Address_B2"),
        text(title + 6, 65, "Address_B3"),
        text(title + 7, 65, "Address_B4"),
        text(title + 8, 306, "Mnemonic"),
    };
    return t;
}

DocumentDesc make_document()
{
    DocumentDesc d;
    d.root = "EtherNetIP_to_SDO_CANopen";
    // The bounds are the reverse of the client's: here the read table is limited by the output
    // size and the write table by the input size.
    d.tables = {make_table("SDO_Read", 500, 1106, 1108, "EtherNetIP_NB_Output"),
        make_table("SDO_Write", 500, 1107, 1117, "EtherNetIP_NB_Input")};
    return d;
}

// first: the table's first message (Index); the others follow in the order of the checks.
RangeRowRules rules_of(const TableDesc& t, int first)
{
    RangeRowRules r;
    r.prefix = 1126;
    r.size_column = t.column_of("NByte");
    // 0x2000 to 0x5FFF is the manufacturer-specific part of a CANopen object dictionary, a
    // narrower range than the client accepts for other devices.
    r.rules = {
        in_range(t, "Index", 0x2000, 0x5FFF, first),
        in_range(t, "SubIndex", 0, 255, first + 1),
        one_of(t, "NByte", {1, 2, 4}, first + 2),
        address_of_byte(t, "Address_B1", 1, first + 3),
        address_of_byte(t, "Address_B2", 2, first + 4),
        address_of_byte(t, "Address_B3", 3, first + 5),
        address_of_byte(t, "Address_B4", 4, first + 6),
    };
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
    // Seven rules per table use the messages 1127 to 1133 and 1134 to 1140. The indexes Read and
    // Write have to match the order in which make_document lists the tables.
    static const std::vector<RangeRowRules> rules = {rules_of(document().tables[Read], 1127),
        rules_of(document().tables[Write], 1134)};
    walk_range_tables(tables, bounds, rules, report);
}

} // namespace trelmar::sdo_server

/*
 * Describes the SDO_Read and SDO_Write tables of the client and gives each its list of range
 * rules. The layouts come from document(), rules_of turns a layout into rules by attribute name,
 * and check_walk passes both lists to walk_range_tables. Tables, bounds and rules are matched by
 * position, so all three have to come in the order Read, Write.
 */
#include "core/tables/sdo_client.h"

#include "core/tables/range_row_check.h"

namespace trelmar::sdo_client {

namespace {

constexpr int kMaxPollTime = 100000000;

// Missing attributes load as empty cells.
ColumnDesc text(int title, int width, const char* attribute)
{
    return Optional(text_column(title, width, attribute), "");
}

DocumentDesc make_document()
{
    DocumentDesc d;
    d.root = "EtherNetIP_to_SDO_CANopen";

    TableDesc read;
    read.section = "SDO_Read";
    read.capacity = 256;
    read.key_column = 0;
    read.tab_text = 1006;
    read.number_title = 1008;
    read.bound = {"EtherNetIP_NB_Input", 500};
    read.columns = {
        text(1009, 60, "Device_ID"),
        text(1010, 55, "Index"),
        text(1011, 60, "SubIndex"),
        text(1012, 50, "NByte"),
        text(1013, 60, "Poll_Time"),
        text(1014, 62, "Address_B1"),
        text(1015, 62, "Address_B2"),
        text(1016, 62, "Address_B3"),
        text(1017, 62, "Address_B4"),
        text(1018, 203, "Mnemonic"),
    };

    TableDesc write;
    write.section = "SDO_Write";
    write.capacity = 256;
    write.key_column = 0;
    write.tab_text = 1007;
    write.number_title = 1019;
    write.bound = {"EtherNetIP_NB_Output", 500};
    // On_Change moves the addresses one column further right than in SDO_Read. rules_of looks
    // columns up by attribute, so it serves both layouts.
    write.columns = {
        text(1020, 60, "Device_ID"),
        text(1021, 55, "Index"),
        text(1022, 60, "SubIndex"),
        text(1023, 50, "NByte"),
        text(1024, 60, "Poll_Time"),
        Optional(check_column(1025, 66, "On_Change"), ""),
        text(1026, 62, "Address_B1"),
        text(1027, 62, "Address_B2"),
        text(1028, 62, "Address_B3"),
        text(1029, 62, "Address_B4"),
        text(1030, 137, "Mnemonic"),
    };
    d.tables = {std::move(read), std::move(write)};
    return d;
}

// first: the table's first message (Device ID); the others follow in the order of the checks.
RangeRowRules rules_of(const TableDesc& t, int first)
{
    RangeRowRules r;
    r.prefix = 1031;
    r.size_column = t.column_of("NByte");
    // On_Change and Mnemonic have no rule, so whatever they hold passes. For an NByte of 4 all
    // four addresses are checked, for 1 only Address_B1.
    r.rules = {
        in_range(t, "Device_ID", 1, 127, first),
        in_range(t, "Index", 0x1000, 0xFFFF, first + 1),
        in_range(t, "SubIndex", 0, 255, first + 2),
        one_of(t, "NByte", {1, 2, 4}, first + 3),
        in_range(t, "Poll_Time", 0, kMaxPollTime, first + 4),
        address_of_byte(t, "Address_B1", 1, first + 5),
        address_of_byte(t, "Address_B2", 2, first + 6),
        address_of_byte(t, "Address_B3", 3, first + 7),
        address_of_byte(t, "Address_B4", 4, first + 8),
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
    // Built once from document() and not from the tables passed in, so the column indexes fit only
    // tables made with these descriptions.
    static const std::vector<RangeRowRules> rules = {rules_of(document().tables[Read], 1032),
        rules_of(document().tables[Write], 1041)};
    walk_range_tables(tables, bounds, rules, report);
}

} // namespace trelmar::sdo_client

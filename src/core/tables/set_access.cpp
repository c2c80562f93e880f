/*
 * Describes the two Modbus polling tables kept in one document, with their columns, texts and byte
 * bounds, and the limits a check holds their rows to. The description is built once, on first use,
 * and both rule sets look up their columns in it. check_walk then hands these rules, with the
 * caller's tables and bounds, to walk_modbus_tables. Tables and rules are both listed read first,
 * write second, and that order has to stay the same in both.
 */
#include "core/tables/set_access.h"

#include "core/tables/modbus_row_check.h"

namespace trelmar::set_access {

namespace {

using namespace modbus_tint;

DocumentDesc make_document()
{
    DocumentDesc d;
    d.root = "EtherNetIP_to_Modbus";

    TableDesc read;
    read.section = "Modbus_Read";
    read.capacity = 512;
    // The first row with a blank Slave_ID ends the table, and a save writes nothing from that row
    // on.
    read.key_column = 0;
    read.tab_text = 606;
    read.number_title = 608;
    read.bound = {"EtherNetIP_NB_Input", 500};
    // A row lacking a required attribute ends the load, so Swap is Optional: a row stored without
    // it loads as unticked instead.
    read.columns = {
        text_column(609, 53, "Slave_ID", Slave),
        list_column(610, 115, "Type", {"Coil Status", "Input Status", "Holding Register", "Input Register"}, Slave),
        text_column(611, 52, "Address", Slave),
        text_column(612, 42, "NPoint", Slave),
        text_column(613, 57, "PollTime", Timing),
        text_column(614, 61, "MaxError", Timing),
        bound_list_column(615, 55, "Position", Place),
        list_column(616, 55, "Bit", modbus_bit_items(), Place),
        Optional(check_column(617, 36, "Swap", Swap), kUnticked),
        text_column(618, 276, "Mnemonic", White),
    };

    TableDesc write;
    write.section = "Modbus_Write";
    write.capacity = 512;
    write.key_column = 0;
    write.tab_text = 607;
    write.number_title = 619;
    write.bound = {"EtherNetIP_NB_Output", 500};
    write.columns = {
        text_column(620, 53, "Slave_ID", Slave),
        list_column(621, 115, "Type", {"Coil Status", "Holding Register"}, Slave),
        text_column(622, 52, "Address", Slave),
        text_column(623, 42, "NPoint", Slave),
        text_column(624, 57, "PollTime", Timing),
        check_column(625, 66, "OnChange", Timing),
        text_column(626, 61, "MaxError", Timing),
        bound_list_column(627, 55, "Position", Place),
        list_column(628, 55, "Bit", modbus_bit_items(), Place),
        Optional(check_column(629, 36, "Swap", Swap), kUnticked),
        Optional(check_column(651, 75, "Force_F16", Force), kUnticked),
        text_column(630, 135, "Mnemonic", White),
    };
    // The order must match the Read and Write indices, by which read_rules and write_rules pick
    // their table.
    d.tables = {std::move(read), std::move(write)};
    return d;
}

ModbusRowRules read_rules()
{
    ModbusRowRules r;
    find_modbus_columns(document().tables[Read], r);
    r.slave_min = 1, r.slave_max = 247, r.poll_min = 1;
    // 125 registers of two bytes and 2000 bits both come to 250 bytes, the most one Modbus read
    // may ask for.
    r.npoint_register_max = 125, r.npoint_bit_max = 2000;
    // Counts from the front of the Type list, so the bit types must stay ahead of the register
    // types there.
    r.bit_types = 2; // Coil Status, Input Status
    r.prefix = 631;
    r.m_slave = 632, r.m_type = 633, r.m_address = 634, r.m_npoint = 635, r.m_poll = 636, r.m_max_error = 637;
    r.m_position = 638, r.m_bit = 639, r.m_bytes = 640;
    return r;
}

ModbusRowRules write_rules()
{
    ModbusRowRules r;
    find_modbus_columns(document().tables[Write], r);
    // Unlike a read row, a write row may have a PollTime of 0.
    r.slave_min = 1, r.slave_max = 247, r.poll_min = 0;
    // A write request carries its data, so less fits than in a read: 123 registers or 1968 bits,
    // 246 bytes either way.
    r.npoint_register_max = 123, r.npoint_bit_max = 1968;
    r.bit_types = 1; // Coil Status
    r.prefix = 631;
    r.m_slave = 641, r.m_type = 642, r.m_address = 643, r.m_npoint = 644, r.m_poll = 645, r.m_max_error = 646;
    r.m_position = 647, r.m_bit = 648, r.m_bytes = 649;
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
    static const std::vector<ModbusRowRules> rules = {read_rules(), write_rules()};
    walk_modbus_tables(tables, bounds, rules, report);
}

} // namespace trelmar::set_access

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
    read.key_column = 0;
    read.tab_text = 606;
    read.number_title = 608;
    read.bound = {"EtherNetIP_NB_Input", 500};
    read.columns = {
        Text_Column(609, 53, "Slave_ID", Slave),
        List_Column(610, 115, "Type", {"Coil Status", "Input Status", "Holding Register", "Input Register"}, Slave),
        Text_Column(611, 52, "Address", Slave),
        Text_Column(612, 42, "NPoint", Slave),
        Text_Column(613, 57, "PollTime", Timing),
        Text_Column(614, 61, "MaxError", Timing),
        Bound_List_Column(615, 55, "Position", Place),
        List_Column(616, 55, "Bit", Modbus_Bit_Items(), Place),
        Optional(Check_Column(617, 36, "Swap", Swap), "N"),
        Text_Column(618, 276, "Mnemonic", White),
    };

    TableDesc write;
    write.section = "Modbus_Write";
    write.capacity = 512;
    write.key_column = 0;
    write.tab_text = 607;
    write.number_title = 619;
    write.bound = {"EtherNetIP_NB_Output", 500};
    write.columns = {
        Text_Column(620, 53, "Slave_ID", Slave),
        List_Column(621, 115, "Type", {"Coil Status", "Holding Register"}, Slave),
        Text_Column(622, 52, "Address", Slave),
        Text_Column(623, 42, "NPoint", Slave),
        Text_Column(624, 57, "PollTime", Timing),
        Check_Column(625, 66, "OnChange", Timing),
        Text_Column(626, 61, "MaxError", Timing),
        Bound_List_Column(627, 55, "Position", Place),
        List_Column(628, 55, "Bit", Modbus_Bit_Items(), Place),
        Optional(Check_Column(629, 36, "Swap", Swap), "N"),
        Optional(Check_Column(651, 75, "Force_F16", Force), "N"),
        Text_Column(630, 135, "Mnemonic", White),
    };
    d.tables = {std::move(read), std::move(write)};
    return d;
}

ModbusRowRules read_rules()
{
    ModbusRowRules r;
    Find_Modbus_Columns(Document().tables[Read], r);
    r.slave_min = 1, r.slave_max = 247, r.poll_min = 1;
    r.npoint_register_max = 125, r.npoint_bit_max = 2000;
    r.bit_types = 2; // Coil Status, Input Status
    r.prefix = 631;
    r.m_slave = 632, r.m_type = 633, r.m_address = 634, r.m_npoint = 635, r.m_poll = 636, r.m_max_error = 637;
    r.m_position = 638, r.m_bit = 639, r.m_bytes = 640;
    return r;
}

ModbusRowRules write_rules()
{
    ModbusRowRules r;
    Find_Modbus_Columns(Document().tables[Write], r);
    r.slave_min = 1, r.slave_max = 247, r.poll_min = 0;
    r.npoint_register_max = 123, r.npoint_bit_max = 1968;
    r.bit_types = 1; // Coil Status
    r.prefix = 631;
    r.m_slave = 641, r.m_type = 642, r.m_address = 643, r.m_npoint = 644, r.m_poll = 645, r.m_max_error = 646;
    r.m_position = 647, r.m_bit = 648, r.m_bytes = 649;
    return r;
}

} // namespace

const DocumentDesc& Document()
{
    static const DocumentDesc d = make_document();
    return d;
}

void Check_Walk(const std::vector<RuleTable>& tables, const std::vector<int>& bounds, const Report_Failure& report)
{
    static const std::vector<ModbusRowRules> rules = {read_rules(), write_rules()};
    Walk_Modbus_Tables(tables, bounds, rules, report);
}

std::optional<CheckFailure> Controllo_dati(const std::vector<RuleTable>& tables, const std::vector<int>& bounds)
{
    return First_Failure(&Check_Walk, tables, bounds);
}

} // namespace trelmar::set_access

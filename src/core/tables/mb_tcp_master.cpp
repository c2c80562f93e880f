/*
 * Describes the Modbus TCP master's read and write tables as data and checks their rows with the
 * shared Modbus row check. The description is built once on first use, and each rule set looks up
 * its column indexes in it, so columns can move without the check losing them. check_walk builds
 * both rule sets on its first call and hands them to walk_modbus_tables, which pairs tables,
 * bounds and rules by position.
 */
#include "core/tables/mb_tcp_master.h"

#include "core/tables/modbus_row_check.h"

namespace trelmar::mb_tcp_master {

namespace {

using namespace modbus_tint;

DocumentDesc make_document()
{
    DocumentDesc d;
    d.root = "EtherNetIP_to_Modbus_TCP_Master";

    TableDesc read;
    read.section = "Modbus_Read";
    read.capacity = 512;
    read.key_column = 0;
    read.tab_text = 1306;
    read.number_title = 1308;
    read.bound = {"EtherNetIP_NB_Output", 500};
    // The order of the Type items carries meaning: read_rules counts the first two as bit types,
    // and the dry run takes the item index plus one as the function code, so Holding Register,
    // item 2, is read with function 3.
    read.columns = {
        text_column(1309, 101, "IP_Address", Slave),
        text_column(1310, 45, "Port", Slave),
        text_column(1311, 55, "Slave_ID", Slave),
        list_column(1312, 100, "Type", {"Coil Status", "Input Status", "Holding Register", "Input Register"}, Slave),
        text_column(1313, 55, "Address", Slave),
        text_column(1314, 45, "NPoint", Slave),
        text_column(1315, 60, "PollTime", Timing),
        text_column(1316, 64, "MaxError", Timing),
        bound_list_column(1317, 60, "Position", Place),
        list_column(1318, 60, "Bit", modbus_bit_items(), Place),
        Optional(check_column(1357, 40, "Swap", Swap), kUnticked),
        Optional(check_column(1358, 80, "Swap_Word", Swap), kUnticked),
        text_column(1319, 144, "Mnemonic", White),
    };

    TableDesc write;
    write.section = "Modbus_Write";
    write.capacity = 512;
    write.key_column = 0;
    write.tab_text = 1307;
    write.number_title = 1320;
    write.bound = {"EtherNetIP_NB_Input", 500};
    write.columns = {
        text_column(1321, 101, "IP_Address", Slave),
        text_column(1322, 45, "Port", Slave),
        text_column(1323, 55, "Slave_ID", Slave),
        list_column(1324, 100, "Type", {"Coil Status", "Holding Register"}, Slave),
        text_column(1325, 55, "Address", Slave),
        text_column(1326, 45, "NPoint", Slave),
        text_column(1327, 60, "PollTime", Timing),
        check_column(1328, 66, "OnChange", Timing),
        text_column(1329, 62, "MaxError", Timing),
        bound_list_column(1330, 55, "Position", Place),
        list_column(1331, 55, "Bit", modbus_bit_items(), Place),
        Optional(check_column(1359, 40, "Swap", Swap), kUnticked),
        Optional(check_column(1360, 80, "Swap_Word", Swap), kUnticked),
        Optional(check_column(1361, 64, "Force_F16", Force), kUnticked),
        text_column(1332, 90, "Mnemonic", White),
    };
    // Read and Write index this list, so the read table has to stay first.
    d.tables = {std::move(read), std::move(write)};
    return d;
}

ModbusRowRules read_rules()
{
    ModbusRowRules r;
    find_modbus_columns(document().tables[Read], r);
    // A PollTime of 0 fails here, while write_rules accepts it.
    r.slave_min = 0, r.slave_max = 255, r.poll_min = 1;
    // The Modbus limits for one read request: 125 registers or 2000 bits, 250 data bytes either
    // way.
    r.npoint_register_max = 125, r.npoint_bit_max = 2000;
    r.bit_types = 2; // Coil Status, Input Status
    r.prefix = 1333;
    r.m_ip = 1334, r.m_port = 1335, r.m_slave = 1336, r.m_type = 1337, r.m_address = 1338, r.m_npoint = 1339;
    r.m_poll = 1340, r.m_max_error = 1341, r.m_position = 1342, r.m_bit = 1343, r.m_bytes = 1344;
    return r;
}

ModbusRowRules write_rules()
{
    ModbusRowRules r;
    find_modbus_columns(document().tables[Write], r);
    r.slave_min = 0, r.slave_max = 255, r.poll_min = 0;
    // One Modbus write request carries less than a read: 123 registers or 1968 bits, 246 data
    // bytes either way.
    r.npoint_register_max = 123, r.npoint_bit_max = 1968;
    // Holding Register is item 1 of this table's shorter list, so it already counts as a register
    // type.
    r.bit_types = 1; // Coil Status
    r.prefix = 1333;
    r.m_ip = 1345, r.m_port = 1346, r.m_slave = 1347, r.m_type = 1348, r.m_address = 1349, r.m_npoint = 1350;
    r.m_poll = 1351, r.m_max_error = 1352, r.m_position = 1353, r.m_bit = 1354, r.m_bytes = 1355;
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
    // Same order as the document's tables, because the walk applies rules[t] to tables[t] and
    // bounds[t].
    static const std::vector<ModbusRowRules> rules = {read_rules(), write_rules()};
    walk_modbus_tables(tables, bounds, rules, report);
}

} // namespace trelmar::mb_tcp_master

#include "core/tables/table_kind.h"

#include "core/tables/mb_tcp_master.h"
#include "core/tables/node_guard.h"
#include "core/tables/pdo.h"
#include "core/tables/restart.h"
#include "core/tables/sdo_client.h"
#include "core/tables/sdo_server.h"
#include "core/tables/set_access.h"

namespace trelmar {

const std::vector<TableKind>& table_kinds()
{
    static const std::vector<TableKind> kinds = {
        {"modbus", "TFSetAccess", "Set_Access.xml", &set_access::Document(), &set_access::CheckWalk},
        {"modbus-tcp", "TFModbus_TCP_Master_Set_Access", "MB_TCP_Master.xml", &mb_tcp_master::Document(),
            &mb_tcp_master::CheckWalk},
        {"sdo-server", "TFSet_SDO_Server_Access", "SDO_Server.xml", &sdo_server::Document(), &sdo_server::CheckWalk},
        {"sdo-client", "TFSet_SDO_Client_Access", "SDO_Client.xml", &sdo_client::Document(), &sdo_client::CheckWalk},
        {"pdo", "TFSet_PDO_Access", "PDO.xml", &pdo::Document(), &pdo::CheckWalk},
        {"node-guard", "TFNodeGuard", "Node_Guard.xml", &node_guard::Document(), &node_guard::CheckWalk},
        {"restart", "TFReStart_Devices", "ReStart.xml", &restart::Document(), &restart::CheckWalk},
    };
    return kinds;
}

const TableKind* find_table_kind(std::string_view name)
{
    for (const auto& kind : table_kinds())
        if (kind.name == name)
            return &kind;
    return nullptr;
}

} // namespace trelmar

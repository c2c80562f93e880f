#include "core/tables/table_kind.h"

#include "core/tables/can_frames.h"
#include "core/tables/can_info.h"
#include "core/tables/dmx_def_val.h"
#include "core/tables/mb_tcp_master.h"
#include "core/tables/receive_j1939.h"
#include "core/tables/receive_nmea.h"
#include "core/tables/node_guard.h"
#include "core/tables/pdo.h"
#include "core/tables/restart.h"
#include "core/tables/sdo_client.h"
#include "core/tables/sdo_server.h"
#include "core/tables/set_access.h"
#include "core/tables/transmit_j1939.h"
#include "core/tables/transmit_nmea.h"

namespace trelmar {

const std::vector<TableKind>& table_kinds()
{
    static const std::vector<TableKind> kinds = {
        {"modbus", "TFSetAccess", "Set_Access.xml", &set_access::Document(), &set_access::CheckWalk},
        {"modbus-tcp", "TFModbus_TCP_Master_Set_Access", "MB_TCP_Master.xml", &mb_tcp_master::Document(),
            &mb_tcp_master::CheckWalk},
        {"nmea-rx", "TFReceiveNMEA", "Receive_NMEA.xml", &receive_nmea::Document(), &receive_nmea::CheckWalk},
        {"nmea-tx", "TFTransmitNMEA", "Transmit_NMEA.xml", &transmit_nmea::Document(), &transmit_nmea::CheckWalk},
        {"j1939-rx", "TFReceiveJ1939", "Receive_J1939.xml", &receive_j1939::Document(), &receive_j1939::CheckWalk},
        {"j1939-tx", "TFTransmitJ1939", "Transmit_J1939.xml", &transmit_j1939::Document(),
            &transmit_j1939::CheckWalk},
        {"can-rx", "TFCAN_Rec_Frames", kRecFrameFile, &can_rec_frames::Document(), &can_rec_frames::CheckWalk},
        {"can-tx", "TFCAN_Send_Frame", kSendFrameFile, &can_send_frame::Document(), &can_send_frame::CheckWalk},
        {"can-rx-info", "TF_Rec_Info", "Receive_Info.xml", &rec_info::Document(), &rec_info::CheckWalk},
        {"can-tx-info", "TF_Sen_Info", "Send_Info.xml", &sen_info::Document(), &sen_info::CheckWalk},
        {"dmx", "TFDMXDefVal", dmx_def_val::kFile, &dmx_def_val::Document(), &dmx_def_val::CheckWalk},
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

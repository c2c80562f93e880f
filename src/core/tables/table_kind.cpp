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
        {"modbus", "TFSetAccess", "Set_Access.xml", &set_access::document(), &set_access::check_walk},
        {"modbus-tcp", "TFModbus_TCP_Master_Set_Access", "MB_TCP_Master.xml", &mb_tcp_master::document(),
            &mb_tcp_master::check_walk},
        {"nmea-rx", "TFReceiveNMEA", "Receive_NMEA.xml", &receive_nmea::document(), &receive_nmea::check_walk},
        {"nmea-tx", "TFTransmitNMEA", "Transmit_NMEA.xml", &transmit_nmea::document(), &transmit_nmea::check_walk},
        {"j1939-rx", "TFReceiveJ1939", "Receive_J1939.xml", &receive_j1939::document(), &receive_j1939::check_walk},
        {"j1939-tx", "TFTransmitJ1939", "Transmit_J1939.xml", &transmit_j1939::document(),
            &transmit_j1939::check_walk},
        {"can-rx", "TFCAN_Rec_Frames", kRecFrameFile, &can_rec_frames::document(), &can_rec_frames::check_walk},
        {"can-tx", "TFCAN_Send_Frame", kSendFrameFile, &can_send_frame::document(), &can_send_frame::check_walk},
        {"can-rx-info", "TF_Rec_Info", "Receive_Info.xml", &rec_info::document(), &rec_info::check_walk},
        {"can-tx-info", "TF_Sen_Info", "Send_Info.xml", &sen_info::document(), &sen_info::check_walk},
        {"dmx", "TFDMXDefVal", dmx_def_val::kFile, &dmx_def_val::document(), &dmx_def_val::check_walk},
        {"sdo-server", "TFSet_SDO_Server_Access", "SDO_Server.xml", &sdo_server::document(), &sdo_server::check_walk},
        {"sdo-client", "TFSet_SDO_Client_Access", "SDO_Client.xml", &sdo_client::document(), &sdo_client::check_walk},
        {"pdo", "TFSet_PDO_Access", "PDO.xml", &pdo::document(), &pdo::check_walk},
        {"node-guard", "TFNodeGuard", "Node_Guard.xml", &node_guard::document(), &node_guard::check_walk},
        {"restart", "TFReStart_Devices", "ReStart.xml", &restart::document(), &restart::check_walk},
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

const TableKind* followed_kind(const TableKind& kind)
{
    for (const auto& table : kind.document->tables)
        if (const DocumentDesc* followed = table.follows.document)
            for (const auto& other : table_kinds())
                if (other.document == followed)
                    return &other;
    return nullptr;
}

} // namespace trelmar

/*
 * Lists the table editors in one registry, tying a name to its file, workspace path, document
 * description and check, and answers lookups in it. A table that follows another names that kind
 * as text, which followed_kind resolves through find_table_kind. The loader uses this to find the
 * other document and loads it in turn, so kinds must not follow each other in a circle, or loading
 * would never end.
 */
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
    using W = Workspace;
    // Built on the first call, which also builds the documents listed; none of them may call back
    // into table_kinds() meanwhile. The list never changes afterwards, so pointers to its entries
    // stay valid. The W:: entries are member pointers and need no workspace until one is applied.
    static const std::vector<TableKind> kinds = {
        {"modbus", "Set_Access.xml", &W::Set_Access_File, &set_access::document(), &set_access::check_walk},
        {"modbus-tcp", "MB_TCP_Master.xml", &W::MB_TCP_Master_File, &mb_tcp_master::document(),
            &mb_tcp_master::check_walk},
        {"nmea-rx", "Receive_NMEA.xml", &W::Rec_NMEA_File, &receive_nmea::document(), &receive_nmea::check_walk},
        {"nmea-tx", "Transmit_NMEA.xml", &W::Trans_NMEA_File, &transmit_nmea::document(), &transmit_nmea::check_walk},
        {"j1939-rx", "Receive_J1939.xml", &W::Rec_J1939_File, &receive_j1939::document(), &receive_j1939::check_walk},
        {"j1939-tx", "Transmit_J1939.xml", &W::Trans_J1939_File, &transmit_j1939::document(),
            &transmit_j1939::check_walk},
        {"can-rx", "Receive_Frame.xml", &W::Rec_Frame_File, &can_rec_frames::document(), &can_rec_frames::check_walk},
        {"can-tx", "Send_Frame.xml", &W::Send_Frame_File, &can_send_frame::document(), &can_send_frame::check_walk},
        {"can-rx-info", "Receive_Info.xml", &W::Rec_Info_File, &rec_info::document(), &rec_info::check_walk},
        {"can-tx-info", "Send_Info.xml", &W::Send_Info_File, &sen_info::document(), &sen_info::check_walk},
        {"dmx", "DMX.xml", &W::DMX_File, &dmx_def_val::document(), &dmx_def_val::check_walk},
        {"sdo-server", "SDO_Server.xml", &W::SDO_Server_File, &sdo_server::document(), &sdo_server::check_walk},
        {"sdo-client", "SDO_Client.xml", &W::SDO_Client_File, &sdo_client::document(), &sdo_client::check_walk},
        {"pdo", "PDO.xml", &W::PDO_File, &pdo::document(), &pdo::check_walk},
        {"node-guard", "Node_Guard.xml", &W::Node_Guard_File, &node_guard::document(), &node_guard::check_walk},
        {"restart", "ReStart.xml", &W::ReStart_File, &restart::document(), &restart::check_walk},
    };
    return kinds;
}

const TableKind* find_table_kind(std::string_view name)
{
    // The match is exact and case-sensitive: "modbus" does not find "modbus-tcp".
    for (const auto& kind : table_kinds())
        if (kind.name == name)
            return &kind;
    return nullptr;
}

const TableKind* followed_kind(const TableDesc& table)
{
    // An unknown name gives nullptr just as an empty one does, and the loader then treats the
    // table as following nothing.
    return table.follows.kind.empty() ? nullptr : find_table_kind(table.follows.kind);
}

const TableKind* followed_kind(const TableKind& kind)
{
    // The first table that follows another decides, so a document whose tables followed different
    // kinds would report only the earliest.
    for (const auto& table : kind.document->tables)
        if (const TableKind* followed = followed_kind(table))
            return followed;
    return nullptr;
}

} // namespace trelmar

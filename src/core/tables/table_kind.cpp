#include "core/tables/table_kind.h"

#include "core/tables/can_frames.h"
#include "core/tables/can_info.h"
#include "core/tables/dmx_def_val.h"
#include "core/tables/mb_tcp_master.h"
#include "core/tables/set_access.h"

namespace trelmar {

const std::vector<TableKind>& table_kinds()
{
    static const std::vector<TableKind> kinds = {
        {"modbus", "TFSetAccess", "Set_Access.xml", &set_access::Document(), &set_access::CheckWalk},
        {"modbus-tcp", "TFModbus_TCP_Master_Set_Access", "MB_TCP_Master.xml", &mb_tcp_master::Document(),
            &mb_tcp_master::CheckWalk},
        {"can-rx", "TFCAN_Rec_Frames", kRecFrameFile, &can_rec_frames::Document(), &can_rec_frames::CheckWalk},
        {"can-tx", "TFCAN_Send_Frame", kSendFrameFile, &can_send_frame::Document(), &can_send_frame::CheckWalk},
        {"can-rx-info", "TF_Rec_Info", "Receive_Info.xml", &rec_info::Document(), &rec_info::CheckWalk},
        {"can-tx-info", "TF_Sen_Info", "Send_Info.xml", &sen_info::Document(), &sen_info::CheckWalk},
        {"dmx", "TFDMXDefVal", dmx_def_val::kFile, &dmx_def_val::Document(), &dmx_def_val::CheckWalk},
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

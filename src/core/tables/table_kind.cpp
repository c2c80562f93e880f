#include "core/tables/table_kind.h"

#include "core/tables/mb_tcp_master.h"
#include "core/tables/set_access.h"

namespace trelmar {

const std::vector<TableKind>& Table_Kinds()
{
    static const std::vector<TableKind> kinds = {
        {"modbus", "TFSetAccess", "Set_Access.xml", &set_access::Document(), &set_access::Check_Walk},
        {"modbus-tcp", "TFModbus_TCP_Master_Set_Access", "MB_TCP_Master.xml", &mb_tcp_master::Document(),
            &mb_tcp_master::Check_Walk},
    };
    return kinds;
}

const TableKind* Find_Table_Kind(std::string_view name)
{
    for (const auto& kind : Table_Kinds())
        if (kind.name == name)
            return &kind;
    return nullptr;
}

} // namespace trelmar

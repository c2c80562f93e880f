#include "core/tables/table_kind.h"

#include "core/tables/mb_tcp_master.h"
#include "core/tables/set_access.h"

namespace trelmar {

const std::vector<TableKind>& table_kinds()
{
    static const std::vector<TableKind> kinds = {
        {"modbus", "TFSetAccess", "Set_Access.xml", &set_access::Document(), &set_access::CheckWalk},
        {"modbus-tcp", "TFModbus_TCP_Master_Set_Access", "MB_TCP_Master.xml", &mb_tcp_master::Document(),
            &mb_tcp_master::CheckWalk},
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

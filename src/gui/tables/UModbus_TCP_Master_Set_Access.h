// Set Modbus TCP Master Access: the Modbus TCP master's read and write polling tables.
#pragma once

#include "gui/tables/rule_table_editor.h"

namespace trelmar {

class TFModbus_TCP_Master_Set_Access : public TFRuleTableEditor
{
    Q_OBJECT
public:
    TFModbus_TCP_Master_Set_Access(Services& services, QWidget* parent);
    static const EditorLayout& layout();
};

} // namespace trelmar

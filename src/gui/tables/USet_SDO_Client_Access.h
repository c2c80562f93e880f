// Set SDO Client Access: the objects the CANopen converter reads from and writes to other devices.
#pragma once

#include "gui/tables/rule_table_editor.h"

namespace trelmar {

class TFSet_SDO_Client_Access : public TFRuleTableEditor
{
    Q_OBJECT
public:
    TFSet_SDO_Client_Access(Services& services, QWidget* parent);
    static const EditorLayout& layout();
};

} // namespace trelmar

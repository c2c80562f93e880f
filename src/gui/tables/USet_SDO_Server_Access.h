// Set SDO Server Access: the objects the CANopen converter offers through SDO, read and written.
#pragma once

#include "gui/tables/rule_table_editor.h"

namespace trelmar {

class TFSet_SDO_Server_Access : public TFRuleTableEditor
{
    Q_OBJECT
public:
    TFSet_SDO_Server_Access(Services& services, QWidget* parent);
    static const EditorLayout& layout();
};

} // namespace trelmar

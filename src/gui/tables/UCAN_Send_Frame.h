// Send CAN Frames: the CAN frames the gateway sends.
#pragma once

#include "gui/tables/rule_table_editor.h"

namespace trelmar {

class TFCAN_Send_Frame : public TFRuleTableEditor
{
    Q_OBJECT
public:
    TFCAN_Send_Frame(Services& services, QWidget* parent);
    static const EditorLayout& layout();
};

} // namespace trelmar

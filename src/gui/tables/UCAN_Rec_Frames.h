// Receive CAN Frames: the CAN frames the gateway receives.
#pragma once

#include "gui/tables/rule_table_editor.h"

namespace trelmar {

class TFCAN_Rec_Frames : public TFRuleTableEditor
{
    Q_OBJECT
public:
    TFCAN_Rec_Frames(Services& services, QWidget* parent);
    static const EditorLayout& layout();
};

} // namespace trelmar

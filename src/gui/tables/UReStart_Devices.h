// ReStart CANopen Devices: for each node ID 1 to 127, whether the gateway restarts that device.
#pragma once

#include "gui/tables/rule_table_editor.h"

namespace trelmar {

class TFReStart_Devices : public TFRuleTableEditor
{
    Q_OBJECT
public:
    TFReStart_Devices(Services& services, QWidget* parent);
    static const EditorLayout& layout();

    // Btn_SelectAll ticks every node's Enable ReStart, Btn_ClearAll clears them all.
    void Select_Clear_All_Click(bool select);

protected:
    void button_clicked(const EditorButton& button) override;
};

} // namespace trelmar
